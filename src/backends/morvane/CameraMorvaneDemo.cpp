/*
 * Simulates a camera by keeping its settings in memory and handing each acquisition a
 * ReadoutMorvaneDemo that makes the frames. Opening stores the gain table and the full-sensor
 * region; the setters change only fields, and Begin turns these into a frame geometry and a
 * readout when an acquisition is prepared. Start, stop and end then move the state, while the
 * frames come from polls and not from a device or a thread of this class. Closing gives back the
 * driver reference once, guarded by the closed state.
 */
#include "backends/morvane/CameraMorvaneDemo.h"

#include <algorithm>
#include <string>

#include "backends/morvane/DriverMorvaneDemo.h"
#include "backends/morvane/FamilyMorvaneDemo.h"
#include "backends/morvane/ReadoutMorvaneDemo.h"
#include "camera/SettingsDocumentWriter.h"
#include "platform/Text.h"

namespace zyra {
namespace {

using W = SettingsDocumentWriter;

// One key names the vendor element in both its start and its end tag, so the two buffer sizes
// below follow from its length: 31 characters need 35 for the start and 37 for the end.
constexpr const wchar_t* kFamilyKey = kFamilyKeyMorvaneDemo;
constexpr size_t kFamilyKeyLength = std::char_traits<wchar_t>::length(kFamilyKey);

// The longest escape ("&quot;") replaces one character by six.
constexpr size_t kEscapeGrowth = 6;
// The worst case is an identifier made only of quotation marks: 260 × 6 + 1 = 1561 characters, so
// EscapeAttributeValue has room for any stored identifier.
constexpr size_t kEscapedCapacity = CameraMorvaneDemo::kIdentifierLength * kEscapeGrowth + 1;
// The element around the identifier takes 30 characters and the terminator is already counted in
// kEscapedCapacity, which gives 1591 in all.
constexpr size_t kCameraPieceCapacity =
    std::char_traits<wchar_t>::length(L"<Camera CameraID=\"\"></Camera>\n") + kEscapedCapacity;
// "<" name ">\n" and "\n</" name ">\n", each with its terminator.
constexpr size_t kVendorStartCapacity = kFamilyKeyLength + 4;
constexpr size_t kVendorEndCapacity = kFamilyKeyLength + 6;

// The identifier comes from the caller's camera string: its markup
// characters become references, so it can neither break the document nor
// add elements to it. The reader turns them back.
void EscapeAttributeValue(const wchar_t* text, wchar_t* out, size_t capacity) {
    // n counts the characters written and stays below capacity, so the terminator after the loop
    // has its place. The capacity has to be at least 1.
    size_t n = 0;
    for (; *text; ++text) {
        const wchar_t* piece = nullptr;
        switch (*text) {
            case L'&': piece = L"&amp;"; break;
            case L'<': piece = L"&lt;"; break;
            case L'>': piece = L"&gt;"; break;
            case L'"': piece = L"&quot;"; break;
            default: break;
        }
        const size_t length = piece != nullptr ? std::char_traits<wchar_t>::length(piece) : 1;
        // Stops before a piece that would not fit whole, so a reference such as "&amp;" is not cut
        // in the middle. With 4 places left it is dropped, since its 5 characters and the
        // terminator need 6.
        if (n + length >= capacity) break;
        if (piece != nullptr) {
            std::char_traits<wchar_t>::copy(out + n, piece, length);
        } else {
            out[n] = *text;
        }
        n += length;
    }
    out[n] = 0;
}

}  // namespace

CameraMorvaneDemo::CameraMorvaneDemo(const ModuleResources* module, DriverMorvaneDemo* driver,
                                     const wchar_t* identifier)
    : FamilyCamera(module, 0, kFamilyMorvaneDemo, driver) {
    platform::CopyWide(identifier_, kIdentifierLength + 1, identifier != nullptr ? identifier : L"");
    // Begin passes this count on as the ring size of a continuous acquisition and refuses one when
    // it is below 1.
    transientBufferCount_ = 1;
}

// --- Identity and life cycle -----------------------------------------------------------

Status CameraMorvaneDemo::CameraOpen() {
    // The gain table comes first because it is the one step that can fail; a failed open then
    // leaves the region and the state as they were.
    const Status status = GainValuesSet(kGains, kGainCount);
    if (status != STATUS_NO_ERROR) return status;
    ROIClear();
    StateSet(CAMERA_OPEN);
    return STATUS_NO_ERROR;
}

void CameraMorvaneDemo::CameraClose() {
    AcquisitionShutdown();
    // The state test makes a second close harmless: the driver reference taken for this camera is
    // given back once.
    if (State() == CAMERA_CLOSED) return;
    platform::CopyWide(identifier_, kIdentifierLength + 1, kClosedIdentifier);
    if (driver_ != nullptr) driver_->ReferenceDecrement();
    StateSet(CAMERA_CLOSED);
}

Status CameraMorvaneDemo::DialogCamera(int* canceled) {
    *canceled = 0;
    return STATUS_NO_ERROR;
}

Status CameraMorvaneDemo::DeviceErrorText(wchar_t* text, size_t capacity) {
    platform::CopyWide(text, capacity, L"");
    return STATUS_NO_ERROR;
}

// --- Settings ----------------------------------------------------------------------------

Status CameraMorvaneDemo::AttributeSet(int, const wchar_t*) { return STATUS_NO_ERROR; }

// Builds the document from five pieces in stack buffers, each sized for its longest content, and
// joins them into one string for the caller. On failure *document is null and the status says that
// memory ran out.
Status CameraMorvaneDemo::SettingsGet(wchar_t** document) {
    *document = nullptr;
    wchar_t header[W::kHeaderLength + 1] = {};
    W::DocumentHeaderWrite(header, W::kHeaderLength + 1);
    wchar_t vendorStart[kVendorStartCapacity] = {};
    W::VendorStartWrite(kFamilyKey, vendorStart, kVendorStartCapacity);
    wchar_t escaped[kEscapedCapacity];
    // Escaping has to come before CameraIdWrite, which places the text inside a quoted attribute.
    EscapeAttributeValue(identifier_, escaped, kEscapedCapacity);
    wchar_t camera[kCameraPieceCapacity] = {};
    W::CameraIdWrite(escaped, camera, kCameraPieceCapacity);
    wchar_t vendorEnd[kVendorEndCapacity] = {};
    platform::FormatWide(vendorEnd, kVendorEndCapacity, L"\n</%s>\n", kFamilyKey);
    wchar_t footer[W::kFooterLength + 1] = {};
    W::DocumentFooterAppend(footer, W::kFooterLength + 1);

    // The order here is the order in the document: the camera element must lie between the
    // vendor's start and end tags.
    const wchar_t* pieces[] = {header, vendorStart, camera, vendorEnd, footer};
    *document = W::DocumentJoin(pieces, sizeof pieces / sizeof pieces[0]);
    return *document != nullptr ? STATUS_NO_ERROR : STATUS_INSUFFICIENT_MEMORY;
}

Status CameraMorvaneDemo::SettingsApplyDefaults() { return STATUS_INVALID_OPERATION; }

Status CameraMorvaneDemo::SettingSet(const wchar_t*, const wchar_t*) { return STATUS_NO_ERROR; }

Status CameraMorvaneDemo::SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) {
    // Tested before the terminator is written, as a capacity of 0 has no place even for that.
    if (tag == nullptr || value == nullptr || capacity == 0) return Refuse(STATUS_INVALID_PARAMETER, L"");
    value[0] = 0;
    return STATUS_NO_ERROR;
}

