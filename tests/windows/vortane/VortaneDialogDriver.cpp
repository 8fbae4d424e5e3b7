// The dialog driver of the framework's dialog tests, built into this
// program as well: the panel tests work Vortane's dialog through it.
#include "../dialog/DialogDriver.cpp"
