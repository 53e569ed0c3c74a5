#pragma once
// Where the dialogs find their templates and strings and whom they belong
// to: the modules and the main window of a session's resources.
#include <cstddef>
#include <cstdint>

#include "core/ModuleResources.h"

namespace zyra::platform {
struct DialogTemplate;
}

namespace zyra::kelpfin {

class ResourceContext {
public:
    // module: the resources a session hands out; none for an empty record.
    explicit ResourceContext(const ModuleResources* module);

    // The template in this module, else in the host program (which carries
    // none on this platform); none with the last system error set.
    const platform::DialogTemplate* TemplateLoad(uint32_t id) const;
    // String id of this module, else of the host program; 0 and an empty
    // buffer when neither has it.
    size_t StringLoad(uint32_t id, wchar_t* buffer, size_t capacity) const;
    // The "Path" value of the product's "App Paths" key below
    // HKEY_LOCAL_MACHINE; false when the key or the value is missing.
    bool InstallationPath(const wchar_t* product, wchar_t* buffer, size_t capacity) const;

    void* OwnerWindow() const { return resources_.mainWindow; }

private:
    ModuleResources resources_;
};

}  // namespace zyra::kelpfin
