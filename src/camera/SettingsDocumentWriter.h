#pragma once
// The pieces every back-end's settings document is made of. A back-end
// formats each piece into a buffer of its own fixed capacity (output that does
// not fit is cut) and joins them with DocumentJoin.
#include <cstddef>
#include <cwchar>
#include <iterator>

#include "camera/AttributeTable.h"
#include "core/Status.h"

namespace zyra {

class SettingsDocumentWriter {
public:
    static constexpr const wchar_t* kHeader = L"<?xml version=\"1.0\"?>\n<!DOCTYPE zyra>\n<ZYRA version=\"2\">\n";
    static constexpr size_t kHeaderLength = 57;
    static constexpr const wchar_t* kFooter = L"</ZYRA>";
    static constexpr size_t kFooterLength = 7;

    // Writes the header when capacity can hold it with its terminator;
    // otherwise leaves the text unchanged.
    static void DocumentHeaderWrite(wchar_t* text, size_t capacity);
    // Appends the footer when it fits with its terminator; otherwise unchanged.
    static void DocumentFooterAppend(wchar_t* text, size_t capacity);

    static void VendorStartWrite(const wchar_t* name, wchar_t* piece, size_t capacity);
    static void CameraIdWrite(const wchar_t* identifier, wchar_t* piece, size_t capacity);
    static void AcquisitionStartWrite(wchar_t* piece, size_t capacity);
    static void IntegerAttributeWrite(const wchar_t* name, int value, const wchar_t* separator, wchar_t* piece,
                                      size_t capacity);
    static void RealAttributeWrite(const wchar_t* name, double value, const wchar_t* separator, wchar_t* piece,
                                   size_t capacity);
    static void AcquisitionEndWrite(const wchar_t* vendorName, wchar_t* piece, size_t capacity);

    // A new guarded buffer with the pieces concatenated in order, or none when
    // memory is short. The caller releases it with GuardedBuffer::Release.
    static wchar_t* DocumentJoin(const wchar_t* const* pieces, size_t count);

    // A vendor element's whole document: the header, "<element>\n", the
    // camera piece CameraIdWrite makes of cameraId, "<Acquisition", a blank and the
    // attributes written(row, &value) gives in the table's document order
    // (no blank when there are none), `close` (" " where a blank ends the
    // attributes), ">\n</Acquisition>\n</element>\n", the footer. 2 when
    // memory is short.
    template <class Written>
    static Status VendorDocument(wchar_t** document, const wchar_t* element, const wchar_t* cameraId,
                                 const AttributeTable& table, Written written, const wchar_t* close = L"") {
        constexpr size_t kBodyCapacity = 4096;
        *document = nullptr;
        wchar_t header[kHeaderLength + 1] = {};
        DocumentHeaderWrite(header, kHeaderLength + 1);
        wchar_t attributes[kBodyCapacity];
        DocumentText list(attributes, kBodyCapacity);
        list.Attributes(table, written);
        wchar_t camera[kBodyCapacity];
        CameraIdWrite(cameraId, camera, kBodyCapacity);
        wchar_t body[kBodyCapacity];
        DocumentText b(body, kBodyCapacity);
        b.Add(L"<%s>\n%s<Acquisition", element, camera);
        if (attributes[0] != 0) b.Add(L" %s", attributes);
        b.Add(L"%s>\n</Acquisition>\n</%s>\n", close, element);
        wchar_t footer[kFooterLength + 1] = {};
        DocumentFooterAppend(footer, kFooterLength + 1);
        const wchar_t* pieces[] = {header, body, footer};
        *document = DocumentJoin(pieces, std::size(pieces));
        return *document != nullptr ? STATUS_NO_ERROR : STATUS_INSUFFICIENT_MEMORY;
    }
};

}  // namespace zyra
