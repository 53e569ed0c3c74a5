#pragma once
// Reads a settings document into an open camera: the element vocabulary of
// the document, each vendor's Camera attributes, the open through the
// session when a Camera element ends and the settings when an Acquisition
// element ends. Also the short open string of the camera-open operation.
//
// A refused document leaves no camera open: every camera opened while
// parsing it is discarded through the session, and so is every camera the
// document opened but did not keep (a later root or vendor element replaced it).
#include <cstddef>
#include <string_view>

#include "camera/AttributeTable.h"
#include "camera/CameraFamily.h"
#include "camera/XMLParser.h"

namespace zyra {

class Camera;
class Session;

class Parser : public XML::XMLParser {
public:
    enum ElementKind {
        ELEMENT_NONE,
        ELEMENT_ROOT,
        ELEMENT_CAMERA,
        ELEMENT_ACQUISITION,
        ELEMENT_VENDOR,
        // A vendor element of a library no family uses: refused at its end.
        ELEMENT_VENDOR_REFUSED,
    };
    // What an element name stands for: a structural element, or a family's
    // vendor element with its Camera naming rule.
    struct Element {
        ElementKind kind = ELEMENT_NONE;
        const CameraFamily* family = nullptr;
        CameraNaming naming = CameraNaming::Refused;
        const AttributeTable* attributes = nullptr;
    };
    // The structural elements, sorted by UTF-16 code units.
    struct StructuralElement {
        std::u16string_view name;
        ElementKind kind;
    };
    static constexpr StructuralElement kStructuralElements[] = {
        {u"Acquisition", ELEMENT_ACQUISITION},
        {u"Camera", ELEMENT_CAMERA},
        {u"ZYRA", ELEMENT_ROOT},
    };
    // What name stands for; kind ELEMENT_NONE for a name no element has.
    static Element ElementFind(std::u16string_view name);
    // The family the open string tries at rank (0 first), none past the
    // last; a leading part of a family key selects the first family whose
    // key begins with it.
    static const CameraFamily* OpenStringFamily(int rank);

    // Identifiers and file names keep at most this many characters.
    static constexpr size_t kTextLength = 260;

    // text: a document, or for OpenFromString the open string.
    Parser(Session* session, const wchar_t* text);
    // An encoded document (UTF-8, UTF-16LE or UTF-16BE) that the caller keeps
    // alive; such a parser has no open string.
    Parser(Session* session, const void* bytes, size_t size);

    // The whole document, then the clean-up: on failure every camera opened
    // for it is discarded; on success every one but the one kept.
    bool Parse();
    // "Vendor[,rest]": opens the family the vendor part selects with the rest
    // as its identification. False for an unknown vendor, an unparsable rest
    // or a failed open (the session keeps the open's status).
    bool OpenFromString();
    // The camera opened for the document, or none.
    Camera* CameraGet() const { return camera_; }

protected:
    bool StartElement(const char16_t* name) override;
    bool Attribute(const char16_t* name, const char16_t* value) override;
    bool ContentStart() override;
    bool Text(const char16_t* text) override;
    bool EndElement(const char16_t* name) override;

private:
    void ScratchReset();
    bool CameraAttribute(std::u16string_view name, const char16_t* value);
    bool CameraElementOpen();
    // Stores one Acquisition attribute of the family's table; false for an
    // unknown name or a value without a leading number.
    bool AttributeStore(std::u16string_view name, const char16_t* value);
    // The given attributes through the camera, in document order; a refusal
    // that ends the restore leaves the camera's status with the session.
    bool AttributesRestore();
    bool ControllerOpenString(const CameraFamily& family, const wchar_t* rest);
    // The family's model for these values: the one driven by controller
    // files when all three are given, else the one without.
    bool ControllerOpen(const CameraFamily& family, const wchar_t* bin, const wchar_t* set, const wchar_t* str,
                        int baudRate);
    bool Open(const CameraFamily& family, const CameraRequest& request);

    ElementKind element_ = ELEMENT_NONE;
    // The vendor element being read: its family (none outside one) and rule.
    const CameraFamily* family_ = nullptr;
    // The vendor element's Acquisition attributes; none when it restores nothing.
    const AttributeTable* attributes_ = nullptr;
    CameraNaming naming_ = CameraNaming::Refused;
    // The Camera element's identification.
    wchar_t identifier_[kTextLength + 1] = {};
    wchar_t binFile_[kTextLength + 1] = {};
    wchar_t setFile_[kTextLength + 1] = {};
    wchar_t strFile_[kTextLength + 1] = {};
    int baudRate_ = 0;
    // The Acquisition attributes by number, for the family's table.
    AttributeValues values_;
    Session* session_;
    const wchar_t* source_;
    Camera* camera_ = nullptr;
};

}  // namespace zyra
