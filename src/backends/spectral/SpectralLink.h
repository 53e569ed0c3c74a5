#pragma once
// The command protocol both Spectral Instruments cameras speak with their
// controller over the interface library's serial line: one-letter commands
// that the controller echoes, 32-bit words most significant byte first and a
// "Y" / "N" acknowledgement. Every wait is a busy loop on the tick count.
// A failure leaves the controller error kind in the camera's field and
// answers 14.
#include <cstdint>

#include "backends/spectral/DriverSpectralPDCI.h"
#include "core/Status.h"

namespace zyra {

// The controller error kinds; the camera's DeviceErrorText gives their texts.
enum SpectralErrorKind : uint16_t {
    kSpectralNoAmcc = 1,
    kSpectralBadEcho = 6,
    kSpectralUndefined = 7,
    kSpectralBinFileMissing = 8,
    kSpectralNoCommunication = 9,
    kSpectralTransmitFailed = 10,
    kSpectralTimeout = 11,
    kSpectralUnexpectedResponse = 12,
    kSpectralControllerNo = 13,
    kSpectralFifoOverflow = 14,
    kSpectralReadoutStatus = 17,
    kSpectralBinFileNotFound = 18,
    kSpectralStrFileNotFound = 19,
    kSpectralSetFileNotFound = 20,
    kSpectralDisconnected = 21,
};

// The text of an error kind; kinds 18 to 20 name the file through their %s.
const wchar_t* SpectralErrorText(uint16_t kind);

class SpectralLink {
public:
    static constexpr int kBlockWords = DriverSpectralPDCI::kBlockWords;
    using Block = uint32_t[kBlockWords];
    static constexpr uint32_t kEchoMilliseconds = 10000;
    static constexpr uint32_t kAcknowledgeMilliseconds = 30000;

    // connected: none for a camera that always talks; otherwise every command
    // is refused with kind 21 while it is false, before the line is touched.
    SpectralLink(DriverSpectralPDCI* driver, uint16_t* errorKind, const bool* connected = nullptr)
        : driver_(driver), errorKind_(errorKind), connected_(connected) {}

    void Delay(uint32_t milliseconds) const;
    Status ReceiveByte(uint32_t timeoutMilliseconds, uint8_t* byte);
    Status ReceiveWord(uint32_t* word);
    void SendWord(uint32_t value, int wait);
    Status SendCommand(char letter);
    Status ReceiveAcknowledge();
    // A command whose only answer is the acknowledgement ("S", "T", "P", "B").
    Status CommandAcknowledged(char letter);
    Status ReadStatus(uint32_t (&words)[16]);
    // "P" and its acknowledgement first unless the controller keeps them apart (G4).
    Status ReadConfiguration(Block& block, bool announce);
    Status ReadFormat(Block& block);
    Status WriteConfiguration(const Block& block);
    Status WriteFormat(const Block& block);

    Status Fail(uint16_t kind) {
        *errorKind_ = kind;
        return STATUS_DEVICE_ERROR;
    }
    DriverSpectralPDCI& Driver() const { return *driver_; }

private:
    Status ReceiveWords(uint32_t* words, int count);
    Status WriteBlock(char letter, const Block& block);

    DriverSpectralPDCI* driver_;
    uint16_t* errorKind_;
    const bool* connected_;
};

// install_isr's result as an error kind (0 for success).
uint16_t SpectralIsrKind(specinst_i32 result);

}  // namespace zyra