// --- Temperature ---------------------------------------------------------------------------

Status CameraMorvaneDemo::TemperaturePowerOnCooling() { return STATUS_INVALID_OPERATION; }

Status CameraMorvaneDemo::TemperaturePowerOffCooling() { return STATUS_INVALID_OPERATION; }

// Echoes the set point as the measured temperature and reports it locked, so a caller that waits
// for a stable temperature goes on at once.
Status CameraMorvaneDemo::TemperatureGet(double* temperature, bool* locked, bool* hardware) {
    *temperature = setPoint_;
    *locked = true;
    *hardware = false;
    return STATUS_NO_ERROR;
}

// --- Geometry --------------------------------------------------------------------------------

Status CameraMorvaneDemo::ROIClear() {
    // The corners are inclusive, so the full sensor runs from 0 to 1649 in both directions.
    roiX1_ = 0;
    roiY1_ = 0;
    roiX2_ = kSensorWidth - 1;
    roiY2_ = kSensorHeight - 1;
    return STATUS_NO_ERROR;
}

Status CameraMorvaneDemo::ROICheck(int x1, int y1, int x2, int y2, bool* valid) {
    return CommonROICheck(x1, y1, x2, y2, kSensorWidth, kSensorHeight, valid);
}

// Tests the sign only. A binning larger than the region passes here and is met in Begin, when
// FrameGeometryFromROI works out the frame.
Status CameraMorvaneDemo::BinningXAvailable(int binning, bool* valid) {
    *valid = binning > 0;
    return *valid ? STATUS_NO_ERROR : Refuse(STATUS_INVALID_PARAMETER, L"");
}

