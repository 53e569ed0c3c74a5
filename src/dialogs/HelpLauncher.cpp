#include "dialogs/HelpLauncher.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <cwchar>

#include "dialogs/ResourceContext.h"
#include "dialogs/ResourceIds.h"
#include "platform/FileInformation.h"
#include "platform/MessageBox.h"
#include "platform/Shell.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

namespace zyra::kelpfin {
namespace {

using namespace platform;

constexpr size_t kStringCapacity = 520;
constexpr size_t kAddressCapacity = 1040;
// Percent escapes make an address up to three times as long.
constexpr size_t kUrlCapacity = kAddressCapacity * 3 * 4;
constexpr const wchar_t* kCaptionFallback = L"ZYRA";

bool EndsWithSeparator(const wchar_t* path) {
    const size_t length = std::wcslen(path);
    return length > 0 && (path[length - 1] == L'\\' || path[length - 1] == L'/');
}

// The address as a handler reads it: every byte outside the characters that
// stand for themselves in a URL becomes a percent escape, so a space, a '#'
// or a '?' in the installation path stays part of the path.
void UrlEncode(const char* address, char* url, size_t capacity) {
    static const char kHex[] = "0123456789ABCDEF";
    size_t n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(address); *p && n + 4 < capacity; ++p) {
        const unsigned char c = *p;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == ':' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url[n++] = static_cast<char>(c);
        } else {
            url[n++] = '%';
            url[n++] = kHex[c >> 4];
            url[n++] = kHex[c & 15];
        }
    }
    url[n] = 0;
}

// Where a build keeps its pages, for a machine without an installation
// recorded: the folder ZYRA_HELP_DIR names when it is set (and then that one
// only), else the installed tree of `cmake --install`, else the source tree
// the module was built from. The first folder that holds the page serves.
bool BuildHelpFolderFind(const char* page, char* folder, size_t capacity) {
    const char* chosen = std::getenv("ZYRA_HELP_DIR");
    const char* const folders[] = {ZYRA_HELP_INSTALLED, ZYRA_HELP_SOURCE};
    const char* const* candidates = folders;
    size_t count = std::size(folders);
    if (chosen != nullptr && chosen[0] != 0) {
        candidates = &chosen;
        count = 1;
    }
    for (size_t i = 0; i < count; ++i) {
        const size_t length = std::strlen(candidates[i]);
        const bool separated = length > 0 && (candidates[i][length - 1] == '/' || candidates[i][length - 1] == '\\');
        if (length + 1 + std::strlen(page) + 1 > capacity) continue;
        std::snprintf(folder, capacity, "%s%s", candidates[i], separated ? "" : "/");
        char path[kAddressCapacity];
        const size_t folderLength = std::strlen(folder);
        const size_t pageLength = std::strlen(page);
        if (folderLength + pageLength + 1 > sizeof path) continue;
        std::memcpy(path, folder, folderLength);
        std::memcpy(path + folderLength, page, pageLength + 1);
        FileAttributeData data;
        if (FileAttributesGet(path, &data) == 0 && (data.attributes & kFileAttributeDirectory) == 0) return true;
    }
    folder[0] = 0;
    return false;
}

}  // namespace

HelpLauncher::HelpLauncher(const ResourceContext& resources) : resources_(resources) {}

void HelpLauncher::MessageAdd(const wchar_t* text) {
    const size_t room = kMessageCapacity - 1 - length_;
    if (room <= 2) return;
    size_t available = room;
    if (additions_ > 0) {
        message_[length_++] = L'\r';
        message_[length_++] = L'\n';
        available -= 2;
    }
    ++additions_;
    const size_t length = std::wcslen(text);
    const size_t n = length < available ? length : available;
    std::wmemcpy(message_ + length_, text, n);
    length_ += n;
    message_[length_] = 0;
}

void HelpLauncher::SystemErrorAdd(uint32_t error) {
    wchar_t text[kStringCapacity];
    if (SystemErrorText(error, text, kStringCapacity)) {
        MessageAdd(text);
        return;
    }
    wchar_t format[kStringCapacity];
    resources_.StringLoad(IDS_HELP_SYSTEM_ERROR, format, kStringCapacity);
    FormatWide(text, kStringCapacity, format, static_cast<int>(error));
    MessageAdd(text);
}

void HelpLauncher::StringAdd(uint32_t id, const wchar_t* text) {
    wchar_t format[kStringCapacity];
    resources_.StringLoad(id, format, kStringCapacity);
    wchar_t formatted[kMessageCapacity];
    FormatWide(formatted, kMessageCapacity, format, text);
    MessageAdd(formatted);
}

bool HelpLauncher::Open(uint32_t pageString, uint32_t productString) {
    wchar_t product[kStringCapacity];
    resources_.StringLoad(productString, product, kStringCapacity);
    wchar_t page[kStringCapacity];
    resources_.StringLoad(pageString, page, kStringCapacity);
    wchar_t address[kAddressCapacity];
    wchar_t path[kPathCapacity];
    if (resources_.InstallationPath(product, path, kPathCapacity)) {
        wchar_t folder[kStringCapacity];
        resources_.StringLoad(IDS_HELP_FOLDER, folder, kStringCapacity);
        // "file://" + path + separator + help folder + page, quoted for the message.
        FormatWide(address, kAddressCapacity, L"\"file://%s%s%s%s\"", path, EndsWithSeparator(path) ? L"" : L"\\",
                   folder, page);
    } else {
        char narrowPage[kStringCapacity * 4];
        WideToAnsi(narrowPage, sizeof narrowPage, page);
        char buildFolder[kAddressCapacity];
        if (!BuildHelpFolderFind(narrowPage, buildFolder, sizeof buildFolder)) {
            wchar_t text[kStringCapacity];
            resources_.StringLoad(IDS_HELP_NO_PATH, text, kStringCapacity);
            MessageAdd(text);
            return false;
        }
        wchar_t folder[kAddressCapacity];
        AnsiToWide(folder, kAddressCapacity, buildFolder);
        FormatWide(address, kAddressCapacity, L"\"file://%s%s\"", folder, page);
    }
    for (wchar_t* p = address; *p; ++p) {
        if (*p == L'\\') *p = L'/';
    }

    char handler[kPathCapacity * 4];
    if (!DocumentHandlerFind(handler, sizeof handler)) {
        SystemErrorAdd(LastErrorGet());
        StringAdd(IDS_HELP_OPEN_FAILED, address);
        return false;
    }
    // The handler gets the address as one argument, without the quotes that
    // only a command line needs.
    const size_t length = std::wcslen(address);
    wchar_t bare[kAddressCapacity];
    CopyWide(bare, length >= 2 ? length - 1 : 1, length >= 2 ? address + 1 : L"");
    char narrow[kAddressCapacity * 4];
    WideToAnsi(narrow, sizeof narrow, bare);
    char url[kUrlCapacity];
    UrlEncode(narrow, url, sizeof url);
    if (!ProgramStart(handler, url)) {
        SystemErrorAdd(LastErrorGet());
        StringAdd(IDS_HELP_OPEN_FAILED, address);
        return false;
    }
    return true;
}

void HelpLauncher::MessageShow() const {
    wchar_t caption[kStringCapacity];
    if (resources_.StringLoad(IDS_HELP_PRODUCT, caption, kStringCapacity) == 0) {
        CopyWide(caption, kStringCapacity, kCaptionFallback);
    }
    MessageBoxShow(message_, caption, kMessageBoxError);
}

}  // namespace zyra::kelpfin
