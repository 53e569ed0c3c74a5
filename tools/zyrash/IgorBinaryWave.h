#pragma once
// Writes a wave as an Igor binary wave file of version 5: the binary header,
// the wave header and the data, in this machine's byte order (readers tell
// the order from the version field), and the wave's note after the data
// when it has one. No formula, extended units or dimension labels.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zyra::zyrash {

class Wave;

class IgorBinaryWave {
  public:
    static constexpr size_t kBinaryHeaderBytes = 64;
    static constexpr size_t kWaveHeaderBytes = 320;  // up to the data
    static constexpr size_t kHeaderBytes = kBinaryHeaderBytes + kWaveHeaderBytes;

    // Whether the format holds waves of this number type.
    static bool Holds(int32_t numberType);

    // Replaces path with the file whole, or leaves it as it was. False with
    // the reason when the wave does not fit the format or the file cannot
    // be written.
    static bool Save(const Wave& wave, const std::string& path, std::string* problem);
};

}  // namespace zyra::zyrash
