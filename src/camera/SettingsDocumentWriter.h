#pragma once
// The pieces every back-end's settings document is made of. A back-end
// formats each piece into a buffer of its own fixed capacity (output that does
// not fit is cut) and joins them with DocumentJoin.
#include <cstddef>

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
};

}  // namespace zyra
