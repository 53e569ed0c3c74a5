/*
 * Plays a camera controller on a serial line together with the board that moves its frames into
 * host memory. Bytes from send_char go to line_, which uses FrameLength to cut them into commands
 * and Reply to answer them, while pending_ remembers what the next bytes mean. An exposure letter
 * fixes when readout starts; Advance then turns simulated time into a row target, and the DMA
 * thread writes pixels up to it. install_isr must come before init_com and init_dma, and init_dma
 * before start_dma and the exposure. The row counters and frame geometry are shared with the
 * thread under dmaMutex_.
 */
#include "SpecInstDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zyra::simulators::spectral {
namespace {

constexpr int64_t kReplyMicroseconds = 200;
// Readout pace of the default speed: 0.2 µs a pixel.
constexpr int64_t kPixelsPerMicrosecond = 5;

// Masks to the low four bits, so callers can pass a whole byte for its second digit.
char Hex(unsigned value) { return "0123456789ABCDEF"[value & 0xF]; }

}  // namespace

SpecInstDevice::SpecInstDevice(SimulatedClock& clock) : clock_(&clock) { Reset(); }

// The thread has to be joined before the members it uses go away; destroying a joinable
// std::thread would end the process.
SpecInstDevice::~SpecInstDevice() { DmaStop(); }

void SpecInstDevice::Reset() {
    // Comes first because the thread may still be writing into the host's buffer.
    DmaStop();
    isr_ = comOpen_ = false;
    hostBaud_ = 0;
    byteLog_.clear();
    controllerBaud_ = kDefaultBaud;
    // Two modes exist at first, but the loop below fills all 16, so ModesSet can raise the count
    // without further setup.
    modeCount_ = 2;
    wrongEchoes_ = noAcknowledges_ = droppedAcknowledges_ = 0;
    silent_ = stall_ = overflow_ = false;
    readoutError_ = 0;
    framesMade_ = 0;
    for (int m = 0; m < kModesMaximum; ++m) {
        uint32_t* c = modes_[m].configuration;
        uint32_t* f = modes_[m].format;
        std::fill_n(c, kBlockWords, 0u);
        std::fill_n(f, kBlockWords, 0u);
        c[5] = 2048;  // register serial size
        c[8] = 2048;  // register parallel size
        c[9] = 60;    // parallel shift delay
        c[10] = 1;    // one port, no split
        c[11] = 1;    // shutter close delay
        c[14] = 2531; // set point, -20 °C in tenths of a kelvin
        c[16] = 1;    // MPP
        c[18] = 1;    // window heater
        f[1] = 2048;
        f[2] = 1;
        f[5] = 2048;
        f[6] = 1;
        f[8] = 100;  // exposure in milliseconds
        f[9] = 1;    // continuous clear
        // Differs by mode: mode 0 gets 10, mode 1 gets 40.
        f[10] = static_cast<uint32_t>(10 + 30 * m);  // DSI sample time
        f[11] = static_cast<uint32_t>(m % 4);       // attenuation
    }
    std::fill_n(status_, 16, 0u);
    status_[1] = 2982;  // backplate 25 °C
    status_[2] = 200;   // raw vacuum reading
    // Comes last, because it copies the blocks of mode 0 and derives the line's byte time from
    // controllerBaud_, both set above.
    ControllerReset();
}

// Returns to mode 0 with cooling off, but keeps the stored mode blocks, the status words and the
// baud rate.
void SpecInstDevice::ControllerReset() {
    currentMode_ = 0;
    cooling_ = false;
    pending_ = Pending::Letter;
    exposing_ = false;
    std::memcpy(written_[0], modes_[0].configuration, sizeof(Block));
    std::memcpy(written_[1], modes_[0].format, sizeof(Block));
    // Replacing the line drops whatever the old one still held and takes up the current baud rate.
    line_.emplace(*clock_, SerialScript::Line{SerialScript::ByteMicroseconds(controllerBaud_), kReplyMicroseconds},
                  [this](std::string_view received) { return FrameLength(received); });
    line_->Respond([this](std::string_view command) { return Reply(command); });
}

