// Prints the status codes with their camera-level and session-level texts,
// as a user looking up a code in a status variable would want to see them.
#include <cstdio>

#include "core/Status.h"
#include "core/StatusText.h"
#include "platform/Text.h"

namespace {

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

}  // namespace

int main() {
    NoExplanation explainer;
    wchar_t detail[zyra::kDetailCapacity] = {0};
    wchar_t text[520];
    std::printf("%-5s %-34s %s\n", "code", "name", "camera-level text / session-level text");
    for (zyra::Status code = 0; code <= 38; ++code) {
        const char* name = zyra::StatusName(code);
        std::printf("%-5u %-34s ", code, name ? name : "-");
        zyra::CameraStatusText(code, text, 520, detail, explainer);
        Print(text);
        std::printf("%-40s ", "");
        zyra::SessionStatusText(code, text, 520, L"");
        Print(text);
    }
    for (zyra::Status code = 1000; code <= 1006; ++code) {
        std::printf("%-5u %-34s ", code, zyra::StatusName(code));
        Print(zyra::HostStatusText(code));
    }
    return 0;
}
