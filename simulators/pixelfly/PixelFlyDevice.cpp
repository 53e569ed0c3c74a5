/*
 * Models the board as a state machine on a clock that moves forward only in Advance. SETMODE
 * programs it while idle, ADD_BUFFER_TO_LIST queues memory, and START_CAMERA has to precede the
 * triggers that make images due. ExposureStart begins an image once a trigger and a buffer are
 * both waiting; Advance completes it into the front buffer of queue_ and sets the status that
 * GETBUFFER_STATUS reports. A number is in queue_ exactly while its buffer's status has the queued
 * bit, so a change must keep the two in step. Entry points other than INITBOARD refuse a handle
 * that Opened does not match.
 */
#include "PixelFlyDevice.h"

#include <algorithm>
#include <cstring>

namespace zyra::simulators::pixelfly {
namespace {

// Model 0 has the double shutter and vertical binning 4 (a CCD class below 16).
constexpr struct {
    int32_t width, height, bits;
    bool doubleShutter;
    uint32_t ccdClass;
} kModels[] = {{640, 480, 12, true, 2}, {1280, 1024, 10, false, 16}};

// The board number is added to this, so board 2 gets 0x5102, and a board opened again gets the
// same handle as before.
constexpr pixelfly_handle kHandleBase = 0x5100;

// Copies bytes so that offset needs no alignment; the word keeps the host's byte order. The caller
// must leave four bytes free from offset on.
void WordPut(unsigned char* block, size_t offset, uint32_t word) { std::memcpy(block + offset, &word, sizeof word); }

}  // namespace

// Also rewinds now_ to 0, since Advance would ignore a clock that started again from 0. Buffer
// numbers restart only here: closing a board frees its buffers but does not reuse their numbers.
void PixelFlyDevice::Reset() {
    boardCount_ = 1;
    modelIndex_ = 0;
    // Copied member by member because Model is private to the class and the table above cannot
    // name it.
    const auto& m = kModels[0];
    model_ = {m.width, m.height, m.bits, m.doubleShutter, m.ccdClass};
    open_ = running_ = exposing_ = errorNext_ = false;
    handle_ = board_ = mode_ = 0;
    exposureMicroseconds_ = 1000;
    binXCode_ = binYCode_ = 0;
    triggersWaiting_ = 0;
    imageDoneAt_ = imagesMade_ = now_ = 0;
    buffers_.clear();
    nextBuffer_ = 0;
    queue_.clear();
}

bool PixelFlyDevice::BoardsSet(int32_t count, int32_t model) {
    // The model limit must grow with kModels. A count of 0 is accepted, and INITBOARD then finds
    // no board. The open check keeps the sensor size from changing under a running camera.
    if (count < 0 || count > kBoardsMaximum || model < 0 || model > 1 || open_) return false;
    boardCount_ = count;
    modelIndex_ = model;
    const auto& m = kModels[model];
    model_ = {m.width, m.height, m.bits, m.doubleShutter, m.ccdClass};
    return true;
}

// Completes the images due by the given time, however far the clock jumps. With 1000 us exposure,
// two triggers and two buffers waiting at 0, images are due at 45800 and 91600, so one call with
// 100000 finishes both.
void PixelFlyDevice::Advance(int64_t nowMicroseconds) {
    // The clock never runs backwards here; an equal time passes and does no harm.
    if (nowMicroseconds < now_) return;
    now_ = nowMicroseconds;
    // Images complete one after another, each starting when the last is done.
    while (exposing_ && now_ >= imageDoneAt_) {
        // Kept because the next image is timed from this moment and not from now_, which may be
        // much later.
        const int64_t doneAt = imageDoneAt_;
        exposing_ = false;
        // The queue can be empty here when REMOVE_BUFFER_FROM_LIST took the last buffer during the
        // exposure. The trigger is then spent without an image being counted.
        if (!queue_.empty()) {
            Buffer& buffer = buffers_[queue_.front()];
            queue_.pop_front();
            // Counted before the write, so the first image after START_CAMERA is number 1 in the
            // pattern.
            ++imagesMade_;
            ImageWrite(buffer);
            // Assigning the status drops the queued bit, matching the pop above.
            buffer.status = PIXELFLY_BUFFER_DONE | (errorNext_ ? PIXELFLY_BUFFER_ERROR : 0);
            // Cleared only when an image reached a buffer, so a requested error waits for the next
            // one that does.
            errorNext_ = false;
        }
        if (triggersWaiting_ > 0 && running_ && !queue_.empty()) {
            --triggersWaiting_;
            exposing_ = true;
            imageDoneAt_ = doneAt + exposureMicroseconds_ + kReadoutMicroseconds;
        }
    }
    ExposureStart();
}

// Called after a trigger or a buffer is added, since either may be the last thing missing.
// Returning early loses nothing: the trigger stays counted. START_CAMERA needs no call, as it sets
// the waiting triggers to 0.
void PixelFlyDevice::ExposureStart() {
    if (exposing_ || !running_ || triggersWaiting_ == 0 || queue_.empty()) return;
    --triggersWaiting_;
    exposing_ = true;
    imageDoneAt_ = now_ + exposureMicroseconds_ + kReadoutMicroseconds;
}

void PixelFlyDevice::ImageWrite(Buffer& buffer) {
    const int32_t width = Width(), height = Height();
    // For 12 bits the mask is 4095, so a sum of 4100 is stored as 4.
    const int64_t mask = (int64_t{1} << model_.bits) - 1;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // A buffer too small for the whole image is left untouched, which keeps the loops inside its
    // memory.
    if (buffer.pixels.size() < pixels) return;
    for (int32_t j = 0; j < height; ++j) {
        // Binning codes are shifts, so they turn a binned index back into a sensor position. In
        // image 1 with codes 1 across and 2 down, pixel (3, 2) holds 1 + (2 << 2) + (3 << 1) = 15.
        const int64_t base = imagesMade_ + (int64_t{j} << binYCode_);
        uint16_t* row = buffer.pixels.data() + static_cast<size_t>(j) * static_cast<size_t>(width);
        for (int32_t i = 0; i < width; ++i) row[i] = static_cast<uint16_t>((base + (int64_t{i} << binXCode_)) & mask);
    }
}

bool PixelFlyDevice::TriggerPulse() {
    // A refused pulse is not remembered, so it cannot start an image after a later START_CAMERA.
    if (!open_ || !running_ || SoftwareMode()) return false;
    ++triggersWaiting_;
    ExposureStart();
    return true;
}

pixelfly_i32 PixelFlyDevice::INITBOARD(pixelfly_i32 board, pixelfly_handle* handle) {
    if (handle == nullptr) return PIXELFLY_WRONG_PARAMETER;
    if (board < 0 || board >= boardCount_) return PIXELFLY_NO_BOARD;
    // One board open at a time in this simulation; another open of it is held.
    if (open_) return PIXELFLY_BOARD_HELD;
    open_ = true;
    board_ = board;
    handle_ = kHandleBase + board;
    *handle = handle_;
    // Only the mode is set on opening; exposure and binning stay as the last SETMODE or Reset left
    // them.
    mode_ = PIXELFLY_MODE_VIDEO_SOFTWARE;
    return PIXELFLY_OK;
}

pixelfly_i32 PixelFlyDevice::CLOSEBOARD(pixelfly_handle handle) {
    if (!Opened(handle)) return PIXELFLY_WRONG_PARAMETER;
    open_ = running_ = exposing_ = false;
    triggersWaiting_ = 0;
    queue_.clear();
    // Frees the pixel memory even of mapped buffers, so addresses from MAP_BUFFER must not be used
    // after this.
    buffers_.clear();
    return PIXELFLY_OK;
}

pixelfly_i32 PixelFlyDevice::RESETBOARD(pixelfly_handle handle) {
    if (!Opened(handle)) return PIXELFLY_WRONG_PARAMETER;
    running_ = exposing_ = false;
    triggersWaiting_ = 0;
    // Clears the queued bits before the list goes; otherwise these buffers could be neither queued
    // again nor freed. They stay allocated.
    for (pixelfly_i32 number : queue_) buffers_[number].status = 0;
    queue_.clear();
    return PIXELFLY_OK;
}

pixelfly_i32 PixelFlyDevice::GETBOARDPAR(pixelfly_handle handle, unsigned char* block, pixelfly_i32 length) {
    if (!Opened(handle) || block == nullptr || length <= 0) return PIXELFLY_WRONG_PARAMETER;
    // Zeroed first, so bytes not filled in below read as 0.
    unsigned char full[PIXELFLY_BOARD_BLOCK_SIZE] = {};
    WordPut(full, 0, PIXELFLY_BOARD_BLOCK_SIZE);
    WordPut(full, 4, static_cast<uint32_t>(board_));
    WordPut(full, PIXELFLY_BOARD_MODE_OFFSET, static_cast<uint32_t>(mode_));
    WordPut(full, 20, running_ ? 1u : 0u);
    full[PIXELFLY_BOARD_FEATURES_OFFSET] = model_.doubleShutter ? 1 : 0;
    WordPut(full, PIXELFLY_BOARD_CCD_CLASS_OFFSET, model_.ccdClass);
    std::memcpy(block, full, std::min<size_t>(static_cast<size_t>(length), sizeof full));
    // A short block holds what fits, and says so.
    return length < PIXELFLY_BOARD_BLOCK_SIZE ? PIXELFLY_WRONG_PARAMETER : PIXELFLY_OK;
}

pixelfly_i32 PixelFlyDevice::SETMODE(pixelfly_handle handle, pixelfly_i32 mode, pixelfly_i32, pixelfly_i32 exposure,
                                     pixelfly_i32 binX, pixelfly_i32 binY, pixelfly_i32 gain, pixelfly_i32,
                                     pixelfly_i32 bits, pixelfly_i32) {
    if (!Opened(handle)) return PIXELFLY_WRONG_PARAMETER;
    // Binning sets the image size and exposure its timing, so neither may change between start and
    // stop.
    if (running_) return -111;  // board is not idle
    const bool known = mode == PIXELFLY_MODE_ASYNC_HARDWARE || mode == PIXELFLY_MODE_ASYNC_SOFTWARE ||
                       mode == PIXELFLY_MODE_VIDEO_HARDWARE || mode == PIXELFLY_MODE_VIDEO_SOFTWARE ||
                       ((mode == PIXELFLY_MODE_DOUBLE_HARDWARE || mode == PIXELFLY_MODE_DOUBLE_SOFTWARE) &&
                        model_.doubleShutter);
    const bool video = mode >= PIXELFLY_MODE_VIDEO_HARDWARE;
    // Video modes take milliseconds, the others microseconds, hence the two ranges.
    const bool exposureValid = video ? exposure >= 1 && exposure <= 65000 : exposure >= 5 && exposure <= 65535;
    // Everything is checked before anything is stored, so a refused call leaves the old settings
    // whole. Vertical code 2 passes only for a CCD class below 16. bits must be 12 for both
    // models, even the one with 10-bit pixels.
    if (!known || !exposureValid || binX < 0 || binX > 1 || binY < 0 || binY > (model_.ccdClass < 16 ? 2 : 1) ||
        gain < 0 || gain > 1 || bits != 12) {
        return PIXELFLY_WRONG_PARAMETER_SENT;
    }
    mode_ = mode;
    // Stored in microseconds for either kind: 10 becomes 10000 in a video mode and stays 10 in the
    // others.
    exposureMicroseconds_ = video ? int64_t{exposure} * 1000 : exposure;
    binXCode_ = binX;
    binYCode_ = binY;
    return PIXELFLY_OK;
}

pixelfly_i32 PixelFlyDevice::TRIGGER_CAMERA(pixelfly_handle handle) {
    if (!Opened(handle)) return PIXELFLY_WRONG_PARAMETER;
    if (!running_ || !SoftwareMode()) return -9;  // invalid camera mode
    // Triggers add up during an exposure or while no buffer is queued, and each later yields its
    // own exposure.
    ++triggersWaiting_;
    ExposureStart();
    return PIXELFLY_OK;
}

pixelfly_i32 PixelFlyDevice::START_CAMERA(pixelfly_handle handle) {
    if (!Opened(handle)) return PIXELFLY_WRONG_PARAMETER;
    // Starting a running camera succeeds but changes nothing, so the image count and waiting
    // triggers survive.
    if (!running_) {
        running_ = true;
        imagesMade_ = 0;
        triggersWaiting_ = 0;
    }
    return PIXELFLY_OK;
}

pixelfly_i32 PixelFlyDevice::STOP_CAMERA(pixelfly_handle handle) {
    if (!Opened(handle)) return PIXELFLY_WRONG_PARAMETER;
    // Drops the image in progress but leaves queue_ alone: buffers still queued are filled after
    // the next start.
    running_ = exposing_ = false;
    triggersWaiting_ = 0;
    return PIXELFLY_OK;
}

pixelfly_i32 PixelFlyDevice::GETSIZES(pixelfly_handle handle, pixelfly_i32* sensorWidth, pixelfly_i32* sensorHeight,
                                      pixelfly_i32* width, pixelfly_i32* height, pixelfly_i32* bits) {
    if (!Opened(handle) || sensorWidth == nullptr || sensorHeight == nullptr || width == nullptr ||
        height == nullptr || bits == nullptr) {
        return PIXELFLY_WRONG_PARAMETER;
    }
    *sensorWidth = model_.width;
    *sensorHeight = model_.height;
    *width = Width();
    *height = Height();
    *bits = model_.bits;
    return PIXELFLY_OK;
}

pixelfly_i32 PixelFlyDevice::READTEMPERATURE(pixelfly_handle handle, pixelfly_i32* celsius) {
    if (!Opened(handle) || celsius == nullptr) return PIXELFLY_WRONG_PARAMETER;
    // The head warms while it runs.
    *celsius = running_ ? 31 : 27;
    return PIXELFLY_OK;
}

pixelfly_i32 PixelFlyDevice::READVERSION(pixelfly_handle handle, pixelfly_i32 part, pixelfly_i32* version) {
    if (!Opened(handle) || version == nullptr || part < 0 || part > 2) return PIXELFLY_WRONG_PARAMETER;
    *version = 0x0200 + part;
    return PIXELFLY_OK;
}

pixelfly_i32 PixelFlyDevice::GETBUFFER_STATUS(pixelfly_handle handle, pixelfly_i32 buffer, pixelfly_i32,
                                              pixelfly_i32* status, pixelfly_i32 length) {
    // The status is a four-byte word, so a smaller length is refused before anything is written.
    if (!Opened(handle) || status == nullptr || length < 4) return PIXELFLY_WRONG_PARAMETER;
    const auto found = buffers_.find(buffer);
    if (found == buffers_.end()) return PIXELFLY_BUFFER_NOT_FOUND;
    *status = found->second.status;
    return PIXELFLY_OK;
}

pixelfly_i32 PixelFlyDevice::ADD_BUFFER_TO_LIST(pixelfly_handle handle, pixelfly_i32 buffer, pixelfly_i32 size,
                                                pixelfly_i32, pixelfly_i32) {
    if (!Opened(handle)) return PIXELFLY_WRONG_PARAMETER;
    const auto found = buffers_.find(buffer);
    if (found == buffers_.end()) return PIXELFLY_BUFFER_NOT_FOUND;
    if ((found->second.status & PIXELFLY_BUFFER_QUEUED) != 0) return PIXELFLY_BUFFER_IN_USE;
    // Sizes are in bytes and a pixel takes two. The size is only checked here; ImageWrite goes by
    // the buffer's own length.
    if (size <= 0 || static_cast<size_t>(size) > found->second.pixels.size() * 2) return -168;
    // Replaces the whole status, so done and error bits of the previous image vanish when a buffer
    // is queued again.
    found->second.status = PIXELFLY_BUFFER_QUEUED;
    queue_.push_back(buffer);
    ExposureStart();
    return PIXELFLY_OK;
}

pixelfly_i32 PixelFlyDevice::ALLOCATE_BUFFER(pixelfly_handle handle, pixelfly_i32* buffer, pixelfly_i32* size) {
    if (!Opened(handle) || buffer == nullptr || size == nullptr || *size <= 0) return PIXELFLY_WRONG_PARAMETER;
    // Only -1, the request for a new buffer, is accepted; an existing buffer cannot be resized.
    if (*buffer != -1) return PIXELFLY_WRONG_PARAMETER;
    if (buffers_.size() >= kBuffersMaximum) return PIXELFLY_NO_MORE_BUFFERS;
    Buffer fresh;
    // Rounds odd byte counts up to whole pixels: 5 bytes give 3 pixels, or 6 bytes.
    fresh.pixels.assign((static_cast<size_t>(*size) + 1) / 2, 0);
    *buffer = nextBuffer_++;
    buffers_.emplace(*buffer, std::move(fresh));
    return PIXELFLY_OK;
}

pixelfly_i32 PixelFlyDevice::FREE_BUFFER(pixelfly_handle handle, pixelfly_i32 buffer) {
    if (!Opened(handle)) return PIXELFLY_WRONG_PARAMETER;
    const auto found = buffers_.find(buffer);
    if (found == buffers_.end()) return PIXELFLY_BUFFER_NOT_FOUND;
    // A queued buffer must survive because Advance looks it up by number, and a mapped one because
    // the caller holds its address.
    if ((found->second.status & PIXELFLY_BUFFER_QUEUED) != 0 || found->second.mapped) return PIXELFLY_BUFFER_NOT_FREED;
    buffers_.erase(found);
    return PIXELFLY_OK;
}

pixelfly_i32 PixelFlyDevice::REMOVE_BUFFER_FROM_LIST(pixelfly_handle handle, pixelfly_i32 buffer) {
    if (!Opened(handle)) return PIXELFLY_WRONG_PARAMETER;
    const auto found = buffers_.find(buffer);
    if (found == buffers_.end()) return PIXELFLY_BUFFER_NOT_FOUND;
    // This check also guarantees that the find below succeeds, as the queued bit means the number
    // is in queue_.
    if ((found->second.status & PIXELFLY_BUFFER_QUEUED) == 0) return PIXELFLY_BUFFER_NOT_PREPARED;
    // The buffer being exposed into is the queue's first: taking it away loses that image.
    queue_.erase(std::find(queue_.begin(), queue_.end(), buffer));
    found->second.status = 0;
    return PIXELFLY_OK;
}

pixelfly_i32 PixelFlyDevice::MAP_BUFFER(pixelfly_handle handle, pixelfly_i32 buffer, pixelfly_i32 size,
                                        pixelfly_i32 offset, pixelfly_address* address) {
    if (!Opened(handle) || address == nullptr || offset != 0) return PIXELFLY_WRONG_PARAMETER;
    const auto found = buffers_.find(buffer);
    if (found == buffers_.end()) return PIXELFLY_BUFFER_NOT_FOUND;
    if (size <= 0 || static_cast<size_t>(size) > found->second.pixels.size() * 2) return PIXELFLY_WRONG_PARAMETER;
    // The address stays valid while mapped: the map does not move its elements, the vector is not
    // resized after allocation, and FREE_BUFFER refuses the buffer.
    found->second.mapped = true;
    *address = reinterpret_cast<pixelfly_address>(found->second.pixels.data());
    return PIXELFLY_OK;
}

pixelfly_i32 PixelFlyDevice::UNMAP_BUFFER(pixelfly_handle handle, pixelfly_i32 buffer) {
    if (!Opened(handle)) return PIXELFLY_WRONG_PARAMETER;
    const auto found = buffers_.find(buffer);
    if (found == buffers_.end()) return PIXELFLY_BUFFER_NOT_FOUND;
    found->second.mapped = false;
    return PIXELFLY_OK;
}

pixelfly_i32 PixelFlyDevice::SETBUFFER_EVENT(pixelfly_handle handle, pixelfly_i32 buffer, pixelfly_address* event) {
    if (!Opened(handle) || event == nullptr) return PIXELFLY_WRONG_PARAMETER;
    if (buffers_.find(buffer) == buffers_.end()) return PIXELFLY_BUFFER_NOT_FOUND;
    // Events are refused even for a valid buffer, so callers have to poll GETBUFFER_STATUS.
    return -148;  // event not available
}

}  // namespace zyra::simulators::pixelfly
