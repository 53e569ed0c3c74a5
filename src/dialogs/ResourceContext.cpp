/*
 * Lets dialogs look up templates and strings by number through the platform layer, and reads a
 * product's folder from the registry. The constructor copies the module record, so later changes
 * to the caller's record do not reach the owner window handed out here. The two lookups do not use
 * that copy.
 */
#include "dialogs/ResourceContext.h"

#include <cstring>

#include "platform/DialogWindow.h"
#include "platform/Registry.h"
#include "platform/StringTable.h"
#include "platform/Text.h"

namespace zyra::kelpfin {
namespace {

constexpr const char* kAppPaths = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
constexpr const char* kPathValue = "Path";
constexpr size_t kKeyCapacity = 600;
constexpr size_t kValueCapacity = 1024;

}  // namespace

ResourceContext::ResourceContext(const ModuleResources* module) {
    if (module != nullptr) resources_ = *module;
    resources_.wide = 1;
}

const platform::DialogTemplate* ResourceContext::TemplateLoad(uint32_t id) const {
    // This module's templates are the ones built from resources/zyra.rc; a
    // host program brings no templates of its own here.
    return platform::DialogTemplateFind(id);
}

size_t ResourceContext::StringLoad(uint32_t id, wchar_t* buffer, size_t capacity) const {
    return platform::StringLoad(id, buffer, capacity);
}

bool ResourceContext::InstallationPath(const wchar_t* product, wchar_t* buffer, size_t capacity) const {
    using namespace platform;
    CopyWide(buffer, capacity, L"");
    char key[kKeyCapacity];
    const size_t prefix = std::strlen(kAppPaths);
    std::memcpy(key, kAppPaths, prefix);
    // The prefix takes 52 characters and the terminator one, so a product length of 547 passes and
    // 548 is refused before anything is written behind the prefix.
    if (AnsiLength(product) + prefix + 1 > kKeyCapacity) return false;
    WideToAnsi(key + prefix, kKeyCapacity - prefix, product);

    RegistryKey handle = nullptr;
    if (RegistryKeyOpen(RegistryLocalMachine(), key, kKeyRead, &handle) != 0) return false;
    char value[kValueCapacity] = {};
    uint32_t type = kRegNone;
    // One byte is held back so that data stored without a terminator can still be given one below.
    uint32_t size = kValueCapacity - 1;
    const uint32_t error = RegistryValueQuery(handle, kPathValue, &type, value, &size);
    RegistryKeyClose(handle);
    if (error != 0 || (type != kRegSz && type != kRegExpandSz)) return false;
    value[size < kValueCapacity ? size : kValueCapacity - 1] = 0;
    // An empty value counts as missing; buffer is still empty from the first line.
    if (value[0] == 0) return false;
    AnsiToWide(buffer, capacity, value);
    return true;
}

}  // namespace zyra::kelpfin
