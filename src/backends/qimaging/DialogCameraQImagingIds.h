#pragma once
// Identifiers of the QImaging settings dialog's template and controls, and
// of its help page's string. resources/zyra.rc includes this file: keep it
// to #define lines that a resource compiler reads.

#define IDD_QIMAGING 535
#define IDS_HELP_PAGE_QIMAGING 1024
#define IDC_QIMAGING_HELP 3
#define IDC_QIMAGING_IMAGE_FORMAT 4
#define IDC_QIMAGING_READOUT_PORT 5
#define IDC_QIMAGING_READOUT_SPEED 6
#define IDC_QIMAGING_OFFSET 7
#define IDC_QIMAGING_OFFSET_RANGE 8
#define IDC_QIMAGING_CLEARING 9
#define IDC_QIMAGING_SHUTTER 10
#define IDC_QIMAGING_OPEN_DELAY 11
#define IDC_QIMAGING_OPEN_DELAY_RANGE 12
#define IDC_QIMAGING_CLOSE_DELAY 13
#define IDC_QIMAGING_CLOSE_DELAY_RANGE 14
#define IDC_QIMAGING_EDGE_HIGH 15
#define IDC_QIMAGING_TRIGGER_DELAY 16
#define IDC_QIMAGING_TRIGGER_DELAY_RANGE 17
#define IDC_QIMAGING_SYNC_B 18
#define IDC_QIMAGING_FAN 19
#define IDC_QIMAGING_COOLER 20
#define IDC_QIMAGING_BLACKOUT 21
#define IDC_QIMAGING_HIGH_SENSITIVITY 22
