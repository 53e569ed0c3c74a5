#pragma once
// Identifiers of the module's dialog templates, their controls and the strings
// the dialogs load. resources/zyra.rc includes this file, so every number is
// written here once: keep it to #define lines that a resource compiler reads.

#ifndef IDOK
#define IDOK 1
#endif
#ifndef IDCANCEL
#define IDCANCEL 2
#endif
#ifndef IDC_STATIC
#define IDC_STATIC -1
#endif

// Help launcher
#define IDS_HELP_PRODUCT 1002
#define IDS_HELP_FOLDER 1004
#define IDS_HELP_NO_PATH 1005
#define IDS_HELP_OPEN_FAILED 1006
#define IDS_HELP_SYSTEM_ERROR 1007
#define IDS_HELP_PAGE_IMAGE 1008

// Camera selector
#define IDD_CAMERA 524
#define IDC_CAMERA_DETAILS 3
#define IDC_CAMERA_LIST 4

// Image settings
#define IDD_IMAGE 508
#define IDC_IMAGE_HELP 3
#define IDC_IMAGE_BINNING_X 4
#define IDC_IMAGE_BINNING_Y 5
#define IDC_IMAGE_FULL_FRAME 6
#define IDC_IMAGE_ROI 7
#define IDC_IMAGE_X1 8
#define IDC_IMAGE_Y1 9
#define IDC_IMAGE_X2 10
#define IDC_IMAGE_Y2 11
#define IDC_IMAGE_EXPOSURE 12
#define IDC_IMAGE_GAIN_LIST 13
#define IDC_IMAGE_TRIGGER 14
#define IDC_IMAGE_MESSAGE 15
#define IDC_IMAGE_GAIN_REAL 16
#define IDC_IMAGE_GAIN_REAL_RANGE 17
#define IDC_IMAGE_EM_GROUP 18
#define IDC_IMAGE_EM_RANGE 19
#define IDC_IMAGE_EM_RANGE_LIMITS 20
#define IDC_IMAGE_INTENSIFIER 21
#define IDC_IMAGE_INTENSIFIER_RANGE 22
