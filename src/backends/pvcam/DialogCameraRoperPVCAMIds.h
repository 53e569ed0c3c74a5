#pragma once
// Identifiers of the PVCAM settings dialog's template and controls, and of
// its help page's string. resources/zyra.rc includes this file: keep it to
// #define lines that a resource compiler reads.

#define IDD_ROPER 503
#define IDS_HELP_PAGE_ROPER 1012
#define IDC_ROPER_HELP 3
#define IDC_ROPER_PORT 4
#define IDC_ROPER_RATE 5
#define IDC_ROPER_BIT_DEPTH 6
#define IDC_ROPER_TEMPERATURE 7
#define IDC_ROPER_TEMPERATURE_RANGE 8
#define IDC_ROPER_CLOCKING 9
#define IDC_ROPER_CLEAR_MODE 10
#define IDC_ROPER_CLEAR_CYCLES 11
#define IDC_ROPER_SHUTTER_MODE 12
#define IDC_ROPER_OPEN_DELAY 13
#define IDC_ROPER_CLOSE_DELAY 14
