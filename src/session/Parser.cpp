#include "session/Parser.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cwchar>

#include "backends/andor/CameraAndor.h"
#include "session/Session.h"
#include "platform/Text.h"

namespace zyra {
namespace {

constexpr size_t kNumberCapacity = 64;

// A decimal integer that fills the whole text.
bool WholeInteger(const wchar_t* text, int* value) {
    if (text == nullptr || *text == 0) return false;
    wchar_t* end = nullptr;
    errno = 0;
    const long parsed = std::wcstol(text, &end, 10);
    if (end == text || *end != 0 || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
    *value = static_cast<int>(parsed);
    return true;
}

// An attribute value that starts with a decimal integer; what follows is ignored.
bool LeadingInteger(const char16_t* text, int* value) {
    wchar_t wide[kNumberCapacity];
    XML::XMLParser::TextToWide(text, wide, kNumberCapacity);
    wchar_t* end = nullptr;
    errno = 0;
    const long parsed = std::wcstol(wide, &end, 10);
    if (end == wide || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
    *value = static_cast<int>(parsed);
    return true;
}

// The Camera attribute that identifies a camera of most vendors.
constexpr std::u16string_view kCameraId = u"CameraID";

constexpr double kRealNotGiven = -1000.0;

// An attribute value that starts with a floating-point number.
bool LeadingReal(const char16_t* text, double* value) {
    wchar_t wide[kNumberCapacity];
    XML::XMLParser::TextToWide(text, wide, kNumberCapacity);
    wchar_t* end = nullptr;
    const double parsed = std::wcstod(wide, &end);
    if (end == wide) return false;
    *value = parsed;
    return true;
}

}  // namespace

const Parser::Element* Parser::ElementFind(std::u16string_view name) {
    const auto* end = std::end(kElements);
    const auto* found = std::lower_bound(std::begin(kElements), end, name,
                                         [](const Element& e, std::u16string_view n) { return e.name < n; });
    return found != end && found->name == name ? found : nullptr;
}

Parser::Parser(Session* session, const wchar_t* text) : XMLParser(text), session_(session), source_(text) {}

Parser::Parser(Session* session, const void* bytes, size_t size)
    : XMLParser(bytes, size), session_(session), source_(nullptr) {}

bool Parser::Parse() {
    const size_t held = session_->CamerasHeld();
    const bool parsed = XMLParser::Parse();
    if (!parsed) camera_ = nullptr;
    session_->CamerasDiscardAfter(held, camera_);
    return parsed;
}

void Parser::ScratchReset() {
    identifier_[0] = 0;
    binFile_[0] = 0;
    setFile_[0] = 0;
    strFile_[0] = 0;
    baudRate_ = 0;
    std::fill(std::begin(andorIntegers_), std::end(andorIntegers_), -1);
    std::fill(std::begin(andorReals_), std::end(andorReals_), kRealNotGiven);
}

// ---------------------------------------------------------------- callbacks

bool Parser::StartElement(const char16_t* name) {
    const Element* e = ElementFind(name);
    if (e == nullptr) return false;
    element_ = e->kind;
    switch (e->kind) {
        case ELEMENT_ROOT:
            camera_ = nullptr;
            vendor_ = VENDOR_NONE;
            family_ = -1;
            return true;
        case ELEMENT_VENDOR:
        case ELEMENT_VENDOR_REFUSED:
            vendor_ = e->vendor;
            family_ = e->family;
            return true;
        case ELEMENT_CAMERA:
            ScratchReset();
            return true;
        case ELEMENT_ACQUISITION:
            return camera_ != nullptr;
        case ELEMENT_NONE:
            break;
    }
    return false;
}

bool Parser::Attribute(const char16_t* name, const char16_t* value) {
    switch (element_) {
        case ELEMENT_ROOT: {
            int version = 0;
            wchar_t wide[kNumberCapacity];
            return std::u16string_view(name) == u"version" && TextToWide(value, wide, kNumberCapacity) &&
                   WholeInteger(wide, &version) && (version == 1 || version == 2);
        }
        case ELEMENT_VENDOR:
        case ELEMENT_VENDOR_REFUSED:
            return true;
        case ELEMENT_CAMERA:
            return CameraAttribute(name, value);
        case ELEMENT_ACQUISITION:
            // The demonstration camera has no settings to restore. The other
            // back-ends' settings are not part of this build: refused as
            // unknown attributes.
            if (vendor_ == VENDOR_ANDOR) return AndorAttribute(name, value);
            return vendor_ == VENDOR_MORVANE;
        case ELEMENT_NONE:
            break;
    }
    return false;
}

bool Parser::CameraAttribute(std::u16string_view name, const char16_t* value) {
    switch (vendor_) {
        case VENDOR_NONE:
        case VENDOR_JENOPTIK:
            return false;
        case VENDOR_MORVANE:
        case VENDOR_CAMCORDER:
            // Any attribute names the camera.
            TextToWide(value, identifier_, kTextLength + 1);
            return true;
        case VENDOR_SPECTRAL:
            if (name == u"BinFile") return TextToWide(value, binFile_, kTextLength + 1), true;
            if (name == u"SetFile") return TextToWide(value, setFile_, kTextLength + 1), true;
            if (name == u"StrFile") return TextToWide(value, strFile_, kTextLength + 1), true;
            [[fallthrough]];
        case VENDOR_SPECTRAL_G4:
            return name == u"BaudRate" && LeadingInteger(value, &baudRate_);
        default:
            if (name != kCameraId) return false;
            TextToWide(value, identifier_, kTextLength + 1);
            return true;
    }
}

bool Parser::ContentStart() { return true; }

bool Parser::Text(const char16_t*) { return true; }

bool Parser::EndElement(const char16_t* name) {
    const Element* e = ElementFind(name);
    if (e == nullptr) return false;
    switch (e->kind) {
        case ELEMENT_ROOT:
            return true;
        case ELEMENT_ACQUISITION:
            // The demonstration camera has no settings to apply, and no other
            // back-end's settings can have been collected.
            return vendor_ == VENDOR_ANDOR ? AndorApply() : true;
        case ELEMENT_CAMERA:
            return CameraElementOpen();
        case ELEMENT_VENDOR:
            return camera_ != nullptr;
        case ELEMENT_VENDOR_REFUSED:
        case ELEMENT_NONE:
            break;
    }
    return false;
}

bool Parser::CameraElementOpen() {
    CameraRequest request;
    switch (vendor_) {
        case VENDOR_NONE:
        case VENDOR_CAMCORDER:
        case VENDOR_JENOPTIK:
            return false;
        case VENDOR_ANDOR:
            request.identifier = L"";
            break;
        case VENDOR_SPECTRAL:
            request.spectralFiles = true;
            request.binFile = binFile_;
            request.setFile = setFile_;
            request.strFile = strFile_;
            request.baudRate = baudRate_;
            break;
        case VENDOR_SPECTRAL_G4:
            request.baudRate = baudRate_;
            break;
        default:
            request.identifier = identifier_;
            break;
    }
    Camera* opened = nullptr;
    if (session_->OpenFamily(family_, request, &opened) != STATUS_NO_ERROR) return false;
    camera_ = opened;
    return true;
}

// ---------------------------------------------------------------- Andor settings

bool Parser::AndorAttribute(std::u16string_view name, const char16_t* value) {
    static_assert(kAndorAttributes == CameraAndor::kAttributeCount, "one slot per Andor attribute");
    wchar_t wide[kNumberCapacity];
    if (name.size() >= kNumberCapacity) return false;
    for (size_t i = 0; i < name.size(); ++i) wide[i] = static_cast<wchar_t>(name[i]);
    wide[name.size()] = 0;
    int low = 0;
    int high = CameraAndor::AttributeCount();
    while (low < high) {
        const int middle = (low + high) / 2;
        const int order = std::wcscmp(CameraAndor::AttributeName(middle), wide);
        if (order == 0) {
            return CameraAndor::AttributeIsReal(middle) ? LeadingReal(value, &andorReals_[middle])
                                                        : LeadingInteger(value, &andorIntegers_[middle]);
        }
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return false;
}

bool Parser::AndorApply() {
    if (camera_ == nullptr) return false;
    for (int i = 0; i < CameraAndor::AttributeOrderCount(); ++i) {
        const int number = CameraAndor::kAttributeOrder[i];
        wchar_t text[kTextLength + 1];
        if (CameraAndor::AttributeIsReal(number)) {
            if (!(andorReals_[number] > kRealNotGiven)) continue;
            platform::FormatWide(text, kTextLength + 1, L"%.6f", andorReals_[number]);
        } else {
            if (andorIntegers_[number] < 0) continue;
            platform::FormatWide(text, kTextLength + 1, L"%d", andorIntegers_[number]);
        }
        const Status status = camera_->AttributeSet(number, text);
        if (status != STATUS_NO_ERROR) {
            session_->LastStatusSet(status);
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- open string

bool Parser::OpenFromString() {
    if (source_ == nullptr) return false;
    const wchar_t* comma = std::wcschr(source_, L',');
    const size_t length = comma ? static_cast<size_t>(comma - source_) : std::wcslen(source_);
    // An empty vendor part would begin every key.
    if (length == 0) return false;
    const wchar_t* rest = comma ? comma + 1 : nullptr;
    for (const int position : kOpenStringFamilies) {
        const CameraFamily* family = CameraFamilyAt(position);
        if (std::wcslen(family->key) < length || std::wcsncmp(family->key, source_, length) != 0) continue;
        if (position == FAMILY_SPECTRAL) return SpectralOpenString(rest);
        CameraRequest request;
        request.identifier = rest;
        Camera* opened = nullptr;
        if (session_->OpenFamily(position, request, &opened) != STATUS_NO_ERROR) return false;
        camera_ = opened;
        return true;
    }
    return false;
}

// "bin,set,str,baud" or "baud"; none: the hardware selection dialog over the
// session's defaults.
bool Parser::SpectralOpenString(const wchar_t* rest) {
    if (rest == nullptr) {
        if (session_->SpectralSelect() != STATUS_NO_ERROR) return false;
        return SpectralOpen(session_->SpectralBinFile(), session_->SpectralSetFile(), session_->SpectralStrFile(),
                            session_->SpectralBaudRate());
    }
    wchar_t fields[3][kTextLength + 1];
    const wchar_t* start = rest;
    int texts = 0;
    for (const wchar_t* comma; texts < 3 && (comma = std::wcschr(start, L',')) != nullptr; ++texts) {
        const auto n = static_cast<size_t>(comma - start);
        if (n > kTextLength) return false;
        std::wmemcpy(fields[texts], start, n);
        fields[texts][n] = 0;
        start = comma + 1;
    }
    int baudRate = 0;
    if ((texts != 0 && texts != 3) || !WholeInteger(start, &baudRate)) return false;
    if (texts == 0) return SpectralOpen(L"", L"", L"", baudRate);
    return SpectralOpen(fields[0], fields[1], fields[2], baudRate);
}

bool Parser::SpectralOpen(const wchar_t* bin, const wchar_t* set, const wchar_t* str, int baudRate) {
    CameraRequest request;
    request.spectralFiles = bin[0] != 0 && set[0] != 0 && str[0] != 0;
    if (request.spectralFiles) {
        request.binFile = bin;
        request.setFile = set;
        request.strFile = str;
    }
    request.baudRate = baudRate;
    Camera* opened = nullptr;
    if (session_->OpenFamily(FAMILY_SPECTRAL, request, &opened) != STATUS_NO_ERROR) return false;
    camera_ = opened;
    return true;
}

}  // namespace zyra
