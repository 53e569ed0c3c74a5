#pragma once
// Writes one frame of an unsigned 16-bit frame wave as a 16-bit grayscale
// PNG file: the first dimension gives the columns, the second the rows, and
// a third dimension holds the frames one after another.
#include <cstdint>
#include <string>

namespace zyra::zyrash {

class Wave;

class PngWriter {
  public:
    // Layers (frames) of a frame wave: 1 for two dimensions, the third
    // size for three; 0 for a wave of another shape.
    static int64_t Layers(const Wave& wave);

    // Replaces path with the file whole, or leaves it as it was. False with
    // the reason when the wave is no unsigned 16-bit frame wave, it has no
    // such layer or the file cannot be written.
    static bool Save(const Wave& wave, int64_t layer, const std::string& path, std::string* problem);
};

}  // namespace zyra::zyrash