void SpecInstDevice::Advance(int64_t nowMicroseconds) {
    now_ = nowMicroseconds;
    // Without both a running exposure and start_dma only the time is recorded, and no rows are
    // released.
    if (!exposing_ || !dmaArmed_) return;
    int32_t rows = 0;
    if (now_ > readoutStart_) {
        const int64_t elapsed = now_ - readoutStart_;
        // Rows follow elapsed time in proportion. For 2048 × 2048 pixels the readout takes 838860
        // µs, so 419430 µs after its start 1024 rows are due.
        rows = elapsed >= readoutMicroseconds_
                   ? dmaRows_
                   : static_cast<int32_t>(elapsed * dmaRows_ / std::max<int64_t>(1, readoutMicroseconds_));
    }
    // A stalled frame of 2048 rows gets no target above 1024, so it does not complete.
    if (stall_) rows = std::min(rows, dmaRows_ / 2);
    std::lock_guard lock(dmaMutex_);
    // The target only rises within a frame, so rows already released are not taken back.
    if (rows > rowsTarget_) {
        rowsTarget_ = rows;
        dmaWake_.notify_all();
    }
}

// Block 0 is the configuration, 1 the format and 2 the status words. Status words belong to no
// mode, yet the mode given must still be in range.
bool SpecInstDevice::WordSet(int block, int mode, int index, uint32_t value) {
    if (block < 0 || block > 2 || mode < 0 || mode >= kModesMaximum || index < 0) return false;
    if (block == 2) {
        if (index >= 16) return false;
        status_[index] = value;
        return true;
    }
    if (index >= kBlockWords) return false;
    (block == 0 ? modes_[mode].configuration : modes_[mode].format)[index] = value;
    // Keeps the working copy in step, since "L", "H" and the exposure read written_ and not
    // modes_.
    if (mode == currentMode_) written_[block][index] = value;
    return true;
}

bool SpecInstDevice::WordGet(int block, int mode, int index, uint32_t* value) const {
    if (block < 0 || block > 1 || index < 0 || index >= kBlockWords || value == nullptr) return false;
    // A negative mode asks for the working copy, whichever mode is current.
    if (mode < 0) {
        *value = written_[block][index];
        return true;
    }
    if (mode >= kModesMaximum) return false;
    *value = (block == 0 ? modes_[mode].configuration : modes_[mode].format)[index];
    return true;
}

void SpecInstDevice::StatusWordSet(int index, uint32_t value) {
    if (index >= 0 && index < 16) status_[index] = value;
}

// ---------------------------------------------------------------- the controller

size_t SpecInstDevice::FrameLength(std::string_view received) const {
    // 0 means that the command is not complete yet.
    auto need = [&](size_t n) -> size_t { return received.size() >= n ? n : 0; };
    switch (pending_) {
        case Pending::Letter:
            return need(1);
        case Pending::Configuration:
        case Pending::Format:
            return need(4 * kBlockWords);
        case Pending::Mode:
            if (received.size() < 4) return 0;
            // The first word decides the length: 2 is a query of two words (8 bytes), anything
            // else a selection of five (20 bytes).
            return need(WordAt(received, 0) == 2 ? 8 : 20);
    }
    return 0;
}

std::string SpecInstDevice::Reply(std::string_view command) {
    const Pending pending = pending_;
    // Cleared before the dispatch, because LetterReply may set it again for "J", "F" or "V".
    pending_ = Pending::Letter;
    switch (pending) {
        case Pending::Letter:
            return LetterReply(command[0]);
        case Pending::Configuration:
        case Pending::Format: {
            const bool configuration = pending == Pending::Configuration;
            uint32_t* block = written_[configuration ? 0 : 1];
            for (int i = 0; i < kBlockWords; ++i) block[i] = WordAt(command, static_cast<size_t>(i));
            Mode& mode = modes_[currentMode_];
            // The block is also stored in the current mode, so it is still there after switching
            // away and back.
            std::memcpy(configuration ? mode.configuration : mode.format, block, sizeof(Block));
            return Acknowledge();
        }
        case Pending::Mode: {
            const uint32_t mode = WordAt(command, 1);
            if (WordAt(command, 0) == 2) {
                std::string out;
                // 0x55 in the upper half marks an existing mode. With two modes, mode 1 gives
                // 0x00550001 and mode 5 gives 0x00000005.
                WordAppend(out, (mode < static_cast<uint32_t>(modeCount_) ? 0x55u << 16 : 0u) | (mode & 0xFFFF));
                WordAppend(out, 0);
                WordAppend(out, 0);
                return out + Acknowledge();
            }
            // A refused selection leaves the current mode alone and uses up none of the injected
            // acknowledgement faults.
            if (mode >= static_cast<uint32_t>(modeCount_)) return "N";
            currentMode_ = static_cast<int>(mode);
            std::memcpy(written_[0], modes_[currentMode_].configuration, sizeof(Block));
            std::memcpy(written_[1], modes_[currentMode_].format, sizeof(Block));
            return Acknowledge();
        }
    }
    return {};
}

