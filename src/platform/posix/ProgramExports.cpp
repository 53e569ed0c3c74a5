/*
 * Looks a symbol up by name in the process's global scope.
 */
#include "platform/ProgramExports.h"

#include <dlfcn.h>

namespace zyra::platform {

EntryPoint ProgramExportFind(const char* name) {
    return reinterpret_cast<EntryPoint>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace zyra::platform
