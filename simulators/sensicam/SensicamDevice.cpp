/*
 * Simulates a camera board's driver calls on a clock that moves only through Advance. A caller
 * selects a board, initialises it with SET_INIT, loads a program with SET_COC and starts it with
 * RUN_COC; Advance then marks an image ready once its time has come, and READ_IMAGE_12BIT computes
 * the pixels and takes it. The boards keep their own types and initialised flag, but the program,
 * the run and the sensor temperature are single and shared by them. Most calls ask Ready first, so
 * a missing board or camera is reported before a bad argument.
 */
#include "SensicamDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zyra::simulators::sensicam {
namespace {

// The sensors of the CCD types the board knows.
bool SensorOf(int32_t ccdType, int32_t* width, int32_t* height) {
    // For an unknown type the outputs are left untouched and the answer is false.
    struct Entry {
        int32_t type, width, height;
    };
    static constexpr Entry kSensors[] = {{1, 640, 480},    {2, 640, 480},    {3, 1280, 1024},  {4, 1280, 1024},
                                         {9, 1280, 1024},  {11, 1280, 1024}, {5, 1312, 1032},  {17, 1376, 1040},
                                         {23, 1376, 1040}, {25, 1376, 1040}, {32, 1024, 1002}, {34, 512, 512}};
    for (const Entry& e : kSensors) {
        if (e.type == ccdType) {
            *width = e.width;
            *height = e.height;
            return true;
        }
    }
    return false;
}

constexpr int64_t kReadoutBaseMicroseconds = 5000;
// Sensor pixels shifted out per microsecond.
constexpr int64_t kPixelsPerMicrosecond = 40;
// How fast the cooler moves the sensor towards the set point.
constexpr double kCoolingDegreesPerSecond = 1.0;

}  // namespace

void SensicamDevice::Reset() {
    for (Board& board : boards_) board = Board{};
    boardCount_ = 1;
    current_ = 0;
    program_ = Program{};
    running_ = single_ = imageReady_ = false;
    readyAt_ = now_ = imagesMade_ = 0;
    ccdTemperature_ = 20.0;
    temperatureAt_ = 0;
}

// Time that runs backwards is ignored. At most one image becomes ready, however far the clock
// jumps, because the next exposure is scheduled only when this one is read.
void SensicamDevice::Advance(int64_t nowMicroseconds) {
    if (nowMicroseconds < now_) return;
    now_ = nowMicroseconds;
    const double seconds = static_cast<double>(now_ - temperatureAt_) / 1e6;
    const double target = program_.setPoint;
    // The step is capped at the remaining distance, so the temperature can't overshoot: from 20
    // towards -10, 5 seconds give 15 and 60 seconds give -10.
    const double step = std::min(std::fabs(target - ccdTemperature_), seconds * kCoolingDegreesPerSecond);
    ccdTemperature_ += ccdTemperature_ < target ? step : -step;
    temperatureAt_ = now_;
    if (running_ && !imageReady_ && now_ >= readyAt_) {
        imageReady_ = true;
        // Numbers the image, from 1 in each run; the number goes into its pixels.
        ++imagesMade_;
    }
}

// Refused while any board is initialised. All entries are rewritten, also those beyond count, but
// current_ is kept: if it now lies outside the count, Ready answers SENSICAM_NO_BOARD until
// SET_BOARD picks another.
bool SensicamDevice::BoardsSet(int32_t count, int32_t ccdType, int32_t cameraType) {
    if (count < 0 || count > kBoardsMaximum) return false;
    for (const Board& board : boards_) {
        if (board.initialised) return false;
    }
    boardCount_ = count;
    for (Board& board : boards_) board = Board{ccdType, cameraType, false};
    return true;
}

// Changes the types in place and keeps the initialised flag, so unlike BoardsSet it also works on
// an open board.
bool SensicamDevice::BoardSet(int32_t board, int32_t ccdType, int32_t cameraType) {
    if (board < 0 || board >= boardCount_) return false;
    boards_[board].ccdType = ccdType;
    boards_[board].cameraType = cameraType;
    return true;
}

sensicam_i32 SensicamDevice::Ready() const {
    if (current_ < 0 || current_ >= boardCount_) return SENSICAM_NO_BOARD;
    return boards_[current_].initialised ? SENSICAM_OK : SENSICAM_NO_CAMERA;
}

