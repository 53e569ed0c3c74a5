#pragma once
// Identifiers of the Hamamatsu settings dialog's template, its controls and
// its help page. resources/zyra.rc includes this file, so every number is
// written here once: keep it to #define lines that a resource compiler reads.

#define IDD_HAMAMATSU 525
#define IDS_HELP_PAGE_HAMAMATSU 1015

#define IDC_HAMAMATSU_HELP 3
#define IDC_HAMAMATSU_TEMPERATURE 4
#define IDC_HAMAMATSU_TEMPERATURE_RANGE 5
#define IDC_HAMAMATSU_COOLING 6
#define IDC_HAMAMATSU_OFFSET 7
#define IDC_HAMAMATSU_SCAN_SPEED 8
#define IDC_HAMAMATSU_LIGHT_MODE 9
#define IDC_HAMAMATSU_SYNCHRONOUS 10
#define IDC_HAMAMATSU_POLARITY 11
#define IDC_HAMAMATSU_SHUTTER 12
#define IDC_HAMAMATSU_OFFSET_RANGE 13
#define IDC_HAMAMATSU_SCAN_SPEED_RANGE 14
#define IDC_HAMAMATSU_LIGHT_MODE_RANGE 15
