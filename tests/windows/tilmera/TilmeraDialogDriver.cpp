// The dialog driver of the framework's dialog tests, built into this
// program as well: the panel test works Tilmera's dialog through it.
#include "../dialog/DialogDriver.cpp"
