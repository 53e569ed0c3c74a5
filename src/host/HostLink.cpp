/*
 * Turns typed calls into messages to the host through Send, which passes the shared record to the
 * host's callback. Attach has to run first: it sets that record and the version that WaveFind,
 * WaveMake and Update consult to choose or refuse a message. Text going out is converted in a
 * temporary block. Text coming in passes through CopyBytes, which gives the two wide conversions a
 * terminated copy that they dispose of themselves.
 */
#include "host/HostLink.h"

#include <cstdint>
#include <cstring>

#include "platform/Text.h"

namespace zyra {

xop::ModuleRecordHandle HostLink::record_ = nullptr;
// Stays 0 until Attach and for a record of another layout, which a positive version threshold
// treats as an old host.
int32_t HostLink::version_ = 0;

void HostLink::Attach(xop::ModuleRecordHandle record) {
    record_ = record;
    const xop::ModuleRecord& r = **record;
    // A record of another layout carries no version words we can read.
    version_ = r.recordVersion == xop::kModuleRecordVersion
                   ? xop::HostVersionFromFileVersion(r.hostFileVersionMS, r.hostFileVersionLS)
                   : 0;
}

int32_t HostLink::Register(const char* form, size_t blockSize, xop::OperationHandler handler) {
    return static_cast<int32_t>(
        Send(xop::kMessageRegisterOperation, form, "", "", static_cast<xop::HostCount>(blockSize), handler, 0));
}

// The message takes the addresses of a real and an imaginary part, so a plain number goes out with
// an imaginary part of 0.
int32_t HostLink::StoreNumber(const char* name, double value) {
    const double imaginary = 0;
    return static_cast<int32_t>(Send(xop::kMessageStoreNumber, name, &value, &imaginary));
}

int32_t HostLink::StoreText(const char* name, const wchar_t* text) {
    const size_t length = platform::AnsiLength(text);
    char* bytes = xop::NewPtr(static_cast<xop::HostCount>(length + 1));
    if (bytes == nullptr) return xop::kErrorNoMemory;
    std::memset(bytes, 0, length + 1);
    const size_t written = platform::WideToAnsi(bytes, length + 1, text);
    // The host is given the count the conversion returned, not the length measured beforehand.
    const int32_t error = static_cast<int32_t>(
        Send(xop::kMessageStoreString, name, static_cast<const char*>(bytes), static_cast<xop::HostCount>(written)));
    xop::DisposePtr(bytes);
    return error;
}

xop::Handle HostLink::FetchString(const char* name) {
    return reinterpret_cast<xop::Handle>(Send(xop::kMessageFetchString, name));
}

// Leaves null and 0 in the outputs on every failure. On success the caller owns the block; the
// handle itself is neither changed nor disposed of, since it may be a variable's own.
int32_t HostLink::CopyBytes(xop::Handle text, size_t maxBytes, char** bytes, size_t* length) {
    *bytes = nullptr;
    *length = 0;
    if (text == nullptr) return xop::kErrorNoStringHandle;
    const xop::HostCount size = xop::GetHandleSize(text);
    // MemError is read straight after GetHandleSize, before another memory call can replace its
    // result.
    if (xop::MemError() != xop::kErrorNone || size < 0) return xop::kErrorNoStringHandle;
    // A text of exactly maxBytes still passes: with 260, size 260 is copied into 261 bytes and 261
    // is refused.
    if (static_cast<size_t>(size) > maxBytes) return xop::kErrorStringTooLong;
    char* copy = xop::NewPtr(size + 1);
    if (copy == nullptr) return xop::kErrorNoMemory;
    // The handle is dereferenced only now, so no pointer into its block is held across NewPtr.
    if (size > 0) std::memcpy(copy, *text, static_cast<size_t>(size));
    copy[size] = 0;
    *bytes = copy;
    *length = static_cast<size_t>(size);
    return xop::kErrorNone;
}

// On an error wide is left untouched, so callers must not read it unless the answer is 0.
int32_t HostLink::StringToWide(xop::Handle text, size_t maxBytes, wchar_t* wide) {
    char* bytes = nullptr;
    size_t length = 0;
    const int32_t error = CopyBytes(text, maxBytes, &bytes, &length);
    if (error != xop::kErrorNone) return error;
    platform::AnsiToWide(wide, maxBytes + 1, bytes);
    xop::DisposePtr(bytes);
    return xop::kErrorNone;
}

int32_t HostLink::StringVariableToWide(const char* name, wchar_t** wide) {
    *wide = nullptr;
    char* bytes = nullptr;
    size_t length = 0;
    // This bound leaves the length practically unlimited, because the wide block is sized from the
    // text afterwards.
    const int32_t error = CopyBytes(FetchString(name), SIZE_MAX - 1, &bytes, &length);
    if (error != xop::kErrorNone) return error;
    // A text that is empty or starts with a zero byte succeeds with *wide still null, so callers
    // must test the pointer as well as the error.
    if (length > 0 && bytes[0] != 0) {
        // One wide character per byte at most.
        const size_t capacity = length + 1;
        // Keeps the byte count below from overflowing. With a two-byte wchar_t, "abc" has length
        // 3, capacity 4 and takes 8 bytes.
        if (capacity > static_cast<size_t>(INTPTR_MAX) / sizeof(wchar_t)) {
            xop::DisposePtr(bytes);
            return xop::kErrorNoMemory;
        }
        *wide = reinterpret_cast<wchar_t*>(xop::NewPtr(static_cast<xop::HostCount>(capacity * sizeof(wchar_t))));
        if (*wide == nullptr) {
            xop::DisposePtr(bytes);
            return xop::kErrorNoMemory;
        }
        std::memset(*wide, 0, capacity * sizeof(wchar_t));
        platform::AnsiToWide(*wide, capacity, bytes);
    }
    xop::DisposePtr(bytes);
    return xop::kErrorNone;
}

// On a host older than data folders the folder argument is ignored.
xop::WaveHandle HostLink::WaveFind(xop::DataFolderHandle folder, const char* name) {
    const intptr_t wave = version_ >= xop::kFirstVersionWithDataFolders
                              ? Send(xop::kMessageFetchWaveFromDataFolder, folder, name)
                              : Send(xop::kMessageFetchWave, name);
    return reinterpret_cast<xop::WaveHandle>(wave);
}

int32_t HostLink::WaveType(xop::WaveHandle wave) { return static_cast<int32_t>(Send(xop::kMessageWaveType, wave)); }

// The array reference makes the compiler insist on kMaxDimensions + 1 entries before the host gets
// a bare pointer.
int32_t HostLink::WaveDimensions(xop::WaveHandle wave, int32_t* dimensions,
                                 xop::HostCount (&sizes)[xop::kMaxDimensions + 1]) {
    return static_cast<int32_t>(Send(xop::kMessageWaveDimensions, wave, dimensions, &sizes[0]));
}

int32_t HostLink::WaveMake(xop::WaveHandle* wave, xop::DataFolderHandle folder, const char* name,
                           const xop::HostCount (&sizes)[xop::kMaxDimensions + 1], int32_t type) {
    *wave = nullptr;
    // Older hosts make one-dimensional waves only, and a frame has two.
    if (version_ < xop::kFirstVersionWithDataFolders) return xop::kErrorNotInThisVersion;
    return static_cast<int32_t>(Send(xop::kMessageMakeWaveInDataFolder, wave, name, folder, &sizes[0], type, 1));
}

void* HostLink::WaveData(xop::WaveHandle wave) { return reinterpret_cast<void*>(Send(xop::kMessageWaveData, wave)); }

void HostLink::WaveModified(xop::WaveHandle wave) { Send(xop::kMessageWaveModified, wave, 1, 0, 0); }

void HostLink::Update() {
    if (version_ >= xop::kFirstVersionWithUpdate) {
        Send(xop::kMessageUpdate);
    } else {
        Send(xop::kMessageNotice, "");
    }
}

}  // namespace zyra
