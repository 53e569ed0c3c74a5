#pragma once
// Identifiers of the SciMeasure settings dialog's template, its controls and
// its help page. resources/zyra.rc includes this file, so every number is
// written here once: keep it to #define lines that a resource compiler reads.

#define IDD_SCIMEASURE 516
#define IDS_HELP_PAGE_SCIMEASURE 1010

#define IDC_SCIMEASURE_HELP 3
#define IDC_SCIMEASURE_ACCUMULATIONS 4
#define IDC_SCIMEASURE_GAIN 5
#define IDC_SCIMEASURE_MODE 6
#define IDC_SCIMEASURE_CHANNEL 7
#define IDC_SCIMEASURE_OFFSET 8
#define IDC_SCIMEASURE_INVERTED 9
