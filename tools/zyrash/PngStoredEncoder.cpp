/*
 * Writes a PNG as signature, IHDR, one IDAT and IEND, with the samples uncompressed. A chunk's
 * length precedes its data, so Encode works out the exact IDAT size first and then streams the
 * rows through a single block buffer. Chunk keeps the CRC and remembers a failed write, while
 * Encode keeps the Adler-32 of the raw bytes. The bytes added to a chunk must match the length it
 * was given, as Chunk does not compare them.
 */
#include "PngStoredEncoder.h"

#include <array>
#include <cstring>
#include <vector>

#include "platform/FileWriter.h"

namespace zyra::zyrash {
namespace {

// Each entry is the CRC effect of one byte, low bit first. For 128, seven steps shift it down to 1
// and the eighth gives 0xEDB88320.
constexpr std::array<uint32_t, 256> CrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrc = CrcTable();

void PutBig32(unsigned char* out, uint32_t value) {
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

// Chunks are written piece by piece so the image data need not be held whole.
class Chunk {
  public:
    Chunk(platform::FileWriter& file, const char* type, uint32_t length) : file_(file) {
        unsigned char head[8];
        PutBig32(head, length);
        std::memcpy(head + 4, type, 4);
        ok_ = file_.Write(head, 8);
        // A PNG chunk's CRC covers the type and the data but not the length, so the first four
        // bytes are left out.
        Checksum(head + 4, 4);
    }
    void Add(const void* data, size_t bytes) {
        // After a failed write further calls do nothing, so callers need to test only End.
        if (!ok_ || bytes == 0) return;
        ok_ = file_.Write(data, bytes);
        Checksum(static_cast<const unsigned char*>(data), bytes);
    }
    bool End() {
        unsigned char tail[4];
        PutBig32(tail, crc_ ^ 0xFFFFFFFFu);
        return ok_ && file_.Write(tail, 4);
    }

  private:
    void Checksum(const unsigned char* data, size_t bytes) {
        for (size_t i = 0; i < bytes; ++i) crc_ = kCrc[(crc_ ^ data[i]) & 0xFF] ^ (crc_ >> 8);
    }
    platform::FileWriter& file_;
    uint32_t crc_ = 0xFFFFFFFFu;
    bool ok_ = false;
};

}  // namespace

bool PngStoredEncoder::Encode(platform::FileWriter& file, const unsigned char* pixels, uint32_t width,
                              uint32_t height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!file.Write(kSignature, sizeof kSignature)) return false;

    unsigned char header[13] = {};
    PutBig32(header, width);
    PutBig32(header + 4, height);
    header[8] = 16;  // bit depth; colour type 0 (grey), deflate, no filter, no interlace
    Chunk ihdr(file, "IHDR", sizeof header);
    ihdr.Add(header, sizeof header);
    if (!ihdr.End()) return false;

    // The raw stream: each row is a filter byte (0) and big-endian samples.
    const uint64_t rowBytes = 1 + uint64_t{width} * 2;
    const uint64_t raw = rowBytes * height;
    constexpr uint32_t kBlock = 65535;
    // Rounded up, with one empty block when there are no raw bytes, because a deflate stream needs
    // a final block. A 640 by 480 frame has 1281 * 480 = 614880 raw bytes in 10 blocks, so the
    // length is 2 + 614880 + 50 + 4 = 614936.
    const uint64_t blocks = raw == 0 ? 1 : (raw + kBlock - 1) / kBlock;
    const uint64_t length = 2 + raw + blocks * 5 + 4;
    // PNG limits a chunk length to 2^31 - 1.
    if (length > 0x7FFFFFFFu) return false;
    Chunk idat(file, "IDAT", static_cast<uint32_t>(length));
    const unsigned char zlibHeader[2] = {0x78, 0x01};
    idat.Add(zlibHeader, 2);

    // Rows are laid into stored blocks of at most kBlock bytes; the block that
    // takes the last byte is marked final.
    std::vector<unsigned char> block(kBlock), line(rowBytes);
    uint32_t adlerA = 1, adlerB = 0;
    uint64_t produced = 0;
    size_t filled = 0;
    // Writes the five-byte block head (final flag, size and its complement, both little-endian),
    // then the data. produced is advanced first so that the block reaching raw gets the flag.
    auto flush = [&] {
        produced += filled;
        const auto size = static_cast<uint16_t>(filled);
        const auto inverse = static_cast<uint16_t>(~size);
        const unsigned char head[5] = {static_cast<unsigned char>(produced == raw ? 1 : 0),
                                       static_cast<unsigned char>(size & 0xFF), static_cast<unsigned char>(size >> 8),
                                       static_cast<unsigned char>(inverse & 0xFF),
                                       static_cast<unsigned char>(inverse >> 8)};
        idat.Add(head, 5);
        idat.Add(block.data(), filled);
        filled = 0;
    };
    for (uint32_t y = 0; y < height; ++y) {
        // Filter byte 0, then the samples big-endian; the wave's are native.
        line[0] = 0;
        for (uint32_t x = 0; x < width; ++x) {
            uint16_t value;
            std::memcpy(&value, pixels + (uint64_t{y} * width + x) * 2, 2);
            line[1 + 2 * size_t{x}] = static_cast<unsigned char>(value >> 8);
            line[2 + 2 * size_t{x}] = static_cast<unsigned char>(value & 0xFF);
        }
        for (unsigned char byte : line) {
            // The checksum covers filter bytes and samples, not the block heads. Reducing at every
            // step keeps both sums within 16 bits, as the packing below needs.
            adlerA = (adlerA + byte) % 65521;
            adlerB = (adlerB + adlerA) % 65521;
            block[filled++] = byte;
            if (filled == kBlock) flush();
        }
    }
    // Writes the partly filled last block, or the one empty block when nothing was produced. If
    // the data ended exactly on a full block, the loop has already written the final one.
    if (filled > 0 || produced == 0) flush();
    unsigned char adler[4];
    PutBig32(adler, (adlerB << 16) | adlerA);
    idat.Add(adler, 4);
    if (!idat.End()) return false;

    Chunk iend(file, "IEND", 0);
    return iend.End();
}

}  // namespace zyra::zyrash