// Indexes boards_ with current_ unchecked, so call it only after Ready has succeeded.
bool SensicamDevice::SensorSize(int32_t* width, int32_t* height) const {
    return SensorOf(boards_[current_].ccdType, width, height);
}

// An image is ready after delay, exposure and readout, one after the other. Advance compares this
// time with now_.
void SensicamDevice::Schedule(int64_t from) {
    readyAt_ = from + program_.delayMicroseconds + program_.exposureMicroseconds + program_.readoutMicroseconds;
}

sensicam_i32 SensicamDevice::SET_BOARD(sensicam_i32 board) {
    if (board < 0 || board >= boardCount_) return SENSICAM_NO_BOARD;
    // The run belongs to no particular board, so the selection must not change under it.
    if (running_) return SENSICAM_READOUT_RUNNING;
    current_ = board;
    return SENSICAM_OK;
}

sensicam_i32 SensicamDevice::GET_BOARD(sensicam_i32* board) {
    if (board == nullptr) return SENSICAM_INVALID_PARAMETER;
    *board = current_;
    return SENSICAM_OK;
}

sensicam_i32 SensicamDevice::SET_INIT(sensicam_i32 mode) {
    if (current_ < 0 || current_ >= boardCount_) return SENSICAM_NO_BOARD;
    // Closing ends the run, drops an unread image and invalidates the program, so SET_COC is
    // needed again before RUN_COC. It succeeds on a board that was not initialised, too.
    if (mode == 0) {
        running_ = imageReady_ = false;
        program_.valid = false;
        boards_[current_].initialised = false;
        return SENSICAM_OK;
    }
    if (mode != 1) return SENSICAM_INVALID_PARAMETER;
    boards_[current_].initialised = true;
    return SENSICAM_OK;
}

