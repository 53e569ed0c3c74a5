#include "backends/qimaging/DriverQImaging.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <iterator>

#include "backends/DriverPathValues.h"
#include "backends/qimaging/FamilyQImaging.h"
#include "core/GuardedBuffer.h"
#include "platform/Text.h"

namespace zyra {
namespace {

// The status text of each code; the context follows directly. The first
// four have texts of their own, the others one form.
constexpr const wchar_t* kCodeTexts[] = {
    L"Success (qerrSuccess) from call ",
    L"Not supported (qerrNotSupported) of call ",
    L"Invalid parameter value (qerrInvalidValue) for call ",
    L"Bad settings (qerrBadSettings) for call ",
};
constexpr const wchar_t* kTextSevenLoaded = L"To many calls to load driver (qerrDriverAlreadyLoaded) from call ";

#define ZYRA_QCAM_RETURN_CODE_TEXT(name, code) L"Return code " ZYRA_ENTRY_POINT_WIDE(#name) L" from call ",
constexpr const wchar_t* kReturnCodeTexts[] = {ZYRA_QCAM_CODES(ZYRA_QCAM_RETURN_CODE_TEXT)};
#undef ZYRA_QCAM_RETURN_CODE_TEXT
static_assert(std::size(kReturnCodeTexts) == 33, "codes 0 to 32");

const wchar_t* CodeText(int code) {
    if (code < 0 || code >= static_cast<int>(std::size(kReturnCodeTexts))) return nullptr;
    if (code == qerrDriverAlreadyLoaded) return kTextSevenLoaded;
    return code < static_cast<int>(std::size(kCodeTexts)) ? kCodeTexts[code] : kReturnCodeTexts[code];
}

}  // namespace

DriverQImaging::~DriverQImaging() { DriverQImaging::Close(); }

bool DriverQImaging::Open() {
    if (library_.Loaded() || LibraryPath() != nullptr) Close();
    cameraCount_ = 0;
    if (!PathValuesMigrate(kDriverPathValuesMigrated)) return false;
    if (!LibraryPathFind(kLibraryQImaging.value, kLibraryQImaging.file, kDriverKeyLegacy)) return false;
    if (!LibraryLoad(library_, kLibraryQImaging.loadFailed)) return false;
    if (!EntryPointsResolve(library_, kTextEntryPointMissing, kEntryPointNames, entryPoints_)) return false;
    const qcam_code loaded = QCam_LoadDriver();
    if (loaded != qerrSuccess) {
        StatusTextFormat(L"Cannot load the driver. Error code: %d.", static_cast<int>(loaded));
        return false;
    }
    if (!ListReserve(kListInitial)) return false;
    uint32_t count = kListInitial;
    qcam_code listed = QCam_ListCameras(list_, &count);
    if (listed == qerrSuccess && count > kListInitial) {
        // More cameras than the first list had room for: list them again.
        const uint32_t reserved = count;
        if (!ListReserve(reserved)) return false;
        listed = QCam_ListCameras(list_, &count);
        // A camera attached in between is not in the list either.
        count = std::min(count, reserved);
    }
    if (listed != qerrSuccess) {
        StatusTextFormat(L"Cannot find out the available cameras. Error code: %d.", static_cast<int>(listed));
        ListFree();
        return false;
    }
    cameraCount_ = static_cast<int>(count);
    StatusTextSet(L"Working!");
    return true;
}

bool DriverQImaging::Close() {
    ListFree();
    LibraryPathFree();
    if (library_.Loaded() && entryPoints_[static_cast<size_t>(EntryPointIndex::QCam_ReleaseDriver)] != nullptr) {
        QCam_ReleaseDriver();
    }
    std::fill(std::begin(entryPoints_), std::end(entryPoints_), nullptr);
    return library_.Loaded() ? library_.Unload() : false;
}

bool DriverQImaging::CameraNameGet(int index, wchar_t* buffer, int length) {
    if (buffer != nullptr && length > 0) buffer[0] = 0;
    std::lock_guard lock(textLock_);
    if (list_ == nullptr || cameraCount_ == 0) {
        StatusTextSet(L"No camera available!");
        return false;
    }
    if (index < 0 || index >= cameraCount_) {
        StatusTextFormat(L"Invalid index (%d) requested. The index should be [0, %d].", index, cameraCount_);
        return false;
    }
    if (buffer != nullptr && length > 0) {
        platform::FormatWide(buffer, static_cast<size_t>(length), L"%s,%d", kFamilyKeyQImaging,
                             static_cast<int>(list_[index].cameraId));
    }
    StatusTextSet(L"");
    return true;
}

uint32_t DriverQImaging::CameraIdentifier(int index) const {
    return list_ != nullptr && index >= 0 && index < cameraCount_ ? list_[index].cameraId : 0;
}

void DriverQImaging::MessageGet(wchar_t* buffer, int length) const {
    std::lock_guard lock(textLock_);
    Driver::MessageGet(buffer, length);
}

void DriverQImaging::ErrorMessageSet(int code, const wchar_t* context) {
    std::lock_guard lock(textLock_);
    const wchar_t* text = CodeText(code);
    const size_t length = platform::CopyWide(statusText_, kStatusTextCapacity, text != nullptr ? text : L"Unknown error.");
    if (context != nullptr && length < kStatusTextCapacity) {
        platform::CopyWide(statusText_ + length, kStatusTextCapacity - length, context);
    }
}

void DriverQImaging::FrameCallbackReport(uint32_t frame, qcam_code code, uint32_t flags) {
    if (code == qerrSuccess) return;
    wchar_t context[kCallbackContextCapacity];
    platform::FormatWide(context, kCallbackContextCapacity, L"CallbackFunction with frame: %d, error: %d, flags: %d",
                         static_cast<int>(frame), static_cast<int>(code), static_cast<int>(flags));
    ErrorMessageSet(static_cast<int>(code), context);
}

qcam_code DriverQImaging::Checked(qcam_code code, const wchar_t* context) {
    if (code != qerrSuccess) ErrorMessageSet(static_cast<int>(code), context);
    return code;
}

qcam_code DriverQImaging::CheckedWith(qcam_code code, const wchar_t* format, ...) {
    if (code == qerrSuccess) return code;
    wchar_t context[kStatusTextCapacity];
    va_list args;
    va_start(args, format);
    platform::FormatWideV(context, kStatusTextCapacity, format, args);
    va_end(args);
    ErrorMessageSet(static_cast<int>(code), context);
    return code;
}

void DriverQImaging::ListFree() {
    if (list_ != nullptr) GuardedBuffer::Release(list_);
    list_ = nullptr;
    cameraCount_ = 0;
}

bool DriverQImaging::ListReserve(uint32_t count) {
    ListFree();
    list_ = GuardedBuffer::AllocateArray<QCamCameraListEntry>(count);
    if (list_ == nullptr) {
        StatusTextSet(kTextInsufficientMemory);
        return false;
    }
    std::memset(list_, 0, sizeof(QCamCameraListEntry) * count);
    return true;
}

}  // namespace zyra