std::string SpecInstDevice::LetterReply(char letter) {
    // Flips one bit of the echo, so "I" comes back as "i", and the command itself is not carried
    // out.
    if (wrongEchoes_ > 0) {
        --wrongEchoes_;
        return std::string(1, static_cast<char>(letter ^ 0x20));
    }
    std::string out(1, letter);
    auto block = [&](const uint32_t* words, int count) {
        for (int i = 0; i < count; ++i) WordAppend(out, words[i]);
        out += Acknowledge();
    };
    switch (letter) {
        case 'I': {
            // Works on a copy, because word 0 is computed for each answer and replaces any value
            // set for it in status_.
            uint32_t status[16];
            std::copy_n(status_, 16, status);
            // The CCD sits at the set point while cooling, else at 20 °C.
            status[0] = cooling_ ? written_[0][14] : 2932;
            block(status, 16);
            break;
        }
        case 'L':
            block(written_[0], kBlockWords);
            break;
        case 'H':
            block(written_[1], kBlockWords);
            break;
        case 'J':
            // Only the echo goes out now; the acknowledgement follows once the 128 bytes of the
            // block have arrived.
            pending_ = Pending::Configuration;
            break;
        case 'F':
            pending_ = Pending::Format;
            break;
        case 'V':
            pending_ = Pending::Mode;
            break;
        case 'S':
        case 'T':
            cooling_ = letter == 'S';
            out += Acknowledge();
            break;
        case 'P':
        case 'B':
            out += Acknowledge();
            break;
        case 'D':
        case 'E':
        case 'U':
            // Answered by the echo alone, without an acknowledgement.
            ExposureStart();
            break;
        case 'O':
            exposing_ = false;
            break;
        default:
            break;
    }
    return out;
}

// Dropped answers are used up before refusals: with one of each set, the next three calls give
// nothing, "N" and "Y".
std::string SpecInstDevice::Acknowledge() {
    if (droppedAcknowledges_ > 0) {
        --droppedAcknowledges_;
        return {};
    }
    if (noAcknowledges_ > 0) {
        --noAcknowledges_;
        return "N";
    }
    return "Y";
}

void SpecInstDevice::WordAppend(std::string& out, uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((word >> shift) & 0xFF);
}

uint32_t SpecInstDevice::WordAt(std::string_view bytes, size_t index) {
    uint32_t word = 0;
    // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the
    // higher bytes. The caller must have all four bytes, which FrameLength ensures.
    for (size_t i = 0; i < 4; ++i) word = word << 8 | static_cast<unsigned char>(bytes[4 * index + i]);
    return word;
}

void SpecInstDevice::ExposureStart() {
    const uint32_t* format = written_[1];
    exposing_ = true;
    // Format word 8 is in milliseconds: 100 puts the readout 100000 µs from now.
    readoutStart_ = now_ + int64_t{format[8]} * 1000;
    // With no buffer prepared the exposure runs, but it makes no frame and takes no frame number.
    if (!dmaReady_) return;
    // Small frames still take 1 ms: 100 × 10 pixels would need only 200 µs.
    readoutMicroseconds_ = std::max<int64_t>(1000, int64_t{dmaColumns_} * dmaRows_ / kPixelsPerMicrosecond);
    std::lock_guard lock(dmaMutex_);
    // Copied under the lock for the thread, so a format block written later does not change this
    // frame. The row counters are not reset here but in DmaStop, so each new frame needs init_dma
    // and start_dma again.
    originX_ = static_cast<int32_t>(format[0]);
    originY_ = static_cast<int32_t>(format[4]);
    // A binning of 0 counts as 1.
    binX_ = static_cast<int32_t>(std::max<uint32_t>(1, format[2]));
    binY_ = static_cast<int32_t>(std::max<uint32_t>(1, format[6]));
    frameNumber_ = framesMade_++;
}

