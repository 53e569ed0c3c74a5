/*
 * Stands in for a camera whose abilities are plain public fields, so a test can shape what the
 * dialog finds. The test fills the fields, lets the dialog query and set the camera, then compares
 * calls with the lines it expects. Queries answer from the fields, while the set overrides go
 * through Call, which appends one line and reports success. Apart from ExposureTimeSet and
 * ROIClear, those overrides only record: a later query still gives the value the test chose.
 */
#pragma once
// A camera whose capabilities a test chooses, over the test camera of the
// camera model; it records what the image dialog sets on it.
#include <cstdio>
#include <string>
#include <vector>

#include "camera/TestCamera.h"
#include "platform/Text.h"

namespace zyra::test {

// Gives the number as it appears in calls: %g keeps six significant digits and drops trailing
// zeros, so 0.25 becomes "0.25" and 2.0 becomes "2". Expected lines must be written that way.
inline std::string Real(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

class ImagingCamera : public TestCamera {
public:
    // Opening may reach the overrides below, so the record is emptied afterwards and a test starts
    // with no calls.
    ImagingCamera() : TestCamera(0, 16, 8) {
        CameraOpen();
        calls.clear();
    }

    // --- What a test chooses -------------------------------------------------------
    std::vector<std::wstring> gains{L"1"};
    std::vector<int> triggerModes{0, 2};
    // Answered by ExposureTimeGetRange.
    Status exposureRangeStatus = STATUS_NO_ERROR;
    // These limits are given out only while exposureRangeStatus is STATUS_NO_ERROR.
    double exposureMinimum = 0.0, exposureMaximum = 65535.0, exposureResolution = 0.001;
    bool roiSettable = true;
    bool binningSettable = true;
    bool binningSquare = false;
    // Any other status makes BinningXAvailable fail before it reaches the base class.
    Status binningStatus = STATUS_NO_ERROR;
    int gainType = 0;
    double gainReal = 2.0, gainRealMinimum = 1.0, gainRealMaximum = 8.0;
    bool emDisabled = false;
    int emType = 0;
    std::vector<std::wstring> emGroups;
    int emGroup = 0;
    // The EM gain of index v is emRangeLowest + v - 1.
    int emRange = 5, emRangeMaximum = 100, emRangeLowest = 1;
    int intensifierType = 0;
    int intensifierRange = 3, intensifierRangeMaximum = 10;
    double intensifierReal = 1.5, intensifierRealMinimum = 0.5, intensifierRealMaximum = 2.5;

    // What the dialog set, one line a call.
    std::vector<std::string> calls;

    // Sets the starting exposure without leaving a line in calls, unlike ExposureTimeSet, which
    // the dialog uses.
    void ExposureSet(double seconds) { exposureTime_ = seconds; }
    // The only place here that changes the current trigger mode; TriggerSet just records the
    // request.
    void TriggerModeSet(int mode) { triggerMode_ = mode; }

    // --- Overrides -----------------------------------------------------------------
    Status GainGet(int index, wchar_t* name, size_t capacity) override {
        // Indices count from zero; one outside gains gives an error status and leaves name as it
        // was.
        if (index < 0 || index >= static_cast<int>(gains.size())) return STATUS_INVALID_PARAMETER;
        platform::CopyWide(name, capacity, gains[index].c_str());
        return STATUS_NO_ERROR;
    }
    Status GainGetCount(int* count) override { return *count = static_cast<int>(gains.size()), STATUS_NO_ERROR; }
    Status GainSet(int index) override { return Call("GainSet " + std::to_string(index)); }
    bool TriggerModeAvailable(int mode) override {
        for (int m : triggerModes)
            if (m == mode) return true;
        return false;
    }
    Status TriggerSet(int mode) override { return Call("TriggerSet " + std::to_string(mode)); }
    Status ExposureTimeGetRange(double* minimum, double* maximum, double* resolution) override {
        // On failure the three outputs stay unwritten, so a caller must look at the status first.
        if (exposureRangeStatus != STATUS_NO_ERROR) return exposureRangeStatus;
        *minimum = exposureMinimum;
        *maximum = exposureMaximum;
        *resolution = exposureResolution;
        return STATUS_NO_ERROR;
    }
    Status ExposureTimeSet(double seconds) override {
        // Stored as well as recorded, so the exposure reads back as set.
        exposureTime_ = seconds;
        return Call("ExposureTimeSet " + Real(seconds));
    }
    bool ROIIsSettable() override { return roiSettable; }
    Status ROIClear() override {
        // The base class really clears its region, but its status is dropped: the answer is always
        // that of Call.
        TestCamera::ROIClear();
        return Call("ROIClear");
    }
    // Not passed to the base class, so its region stays as it was; the corners appear in calls in
    // the order x1, y1, x2, y2.
    Status ROISet(int x1, int y1, int x2, int y2) override {
        return Call("ROISet " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
                    std::to_string(y2));
    }
    bool BinningIsSettable() override { return binningSettable; }
    // With binningSquare set, 2 by 2 is available and 2 by 1 is not. BinningXAvailable ignores the
    // flag, so a factor can be valid for the axis while the pair is refused.
    bool BinningAvailable(int x, int y) override { return !binningSquare || x == y; }
    Status BinningXAvailable(int binning, bool* valid) override {
        if (binningStatus != STATUS_NO_ERROR) return binningStatus;
        return TestCamera::BinningXAvailable(binning, valid);
    }
    Status BinningSet(int x, int y) override {
        return Call("BinningSet " + std::to_string(x) + " " + std::to_string(y));
    }

    Status GainGetType(int* type) override { return *type = gainType, STATUS_NO_ERROR; }
    Status GainRealGet(double* value) override { return *value = gainReal, STATUS_NO_ERROR; }
    Status GainRealGetLimit(double* minimum, double* maximum, double* resolution) override {
        *minimum = gainRealMinimum;
        *maximum = gainRealMaximum;
        *resolution = 0.01;
        return STATUS_NO_ERROR;
    }
    Status GainRealSet(double value) override { return Call("GainRealSet " + Real(value)); }

    bool GainEMDisabled() override { return emDisabled; }
    Status GainEMGetType(int* type) override { return *type = emType, STATUS_NO_ERROR; }
    Status GainEMGroupGetCount(int* count) override {
        return *count = static_cast<int>(emGroups.size()), STATUS_NO_ERROR;
    }
    Status GainEMGroupGetLabel(int index, wchar_t* text, size_t capacity) override {
        // Unlike GainGet, an index outside emGroups throws from at; a negative one does too, since
        // the cast turns it into a huge number.
        platform::CopyWide(text, capacity, emGroups.at(static_cast<size_t>(index)).c_str());
        return STATUS_NO_ERROR;
    }
    Status GainEMGroupGet(int* index) override { return *index = emGroup, STATUS_NO_ERROR; }
    Status GainEMGroupSet(int index) override { return Call("GainEMGroupSet " + std::to_string(index)); }
    Status GainEMRangeGet(int* value) override { return *value = emRange, STATUS_NO_ERROR; }
    Status GainEMRangeGetLimit(int* maximum) override { return *maximum = emRangeMaximum, STATUS_NO_ERROR; }
    Status GainEMRangeGetLabel(int value, wchar_t* text, size_t capacity) override {
        // Values count from 1: with emRangeLowest at 10, value 1 reads "10" and value 5 reads
        // "14". Labels can thus differ from the values GainEMRangeSet records.
        platform::FormatWide(text, capacity, L"%d", emRangeLowest + value - 1);
        return STATUS_NO_ERROR;
    }
    Status GainEMRangeSet(int value) override { return Call("GainEMRangeSet " + std::to_string(value)); }

    Status IntensifierGetType(int* type) override { return *type = intensifierType, STATUS_NO_ERROR; }
    Status IntensifierRangeGet(int* value) override { return *value = intensifierRange, STATUS_NO_ERROR; }
    Status IntensifierRangeGetLimit(int* maximum) override {
        return *maximum = intensifierRangeMaximum, STATUS_NO_ERROR;
    }
    Status IntensifierRangeSet(int value) override {
        return Call("IntensifierRangeSet " + std::to_string(value));
    }
    Status IntensifierRealGet(double* value) override { return *value = intensifierReal, STATUS_NO_ERROR; }
    Status IntensifierRealGetLimit(double* minimum, double* maximum, double* resolution) override {
        *minimum = intensifierRealMinimum;
        *maximum = intensifierRealMaximum;
        *resolution = 0.1;
        return STATUS_NO_ERROR;
    }
    // The limits are not checked, so a value out of range would show up in calls as it was sent.
    Status IntensifierRealSet(double value) override {
        return Call("IntensifierRealSet " + Real(value));
    }

private:
    // Lines are kept in the order of the calls, so a test can check the sequence as well as the
    // values.
    Status Call(const std::string& call) {
        calls.push_back(call);
        return STATUS_NO_ERROR;
    }
};

}  // namespace zyra::test
