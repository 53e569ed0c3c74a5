#pragma once
// Identifiers of the Andor settings dialog's template, its controls and its
// help page. resources/zyra.rc includes this file, so every number is written
// here once: keep it to #define lines that a resource compiler reads.

#define IDD_ANDOR 514
#define IDS_HELP_PAGE_ANDOR 1009

#define IDC_ANDOR_HELP 3
#define IDC_ANDOR_AD_CHANNEL 4
#define IDC_ANDOR_EM_AMPLIFIER 5
#define IDC_ANDOR_CONVENTIONAL_AMPLIFIER 6
#define IDC_ANDOR_HORIZONTAL_SPEED 7
#define IDC_ANDOR_VERTICAL_SPEED 8
#define IDC_ANDOR_CLOCK_VOLTAGE 9
#define IDC_ANDOR_FRAME_TRANSFER 10
#define IDC_ANDOR_SHUTTER_MODE 11
#define IDC_ANDOR_TTL_HIGH 12
#define IDC_ANDOR_SHUTTER_TIME 13
#define IDC_ANDOR_TEMPERATURE 14
#define IDC_ANDOR_TEMPERATURE_RANGE 15
#define IDC_ANDOR_FAN_MODE 16
#define IDC_ANDOR_BASELINE_CLAMP 17
#define IDC_ANDOR_ACCUMULATIONS 18
#define IDC_ANDOR_ACCUMULATION_CYCLE 19
#define IDC_ANDOR_KINETIC_CYCLE 20
#define IDC_ANDOR_READOUT_MODE 21
#define IDC_ANDOR_TRACK_BEGIN 22
#define IDC_ANDOR_TRACK_END 23
#define IDC_ANDOR_SPEED_UNIT 24
#define IDC_ANDOR_MESSAGE 25