// Checks everything first and builds the program in a local, so a refused call leaves the previous
// program in force. It is refused during a run, which keeps program_ in step with the image being
// made.
sensicam_i32 SensicamDevice::SET_COC(sensicam_i32 mode, sensicam_i32 trigger, sensicam_i32 x1, sensicam_i32 x2,
                                     sensicam_i32 y1, sensicam_i32 y2, sensicam_i32 binX, sensicam_i32 binY,
                                     const char* table) {
    if (const sensicam_i32 ready = Ready(); ready != SENSICAM_OK) return ready;
    if (running_) return SENSICAM_READOUT_RUNNING;
    const Board& board = boards_[current_];
    int32_t sensorWidth = 0, sensorHeight = 0;
    if (!SensorSize(&sensorWidth, &sensorHeight)) return SENSICAM_INVALID_MODE;
    // Mode word: the camera's mode in its low byte, the gain above it, the sub-mode above that.
    const int32_t cameraMode = mode & 0xFF;
    // For example, 0x10100 is camera mode 0, gain 1 and sub-mode 1.
    const int32_t gain = (mode >> 8) & 0xFF;
    const int32_t subMode = (mode >> 16) & 0xFF;
    // Camera type 1 takes only camera mode 1, the other types only 0.
    if (cameraMode != (board.cameraType == 1 ? 1 : 0) || subMode > 3) return SENSICAM_INVALID_MODE;
    if (gain != 0 && gain != 1 && !(gain == 3 && board.cameraType >= 7)) return SENSICAM_INVALID_PARAMETER;
    const bool triggerKnown = trigger == 0 || trigger == 1 || trigger == 2 ||
                              ((trigger == 256 || trigger == 512) && board.cameraType != 1);
    if (!triggerKnown) return SENSICAM_INVALID_PARAMETER;
    // The region is given in blocks of 32 pixels, counted from 1 with both ends included. A
    // partial block at the edge counts: 1040 rows make 33 blocks, the last with 16 rows.
    const int32_t xBlocks = (sensorWidth + 31) / 32, yBlocks = (sensorHeight + 31) / 32;
    if (x1 < 1 || x2 < x1 || x2 > xBlocks || y1 < 1 || y2 < y1 || y2 > yBlocks) return SENSICAM_INVALID_PARAMETER;
    if ((binX != 1 && binX != 2 && binX != 4 && binX != 8) || binY < 1 || binY > sensorHeight) {
        return SENSICAM_INVALID_PARAMETER;
    }
    if (table == nullptr) return SENSICAM_INVALID_PARAMETER;
    int delay = 0, exposure = 0, unused1 = 0, unused2 = 0, setPoint = 0, emGain = 0, consumed = 0;
    // The table reads like "0,100,-1,-1,pt-10": delay, exposure, two numbers that are dropped, and
    // the set point. %n doesn't add to sscanf's result, so 5 means that all numbers were found,
    // and consumed tells where the text went on.
    if (std::sscanf(table, "%d,%d,%d,%d,pt%d%n", &delay, &exposure, &unused1, &unused2, &setPoint, &consumed) != 5) {
        return SENSICAM_INVALID_PARAMETER;
    }
    // The only text allowed after the set point is ",mg" with a number from 1 to 9, on CCD type
    // 32, and it must end the table. The number is checked here but kept only as part of the table
    // text.
    if (table[consumed] != 0) {
        int more = 0;
        if (board.ccdType != 32 || std::sscanf(table + consumed, ",mg%d%n", &emGain, &more) != 1 ||
            table[consumed + more] != 0) {
            return SENSICAM_TOO_MANY_VALUES;
        }
        if (emGain < 1 || emGain > 9) return SENSICAM_INVALID_PARAMETER;
    }
    if (delay < 0 || exposure < 0) return SENSICAM_INVALID_PARAMETER;
    Program p;
    p.valid = true;
    p.mode = mode;
    p.trigger = trigger;
    p.x1 = x1, p.x2 = x2, p.y1 = y1, p.y2 = y2, p.binX = binX, p.binY = binY;
    // From here the origin is a sensor pixel counted from 0: block 2 starts at pixel 32.
    p.x0 = (x1 - 1) * 32;
    p.y0 = (y1 - 1) * 32;
    // Cuts the last block at the sensor's edge: 33 blocks would reach row 1056, but a 1040-row
    // sensor gives 1040.
    const int32_t columns = std::min(x2 * 32, sensorWidth) - p.x0;
    const int32_t rows = std::min(y2 * 32, sensorHeight) - p.y0;
    // Division drops pixels that don't fill a bin: 1040 rows binned by 3 give 346.
    p.width = columns / binX;
    p.height = rows / binY;
    // Reached when the vertical binning exceeds the region, such as one block of 32 rows binned by
    // 100.
    if (p.width <= 0 || p.height <= 0) return SENSICAM_INVALID_PARAMETER;
    // The long-exposure cameras count in milliseconds, the fast one in 100 µs.
    const int64_t unit = board.cameraType == 1 ? 100 : 1000;
    // Widened before multiplying, since an exposure of 3,000,000 ms is 3,000,000,000 µs, beyond 32
    // bits.
    p.delayMicroseconds = int64_t{delay} * unit;
    p.exposureMicroseconds = int64_t{exposure} * unit;
    // Uses the unbinned pixels, so binning doesn't shorten the readout: 1376 x 1040 takes 5000 +
    // 1431040 / 40 = 40776 µs.
    p.readoutMicroseconds = kReadoutBaseMicroseconds + int64_t{columns} * rows / kPixelsPerMicrosecond;
    // Advance cools towards this as soon as the program is stored, with or without a run.
    p.setPoint = setPoint;
    p.table = table;
    program_ = p;
    return SENSICAM_OK;
}

// Starts the first exposure at now_, the time of the last Advance, and restarts the image numbers.
// A run has to be stopped, or a single one read, before the next can start.
sensicam_i32 SensicamDevice::RUN_COC(sensicam_i32 mode) {
    if (const sensicam_i32 ready = Ready(); ready != SENSICAM_OK) return ready;
    if (!program_.valid) return SENSICAM_INVALID_MODE;
    if (mode != SENSICAM_RUN_CONTINUOUS && mode != SENSICAM_RUN_SINGLE) return SENSICAM_INVALID_PARAMETER;
    if (running_) return SENSICAM_READOUT_RUNNING;
    running_ = true;
    single_ = mode == SENSICAM_RUN_SINGLE;
    imageReady_ = false;
    imagesMade_ = 0;
    Schedule(now_);
    return SENSICAM_OK;
}

// Drops an unread image but keeps the program, so RUN_COC can follow directly. Stopping when
// nothing runs succeeds.
sensicam_i32 SensicamDevice::STOP_COC(sensicam_i32) {
    if (const sensicam_i32 ready = Ready(); ready != SENSICAM_OK) return ready;
    running_ = imageReady_ = false;
    return SENSICAM_OK;
}

