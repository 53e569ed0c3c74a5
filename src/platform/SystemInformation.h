#pragma once
// The machine as GetSystemInfo reports it, and the Windows folder.
#include <cstddef>
#include <cstdint>

namespace zyra::platform {

enum ProcessorArchitecture : uint32_t {
    kProcessorArchitectureIntel = 0,
    kProcessorArchitectureArm = 5,
    kProcessorArchitectureIa64 = 6,
    kProcessorArchitectureAmd64 = 9,
    kProcessorArchitectureArm64 = 12,
    kProcessorArchitectureUnknown = 0xFFFF,
};

struct ProcessorInformation {
    uint32_t count;         // processors the system runs this process on
    uint32_t architecture;  // ProcessorArchitecture
    uint32_t revision;      // x86: model << 8 | stepping; 0 where unknown
};

ProcessorInformation ProcessorInformationGet();

// The Windows folder (GetWindowsDirectoryA), where system-wide vendor files
// such as "PVCAM.ini" live. On POSIX it is the folder $ZYRA_WINDOWS_DIR
// names (a full path), so a sandbox can place one; without it there is none.
// False (last system error set) where there is none or it does not fit.
bool WindowsFolder(char* buffer, size_t capacity);

}  // namespace zyra::platform
