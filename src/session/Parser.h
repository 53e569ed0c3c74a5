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

#include "camera/XMLParser.h"
#include "session/CameraFamily.h"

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
        // A vendor element without a back-end: refused at its end.
        ELEMENT_VENDOR_REFUSED,
    };
    enum VendorKind {
        VENDOR_NONE,
        VENDOR_ANDOR,
        VENDOR_MORVANE,
        VENDOR_PCO_SENSICAM,
        VENDOR_PCO_CAMERA,
        VENDOR_PCO_PIXELFLY,
        VENDOR_DVC,
        VENDOR_CAMCORDER,
        VENDOR_HAMAMATSU,
        VENDOR_JENOPTIK,
        VENDOR_QIMAGING,
        VENDOR_PVCAM,
        VENDOR_SCIMEASURE,
        VENDOR_SPECTRAL,
        VENDOR_SPECTRAL_G4,
    };
    struct Element {
        std::u16string_view name;
        ElementKind kind;
        VendorKind vendor;
        // The family a vendor element opens; -1 for the others.
        int family;
    };
    // Sorted by UTF-16 code units: looked up by binary search.
    static constexpr Element kElements[] = {
        {u"Acquisition", ELEMENT_ACQUISITION, VENDOR_NONE, -1},
        {u"AndorTechnology", ELEMENT_VENDOR, VENDOR_ANDOR, FAMILY_ANDOR},
        {u"Camera", ELEMENT_CAMERA, VENDOR_NONE, -1},
        {u"CookePCOCamera", ELEMENT_VENDOR, VENDOR_PCO_CAMERA, FAMILY_PCO_CAMERA},
        {u"CookePCOPixelFly", ELEMENT_VENDOR, VENDOR_PCO_PIXELFLY, FAMILY_PCO_PIXELFLY},
        {u"CookePCOSensicam", ELEMENT_VENDOR, VENDOR_PCO_SENSICAM, FAMILY_PCO_SENSICAM},
        {u"DVCCompany", ELEMENT_VENDOR, VENDOR_DVC, FAMILY_DVC},
        {u"DigitalCamcorder", ELEMENT_VENDOR, VENDOR_CAMCORDER, FAMILY_DIGITAL_CAMCORDER},
        {u"HamamatsuDCAM", ELEMENT_VENDOR, VENDOR_HAMAMATSU, FAMILY_HAMAMATSU},
        {u"Jenoptik", ELEMENT_VENDOR, VENDOR_JENOPTIK, FAMILY_JENOPTIK},
        {u"MorvaneCorporationDemonstration", ELEMENT_VENDOR, VENDOR_MORVANE, FAMILY_MORVANE},
        {u"QImagingQCam", ELEMENT_VENDOR, VENDOR_QIMAGING, FAMILY_QIMAGING},
        {u"RoperScientificIncEasyDll", ELEMENT_VENDOR_REFUSED, VENDOR_NONE, -1},
        {u"RoperScientificIncPVCAM", ELEMENT_VENDOR, VENDOR_PVCAM, FAMILY_PHOTOMETRICS},
        {u"SciMeasure_RedShirtImaging", ELEMENT_VENDOR, VENDOR_SCIMEASURE, FAMILY_SCIMEASURE},
        {u"SpectralInstrumentsPDCI", ELEMENT_VENDOR, VENDOR_SPECTRAL, FAMILY_SPECTRAL},
        {u"SpectralInstrumentsPDCIG4", ELEMENT_VENDOR, VENDOR_SPECTRAL_G4, FAMILY_SPECTRAL},
        {u"ZYRA", ELEMENT_ROOT, VENDOR_NONE, -1},
    };
    // The row of name, or none.
    static const Element* ElementFind(std::u16string_view name);

    // The families the open string tries, in this order; a leading part of a
    // family key selects the first family whose key begins with it.
    static constexpr int kOpenStringFamilies[] = {
        FAMILY_PHOTOMETRICS, FAMILY_PCO_SENSICAM, FAMILY_PCO_CAMERA, FAMILY_PCO_PIXELFLY,
        FAMILY_DVC,          FAMILY_HAMAMATSU,    FAMILY_MORVANE,    FAMILY_ANDOR,
        FAMILY_SCIMEASURE,   FAMILY_QIMAGING,     FAMILY_SPECTRAL,
    };

    // Identifiers and file names keep at most this many characters.
    static constexpr size_t kTextLength = 260;
    // The Andor attribute table's length.
    static constexpr int kAndorAttributes = 32;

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
    // Stores one Andor Acquisition attribute; false for an unknown name or a value without a number.
    bool AndorAttribute(std::u16string_view name, const char16_t* value);
    // The given Andor attributes through the camera, in document order; the
    // first refusal ends the restore with the camera's status.
    bool AndorApply();
    bool SpectralOpenString(const wchar_t* rest);
    // The Spectral Instruments model for these values: with files when all
    // three are given, else G4.
    bool SpectralOpen(const wchar_t* bin, const wchar_t* set, const wchar_t* str, int baudRate);

    ElementKind element_ = ELEMENT_NONE;
    VendorKind vendor_ = VENDOR_NONE;
    int family_ = -1;
    // The Camera element's identification.
    wchar_t identifier_[kTextLength + 1] = {};
    wchar_t binFile_[kTextLength + 1] = {};
    wchar_t setFile_[kTextLength + 1] = {};
    wchar_t strFile_[kTextLength + 1] = {};
    int baudRate_ = 0;
    // Andor Acquisition attributes by number: not given is -1 (integers) or -1000 (reals).
    int andorIntegers_[kAndorAttributes] = {};
    double andorReals_[kAndorAttributes] = {};
    Session* session_;
    const wchar_t* source_;
    Camera* camera_ = nullptr;
};

}  // namespace zyra
