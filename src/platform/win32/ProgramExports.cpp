/*
 * Finds an export of the running program's own executable by name.
 */
#include "platform/ProgramExports.h"

#include <windows.h>

namespace zyra::platform {

EntryPoint ProgramExportFind(const char* name) {
    return reinterpret_cast<EntryPoint>(GetProcAddress(GetModuleHandleW(nullptr), name));
}

}  // namespace zyra::platform
