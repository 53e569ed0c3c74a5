#pragma once
// Functions the running program exports by name, for a module that reaches
// its host through them. On POSIX the loader binds such names when the module
// is loaded; a Windows module looks them up in the program's image instead,
// so that it imports nothing but system libraries.
#include "platform/DynamicLibrary.h"

namespace zyra::platform {

// None when the program exports no such name.
EntryPoint ProgramExportFind(const char* name);

}  // namespace zyra::platform
