/*
 * Describes the machine and names the folder that stands for the Windows one. The processor answer
 * is put together from the system's online count, the machine name of uname and, on x86,
 * /proc/cpuinfo; a source that fails leaves its default in place. The folder comes from the
 * environment, and its failures are told through the last error.
 */
#include "platform/SystemInformation.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/SystemError.h"

namespace zyra::platform {
namespace {

uint32_t Architecture(const char* machine) {
    struct Name {
        const char* machine;
        uint32_t architecture;
    };
    static constexpr Name kNames[] = {
        {"x86_64", kProcessorArchitectureAmd64}, {"amd64", kProcessorArchitectureAmd64},
        {"i386", kProcessorArchitectureIntel},   {"i486", kProcessorArchitectureIntel},
        {"i586", kProcessorArchitectureIntel},   {"i686", kProcessorArchitectureIntel},
        {"ia64", kProcessorArchitectureIa64},    {"aarch64", kProcessorArchitectureArm64},
        {"arm64", kProcessorArchitectureArm64},
    };
    for (const Name& name : kNames) {
        if (std::strcmp(machine, name.machine) == 0) return name.architecture;
    }
    // Reached only after the exact names, so "arm64" is already settled while "armv7l" falls under
    // the prefix.
    return std::strncmp(machine, "arm", 3) == 0 ? kProcessorArchitectureArm : kProcessorArchitectureUnknown;
}

// x86 reports model and stepping of the first processor, as Windows does.
uint32_t Revision() {
    std::FILE* file = std::fopen("/proc/cpuinfo", "r");
    if (file == nullptr) return 0;
    unsigned model = 0, stepping = 0;
    bool haveModel = false, haveStepping = false;
    char line[512];
    while ((!haveModel || !haveStepping) && std::fgets(line, sizeof line, file) != nullptr) {
        if (line[0] == '\n') break;  // end of the first processor
        // A blank in the format matches any run of blanks or tabs, or none. The "model name" line
        // does not count, because a colon is expected where "name" begins.
        if (!haveModel) haveModel = std::sscanf(line, "model : %u", &model) == 1;
        if (!haveStepping) haveStepping = std::sscanf(line, "stepping : %u", &stepping) == 1;
    }
    std::fclose(file);
    // Model 158 with stepping 10 gives 0x9E0A. With either one missing the answer is 0.
    return haveModel && haveStepping ? ((model & 0xFF) << 8 | (stepping & 0xFF)) : 0;
}

}  // namespace

ProcessorInformation ProcessorInformationGet() {
    ProcessorInformation information{1, kProcessorArchitectureUnknown, 0};
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    if (online > 0) information.count = static_cast<uint32_t>(online);
    utsname name{};
    if (uname(&name) == 0) information.architecture = Architecture(name.machine);
    if (information.architecture == kProcessorArchitectureAmd64 || information.architecture == kProcessorArchitectureIntel) {
        information.revision = Revision();
    }
    return information;
}

bool WindowsFolder(char* buffer, size_t capacity) {
    if (buffer != nullptr && capacity > 0) buffer[0] = 0;
    const char* folder = std::getenv("ZYRA_WINDOWS_DIR");
    // A relative path is treated as if the variable were not set.
    if (folder == nullptr || folder[0] != '/') {
        LastErrorSet(ENOENT);
        return false;
    }
    // A length equal to the capacity is refused too, as the closing zero needs a byte.
    if (buffer == nullptr || std::strlen(folder) >= capacity) {
        LastErrorSet(ENAMETOOLONG);
        return false;
    }
    std::memcpy(buffer, folder, std::strlen(folder) + 1);
    return true;
}

}  // namespace zyra::platform
