/*
 * Open fails on every path and leaves a status text telling why: the constructor's text without a
 * library record, the lookup's own, or the record's load-failure text with the path found.
 */
#include "backends/absent/DriverFamilyAbsent.h"

#include "platform/Text.h"

namespace zyra {

DriverFamilyAbsent::DriverFamilyAbsent(const ModuleResources* owner, const DriverLibrary* library,
                                                     uint32_t access, const wchar_t* failureText)
    : Driver(owner), library_(library), access_(access), failureText_(failureText) {}

DriverFamilyAbsent::~DriverFamilyAbsent() { LibraryPathFree(); }

bool DriverFamilyAbsent::Open() {
    // Frees the path an earlier Open left before looking it up again.
    Close();
    if (library_ == nullptr) {
        StatusTextSet(failureText_);
        return false;
    }
    // A failed lookup leaves its own text (resources, memory).
    if (!LibraryPathFind(library_->value, library_->file, access_)) return false;
    wchar_t path[kPathCapacity];
    platform::AnsiToWide(path, kPathCapacity, libraryPath_);
    StatusTextFormat(library_->loadFailed, path);
    return false;
}

bool DriverFamilyAbsent::Close() {
    LibraryPathFree();
    return false;
}

bool DriverFamilyAbsent::CameraNameGet(int, wchar_t* buffer, int length) {
    // An empty name keeps a caller that ignores the result from reading stale text.
    if (buffer != nullptr && length > 0) buffer[0] = 0;
    return false;
}

}  // namespace zyra
