// Control ids of the probe's panel (dialog 101): one control of each binding
// type, and the controls every panel has. Shared by Probe.rc and the tests
// that drive the panel.
#ifndef TESTS_PROBE_PROBEPANEL_H
#define TESTS_PROBE_PROBEPANEL_H

#define IDC_PROBE_X 1101
#define IDC_PROBE_Y 1102
#define IDC_PROBE_INVERT 1103
#define IDC_PROBE_STEPS_EDIT 1104
#define IDC_PROBE_STEPS_TRACK 1105
#define IDC_PROBE_STEPS_LABEL 1106
#define IDC_PROBE_STRENGTH_EDIT 1107
#define IDC_PROBE_STRENGTH_TRACK 1108
#define IDC_PROBE_MODE 1109
#define IDC_PROBE_TINT 1110
#define IDC_PROBE_TURN_DIAL 1111
#define IDC_PROBE_TURN_TURNS 1112
#define IDC_PROBE_TURN_DEGREES 1113
#define IDC_PROBE_RANDOMIZE 1040
#define IDC_PROBE_RANDOM_TRACK 1068
#define IDC_PROBE_RANDOM_EDIT 1069
#define IDC_PROBE_RESET 1008
#define IDC_PROBE_FIXED_PREVIEW 1080
#define IDC_PROBE_HIDE_HANDLE 1082

#endif
