/*
 * Loads the PixelFly library, counts its boards and turns its codes into readable status text.
 * Open must succeed before the count and the camera names mean anything; Close sets the count back
 * to 0. Checked passes a code through unchanged and has ErrorMessageSet write the status text when
 * it is a failure.
 */
#include "backends/pixelfly/DriverCookePCOPixelFly.h"

#include "backends/DriverPathValues.h"
#include "backends/pixelfly/FamilyPixelFly.h"
#include "platform/Text.h"

namespace zyra {
namespace {

struct CodeText {
    int code;
    const wchar_t* text;
};
#define ZYRA_PIXELFLY_CODE_TEXT(code, text) {code, ZYRA_ENTRY_POINT_WIDE(text)},
constexpr CodeText kCodeTexts[] = {ZYRA_PIXELFLY_CODES(ZYRA_PIXELFLY_CODE_TEXT)};
#undef ZYRA_PIXELFLY_CODE_TEXT

}  // namespace

// The qualified name calls this class's own Close, as virtual dispatch in a destructor would not
// reach a derived one.
DriverCookePCOPixelFly::~DriverCookePCOPixelFly() { DriverCookePCOPixelFly::Close(); }

bool DriverCookePCOPixelFly::Open() {
    if (LibraryPath() != nullptr) Close();
    cameraCount_ = 0;
    if (!PathValuesMigrate(kDriverPathValuesMigrated)) return false;
    if (!LibraryPathFind(kLibraryCookePCOPixelFly.value, kLibraryCookePCOPixelFly.file, kDriverKeyLegacy)) {
        return false;
    }
    if (!LibraryLoad(library_, kLibraryCookePCOPixelFly.loadFailed)) return false;
    if (!EntryPointsResolve(library_, kTextEntryPointMissing, kEntryPointNames, entryPoints_)) return false;
    // Counting stops at the first board that does not open, so a board behind a gap is not
    // counted. Each board is closed again at once, because the count needs no open handle.
    for (int board = 0; board < 4 && cameraCount_ < kBoardsCounted; ++board) {
        pixelfly_handle handle = 0;
        const pixelfly_i32 opened = INITBOARD(board, &handle);
        CLOSEBOARD(handle);
        if (opened != PIXELFLY_OK) break;
        ++cameraCount_;
    }
    StatusTextSet(L"Working!");
    return true;
}

bool DriverCookePCOPixelFly::Close() {
    cameraCount_ = 0;
    return CloseCommon(library_);
}

bool DriverCookePCOPixelFly::IsDriverCookePCOPixelFly() const { return true; }

int DriverCookePCOPixelFly::CameraCountGet() { return cameraCount_; }

bool DriverCookePCOPixelFly::CameraNameGet(int index, wchar_t* buffer, int length) {
    if (index < 0 || index >= cameraCount_) {
        StatusTextSet(L"The requested camera is not available.");
        return false;
    }
    if (buffer != nullptr && length > 0) {
        platform::FormatWide(buffer, static_cast<size_t>(length), L"%s,%d", kFamilyKeyCookePCOPixelFly, index);
    }
    StatusTextSet(L"");
    return true;
}

void DriverCookePCOPixelFly::ErrorMessageSet(int code, const wchar_t* entryPoint) {
    const wchar_t* name = entryPoint != nullptr ? entryPoint : L"";
    if (code == PIXELFLY_OK) {
        StatusTextSet(name);
        return;
    }
    // The fallback stays for a code without a row. Code -106 from INITBOARD gives "no board found
    // - function INITBOARD".
    const wchar_t* text = L"Unknown driver error";
    for (const CodeText& entry : kCodeTexts) {
        if (entry.code == code) text = entry.text;
    }
    StatusTextFormat(L"%s - function %s", text, name);
}

pixelfly_i32 DriverCookePCOPixelFly::Checked(pixelfly_i32 code, const wchar_t* entryPoint) {
    if (code != PIXELFLY_OK) ErrorMessageSet(code, entryPoint);
    return code;
}

}  // namespace zyra
