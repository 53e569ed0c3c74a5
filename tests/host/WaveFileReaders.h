/*
 * Gives the tests a place to write files and reads those files back into plain structs whose
 * fields the tests compare. Scratch supplies the folder and the paths; a reader takes such a path,
 * fills the struct passed in and answers false when it cannot read the file. ReadPngFile has two
 * bodies with one signature, chosen by ZYRA_HAVE_LIBPNG, so callers are the same in both builds.
 * Pass a freshly constructed struct, because ReadIgorFile adds to headerSum without resetting it.
 */
#pragma once
// Readers of the files zyrash writes, independent of its writers, and a
// scratch folder for them.
#include <gtest/gtest.h>
#if ZYRA_HAVE_LIBPNG
#include <png.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestSystem.h"

namespace wave_files {

namespace fs = std::filesystem;

inline std::string Slurp(const fs::path& path) { return zyra::test::FileContents(path); }

// A fresh folder per test, removed afterwards.
class Scratch : public ::testing::Test {
  protected:
    // The process id keeps parallel runs of one test apart, and the first removal clears what an
    // earlier run with the same id may have left. A fixture that overrides this must call it
    // before using folder.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(::testing::TempDir()) /
                 (std::string("wavefiles_") + info->test_suite_name() + "_" + info->name() + "_" +
                     std::to_string(zyra::test::ProcessId()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // With '/' between the pieces on every system: the script language reads
    // a backslash before n, r, t or a quote as an escape.
    std::string At(const std::string& file) const { return (folder / file).generic_string(); }
    // Sorted because a directory iterator has no set order, and tests compare the whole list.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};

// An Igor binary wave file of version 5 as the format defines it.
struct IgorFile {
    uint16_t headerSum = 0;  // of the 16-bit words of both headers; 0 when right
    int16_t version = 0;
    int32_t waveAndDataBytes = 0;
    bool optionalSizesZero = false;  // formula, note, units, labels, indices
    int32_t noteBytes = 0;
    int32_t points = 0;
    int16_t type = 0;
    std::string name;
    int32_t sizes[4] = {};
    double scaleDeltas[4] = {};
    std::string data;
    std::string note;  // what follows the data
};

// Answers false just for a file shorter than the headers; a wrong version or checksum is stored
// for the caller to check.
inline bool ReadIgorFile(const fs::path& path, IgorFile* file) {
    constexpr size_t kBinary = 64, kHeaders = 384;
    const std::string bytes = Slurp(path);
    if (bytes.size() < kHeaders) return false;
    auto at = [&](size_t offset, auto* value) { std::memcpy(value, bytes.data() + offset, sizeof *value); };
    for (size_t i = 0; i < kHeaders; i += 2) {
        uint16_t word;
        at(i, &word);
        file->headerSum = static_cast<uint16_t>(file->headerSum + word);
    }
    at(0, &file->version);
    at(4, &file->waveAndDataBytes);
    // The search starts at byte 8 and so covers the note size at 12: a file with a note gives
    // false. If every byte is zero, npos passes the comparison too.
    file->optionalSizesZero = bytes.find_first_not_of('\0', 8) >= kBinary;
    at(kBinary + 12, &file->points);
    at(kBinary + 16, &file->type);
    // The bound of 32 ends the name when it fills its field without a terminating zero.
    file->name = std::string(bytes.data() + kBinary + 28, strnlen(bytes.data() + kBinary + 28, 32));
    for (size_t d = 0; d < 4; ++d) {
        at(kBinary + 68 + 4 * d, &file->sizes[d]);
        at(kBinary + 84 + 8 * d, &file->scaleDeltas[d]);
    }
    at(12, &file->noteBytes);
    // The stored size includes 320 header bytes (384 - 64), so 40 bytes of data are stored as 360.
    // Values up to 320 mean no data, which keeps the subtraction from wrapping.
    const size_t dataBytes = file->waveAndDataBytes > 320 ? static_cast<size_t>(file->waveAndDataBytes) - 320 : 0;
    file->data = bytes.substr(kHeaders, dataBytes);
    // Everything behind the data counts as the note, whatever noteBytes says, so stray trailing
    // bytes fail a test that expects none.
    file->note = bytes.size() > kHeaders + dataBytes ? bytes.substr(kHeaders + dataBytes) : std::string();
    return true;
}

struct PngFile {
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colorType = -1;
    std::vector<uint16_t> pixels;  // row after row
};

#if ZYRA_HAVE_LIBPNG
inline bool ReadPngFile(const std::string& path, PngFile* image) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back here, so one branch cleans up after a failed
    // allocation and a broken file alike. info is tested first because png_jmpbuf needs a valid
    // png.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    image->width = png_get_image_width(png, info);
    image->height = png_get_image_height(png, info);
    image->bitDepth = png_get_bit_depth(png, info);
    image->colorType = png_get_color_type(png, info);
    png_bytepp rows = png_get_rows(png, info);
    image->pixels.clear();
    // The rows belong to info, so samples are copied before it is destroyed. PNG stores the high
    // byte first: 0x12, 0x34 becomes 0x1234. Other depths leave pixels empty.
    if (image->bitDepth == 16)
        for (png_uint_32 y = 0; y < image->height; ++y)
            for (png_uint_32 x = 0; x < image->width; ++x)
                image->pixels.push_back(static_cast<uint16_t>(rows[y][2 * x] << 8 | rows[y][2 * x + 1]));
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}
#else
// Without libpng: reads what a build without it writes, an image whose data
// are stored (uncompressed) deflate blocks of unfiltered rows, and refuses
// anything else. Checksums are verified.
inline bool ReadPngFile(const std::string& path, PngFile* image) {
    const std::string bytes = Slurp(path);
    auto big32 = [&bytes](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
    };
    if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
    std::string stream;
    // A chunk takes 12 bytes besides its data: length, type and CRC, four each. The CRC covers
    // type and data but not the length.
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t length = big32(at);
        if (at + 12 + length > bytes.size()) return false;
        uint32_t crc = 0xFFFFFFFFu;
        for (size_t i = at + 4; i < at + 8 + length; ++i) {
            crc ^= static_cast<unsigned char>(bytes[i]);
            for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
        if ((crc ^ 0xFFFFFFFFu) != big32(at + 8 + length)) return false;
        const std::string type = bytes.substr(at + 4, 4);
        if (type == "IHDR") {
            image->width = big32(at + 8);
            image->height = big32(at + 12);
            image->bitDepth = static_cast<unsigned char>(bytes[at + 16]);
            image->colorType = static_cast<unsigned char>(bytes[at + 17]);
        } else if (type == "IDAT") {
            // The IDAT chunks form one zlib stream and a block may straddle two of them, so they
            // are joined before decoding.
            stream += bytes.substr(at + 8, length);
        }
        at += 12 + length;
    }
    std::string raw;
    size_t at = 2;
    for (bool last = false; !last;) {
        // Five bytes precede a block's data: flags, a two-byte length, low byte first, and its
        // complement. Bit 0 marks the last block; bits 1 and 2 are zero for a stored one.
        if (at + 5 > stream.size() || (stream[at] & 0x06) != 0) return false;
        last = stream[at] & 1;
        const size_t size = static_cast<unsigned char>(stream[at + 1]) | static_cast<unsigned char>(stream[at + 2]) << 8;
        // A block cut short adds what there is; at then lies past the end, and the next bounds
        // check refuses the file.
        raw += stream.substr(at + 5, size);
        at += 5 + size;
    }
    // Adler-32 over the unpacked rows: a single byte 0x01 gives a = 2 and b = 2, thus 0x00020002.
    uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    if (at + 4 > stream.size()) return false;
    const std::string tail = stream.substr(at, 4);
    const uint32_t adler = static_cast<uint32_t>(static_cast<unsigned char>(tail[0])) << 24 |
                           static_cast<uint32_t>(static_cast<unsigned char>(tail[1])) << 16 |
                           static_cast<uint32_t>(static_cast<unsigned char>(tail[2])) << 8 |
                           static_cast<unsigned char>(tail[3]);
    if (adler != (b << 16 | a) || image->bitDepth != 16) return false;
    // A filter byte precedes each row, so a width of 301 takes 603 bytes. The exact size check
    // keeps the indexing below inside raw.
    const size_t row = 1 + size_t{image->width} * 2;
    if (raw.size() != row * image->height) return false;
    image->pixels.clear();
    for (uint32_t y = 0; y < image->height; ++y) {
        if (raw[y * row] != 0) return false;
        for (uint32_t x = 0; x < image->width; ++x)
            image->pixels.push_back(static_cast<uint16_t>(static_cast<unsigned char>(raw[y * row + 1 + 2 * x]) << 8 |
                                                          static_cast<unsigned char>(raw[y * row + 2 + 2 * x])));
    }
    return true;
}
#endif

}  // namespace wave_files
