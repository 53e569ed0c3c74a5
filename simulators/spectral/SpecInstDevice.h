#pragma once
// The simulated Spectral Instruments interface board and the camera
// controller behind its serial line. The controller answers only at its own
// baud rate (19200 unless told), echoes each one-letter command and sends and
// takes 32-bit words most significant byte first:
//   "I" 16 status words, "P" acknowledgement, "L" / "H" the 32-word
//   configuration / readout and format block of the current mode, "J" / "F"
//   take one, "S" / "T" cooling on / off, "D" / "E" / "U" start an exposure
//   (shutter open, shutter closed, on the trigger, which this controller
//   sees at once), "O" stops it, "_" wakes the controller, "B" resets it,
//   "V" with 2 and a mode asks whether that mode exists, with 0, a mode and
//   three more words selects it.
// Each block answer and command that takes words ends with "Y".
//
// After an exposure of format word 8 milliseconds the readout moves the
// frame into the host's buffer from a DMA thread of its own, 0.2 µs a pixel
// (within a second for the 2048 × 2048 register). Pixel (c, r) of the n-th
// frame since reset (n from 0) holds (n + X + Y) mod 4096, (X, Y) the
// register position of its first unbinned pixel (format words 0 and 4 plus
// c × word 2 and r × word 6).
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SerialScript.h"
#include "SimulatedClock.h"
#include "backends/spectral/SpecInstApi.h"

namespace zyra::simulators::spectral {

class SpecInstDevice {
  public:
    static constexpr int kModesMaximum = 16;
    static constexpr int kBlockWords = 32;
    static constexpr uint32_t kDefaultBaud = 19200;

    explicit SpecInstDevice(SimulatedClock& clock);
    SpecInstDevice(SpecInstDevice&&) = delete;
    ~SpecInstDevice();
    void Reset();
    void Advance(int64_t nowMicroseconds);

    // ---- test control ----
    void ControllerBaudSet(uint32_t baud) {
        controllerBaud_ = baud;
        ControllerReset();
    }
    void ModesSet(int count) { modeCount_ = count; }
    bool WordSet(int block, int mode, int index, uint32_t value);
    // The last block the host wrote ("J": block 0, "F": block 1) or of the mode.
    bool WordGet(int block, int mode, int index, uint32_t* value) const;
    void EchoWrongNext(uint32_t count) { wrongEchoes_ = count; }
    void AcknowledgeNoNext(uint32_t count) { noAcknowledges_ = count; }
    void AcknowledgeDropNext(uint32_t count) { droppedAcknowledges_ = count; }
    void SilenceSet(bool on) { silent_ = on; }
    void DmaStallSet(bool on) { stall_ = on; }
    void DmaOverflowSet(bool on) { overflow_ = on; }
    void ReadoutStatusErrorSet(int32_t code) { readoutError_ = code; }
    void StatusWordSet(int index, uint32_t value);
    const std::string& ByteLog() const { return byteLog_; }
    void ByteLogClear() { byteLog_.clear(); }

    // ---- entry points ----
    specinst_i32 install_isr(uint16_t address, uint16_t uart, uint16_t flag);
    specinst_i32 remove_isr();
    specinst_i32 init_dma(specinst_i32 columns, specinst_i32 rows, void* buffer);
    specinst_i32 start_dma(specinst_i32 flag);
    specinst_i32 end_dma();
    specinst_i32 init_com(specinst_i32 baud, specinst_i32 parity, specinst_i32 bits, specinst_i32 stop,
                          specinst_i32 timeout);
    specinst_i32 send_break(specinst_i32 duration);
    specinst_i32 send_char(specinst_i32 character, specinst_i32 wait);
    specinst_i32 get_char();
    specinst_i32 chars_avail();
    specinst_i32 clear_buff();
    specinst_i32 sendfile(specinst_i32 blockSize, const char* file);
    specinst_i32 check_frame_complete();
    specinst_i32 init_dma_sync(specinst_i32 columns, specinst_i32 rows, void* buffer, specinst_i32 reserved1,
                               specinst_i32 portMode, specinst_i32 reserved2, specinst_i32 reserved3);
    specinst_i32 get_readout_status(specinst_i32* status, specinst_i32* bytes);
    specinst_i32 reset_dsp();

  private:
    enum class Pending { Letter, Configuration, Format, Mode };
    using Block = uint32_t[kBlockWords];
    struct Mode {
        Block configuration;
        Block format;
    };

    void ControllerReset();
    size_t FrameLength(std::string_view received) const;
    std::string Reply(std::string_view command);
    std::string LetterReply(char letter);
    std::string Acknowledge();
    static void WordAppend(std::string& out, uint32_t word);
    static uint32_t WordAt(std::string_view bytes, size_t index);
    void ExposureStart();
    void DmaThreadRun();
    // The DMA thread has written everything the clock allows by now.
    void DmaCatchUp();
    void DmaStop();

    SimulatedClock* clock_;
    std::optional<SerialScript> line_;
    int64_t now_ = 0;

    // The board.
    bool isr_ = false;
    bool comOpen_ = false;
    uint32_t hostBaud_ = 0;
    std::string byteLog_;

    // The controller.
    uint32_t controllerBaud_ = kDefaultBaud;
    int modeCount_ = 1;
    int currentMode_ = 0;
    Mode modes_[kModesMaximum];
    Block written_[2] = {};
    uint32_t status_[16] = {};
    bool cooling_ = false;
    Pending pending_ = Pending::Letter;
    uint32_t wrongEchoes_ = 0;
    uint32_t noAcknowledges_ = 0;
    uint32_t droppedAcknowledges_ = 0;
    bool silent_ = false;

    // The exposure and the DMA engine.
    bool stall_ = false;
    bool overflow_ = false;
    int32_t readoutError_ = 0;
    bool dmaReady_ = false;
    bool dmaArmed_ = false;
    bool exposing_ = false;
    int64_t readoutStart_ = 0;
    int64_t readoutMicroseconds_ = 0;
    int64_t framesMade_ = 0;

    std::mutex dmaMutex_;
    std::condition_variable dmaWake_;
    std::condition_variable dmaDone_;
    std::thread dmaThread_;
    bool dmaStop_ = false;
    uint16_t* dmaBuffer_ = nullptr;
    int32_t dmaColumns_ = 0, dmaRows_ = 0;
    int32_t originX_ = 0, originY_ = 0, binX_ = 1, binY_ = 1;
    int64_t frameNumber_ = 0;
    int32_t rowsTarget_ = 0;
    int32_t rowsWritten_ = 0;
};

}  // namespace zyra::simulators::spectral
