#pragma once
// The simulated PixelFly board and camera behind the library's entry points.
// SETMODE programs the exposure, binning and how images start: each
// TRIGGER_CAMERA in the software modes, each pulse on the trigger input in
// the others. An image needs a queued picture buffer: while none is queued
// the camera waits, so no image is skipped. An image is complete its
// exposure plus the readout after its start; the buffer it went into then
// leaves the list with its done bit set.
//
// Pixel (i, j) of the n-th image since START_CAMERA (n from 1) holds
// (n + X + Y) mod 2^bits, (X, Y) the sensor position of its first unbinned pixel.
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "backends/pixelfly/PixelFlyApi.h"

namespace zyra::simulators::pixelfly {

class PixelFlyDevice {
  public:
    static constexpr int kBoardsMaximum = 5;
    static constexpr int kBuffersMaximum = 256;
    static constexpr int64_t kReadoutMicroseconds = 44800;

    PixelFlyDevice() { Reset(); }
    void Reset();
    void Advance(int64_t nowMicroseconds);

    bool BoardsSet(int32_t count, int32_t model);
    bool TriggerPulse();
    void ImageErrorNext() { errorNext_ = true; }

    pixelfly_i32 INITBOARD(pixelfly_i32 board, pixelfly_handle* handle);
    pixelfly_i32 CLOSEBOARD(pixelfly_handle handle);
    pixelfly_i32 RESETBOARD(pixelfly_handle handle);
    pixelfly_i32 GETBOARDPAR(pixelfly_handle handle, unsigned char* block, pixelfly_i32 length);
    pixelfly_i32 SETMODE(pixelfly_handle handle, pixelfly_i32 mode, pixelfly_i32 level, pixelfly_i32 exposure,
                         pixelfly_i32 binX, pixelfly_i32 binY, pixelfly_i32 gain, pixelfly_i32 offset,
                         pixelfly_i32 bits, pixelfly_i32 shift);
    pixelfly_i32 TRIGGER_CAMERA(pixelfly_handle handle);
    pixelfly_i32 START_CAMERA(pixelfly_handle handle);
    pixelfly_i32 STOP_CAMERA(pixelfly_handle handle);
    pixelfly_i32 GETSIZES(pixelfly_handle handle, pixelfly_i32* sensorWidth, pixelfly_i32* sensorHeight,
                          pixelfly_i32* width, pixelfly_i32* height, pixelfly_i32* bits);
    pixelfly_i32 READTEMPERATURE(pixelfly_handle handle, pixelfly_i32* celsius);
    pixelfly_i32 READVERSION(pixelfly_handle handle, pixelfly_i32 part, pixelfly_i32* version);
    pixelfly_i32 GETBUFFER_STATUS(pixelfly_handle handle, pixelfly_i32 buffer, pixelfly_i32 mode,
                                  pixelfly_i32* status, pixelfly_i32 length);
    pixelfly_i32 ADD_BUFFER_TO_LIST(pixelfly_handle handle, pixelfly_i32 buffer, pixelfly_i32 size,
                                    pixelfly_i32 offset, pixelfly_i32 data);
    pixelfly_i32 ALLOCATE_BUFFER(pixelfly_handle handle, pixelfly_i32* buffer, pixelfly_i32* size);
    pixelfly_i32 FREE_BUFFER(pixelfly_handle handle, pixelfly_i32 buffer);
    pixelfly_i32 REMOVE_BUFFER_FROM_LIST(pixelfly_handle handle, pixelfly_i32 buffer);
    pixelfly_i32 MAP_BUFFER(pixelfly_handle handle, pixelfly_i32 buffer, pixelfly_i32 size, pixelfly_i32 offset,
                            pixelfly_address* address);
    pixelfly_i32 UNMAP_BUFFER(pixelfly_handle handle, pixelfly_i32 buffer);
    pixelfly_i32 SETBUFFER_EVENT(pixelfly_handle handle, pixelfly_i32 buffer, pixelfly_address* event);

  private:
    struct Model {
        int32_t width, height, bits;
        bool doubleShutter;
        uint32_t ccdClass;
    };
    struct Buffer {
        std::vector<uint16_t> pixels;
        pixelfly_i32 status = 0;
        bool mapped = false;
    };

    // The open board of handle, or none.
    bool Opened(pixelfly_handle handle) const { return open_ && handle == handle_; }
    bool SoftwareMode() const { return (mode_ & 1) != 0; }
    // The next exposure starts when a trigger waits and the camera is free.
    void ExposureStart();
    void ImageWrite(Buffer& buffer);
    int32_t Width() const { return model_.width >> binXCode_; }
    int32_t Height() const { return model_.height >> binYCode_; }

    int32_t boardCount_ = 1;
    int32_t modelIndex_ = 0;
    Model model_{};
    bool open_ = false;
    pixelfly_handle handle_ = 0;
    int32_t board_ = 0;
    int32_t mode_ = 0;
    int64_t exposureMicroseconds_ = 1000;
    int32_t binXCode_ = 0, binYCode_ = 0;
    bool running_ = false;
    int32_t triggersWaiting_ = 0;
    bool exposing_ = false;
    int64_t imageDoneAt_ = 0;
    int64_t imagesMade_ = 0;
    bool errorNext_ = false;
    int64_t now_ = 0;
    std::map<pixelfly_i32, Buffer> buffers_;
    pixelfly_i32 nextBuffer_ = 0;
    std::deque<pixelfly_i32> queue_;
};

}  // namespace zyra::simulators::pixelfly
