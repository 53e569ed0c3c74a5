/*
 * Turns a wave into one file image: a 384-byte block of headers, then the raw data, then the note.
 * Save first refuses number types without an element size, then has Headers check the sizes and
 * fill the block in memory, and touches the file after both have succeeded. The checksum is
 * computed last, since it covers every other header field.
 */
#include "IgorBinaryWave.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>

#include "FileProblem.h"
#include "Wave.h"
#include "platform/FileWriter.h"

namespace zyra::zyrash {

namespace {

constexpr int16_t kVersion = 5;

// Places in the binary header.
constexpr size_t kVersionAt = 0;
constexpr size_t kChecksumAt = 2;
constexpr size_t kWaveAndDataSizeAt = 4;
constexpr size_t kNoteSizeAt = 12;

// Places in the wave header, counted from its start.
constexpr size_t kCreationDateAt = 4;
constexpr size_t kModificationDateAt = 8;
constexpr size_t kPointsAt = 12;
constexpr size_t kTypeAt = 16;
constexpr size_t kWaveHeaderVersionAt = 26;
constexpr size_t kNameAt = 28;
constexpr size_t kNameBytes = 32;
// Four 4-byte sizes fill the space up to the 8-byte deltas: 68 + 4 * 4 = 84.
constexpr size_t kDimensionSizesAt = 68;
constexpr size_t kScaleDeltasAt = 84;

// Copies bytes instead of storing through a T pointer because fields may be misaligned: the first
// delta lies at 64 + 84 = 148, not a multiple of 8. T fixes the width written, so callers name it
// explicitly.
template <class T>
void Put(unsigned char* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

// Seconds since the start of 1904 in local time, the host's clock.
uint32_t HostDateNow() {
    using namespace std::chrono;
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (!local) return 0;
    const year_month_day day{year{local->tm_year + 1900}, month{static_cast<unsigned>(local->tm_mon + 1)},
                             std::chrono::day{static_cast<unsigned>(local->tm_mday)}};
    const auto days = (sys_days{day} - sys_days{year{1904} / January / 1}).count();
    const int64_t seconds = days * 86400 + local->tm_hour * 3600 + local->tm_min * 60 + local->tm_sec;
    // A time outside the unsigned 32-bit field is written as 0, the same as a failed local time
    // conversion.
    return seconds < 0 || seconds > std::numeric_limits<uint32_t>::max() ? 0 : static_cast<uint32_t>(seconds);
}

// The block is passed as a reference to an array so that sizeof yields all 384 bytes for the
// clearing and the checksum loop; with a pointer it would yield the pointer's size.
bool Headers(const Wave& wave, uint32_t date, unsigned char (&headers)[IgorBinaryWave::kHeaderBytes],
             std::string* problem) {
    const xop::HostCount points = wave.Points();
    const size_t dataBytes = static_cast<size_t>(points) * Wave::ElementSize(wave.Type());
    constexpr auto largest = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    // Subtracting the header size from the limit avoids a sum that could wrap. Passing this test
    // also makes the later casts to int32_t fit, the point count included, since an element takes
    // at least one byte.
    if (dataBytes > largest - IgorBinaryWave::kWaveHeaderBytes || wave.Note().size() > largest) {
        *problem = wave.Name() + " is too large for an Igor binary wave file (2 GB at most)";
        return false;
    }
    // Fields not set below must read as 0, and so must the checksum field itself while the words
    // are summed.
    std::memset(headers, 0, sizeof headers);
    Put<int16_t>(headers + kVersionAt, kVersion);
    // Counts the wave header and data but not the note: 100 points of 2 bytes give 320 + 200 =
    // 520.
    Put<int32_t>(headers + kWaveAndDataSizeAt,
                 static_cast<int32_t>(IgorBinaryWave::kWaveHeaderBytes + dataBytes));
    // The note follows the data (there is no formula before it).
    Put<int32_t>(headers + kNoteSizeAt, static_cast<int32_t>(wave.Note().size()));

    unsigned char* header = headers + IgorBinaryWave::kBinaryHeaderBytes;
    Put<uint32_t>(header + kCreationDateAt, date);
    Put<uint32_t>(header + kModificationDateAt, date);
    Put<int32_t>(header + kPointsAt, static_cast<int32_t>(points));
    Put<int16_t>(header + kTypeAt, static_cast<int16_t>(wave.Type()));
    Put<int16_t>(header + kWaveHeaderVersionAt, 1);
    // Host names have at most 31 bytes; the field keeps a terminating 0.
    std::memcpy(header + kNameAt, wave.Name().data(), std::min(wave.Name().size(), kNameBytes - 1));
    for (int32_t d = 0; d < xop::kMaxDimensions; ++d) {
        const auto place = static_cast<size_t>(d);
        Put<int32_t>(header + kDimensionSizesAt + 4 * place,
                     d < wave.Dimensions() ? static_cast<int32_t>(wave.DimensionSize(d)) : 0);
        Put<double>(header + kScaleDeltasAt + 8 * place, 1.0);  // index offsets stay 0
    }

    // The 16-bit words of both headers add up to 0.
    uint16_t sum = 0;
    // If the words add up to 0x1234, the stored checksum is 0xEDCC, and the total 0x10000 is 0 in
    // 16 bits.
    for (size_t i = 0; i < sizeof headers; i += 2) {
        uint16_t word;
        std::memcpy(&word, headers + i, 2);
        sum = static_cast<uint16_t>(sum + word);
    }
    Put<uint16_t>(headers + kChecksumAt, static_cast<uint16_t>(-sum));
    return true;
}

}  // namespace

bool IgorBinaryWave::Holds(int32_t numberType) {
    return Wave::ElementSize(numberType) != 0;
}

bool IgorBinaryWave::Save(const Wave& wave, const std::string& path, std::string* problem) {
    // Must come before Headers: an element size of 0 would make the data look empty and pass the
    // size check there.
    if (!Holds(wave.Type())) {
        *problem = wave.Name() + " has number type " + std::to_string(wave.Type()) +
                   ", which an Igor binary wave file does not hold";
        return false;
    }
    unsigned char headers[kHeaderBytes];
    if (!Headers(wave, HostDateNow(), headers, problem)) return false;
    const size_t dataBytes = static_cast<size_t>(wave.Points()) * Wave::ElementSize(wave.Type());
    platform::FileWriter file;
    // The first failing step skips the rest, so Commit is reached only after headers, data and
    // note were all written.
    if (!file.Create(path.c_str()) || !file.Write(headers, sizeof headers) ||
        !file.Write(wave.Data(), dataBytes) || !file.Write(wave.Note().data(), wave.Note().size()) ||
        !file.Commit()) {
        *problem = FileProblem(path);
        return false;
    }
    return true;
}

}  // namespace zyra::zyrash
