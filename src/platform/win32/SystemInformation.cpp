#include "platform/SystemInformation.h"

#include <windows.h>

namespace zyra::platform {

// The native view: a 32-bit module under WOW64 must see the machine's own
// architecture, not the emulated one.
ProcessorInformation ProcessorInformationGet() {
    SYSTEM_INFO system{};
    GetNativeSystemInfo(&system);
    ProcessorInformation information{};
    information.count = system.dwNumberOfProcessors > 0 ? system.dwNumberOfProcessors : 1;
    information.architecture = system.wProcessorArchitecture;
    information.revision = system.wProcessorRevision;
    return information;
}

bool WindowsFolder(char* buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) return false;
    buffer[0] = 0;
    UINT n = GetWindowsDirectoryA(buffer, static_cast<UINT>(capacity));
    if (n == 0) return false;
    if (n >= capacity) {
        // Too small: the answer is the size needed, and nothing was written.
        buffer[0] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return false;
    }
    return true;
}

}  // namespace zyra::platform