Status CameraMorvaneDemo::BinningYAvailable(int binning, bool* valid) { return BinningXAvailable(binning, valid); }

Status CameraMorvaneDemo::ROIGetCount(int* count) {
    *count = 1;
    return STATUS_NO_ERROR;
}

Status CameraMorvaneDemo::SensorGetParameters(int* width, int* height, int* pixelDepth) {
    *width = kSensorWidth;
    *height = kSensorHeight;
    *pixelDepth = kPixelDepth;
    return STATUS_NO_ERROR;
}

// --- Gains ---------------------------------------------------------------------------------------

Status CameraMorvaneDemo::GainGet(int index, wchar_t* name, size_t capacity) {
    if (index < 0 || index >= kGainCount) return STATUS_INVALID_OPERATION;
    // The cast to intptr_t matches the pointer-sized %Id and drops the decimals, so 1000.0 becomes
    // "1000".
    platform::FormatWide(name, capacity, L"%Id", static_cast<intptr_t>(kGains[index]));
    return STATUS_NO_ERROR;
}

// Stores the index only; a readout receives its gain when Begin constructs it, so a change takes
// effect with the next acquisition.
Status CameraMorvaneDemo::GainSet(int index) {
    if (index < 0 || index >= kGainCount) return STATUS_INVALID_PARAMETER;
    gainIndex_ = index;
    return STATUS_NO_ERROR;
}

Status CameraMorvaneDemo::GainGetCount(int* count) {
    *count = kGainCount;
    return STATUS_NO_ERROR;
}

// --- Trigger and shutter -----------------------------------------------------------------------------

bool CameraMorvaneDemo::TriggerModeAvailable(int mode) { return mode == 0; }

Status CameraMorvaneDemo::ShutterSet(int mode) {
    if (!ShutterModeAvailable(mode)) return STATUS_INVALID_PARAMETER;
    shutterMode_ = mode;
    return STATUS_NO_ERROR;
}

bool CameraMorvaneDemo::ShutterModeAvailable(int mode) { return mode == 0; }

// --- Acquisition -----------------------------------------------------------------------------------------

