#pragma once
// Identifiers of the PixelFly settings dialog's template, its controls and
// its help page. resources/zyra.rc includes this file: keep it to #define
// lines that a resource compiler reads.

#define IDD_PIXELFLY 536
#define IDS_HELP_PAGE_PIXELFLY 1018

#define IDC_PIXELFLY_HELP 3
#define IDC_PIXELFLY_DOUBLE_SHUTTER 4
#define IDC_PIXELFLY_EXPOSURE_MODE 5
