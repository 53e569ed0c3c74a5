/*
 * Runs the command exchanges with the controller over the driver's serial line. SendCommand opens
 * each exchange and must see its echo before data words move in either direction; a block, once
 * through, is closed by a single Y or N. Reading goes through ReceiveByte, so a silent line turns
 * into a timeout there and its status passes unchanged up through the callers. A failure stores
 * its kind through the shared errorKind_ pointer, and a later success does not clear it.
 */
#include "backends/spectral/SpectralLink.h"

#include "platform/Clock.h"

namespace zyra {
namespace {

// Total sends of one letter, the first included. Only a wrong echo uses up another send.
constexpr int kEchoSends = 5;

// Indexed by error kind, so the order is fixed; the null entry holds the place of kind 0, no
// error.
constexpr const wchar_t* kErrorTexts[] = {
    nullptr,
    L"Cannot get AMCC address!",
    L"Cannot get UART address!",
    L"Cannot get IRQ number!",
    L"Cannot Load ISR!",
    L"Cannot find Spectral Instruments driver!",
    L"Host received different command from what was sent!",
    L"Spectral Instruments undefined error!",
    L"Cannot find the bin file!",
    L"Fail to communicate to controller!",
    L"Fail to transmit file after 5 retries!",
    L"Timeout error! Please exit the application and power recycle the camera.",
    L"Unexpected response from the controller!",
    L"Controller received no!",
    L"FIFO overflowed!",
    L"Transfer in process!",
    L"Cannot add ROI. Single ROI is supported!",
    L"Failed when getting the readout status (get_readout_status)!",
    L"Cannot find the bin file (%s)!",
    L"Cannot find the str file (%s)!",
    L"Cannot find the set file (%s)!",
    L"No communication with the camera! Please reopen the camera.",
};

}  // namespace

const wchar_t* SpectralErrorText(uint16_t kind) {
    // Kind 0 and kinds from 22 up fall through to the general text, so the result is never null.
    if (kind >= 1 && kind < sizeof kErrorTexts / sizeof kErrorTexts[0]) return kErrorTexts[kind];
    return L"Spectral Instruments unknown error!";
}

uint16_t SpectralIsrKind(specinst_i32 result) {
    if (result == SPECINST_OK) return 0;
    // Results 1 to 5 are error kinds already. Others become kind 7, so that a result of 9, say, is
    // not reported as kind 9.
    return result >= 1 && result <= 5 ? static_cast<uint16_t>(result) : uint16_t{kSpectralUndefined};
}

// A pause between blocks asks nothing of the line: the thread sleeps rather
// than spin on the clock.
void SpectralLink::Delay(uint32_t milliseconds) const { platform::SleepMilliseconds(milliseconds); }

Status SpectralLink::ReceiveByte(uint32_t timeoutMilliseconds, uint8_t* byte) {
    const uint32_t start = platform::TickCount();
    while (driver_->chars_avail() == 0) {
        // With 32-bit ticks the unsigned difference survives a wrap: from 0xFFFFFFF0 to 0x10 is 32
        // ms. The line is looked at first, so a byte already waiting is taken even with a timeout
        // of 0.
        if (platform::TickCount() - start >= timeoutMilliseconds) return Fail(kSpectralTimeout);
    }
    *byte = static_cast<uint8_t>(driver_->get_char());
    return STATUS_NO_ERROR;
}

Status SpectralLink::ReceiveWord(uint32_t* word) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        uint8_t byte = 0;
        // The limit applies to each byte, so a slow word can take nearly four times as long. The
        // caller's word stays untouched unless all four bytes arrive.
        if (const Status s = ReceiveByte(kEchoMilliseconds, &byte); s != STATUS_NO_ERROR) return s;
        value = value << 8 | byte;
    }
    *word = value;
    return STATUS_NO_ERROR;
}

void SpectralLink::SendWord(uint32_t value, int wait) {
    for (int shift = 24; shift >= 0; shift -= 8) driver_->send_char(static_cast<specinst_i32>((value >> shift) & 0xFF), wait);
}

Status SpectralLink::SendCommand(char letter) {
    if (connected_ != nullptr && !*connected_) return Fail(kSpectralDisconnected);
    for (int send = 0; send < kEchoSends; ++send) {
        // Cleared before each send, so that a byte left from an earlier exchange is not compared
        // as this letter's echo.
        driver_->clear_buff();
        driver_->send_char(static_cast<unsigned char>(letter), 1);
        uint8_t echo = 0;
        // A timeout ends the command at once, without another send.
        if (const Status s = ReceiveByte(kEchoMilliseconds, &echo); s != STATUS_NO_ERROR) return s;
        if (echo == static_cast<uint8_t>(letter)) return STATUS_NO_ERROR;
    }
    return Fail(kSpectralBadEcho);
}

Status SpectralLink::ReceiveAcknowledge() {
    uint8_t answer = 0;
    if (const Status s = ReceiveByte(kAcknowledgeMilliseconds, &answer); s != STATUS_NO_ERROR) return s;
    if (answer == 'Y') return STATUS_NO_ERROR;
    return Fail(answer == 'N' ? kSpectralControllerNo : kSpectralUnexpectedResponse);
}

Status SpectralLink::CommandAcknowledged(char letter) {
    if (const Status s = SendCommand(letter); s != STATUS_NO_ERROR) return s;
    return ReceiveAcknowledge();
}

// The words land in the caller's array as they arrive. After a failure or an "N" it may be partly
// or wholly overwritten, so its contents count only on success.
Status SpectralLink::ReceiveWords(uint32_t* words, int count) {
    for (int i = 0; i < count; ++i) {
        if (const Status s = ReceiveWord(&words[i]); s != STATUS_NO_ERROR) return s;
    }
    return ReceiveAcknowledge();
}

Status SpectralLink::ReadStatus(uint32_t (&words)[16]) {
    if (const Status s = SendCommand('I'); s != STATUS_NO_ERROR) return s;
    return ReceiveWords(words, 16);
}

Status SpectralLink::ReadConfiguration(Block& block, bool announce) {
    if (announce) {
        if (const Status s = CommandAcknowledged('P'); s != STATUS_NO_ERROR) return s;
    }
    if (const Status s = SendCommand('L'); s != STATUS_NO_ERROR) return s;
    return ReceiveWords(block, kBlockWords);
}

Status SpectralLink::ReadFormat(Block& block) {
    if (const Status s = SendCommand('H'); s != STATUS_NO_ERROR) return s;
    return ReceiveWords(block, kBlockWords);
}

Status SpectralLink::WriteBlock(char letter, const Block& block) {
    if (const Status s = SendCommand(letter); s != STATUS_NO_ERROR) return s;
    // The words go out without waiting for an answer to each; one acknowledgement covers the whole
    // block.
    for (uint32_t word : block) SendWord(word, 0);
    return ReceiveAcknowledge();
}

Status SpectralLink::WriteConfiguration(const Block& block) { return WriteBlock('J', block); }

Status SpectralLink::WriteFormat(const Block& block) { return WriteBlock('F', block); }

}  // namespace zyra
