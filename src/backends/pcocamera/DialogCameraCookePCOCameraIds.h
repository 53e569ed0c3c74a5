#pragma once
// Identifiers of the PCO SC2 camera's settings dialog, its controls and its
// help page. resources/zyra.rc includes this file: #define lines only.

#define IDD_COOKE_PCO_CAMERA 533
#define IDS_HELP_PAGE_COOKE_PCO_CAMERA 1017

#define IDC_PCO_CAMERA_HELP 3
#define IDC_PCO_CAMERA_PIXEL_RATE 4
#define IDC_PCO_CAMERA_ADC 5
#define IDC_PCO_CAMERA_EXPOSURE_DELAY 6
#define IDC_PCO_CAMERA_SENSOR_FORMAT 7
#define IDC_PCO_CAMERA_NOISE_FILTER 8
#define IDC_PCO_CAMERA_DOUBLE_IMAGE 9
#define IDC_PCO_CAMERA_IR_SENSITIVITY 10
#define IDC_PCO_CAMERA_OFFSET 11
