#pragma once
// Parses a settings document and reports it element by element. A document
// is a processing instruction, one declaration, then elements; every element
// needs an end tag. Subclasses give the vocabulary its meaning; any callback
// answering false aborts the parse.
#include <cstddef>

#include "camera/XMLTokenizer.h"
#include "core/ModuleObject.h"

namespace zyra::XML {

class XMLParser : public ModuleObject {
public:
    static constexpr size_t kAttributeNameCapacity = 256;

    // Wide text, as the library holds documents: parsed from a UTF-16 copy
    // in the machine's byte order. Null text, or no memory for the copy,
    // makes Parse fail (see OutOfMemory).
    explicit XMLParser(const wchar_t* text);
    // Encoded bytes (UTF-8, UTF-16LE or UTF-16BE) that the caller keeps
    // alive; the text ends at its first zero character or after `bytes`.
    XMLParser(const void* text, size_t bytes);
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;
    virtual ~XMLParser();

    // The whole document; true when it is well formed and no callback refused.
    bool Parse();

    // True when the wide constructor could not copy its text.
    bool OutOfMemory() const { return outOfMemory_; }

    // A name, value or text of a callback as wide text: surrogate pairs are
    // joined, the rest copied unit for unit. Cuts to capacity - 1 characters
    // and terminates (when capacity > 0); false when it had to cut.
    static bool TextToWide(const char16_t* text, wchar_t* buffer, size_t capacity);

protected:
    // Names and texts are the tokeniser's buffer, valid only during the call.
    virtual bool StartElement(const char16_t* name) = 0;
    virtual bool Attribute(const char16_t* name, const char16_t* value) = 0;
    virtual bool ContentStart() = 0;
    virtual bool Text(const char16_t* text) = 0;
    virtual bool EndElement(const char16_t* name) = 0;

private:
    // From a start tag's name to its ">".
    bool StartTag();
    // After an end tag's "</".
    bool EndTag();

    XMLTokenizer tokenizer_;
    char16_t attributeName_[kAttributeNameCapacity] = {};
    const void* text_ = nullptr;
    size_t bytes_ = 0;
    char16_t* copy_ = nullptr;
    bool outOfMemory_ = false;
};

}  // namespace zyra::XML