sensicam_i32 SensicamDevice::GET_STATUS(sensicam_i32* state, sensicam_i32* electronics, sensicam_i32* ccd) {
    if (const sensicam_i32 ready = Ready(); ready != SENSICAM_OK) return ready;
    if (state == nullptr || electronics == nullptr || ccd == nullptr) return SENSICAM_INVALID_PARAMETER;
    // Compares the exact temperature, not the rounded one reported: with a set point of -10, -9.4
    // is locked and reads as -9, while -9.0 is not locked.
    const bool locked = std::fabs(ccdTemperature_ - program_.setPoint) < 1.0;
    *state = (running_ ? 1 : 0) | (locked ? SENSICAM_STATUS_TEMPERATURE_LOCKED : 0);
    *electronics = 35;
    *ccd = static_cast<sensicam_i32>(std::lround(ccdTemperature_));
    return SENSICAM_OK;
}

sensicam_i32 SensicamDevice::GET_CAMERA_CCD(sensicam_i32 board, sensicam_i32* ccdType) {
    if (const sensicam_i32 ready = Ready(); ready != SENSICAM_OK) return ready;
    // Only the selected board is answered for. As Ready has checked current_, this also keeps the
    // index in range.
    if (board != current_ || ccdType == nullptr) return SENSICAM_INVALID_PARAMETER;
    *ccdType = boards_[board].ccdType;
    return SENSICAM_OK;
}

sensicam_i32 SensicamDevice::GET_CAMERA_TYP(sensicam_i32 board, sensicam_i32* cameraType) {
    if (const sensicam_i32 ready = Ready(); ready != SENSICAM_OK) return ready;
    if (board != current_ || cameraType == nullptr) return SENSICAM_INVALID_PARAMETER;
    *cameraType = boards_[board].cameraType;
    return SENSICAM_OK;
}

sensicam_i32 SensicamDevice::GET_CAMERA_ID(sensicam_i32 board, sensicam_i32* id) {
    if (const sensicam_i32 ready = Ready(); ready != SENSICAM_OK) return ready;
    if (board != current_ || id == nullptr) return SENSICAM_INVALID_PARAMETER;
    *id = 4100 + board;
    return SENSICAM_OK;
}

// Before a program is loaded this is the full sensor; afterwards it is the binned region, the very
// size READ_IMAGE_12BIT demands.
sensicam_i32 SensicamDevice::GET_IMAGE_SIZE(sensicam_i32* width, sensicam_i32* height) {
    if (const sensicam_i32 ready = Ready(); ready != SENSICAM_OK) return ready;
    if (width == nullptr || height == nullptr) return SENSICAM_INVALID_PARAMETER;
    if (program_.valid) {
        *width = program_.width;
        *height = program_.height;
        return SENSICAM_OK;
    }
    return SensorSize(width, height) ? SENSICAM_OK : SENSICAM_INVALID_MODE;
}

// The sensor's whole pixel count, whatever the program: 1376 x 1040 gives 1431040.
sensicam_i32 SensicamDevice::GET_CCD_SIZE(sensicam_i32* pixels) {
    if (const sensicam_i32 ready = Ready(); ready != SENSICAM_OK) return ready;
    int32_t width = 0, height = 0;
    if (pixels == nullptr) return SENSICAM_INVALID_PARAMETER;
    if (!SensorSize(&width, &height)) return SENSICAM_INVALID_MODE;
    *pixels = width * height;
    return SENSICAM_OK;
}

// Only looks: the image stays ready until it is read or the run is stopped, closed or reset.
sensicam_i32 SensicamDevice::GET_IMAGE_STATUS(sensicam_i32* status) {
    if (const sensicam_i32 ready = Ready(); ready != SENSICAM_OK) return ready;
    if (status == nullptr) return SENSICAM_INVALID_PARAMETER;
    *status = imageReady_ ? 0 : SENSICAM_IMAGE_STATUS_NONE_READY;
    return SENSICAM_OK;
}

