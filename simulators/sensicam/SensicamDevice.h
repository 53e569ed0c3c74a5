#pragma once
// The simulated Sensicam board and camera behind the library's entry points.
// SET_COC programs exposure, delay, region (32-pixel blocks) and binning;
// RUN_COC starts the camera, which makes an image delay + exposure + readout
// after the start or after the last image was read: an unread image holds
// the board, so no image is ever skipped.
//
// Pixel (i, j) of the n-th image since RUN_COC (n from 1) holds
// (n + X + Y) mod 4096, (X, Y) the sensor position of its first unbinned
// pixel.
#include <cstdint>
#include <string>

#include "backends/sensicam/SensicamApi.h"

namespace zyra::simulators::sensicam {

class SensicamDevice {
  public:
    static constexpr int kBoardsMaximum = 4;

    SensicamDevice() { Reset(); }
    void Reset();
    void Advance(int64_t nowMicroseconds);

    bool BoardsSet(int32_t count, int32_t ccdType, int32_t cameraType);
    bool BoardSet(int32_t board, int32_t ccdType, int32_t cameraType);

    sensicam_i32 SET_BOARD(sensicam_i32 board);
    sensicam_i32 GET_BOARD(sensicam_i32* board);
    sensicam_i32 SET_INIT(sensicam_i32 mode);
    sensicam_i32 SET_COC(sensicam_i32 mode, sensicam_i32 trigger, sensicam_i32 x1, sensicam_i32 x2, sensicam_i32 y1,
                         sensicam_i32 y2, sensicam_i32 binX, sensicam_i32 binY, const char* table);
    sensicam_i32 RUN_COC(sensicam_i32 mode);
    sensicam_i32 STOP_COC(sensicam_i32 mode);
    sensicam_i32 GET_STATUS(sensicam_i32* state, sensicam_i32* electronics, sensicam_i32* ccd);
    sensicam_i32 GET_CAMERA_CCD(sensicam_i32 board, sensicam_i32* ccdType);
    sensicam_i32 GET_CAMERA_TYP(sensicam_i32 board, sensicam_i32* cameraType);
    sensicam_i32 GET_CAMERA_ID(sensicam_i32 board, sensicam_i32* id);
    sensicam_i32 GET_IMAGE_SIZE(sensicam_i32* width, sensicam_i32* height);
    sensicam_i32 GET_CCD_SIZE(sensicam_i32* pixels);
    sensicam_i32 GET_IMAGE_STATUS(sensicam_i32* status);
    sensicam_i32 GET_COC_SETTING(sensicam_i32* mode, sensicam_i32* trigger, sensicam_i32* x1, sensicam_i32* x2,
                                 sensicam_i32* y1, sensicam_i32* y2, sensicam_i32* binX, sensicam_i32* binY,
                                 char* table, sensicam_i32 length);
    sensicam_i32 READ_IMAGE_12BIT(sensicam_i32 mode, sensicam_i32 width, sensicam_i32 height, uint16_t* image);
    // The recorder and DMA calls of the board's other transfer path, which
    // this board does not offer: "No function".
    sensicam_i32 ALLOC_RECORDER(sensicam_i32* images, sensicam_i32 megabytes);
    sensicam_i32 FREE_RECORDER();
    sensicam_i32 SET_BUFFER_SIZE(sensicam_i32 bytes);
    sensicam_i32 GET_BUFFER_ADDR(sensicam_i32 image, sensicam_i32* offset);
    sensicam_i32 RUN_DMA(sensicam_i32 image);
    sensicam_i32 STOP_DMA();
    sensicam_i32 GET_DMA_STATUS(sensicam_i32* status);
    sensicam_i32 DMA_DONE(sensicam_i32* done);
    sensicam_i32 GET_COCTIME(float* seconds);

  private:
    struct Board {
        int32_t ccdType = 3;
        int32_t cameraType = 2;
        bool initialised = false;
    };
    struct Program {
        bool valid = false;
        int32_t mode = 0;
        int32_t trigger = 0;
        int32_t x1 = 1, x2 = 1, y1 = 1, y2 = 1, binX = 1, binY = 1;
        // Sensor pixels the region covers, and the image after binning.
        int32_t x0 = 0, y0 = 0, width = 0, height = 0;
        int64_t delayMicroseconds = 0;
        int64_t exposureMicroseconds = 0;
        int64_t readoutMicroseconds = 0;
        int32_t setPoint = 20;
        std::string table;
    };

    // The current board, initialised; else the code to answer.
    sensicam_i32 Ready() const;
    bool SensorSize(int32_t* width, int32_t* height) const;
    void Schedule(int64_t from);

    Board boards_[kBoardsMaximum];
    int32_t boardCount_ = 1;
    int32_t current_ = 0;
    Program program_;
    bool running_ = false;
    bool single_ = false;
    bool imageReady_ = false;
    int64_t readyAt_ = 0;
    int64_t now_ = 0;
    int64_t imagesMade_ = 0;
    double ccdTemperature_ = 20.0;
    int64_t temperatureAt_ = 0;
};

}  // namespace zyra::simulators::sensicam
