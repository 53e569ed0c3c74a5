#pragma once
// Identifiers of the Sensicam settings dialog's template, its controls and
// its help page. resources/zyra.rc includes this file: keep it to #define
// lines that a resource compiler reads.

#define IDD_SENSICAM 537
#define IDS_HELP_PAGE_SENSICAM 1011

#define IDC_SENSICAM_HELP 3
#define IDC_SENSICAM_DELAY 4
#define IDC_SENSICAM_EM_GAIN 5
#define IDC_SENSICAM_FRAME_MODE 6
#define IDC_SENSICAM_SIGNAL_OUTPUT 7
#define IDC_SENSICAM_TRIGGER_EDGE 8
#define IDC_SENSICAM_MESSAGE 9
