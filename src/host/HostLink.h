#pragma once
// The module's one way to the host: the record the host handed to the entry
// point, the host's version and the messages the operations send. Nothing
// else in the module talks to the host's callback.
#include <cstddef>
#include <cstdint>

#include "host/HostInterface.h"

namespace zyra {

class HostLink {
public:
    // Keeps the record and works out the host's version from it.
    static void Attach(xop::ModuleRecordHandle record);
    static int32_t Version() { return version_; }

    template <class... Items>
    static intptr_t Send(int32_t message, Items... items) {
        return xop::CallHost(record_, message, items...);
    }

    // Answers 0 or the host's error.
    static int32_t Register(const char* form, size_t blockSize, xop::OperationHandler handler);
    static int32_t StoreNumber(const char* name, double value);
    // Wide text converted to the host's 8-bit text; 1 when the conversion
    // buffer cannot be had.
    static int32_t StoreText(const char* name, const wchar_t* text);
    // The text of the string variable name (the variable's own handle), or none.
    static xop::Handle FetchString(const char* name);

    // A host string into a wide buffer: 185 without a handle, 2006 when its
    // bytes exceed maxBytes. wide must hold maxBytes + 1 characters.
    static int32_t StringToWide(xop::Handle text, size_t maxBytes, wchar_t* wide);
    // The text of the string variable name in a wide block of the host's
    // (xop::DisposePtr), or none when it is empty: 185 without such a
    // variable, 1 when memory is short.
    static int32_t StringVariableToWide(const char* name, wchar_t** wide);

    // ---- Waves ----
    // By data folder and name; hosts without data folders look in the
    // current one by name.
    static xop::WaveHandle WaveFind(xop::DataFolderHandle folder, const char* name);
    static int32_t WaveType(xop::WaveHandle wave);
    static int32_t WaveDimensions(xop::WaveHandle wave, int32_t* dimensions,
                                  xop::HostCount (&sizes)[xop::kMaxDimensions + 1]);
    // Makes or overwrites; 163 on hosts without data folders.
    static int32_t WaveMake(xop::WaveHandle* wave, xop::DataFolderHandle folder, const char* name,
                            const xop::HostCount (&sizes)[xop::kMaxDimensions + 1], int32_t type);
    // Valid while the wave is locked.
    static void* WaveData(xop::WaveHandle wave);
    static void WaveModified(xop::WaveHandle wave);
    // Brings the host's displays up to date after frames were stored.
    static void Update();

private:
    // The host's text (no terminator) into a terminated block of the host's.
    static int32_t CopyBytes(xop::Handle text, size_t maxBytes, char** bytes, size_t* length);

    static xop::ModuleRecordHandle record_;
    static int32_t version_;
};

}  // namespace zyra
