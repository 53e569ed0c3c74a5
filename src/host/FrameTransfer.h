#pragma once
// Frames straight into a host wave: unsigned 16-bit, (x, y) for one frame and
// (x, y, n) for n, first dimension fastest, which is the order the camera
// delivers. The camera writes into the wave's memory itself while the wave
// is locked.
#include <cstdint>

#include "host/HostInterface.h"

namespace zyra {

class OperationCall;

class FrameTransfer {
public:
    static constexpr int32_t kFrameType = xop::kNumberTypeUnsigned16;

    static int32_t GetFrames(OperationCall& call);

private:
    // A wave of that name that holds n frames of x × y as they are: right
    // type, two dimensions for one frame or three with room for n, and the
    // frame size. error: the host's answer when asking for the sizes failed.
    static bool Fits(xop::WaveHandle wave, int32_t x, int32_t y, int32_t frames, int32_t* error);
    // The wave to write into, kept or made. 0 or the host's error.
    static int32_t FrameWave(const xop::DataFolderAndName& target, int32_t x, int32_t y, int32_t frames,
                             xop::WaveHandle* wave);
};

}  // namespace zyra
