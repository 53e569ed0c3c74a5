/*
 * Loads the DVC library, lists its cameras and turns its error codes into status text. Open finds
 * and loads the library, resolves the entry points and only then fetches the list, since each step
 * needs the one before. The name queries work on that stored list and its clamped count without
 * calling the library again, until Close clears both. Reported and Opened check answers and pass
 * failures to ErrorMessageSet.
 */
#include "backends/dvc/DriverDVC.h"

#include <algorithm>
#include <cstring>

#include "backends/dvc/FamilyDVC.h"
#include "platform/Text.h"

namespace zyra {
namespace {

// The code is the index: entry 12 reads "DVC driver error: DVC_ERR_TIMEOUT.".
constexpr const wchar_t* kErrorTexts[] = {
#define ZYRA_DVC_ERROR_TEXT(name, code) L"DVC driver error: " L## #name L".",
    ZYRA_DVC_CODES(ZYRA_DVC_ERROR_TEXT)
#undef ZYRA_DVC_ERROR_TEXT
};
constexpr int kErrorCount = static_cast<int>(sizeof kErrorTexts / sizeof kErrorTexts[0]);
// 29 + 1 = 30 texts. This catches a missing or extra row, but not two rows that were swapped.
static_assert(kErrorCount == DVC_ERR_TEMP + 1, "one text per code from 0");

}  // namespace

// The qualified call states that this class's own Close runs, which is what a virtual call in a
// destructor would reach anyway.
DriverDVC::~DriverDVC() { DriverDVC::Close(); }

bool DriverDVC::Open() {
    // Opening again starts from a closed state, so the previous library is released before another
    // is loaded.
    if (LibraryPath() != nullptr) Close();
    cameraCount_ = 0;
    std::memset(&list_, 0, sizeof list_);
    if (!LibraryPathFind(kLibraryDVC.value, kLibraryDVC.file, kDriverKeyLegacy)) return false;
    if (!LibraryLoad(library_, kLibraryDVC.loadFailed)) return false;
    if (!EntryPointsResolve(library_, kTextEntryPointMissingDVC, kEntryPointNames, entryPoints_)) return false;
    // The first call after loading may find the cameras not yet enumerated.
    if (dvcGetListOfCameras(&list_) == 0 && dvcGetListOfCameras(&list_) == 0) {
        std::memset(&list_, 0, sizeof list_);
        // Set after both attempts, so it replaces any text the failed calls left behind.
        StatusTextSet(L"There is no camera found.");
        return false;
    }
    cameraCount_ = ListCount();
    StatusTextSet(L"Working!");
    return true;
}

bool DriverDVC::Close() {
    cameraCount_ = 0;
    std::memset(&list_, 0, sizeof list_);
    return CloseCommon(library_);
}

bool DriverDVC::IsDriverDVC() const { return true; }

int DriverDVC::CameraCountGet() { return cameraCount_; }

// A count beyond the 64 records the list holds names records that are not there.
int DriverDVC::ListCount() const { return std::clamp<int>(list_.count, 0, DVC_CAMERA_MAXIMUM); }

bool DriverDVC::CameraNameByIndex(int index, wchar_t* buffer, int length) {
    if (index < 0 || index >= cameraCount_) {
        StatusTextSet(L"The requested camera is not available.");
        return false;
    }
    NameAt(index, buffer, length);
    StatusTextSet(L"");
    return true;
}

void DriverDVC::NameAt(int index, wchar_t* buffer, int length) const {
    // The library's name field need not hold a terminator: read no further than the field.
    const char* name = list_.cameras[index].name;
    // One byte more than the field and zeroed, so a name that uses all 260 bytes still ends in a
    // zero.
    char narrow[DVC_CAMERA_NAME_SIZE + 1] = {};
    std::memcpy(narrow, name, strnlen(name, DVC_CAMERA_NAME_SIZE));
    wchar_t wide[kNameCapacity + 1] = {};
    platform::AnsiToWide(wide, kNameCapacity + 1, narrow);
    wide[kNameCapacity] = 0;
    if (buffer != nullptr && length > 0) platform::CopyWide(buffer, static_cast<size_t>(length), wide);
}

bool DriverDVC::CameraNameGet(int index, wchar_t* buffer, int length) {
    // Unlike CameraNameByIndex, this leaves the status text alone in both outcomes.
    if (index < 0 || index >= cameraCount_) return false;
    wchar_t name[kNameCapacity + 1] = {};
    NameAt(index, name, kNameCapacity + 1);
    if (buffer != nullptr && length > 0) platform::FormatWide(buffer, static_cast<size_t>(length), L"%s,%s", kFamilyKeyDVC, name);
    return true;
}

void DriverDVC::ErrorMessageSet(int, const wchar_t* entryPoint) {
    const int code = dvcGetLastErr();
    // The range is tested before the array is indexed, so a negative code or one from 30 up gets
    // the general text.
    const wchar_t* text = code >= 0 && code < kErrorCount ? kErrorTexts[code] : L"DVC driver error: Unknown error.";
    if (code == DVC_ERR_NONE) text = L"No error";
    StatusTextFormat(L"%s (Function - %s).", text, entryPoint != nullptr ? entryPoint : L"");
}

dvc_i32 DriverDVC::Reported(dvc_i32 result, const wchar_t* entryPoint) {
    if (result == 0) ErrorMessageSet(0, entryPoint);
    return result;
}

dvc_handle DriverDVC::Opened(dvc_handle handle, const wchar_t* entryPoint) {
    // Only -1 counts as a failure; a handle of 0 is passed on as valid.
    if (handle == -1) ErrorMessageSet(0, entryPoint);
    return handle;
}

void DriverDVC::FrameNote(uint64_t, int32_t, int32_t, int32_t, int32_t, const void*, int32_t) {}

}  // namespace zyra
