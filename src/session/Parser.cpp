/*
 * Turns a settings document, or a short open string, into an open camera of the session. For a
 * document the callbacks form a state machine: a vendor element fixes the family and its rules,
 * Camera attributes fill scratch buffers, the end of Camera opens the camera from them, and the
 * end of Acquisition applies the collected settings to it. A Camera therefore needs its vendor
 * element first, and an Acquisition needs an open camera. An open string skips the callbacks and
 * picks its family by rank. Both ways end in Open, which sets camera_.
 */
#include "session/Parser.h"

#include <algorithm>
#include <cwchar>

#include "camera/SettingTags.h"
#include "session/FamilyCatalogue.h"
#include "session/Session.h"
#include "platform/Text.h"

namespace zyra {
namespace {

// Characters of a number or attribute name the parser reads, terminator included.
constexpr size_t kNumberCapacity = 64;

// An attribute value that starts with a decimal integer; what follows is ignored.
bool LeadingInteger(const char16_t* text, int* value) {
    wchar_t wide[kNumberCapacity];
    XML::XMLParser::TextToWide(text, wide, kNumberCapacity);
    return TagValue::ParseInteger(wide, value, TagValue::Rest::Anything);
}

// The Camera attribute that identifies a camera of most vendors.
constexpr std::u16string_view kCameraId = u"CameraID";

}  // namespace

namespace {

// A document's UTF-16 name against a family's wide name.
bool SameName(std::u16string_view name, const wchar_t* wide) {
    size_t i = 0;
    for (; i < name.size(); ++i) {
        if (wide[i] == 0 || static_cast<char32_t>(wide[i]) != static_cast<char32_t>(name[i])) return false;
    }
    // Rejects a mere prefix: AB against ABC leaves the loop at i = 2, where wide still holds C.
    return wide[i] == 0;
}

}  // namespace

// Structural names win over vendor names; among families the lowest position with a matching
// element wins. An element's own attribute table goes before the family's.
Parser::Element Parser::ElementFind(std::u16string_view name) {
    const auto* end = std::end(kStructuralElements);
    // The binary search relies on the table's sort order and gives the first name not less than
    // the one sought: Beta lands on Camera, so equality still has to be checked.
    const auto* found = std::lower_bound(std::begin(kStructuralElements), end, name,
                                         [](const StructuralElement& e, std::u16string_view n) { return e.name < n; });
    if (found != end && found->name == name) return {found->kind, nullptr, CameraNaming::Refused, nullptr};
    for (int position = 0; position < kCameraFamilyCount; ++position) {
        const CameraFamily* family = CameraFamilyAt(position);
        for (size_t i = 0; i < family->elementCount; ++i) {
            const DocumentElement& element = family->elements[i];
            const wchar_t* elementName = element.name != nullptr ? element.name : family->key;
            if (elementName == nullptr || !SameName(name, elementName)) continue;
            const ElementKind kind = element.naming == CameraNaming::Obsolete ? ELEMENT_VENDOR_REFUSED : ELEMENT_VENDOR;
            return {kind, family, element.naming,
                    element.attributes != nullptr ? element.attributes : family->attributes};
        }
    }
    return {};
}

// Only the pointer is kept, so text must stay alive until OpenFromString has run.
Parser::Parser(Session* session, const wchar_t* text) : XMLParser(text), session_(session), source_(text) {}

Parser::Parser(Session* session, const void* bytes, size_t size)
    : XMLParser(bytes, size), session_(session), source_(nullptr) {}

bool Parser::Parse() {
    // Counted before parsing, so that the clean-up cannot reach cameras the session already held:
    // with 2 held and 2 more opened, only the third and fourth can be discarded.
    const size_t held = session_->CamerasHeld();
    const bool parsed = XMLParser::Parse();
    // Has to come before the discard, which spares camera_; it also keeps CameraGet from returning
    // a deleted camera.
    if (!parsed) camera_ = nullptr;
    session_->CamerasDiscardAfter(held, camera_);
    return parsed;
}

// Runs at the start of each Camera element, so nothing from an earlier one reaches the next open.
// The Acquisition values are cleared here too, not when an Acquisition element starts.
void Parser::ScratchReset() {
    identifier_[0] = 0;
    binFile_[0] = 0;
    setFile_[0] = 0;
    strFile_[0] = 0;
    baudRate_ = 0;
    values_.Reset();
}

// ---------------------------------------------------------------- callbacks

bool Parser::StartElement(const char16_t* name) {
    const Element e = ElementFind(name);
    if (e.kind == ELEMENT_NONE) return false;
    // Attribute goes by the element started last; EndElement does not set this back and looks its
    // name up again instead.
    element_ = e.kind;
    switch (e.kind) {
        case ELEMENT_ROOT:
            camera_ = nullptr;
            family_ = nullptr;
            attributes_ = nullptr;
            naming_ = CameraNaming::Refused;
            return true;
        case ELEMENT_VENDOR:
            family_ = e.family;
            naming_ = e.naming;
            attributes_ = e.attributes;
            return true;
        // The element may start and carry attributes, but with no family a Camera inside it cannot
        // open, and EndElement refuses it in any case.
        case ELEMENT_VENDOR_REFUSED:
            family_ = nullptr;
            attributes_ = nullptr;
            naming_ = CameraNaming::Refused;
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
                   TagValue::ParseInteger(wide, &version) && (version == 1 || version == 2);
        }
        case ELEMENT_VENDOR:
        case ELEMENT_VENDOR_REFUSED:
            return true;
        case ELEMENT_CAMERA:
            return CameraAttribute(name, value);
        case ELEMENT_ACQUISITION:
            // A family without settings to restore either takes any attribute
            // or refuses them all as unknown.
            if (family_ == nullptr) return false;
            if (attributes_ != nullptr) return AttributeStore(name, value);
            return family_->acquisitionAccepted;
        case ELEMENT_NONE:
            break;
    }
    return false;
}

