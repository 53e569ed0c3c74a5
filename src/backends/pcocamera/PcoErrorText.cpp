/*
 * Builds a readable message from a packed 32-bit error code. PcoErrorTextCompose splits the code
 * into layer, device, index and flags, picks the fixed-size table for that layer, or the common
 * one, and lets PcoErrorTable::At turn the index into text. The tables are constant and hold
 * pointers to literals, so no call allocates or changes shared state.
 */
#include "backends/pcocamera/PcoErrorText.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

namespace zyra {
namespace {

constexpr const char* kNeutral = "No description is available for this code.";

// Tables of their fixed sizes; only the rows this system quotes are filled.
template <int N>
struct Table {
    const char* texts[N] = {};
    // Row indexes are not checked against N, so a new row must stay below its table's size.
    constexpr Table(std::initializer_list<std::pair<int, const char*>> rows) {
        texts[0] = "No error.";
        for (const auto& [index, text] : rows) texts[index] = text;
    }
    // The view points into this table and must not outlive it.
    PcoErrorTable View() const { return {texts, N}; }
};

// The size separates unknown from impossible: here index 7 reads as the neutral text and index 8
// as out of range.
const Table<8> kCommon{{5, "Timeout in function."}};
const Table<5> kFirmwareWarnings{{1, "Function is already on."}};
const Table<93> kFirmwareErrors{{1, "Timeout in telegram."}};
const Table<38> kDriver{{1, "Initialization failed; no camera connected."}};
const Table<16> kSdkDll{{1, "wSize of an embedded buffer is to small."}};
const Table<9> kApplication{{1, "Error while waiting for a picture."}};

const char* DeviceName(uint32_t device) {
    switch (device) {
        case 0x01: return "SC2 Power CPLD";
        case 0x02: return "SC2 Head uP";
        case 0x03: return "SC2 Main uP";
        case 0x04: return "SC2 Firewire uP";
        case 0x05: return "SC2 Main FPGA";
        case 0x06: return "SC2 Head FPGA";
        case 0x07: return "SC2 Main board";
        case 0x08: return "SC2 Head CPLD";
        case 0x09: return "SC2 Image sensor";
        case 0x0A: return "SC2 SDK DLL";
        case 0x0B: return "SC2 Driver";
        case 0x0D: return "SC2 Power Unit";
        case 0x10: return "CamWare";
        case 0x11: return "Convert DLL";
        default: return "Undefined device";
    }
}

const char* LayerName(uint32_t layer) {
    switch (layer) {
        case 1: return "Firmware";
        case 2: return "Driver";
        case 3: return "SDK DLL";
        case 4: return "Application";
        default: return "Undefined layer";
    }
}

}  // namespace

const char* PcoErrorTable::At(int index) const {
    if (index < 0 || index >= count) return "Error code out of range.";
    return texts[index] != nullptr ? texts[index] : kNeutral;
}

void PcoErrorTextCompose(int32_t code, char* buffer, size_t capacity) {
    // 40 leaves room for the fallback message below: 29 characters, up to 8 hex digits and the
    // terminator make 38. A smaller buffer is left untouched, not even terminated.
    if (buffer == nullptr || capacity < 40) return;
    const uint32_t bits = static_cast<uint32_t>(code);
    if (bits == 0) {
        std::snprintf(buffer, capacity, "No error.");
        return;
    }
    const uint32_t layer = (bits >> 12) & 0xF;
    const int index = static_cast<int>(bits & 0xFFF);
    const bool warning = (bits & 0x40000000u) != 0;
    const char* message;
    // The common flag outranks the layer for the message, while the layer is still named:
    // 0xA00A3005 gives "SDK DLL error a00a3005 at device 'SC2 SDK DLL': Timeout in function."
    if ((bits & 0x20000000u) != 0) {
        message = kCommon.View().At(index);
    } else {
        switch (layer) {
            case 1: message = (warning ? kFirmwareWarnings.View() : kFirmwareErrors.View()).At(index); break;
            case 2: message = kDriver.View().At(index); break;
            case 3: message = kSdkDll.View().At(index); break;
            case 4: message = kApplication.View().At(index); break;
            default: message = "No error text available!"; break;
        }
    }
    const int written = std::snprintf(buffer, capacity, warning ? "%s warning %x at device '%s': %s" : "%s error %x at device '%s': %s",
                                      LayerName(layer), bits, DeviceName((bits >> 16) & 0xFF), message);
    // snprintf returns the length it needed, so a result equal to capacity already lost its last
    // character.
    if (written < 0 || static_cast<size_t>(written) >= capacity)
        std::snprintf(buffer, capacity, "Error buffer too short. err: %x", bits);
}

}  // namespace zyra