// ---------------------------------------------------------------- the DMA engine

void SpecInstDevice::DmaThreadRun() {
    // The lock is released only while waiting, so other threads see the counter after a whole
    // batch of rows.
    std::unique_lock lock(dmaMutex_);
    for (;;) {
        dmaWake_.wait(lock, [&] { return dmaStop_ || rowsTarget_ > rowsWritten_; });
        if (dmaStop_) return;
        for (; rowsWritten_ < rowsTarget_; ++rowsWritten_) {
            uint16_t* row = dmaBuffer_ + static_cast<size_t>(rowsWritten_) * static_cast<size_t>(dmaColumns_);
            // Register row of the first unbinned pixel: origin 100, binning 2 and row 3 give 106.
            const int64_t y = originY_ + int64_t{rowsWritten_} * binY_;
            for (int32_t c = 0; c < dmaColumns_; ++c)
                row[c] = static_cast<uint16_t>((frameNumber_ + originX_ + int64_t{c} * binX_ + y) % 4096);
        }
        dmaDone_.notify_all();
    }
}

// Makes results depend on the simulated clock and not on how the thread is scheduled. Returns at
// once when no thread runs.
void SpecInstDevice::DmaCatchUp() {
    std::unique_lock lock(dmaMutex_);
    dmaDone_.wait(lock, [&] { return rowsWritten_ >= rowsTarget_ || !dmaThread_.joinable(); });
}

// After this the host's buffer is no longer written, and the DMA has to be set up again.
void SpecInstDevice::DmaStop() {
    {
        std::lock_guard lock(dmaMutex_);
        dmaStop_ = true;
        dmaWake_.notify_all();
    }
    // Joined without holding the lock, since the thread needs the mutex to wake and see the flag.
    if (dmaThread_.joinable()) dmaThread_.join();
    std::lock_guard lock(dmaMutex_);
    // Cleared again, or the next thread would end as soon as it started.
    dmaStop_ = false;
    dmaArmed_ = dmaReady_ = exposing_ = false;
    rowsTarget_ = rowsWritten_ = 0;
    dmaBuffer_ = nullptr;
}

// ---------------------------------------------------------------- entry points

specinst_i32 SpecInstDevice::install_isr(uint16_t, uint16_t, uint16_t) {
    isr_ = true;
    return SPECINST_OK;
}

specinst_i32 SpecInstDevice::remove_isr() {
    DmaStop();
    isr_ = false;
    return SPECINST_OK;
}

specinst_i32 SpecInstDevice::init_dma(specinst_i32 columns, specinst_i32 rows, void* buffer) {
    return init_dma_sync(columns, rows, buffer, 0, 0, 0, 0);
}

specinst_i32 SpecInstDevice::init_dma_sync(specinst_i32 columns, specinst_i32 rows, void* buffer, specinst_i32,
                                           specinst_i32, specinst_i32, specinst_i32) {
    // Checked before DmaStop, so a refused call leaves a running transfer as it was.
    if (!isr_ || buffer == nullptr || columns <= 0 || rows <= 0) return -1;
    // Also ends any exposure, so the exposure letter has to come after this call.
    DmaStop();
    // The buffer stays the host's and must hold columns × rows 16-bit pixels until the DMA is
    // stopped.
    dmaBuffer_ = static_cast<uint16_t*>(buffer);
    dmaColumns_ = columns;
    dmaRows_ = rows;
    dmaReady_ = true;
    return SPECINST_OK;
}

specinst_i32 SpecInstDevice::start_dma(specinst_i32) {
    if (!dmaReady_) return -1;
    dmaArmed_ = true;
    // A second call keeps the thread that is already running.
    if (!dmaThread_.joinable()) dmaThread_ = std::thread([this] { DmaThreadRun(); });
    return SPECINST_OK;
}

