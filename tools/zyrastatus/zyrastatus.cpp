// Prints the status codes with their camera-level and session-level texts,
// as a user looking up a code in a status variable would want to see them:
// every code, or the codes given as arguments.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Status.h"
#include "core/StatusText.h"
#include "platform/Text.h"

namespace {

constexpr zyra::Status kLastLibraryCode = 38;
constexpr zyra::Status kFirstHostCode = 1000, kLastHostCode = 1006;

class NoExplanation : public zyra::StatusExplainer {
public:
    void ExplainDeviceError(wchar_t* buffer, size_t capacity) override {
        if (capacity) buffer[0] = 0;
    }
    void ExplainDriverMessage(wchar_t* buffer, size_t capacity) override {
        if (capacity) buffer[0] = 0;
    }
};

void Print(const wchar_t* text) {
    char narrow[2048];
    zyra::platform::WideToAnsi(narrow, sizeof narrow, text);
    std::printf("%s\n", narrow);
}

bool Known(zyra::Status code) {
    return code <= kLastLibraryCode || (code >= kFirstHostCode && code <= kLastHostCode);
}

void PrintCode(zyra::Status code) {
    const char* name = zyra::StatusName(code);
    std::printf("%-5u %-34s ", code, name ? name : "-");
    if (code >= kFirstHostCode) {
        Print(zyra::HostStatusText(code));
        return;
    }
    NoExplanation explainer;
    wchar_t detail[zyra::kDetailCapacity] = {0};
    wchar_t text[520];
    zyra::CameraStatusText(code, text, 520, detail, explainer);
    Print(text);
    std::printf("%-40s ", "");
    zyra::SessionStatusText(code, text, 520, L"");
    Print(text);
}

// A decimal code the system has; anything else is no code.
bool ParseCode(const char* text, zyra::Status* code) {
    if (*text < '0' || *text > '9') return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (*end != 0 || value > kLastHostCode || !Known(static_cast<zyra::Status>(value))) return false;
    *code = static_cast<zyra::Status>(value);
    return true;
}

constexpr const char* kUsage = "usage: zyrastatus [code ...]\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Every argument is checked before anything is printed, so a refused
    // list gives no partial table.
    zyra::Status codes[64];
    const int asked = argc - 1;
    if (asked > static_cast<int>(sizeof codes / sizeof codes[0])) {
        std::fprintf(stderr, "zyrastatus: at most %zu codes at a time\n", sizeof codes / sizeof codes[0]);
        return 2;
    }
    for (int i = 0; i < asked; ++i) {
        if (!ParseCode(argv[i + 1], &codes[i])) {
            std::fprintf(stderr, "zyrastatus: \"%s\" is no status code (0 to %u, %u to %u)\n%s", argv[i + 1],
                         kLastLibraryCode, kFirstHostCode, kLastHostCode, kUsage);
            return 2;
        }
    }
    std::printf("%-5s %-34s %s\n", "code", "name", "camera-level text / session-level text");
    if (asked > 0) {
        for (int i = 0; i < asked; ++i) PrintCode(codes[i]);
        return 0;
    }
    for (zyra::Status code = 0; code <= kLastLibraryCode; ++code) PrintCode(code);
    for (zyra::Status code = kFirstHostCode; code <= kLastHostCode; ++code) PrintCode(code);
    return 0;
}