sensicam_i32 SensicamDevice::GET_COC_SETTING(sensicam_i32* mode, sensicam_i32* trigger, sensicam_i32* x1,
                                             sensicam_i32* x2, sensicam_i32* y1, sensicam_i32* y2, sensicam_i32* binX,
                                             sensicam_i32* binY, char* table, sensicam_i32 length) {
    if (const sensicam_i32 ready = Ready(); ready != SENSICAM_OK) return ready;
    if (!program_.valid) return SENSICAM_INVALID_MODE;
    // Both arrays must keep the same order, as values are copied by index.
    sensicam_i32* outputs[] = {mode, trigger, x1, x2, y1, y2, binX, binY};
    const int32_t values[] = {program_.mode, program_.trigger, program_.x1, program_.x2,
                              program_.y1,   program_.y2,      program_.binX, program_.binY};
    for (sensicam_i32* out : outputs) {
        if (out == nullptr) return SENSICAM_INVALID_PARAMETER;
    }
    if (table == nullptr || length <= 0) return SENSICAM_INVALID_PARAMETER;
    // Equal length is too short as well, because of the terminating zero: a table of 17 characters
    // needs a length of 18. Nothing has been written to the outputs at this point.
    if (program_.table.size() >= static_cast<size_t>(length)) return 104;
    for (size_t i = 0; i < std::size(outputs); ++i) *outputs[i] = values[i];
    std::memcpy(table, program_.table.c_str(), program_.table.size() + 1);
    return SENSICAM_OK;
}

// A pixel is the image number plus its sensor column and row, modulo 4096. For image 1 with x0 =
// 32, y0 = 0 and binning 2 x 2, column 3 of row 1 is 1 + 2 + 32 + 6 = 41. A wrong size is refused
// and leaves the image ready.
sensicam_i32 SensicamDevice::READ_IMAGE_12BIT(sensicam_i32, sensicam_i32 width, sensicam_i32 height,
                                              uint16_t* image) {
    if (const sensicam_i32 ready = Ready(); ready != SENSICAM_OK) return ready;
    if (!imageReady_) return SENSICAM_PICTURE_BUFFER_EMPTY;
    if (image == nullptr || width != program_.width || height != program_.height) return SENSICAM_INVALID_PARAMETER;
    // Row by row: one base per row, then the columns' offsets.
    for (int32_t j = 0; j < height; ++j) {
        const int64_t base = imagesMade_ + program_.y0 + int64_t{j} * program_.binY + program_.x0;
        uint16_t* row = image + static_cast<size_t>(j) * static_cast<size_t>(width);
        for (int32_t i = 0; i < width; ++i) row[i] = static_cast<uint16_t>((base + int64_t{i} * program_.binX) & 4095);
    }
    // Reading takes the image, so a second read finds the buffer empty until the next one is
    // ready.
    imageReady_ = false;
    if (single_) {
        running_ = false;
    } else {
        // A continuous run starts the next exposure at the read, so a slow reader gets fewer
        // images, not a backlog.
        Schedule(now_);
    }
    return SENSICAM_OK;
}

// Recorder, buffer and DMA set-up are refused as not available, while FREE_RECORDER and STOP_DMA
// succeed, so a caller's clean-up sees no error. None of them needs an initialised board.
sensicam_i32 SensicamDevice::ALLOC_RECORDER(sensicam_i32*, sensicam_i32) { return SENSICAM_NO_FUNCTION; }
sensicam_i32 SensicamDevice::FREE_RECORDER() { return SENSICAM_OK; }
sensicam_i32 SensicamDevice::SET_BUFFER_SIZE(sensicam_i32) { return SENSICAM_NO_FUNCTION; }
sensicam_i32 SensicamDevice::GET_BUFFER_ADDR(sensicam_i32, sensicam_i32*) { return SENSICAM_NO_FUNCTION; }
sensicam_i32 SensicamDevice::RUN_DMA(sensicam_i32) { return SENSICAM_NO_FUNCTION; }
sensicam_i32 SensicamDevice::STOP_DMA() { return SENSICAM_OK; }

sensicam_i32 SensicamDevice::GET_DMA_STATUS(sensicam_i32* status) {
    if (status == nullptr) return SENSICAM_INVALID_PARAMETER;
    *status = 0;
    return SENSICAM_OK;
}

// Reports done at once, as no transfer can be started.
sensicam_i32 SensicamDevice::DMA_DONE(sensicam_i32* done) {
    if (done == nullptr) return SENSICAM_INVALID_PARAMETER;
    *done = 1;
    return SENSICAM_OK;
}

// Gives the readout time alone, without delay and exposure: 40776 µs becomes 0.040776.
sensicam_i32 SensicamDevice::GET_COCTIME(float* seconds) {
    if (const sensicam_i32 ready = Ready(); ready != SENSICAM_OK) return ready;
    if (seconds == nullptr) return SENSICAM_INVALID_PARAMETER;
    if (!program_.valid) return SENSICAM_INVALID_MODE;
    *seconds = static_cast<float>(static_cast<double>(program_.readoutMicroseconds) / 1e6);
    return SENSICAM_OK;
}

}  // namespace zyra::simulators::sensicam