Status CameraMorvaneDemo::Begin(int kind, int frames) {
    // Before the geometry fields change: a locked acquisition keeps its own.
    Status status = RequireUnlocked();
    if (status != STATUS_NO_ERROR) return status;
    // Sets the frame width, height and bytes that the readout is constructed with below, at four
    // bytes for each 32-bit source pixel.
    status = FrameGeometryFromROI(ReadoutMorvaneDemo::kBytesPerPixel);
    if (status != STATUS_NO_ERROR) return status;
    int mirror = 0;
    int rotation = 0;
    EffectiveOrientation(&mirror, &rotation);
    // Uses the table stored by GainValuesSet when the index lies inside it, and the first built-in
    // gain otherwise, so the readout gets a usable factor even without a table.
    const double* gains = GainValues();
    const int gain = gains != nullptr && gainIndex_ >= 0 && gainIndex_ < GainCount()
                         ? static_cast<int>(gains[gainIndex_])
                         : static_cast<int>(kGains[0]);
    // The first column is given in binned pixels. With a region from column 100 and a binning of 2
    // it is 50, and the readout's first pixel stands for sensor column 2 × 50 = 100.
    auto* readout = new ReadoutMorvaneDemo(rotation, mirror, frameWidth_, frameHeight_, frameBytes_,
                                           roiX1_ / binningX_, binningX_, gain, kPixelDepth);
    if (kind == ACQUISITION_FOCUS) return AcquisitionPrepare(kind, frames, readout, AcquisitionForm::Direct);
    // Every frame is the prepared one, so none is lost by waiting: polls count
    // them and the read converts each straight into the caller's memory, with
    // the counts of a transient ring (a sequence, read only once it has
    // stopped after its last frame, holds all of its frames).
    if (kind == ACQUISITION_SEQUENCE) {
        // Set before the acquisition is prepared, so that polls stop counting at the last
        // requested frame.
        if (readout != nullptr) readout->ProductionLimitSet(static_cast<uint64_t>(frames));
        return AcquisitionPrepare(kind, frames, readout, AcquisitionForm::Deferred);
    }
    if (TransientBufferCount() < 1) {
        // On the other paths the readout is passed to AcquisitionPrepare; this one returns before
        // that and has to free it here.
        delete readout;  // no ring could hold a frame
        return STATUS_INVALID_PARAMETER;
    }
    return AcquisitionPrepare(kind, frames, readout, AcquisitionForm::Deferred, TransientBufferCount());
}

Status CameraMorvaneDemo::AcquisitionBeginSequence(int frames) {
    // Zero must not reach ProductionLimitSet, where it means frames without end, and a negative
    // count would become a huge unsigned limit.
    if (frames <= 0) return STATUS_INVALID_PARAMETER;
    return Begin(ACQUISITION_SEQUENCE, frames);
}

Status CameraMorvaneDemo::AcquisitionBeginContinuous() { return Begin(ACQUISITION_CONTINUOUS, 1); }

Status CameraMorvaneDemo::AcquisitionBeginFocus() { return Begin(ACQUISITION_FOCUS, 1); }

Status CameraMorvaneDemo::AcquisitionBeginScripting(const wchar_t*) { return STATUS_INVALID_OPERATION; }

Status CameraMorvaneDemo::AcquisitionStart() {
    // The base class may refuse the start; the camera is marked running only after it has agreed.
    const Status status = Camera::AcquisitionStart();
    if (status != STATUS_NO_ERROR) return status;
    AcquisitionMarkRunning();
    return STATUS_NO_ERROR;
}

// Changing the state is enough, because no device or thread has to be halted. What Begin prepared
// is kept until AcquisitionEnd releases it.
Status CameraMorvaneDemo::AcquisitionStop() {
    StateSet(CAMERA_STOPPED);
    return STATUS_NO_ERROR;
}

Status CameraMorvaneDemo::AcquisitionAbort() { return AcquisitionStop(); }

Status CameraMorvaneDemo::AcquisitionEnd() {
    Camera::AcquisitionEnd();
    AcquisitionRelease();
    return STATUS_NO_ERROR;
}

Status CameraMorvaneDemo::AcquisitionGetFrames(int frames, int, uint16_t* destination, uint32_t* elapsed,
                                               int* copied) {
    CommonAcquisitionGetFrames(frames, destination, elapsed, copied);
    return STATUS_NO_ERROR;
}

// The buffer calls succeed without doing anything, since Begin has already prepared what an
// acquisition needs.
Status CameraMorvaneDemo::BufferAllocateSequence(int) { return STATUS_NO_ERROR; }

Status CameraMorvaneDemo::BufferAllocateContinuous() { return STATUS_NO_ERROR; }

Status CameraMorvaneDemo::BufferAllocateFocus() { return STATUS_NO_ERROR; }

Status CameraMorvaneDemo::BufferAllocateScripting() { return STATUS_NO_ERROR; }

Status CameraMorvaneDemo::BufferFree() { return STATUS_NO_ERROR; }

// --- Service ----------------------------------------------------------------------------------------------

Status CameraMorvaneDemo::CameraServiceGet(wchar_t* text, size_t capacity) {
    platform::CopyWide(text, capacity, L"");
    return STATUS_NO_ERROR;
}

}  // namespace zyra