specinst_i32 SpecInstDevice::end_dma() {
    DmaStop();
    return SPECINST_OK;
}

specinst_i32 SpecInstDevice::init_com(specinst_i32 baud, specinst_i32, specinst_i32, specinst_i32, specinst_i32) {
    if (!isr_) return -1;
    comOpen_ = true;
    // A rate that differs from the controller's is accepted here; it shows only in bytes that go
    // unheard.
    hostBaud_ = static_cast<uint32_t>(baud);
    return SPECINST_OK;
}

specinst_i32 SpecInstDevice::send_break(specinst_i32) { return comOpen_ ? SPECINST_OK : -1; }

specinst_i32 SpecInstDevice::send_char(specinst_i32 character, specinst_i32) {
    if (!comOpen_) return -1;
    const auto byte = static_cast<unsigned char>(character);
    // Logged before the check below, so the log also holds bytes the controller does not hear. "I"
    // is logged as ">49".
    byteLog_ += '>';
    byteLog_ += Hex(byte >> 4);
    byteLog_ += Hex(byte);
    // At another baud rate, or switched off, the controller hears nothing it understands.
    if (!silent_ && hostBaud_ == controllerBaud_) line_->Write(&byte, 1);
    return SPECINST_OK;
}

specinst_i32 SpecInstDevice::get_char() {
    unsigned char byte = 0;
    // -1 means no byte, which cannot be mistaken for data, as bytes come back as 0 to 255.
    if (!comOpen_ || line_->Read(&byte, 1) != 1) return -1;
    byteLog_ += '<';
    byteLog_ += Hex(byte >> 4);
    byteLog_ += Hex(byte);
    return byte;
}

specinst_i32 SpecInstDevice::chars_avail() {
    return comOpen_ ? static_cast<specinst_i32>(line_->Available()) : 0;
}

specinst_i32 SpecInstDevice::clear_buff() {
    if (comOpen_) line_->Clear();
    return SPECINST_OK;
}

specinst_i32 SpecInstDevice::sendfile(specinst_i32, const char* file) {
    if (file == nullptr) return SPECINST_FILE_NOT_FOUND;
    std::string name(file);
#if !defined(_WIN32)
    // The host names files in the Windows form.
    std::replace(name.begin(), name.end(), '\\', '/');
#endif
    // Opened only to see that it exists; the contents are not read. A missing file is reported
    // before a missing connection.
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (f == nullptr) return SPECINST_FILE_NOT_FOUND;
    std::fclose(f);
    if (silent_ || !comOpen_ || hostBaud_ != controllerBaud_) return SPECINST_FILE_NO_COMMUNICATION;
    // New firmware starts the controller afresh, with the blocks it keeps.
    currentMode_ = 0;
    pending_ = Pending::Letter;
    return SPECINST_OK;
}

specinst_i32 SpecInstDevice::check_frame_complete() {
    if (!dmaArmed_ || !exposing_) return SPECINST_FRAME_IN_PROGRESS;
    // The overflow shows only once the exposure time is over, and before any wait for the thread.
    if (overflow_ && now_ >= readoutStart_) return SPECINST_FRAME_FIFO_OVERFLOW;
    DmaCatchUp();
    std::lock_guard lock(dmaMutex_);
    return rowsWritten_ >= dmaRows_ ? SPECINST_FRAME_COMPLETE : SPECINST_FRAME_IN_PROGRESS;
}

specinst_i32 SpecInstDevice::get_readout_status(specinst_i32* status, specinst_i32* bytes) {
    DmaCatchUp();
    int32_t rows;
    {
        std::lock_guard lock(dmaMutex_);
        rows = rowsWritten_;
    }
    if (status != nullptr) *status = readoutError_;
    // Two bytes a pixel: 1024 rows of 2048 columns give 4194304.
    if (bytes != nullptr) *bytes = rows * dmaColumns_ * 2;
    return readoutError_;
}

specinst_i32 SpecInstDevice::reset_dsp() {
    // Forgets a half-sent command, so the next byte is read as a letter; the mode and the DMA stay
    // as they are.
    pending_ = Pending::Letter;
    if (comOpen_) line_->Clear();
    return SPECINST_OK;
}

}  // namespace zyra::simulators::spectral