// The vendor's naming rule decides which attributes count. Listed and AnyAttribute take any name,
// so the last value given becomes the identifier; Listed is still refused when the element ends.
bool Parser::CameraAttribute(std::u16string_view name, const char16_t* value) {
    switch (naming_) {
        case CameraNaming::Refused:
        case CameraNaming::Obsolete:
            return false;
        case CameraNaming::Listed:
        case CameraNaming::AnyAttribute:
            TextToWide(value, identifier_, kTextLength + 1);
            return true;
        case CameraNaming::ControllerFiles:
            if (name == u"BinFile") return TextToWide(value, binFile_, kTextLength + 1), true;
            if (name == u"SetFile") return TextToWide(value, setFile_, kTextLength + 1), true;
            if (name == u"StrFile") return TextToWide(value, strFile_, kTextLength + 1), true;
            [[fallthrough]];
        case CameraNaming::BaudRate:
            // ControllerFiles gets here by fall-through as well. Only a leading number is needed:
            // 9600 baud reads as 9600.
            return name == u"BaudRate" && LeadingInteger(value, &baudRate_);
        case CameraNaming::CameraId:
        case CameraNaming::CameraIdIgnored:
            if (name != kCameraId) return false;
            TextToWide(value, identifier_, kTextLength + 1);
            return true;
    }
    return false;
}

bool Parser::ContentStart() { return true; }

bool Parser::Text(const char16_t*) { return true; }

