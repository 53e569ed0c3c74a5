#pragma once
// A 16-bit grayscale PNG stream whose image data are deflate "stored"
// blocks: a valid file every reader opens, for builds without libpng.
#include <cstddef>
#include <cstdint>

namespace zyra::platform {
class FileWriter;
}

namespace zyra::zyrash {

class PngStoredEncoder {
  public:
    // pixels: width x height native 16-bit samples, row after row. False when
    // a write fails (the system's error is then the last one).
    static bool Encode(platform::FileWriter& file, const unsigned char* pixels, uint32_t width, uint32_t height);
};

}  // namespace zyra::zyrash
