/*
 * Turns the last system error into a message that names the path.
 */
#include "FileProblem.h"

#include "platform/SystemError.h"
#include "platform/Text.h"

namespace zyra::zyrash {

std::string FileProblem(const std::string& path) {
    // Read before anything else, since the calls below may replace the last error.
    const uint32_t error = platform::LastErrorGet();
    wchar_t wide[256];
    if (!platform::SystemErrorText(error, wide, 256))
        platform::FormatWide(wide, 256, L"system error %u", error);
    char text[512];
    platform::WideToAnsi(text, sizeof text, wide);
    return "cannot write '" + path + "': " + text;
}

}  // namespace zyra::zyrash
