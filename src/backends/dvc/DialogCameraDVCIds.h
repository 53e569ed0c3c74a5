#pragma once
// Identifiers of the DVC settings dialog's template, its controls and its
// help page. resources/zyra.rc includes this file, so every number is written
// here once: keep it to #define lines that a resource compiler reads.

#define IDD_DVC 530
#define IDS_HELP_PAGE_DVC 1016

#define IDC_DVC_HELP 3
#define IDC_DVC_SCAN_RATE 4
#define IDC_DVC_OFFSET 5
#define IDC_DVC_OFFSET_RANGE 6
#define IDC_DVC_OVERLAPPED 7
#define IDC_DVC_FILTER_WHEEL 8
#define IDC_DVC_PREAMP_ENABLE 9
#define IDC_DVC_PREAMP_EXPOSURE 10
#define IDC_DVC_STROBE 11
#define IDC_DVC_INTENSIFIER_MODE 12