bool Parser::EndElement(const char16_t* name) {
    const Element e = ElementFind(name);
    switch (e.kind) {
        case ELEMENT_ROOT:
            return true;
        case ELEMENT_ACQUISITION:
            // A family without a table has collected nothing to apply.
            return family_ != nullptr && attributes_ != nullptr ? AttributesRestore() : true;
        case ELEMENT_CAMERA:
            // The open waits for the end of the element, when its attributes have been read in
            // whatever order they came.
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
    if (family_ == nullptr) return false;
    CameraRequest request;
    switch (naming_) {
        case CameraNaming::Refused:
        case CameraNaming::Listed:
        case CameraNaming::Obsolete:
            return false;
        case CameraNaming::CameraIdIgnored:
            // The CameraID was accepted and stored but is not passed on.
            request.identifier = L"";
            break;
        case CameraNaming::ControllerFiles:
            request.controllerFiles = true;
            request.binFile = binFile_;
            request.setFile = setFile_;
            request.strFile = strFile_;
            request.baudRate = baudRate_;
            break;
        case CameraNaming::BaudRate:
            request.baudRate = baudRate_;
            break;
        case CameraNaming::CameraId:
        case CameraNaming::AnyAttribute:
            request.identifier = identifier_;
            break;
    }
    return Open(*family_, request);
}

bool Parser::Open(const CameraFamily& family, const CameraRequest& request) {
    Camera* opened = nullptr;
    if (session_->OpenFamily(family.position, request, &opened) != STATUS_NO_ERROR) return false;
    camera_ = opened;
    return true;
}

// ---------------------------------------------------------------- Acquisition attributes

bool Parser::AttributeStore(std::u16string_view name, const char16_t* value) {
    wchar_t wideName[kNumberCapacity];
    // At most 63 characters fit beside the terminator. A longer name is refused, not cut, since a
    // cut one could match another attribute.
    if (name.size() >= kNumberCapacity) return false;
    for (size_t i = 0; i < name.size(); ++i) wideName[i] = static_cast<wchar_t>(name[i]);
    wideName[name.size()] = 0;
    wchar_t wideValue[kNumberCapacity];
    TextToWide(value, wideValue, kNumberCapacity);
    return values_.Store(*attributes_, wideName, wideValue);
}

bool Parser::AttributesRestore() {
    if (camera_ == nullptr) return false;
    const Status status = values_.Restore(*attributes_, *camera_);
    if (status != STATUS_NO_ERROR) {
        // Both calls must come before the return: the camera still exists here, and Parse discards
        // it once the document is refused.
        session_->LastStatusSet(status);
        session_->RefusalKeep(status, *camera_);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- open string

bool Parser::OpenFromString() {
    if (source_ == nullptr) return false;
    // Only the first comma splits: Ab,x,y gives length 2 and rest x,y. Without a comma rest is
    // null, while a trailing comma leaves it pointing at the terminator.
    const wchar_t* comma = std::wcschr(source_, L',');
    const size_t length = comma ? static_cast<size_t>(comma - source_) : std::wcslen(source_);
    // An empty vendor part would begin every key.
    if (length == 0) return false;
    const wchar_t* rest = comma ? comma + 1 : nullptr;
    // Ranks are tried from 0 until one has no family, so they must run without a gap or later
    // families are not reached.
    for (int rank = 0; const CameraFamily* family = OpenStringFamily(rank); ++rank) {
        // Case-sensitive prefix match: a key Abc is selected by A, Ab or Abc, and the lowest rank
        // wins. A failed open ends the search; no further family is tried.
        if (std::wcslen(family->key) < length || std::wcsncmp(family->key, source_, length) != 0) continue;
        if (family->openStringRule == OpenStringRule::ControllerFiles) return ControllerOpenString(*family, rest);
        CameraRequest request;
        request.identifier = rest;
        return Open(*family, request);
    }
    return false;
}

const CameraFamily* Parser::OpenStringFamily(int rank) {
    for (int position = 0; position < kCameraFamilyCount; ++position) {
        const CameraFamily* family = CameraFamilyAt(position);
        if (family->openStringRank == rank && family->key != nullptr) return family;
    }
    return nullptr;
}

// "bin,set,str,baud" or "baud"; none: the hardware selection dialog over the
// session's controller defaults.
bool Parser::ControllerOpenString(const CameraFamily& family, const wchar_t* rest) {
    if (rest == nullptr) {
        if (session_->ControllerSelect() != STATUS_NO_ERROR) return false;
        const Session::ControllerSelection& chosen = session_->ControllerDefaults();
        return ControllerOpen(family, chosen.binFile, chosen.setFile, chosen.strFile, chosen.baudRate);
    }
    wchar_t fields[3][kTextLength + 1];
    const wchar_t* start = rest;
    int texts = 0;
    // Takes up to three texts and leaves start at the last field: a,b,c,9600 gives texts = 3 and
    // start at 9600, while plain 9600 gives texts = 0. The bound of 3 also keeps the index inside
    // fields.
    for (const wchar_t* comma; texts < 3 && (comma = std::wcschr(start, L',')) != nullptr; ++texts) {
        const auto n = static_cast<size_t>(comma - start);
        if (n > kTextLength) return false;
        std::wmemcpy(fields[texts], start, n);
        fields[texts][n] = 0;
        start = comma + 1;
    }
    int baudRate = 0;
    // One or two texts fit neither form: a,9600 stops here with texts = 1.
    if ((texts != 0 && texts != 3) || !TagValue::ParseInteger(start, &baudRate)) return false;
    if (texts == 0) return ControllerOpen(family, L"", L"", L"", baudRate);
    return ControllerOpen(family, fields[0], fields[1], fields[2], baudRate);
}

bool Parser::ControllerOpen(const CameraFamily& family, const wchar_t* bin, const wchar_t* set, const wchar_t* str,
                            int baudRate) {
    CameraRequest request;
    // One empty name is enough to drop all three, and the request then carries only the baud rate.
    request.controllerFiles = bin[0] != 0 && set[0] != 0 && str[0] != 0;
    if (request.controllerFiles) {
        request.binFile = bin;
        request.setFile = set;
        request.strFile = str;
    }
    request.baudRate = baudRate;
    return Open(family, request);
}

}  // namespace zyra
