// Feeds arbitrary bytes to the XML parser, once as encoded bytes and once as
// wide text, and stops on anything a callback must never see.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzText.h"
#include "camera/XMLParser.h"

namespace {

using zyra::XML::XMLParser;
using zyra::XML::XMLTokenizer;

// Length of text, or abort when it is not terminated within limit characters.
size_t CheckedLength(const char16_t* text, size_t limit) {
    if (text == nullptr) std::abort();
    for (size_t i = 0; i <= limit; ++i) {
        if (text[i] == 0) return i;
    }
    std::abort();
}

class Checker : public XMLParser {
public:
    using XMLParser::XMLParser;

protected:
    bool StartElement(const char16_t* name) override { return CheckName(name, kNameLimit); }
    bool Attribute(const char16_t* name, const char16_t* value) override {
        CheckName(name, XMLParser::kAttributeNameCapacity - 1);
        CheckWide(value, kNameLimit);
        return true;
    }
    bool ContentStart() override { return true; }
    bool Text(const char16_t* text) override {
        CheckWide(text, XMLTokenizer::kBufferLength);
        return true;
    }
    bool EndElement(const char16_t* name) override { return CheckName(name, kNameLimit); }

private:
    static constexpr size_t kNameLimit = XMLTokenizer::kBufferLength - 1;

    static bool CheckName(const char16_t* name, size_t limit) {
        if (CheckedLength(name, limit) == 0) std::abort();
        CheckWide(name, limit);
        return true;
    }
    // What the settings parser will do with identifiers and values.
    static void CheckWide(const char16_t* text, size_t limit) {
        CheckedLength(text, limit);
        wchar_t wide[261];
        XMLParser::TextToWide(text, wide, 261);
        for (size_t i = 0;; ++i) {
            if (i == 261) std::abort();
            if (wide[i] == 0) break;
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Checker bytes(data, size);
    bytes.Parse();

    const std::vector<wchar_t> text = FuzzWideText(data, size);
    Checker wide(text.data());
    wide.Parse();
    return 0;
}
