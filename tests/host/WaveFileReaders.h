#pragma once
// Readers of the files zyrash writes, independent of its writers, and a
// scratch folder for them.
#include <gtest/gtest.h>
#include <unistd.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace wave_files {

namespace fs = std::filesystem;

inline std::string Slurp(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A fresh folder per test, removed afterwards.
class Scratch : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(::testing::TempDir()) /
                 (std::string("wavefiles_") + info->test_suite_name() + "_" + info->name() + "_" +
                     std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string At(const std::string& file) const { return (folder / file).string(); }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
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
    int32_t points = 0;
    int16_t type = 0;
    std::string name;
    int32_t sizes[4] = {};
    double scaleDeltas[4] = {};
    std::string data;
};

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
    file->optionalSizesZero = bytes.find_first_not_of('\0', 8) >= kBinary;
    at(kBinary + 12, &file->points);
    at(kBinary + 16, &file->type);
    file->name = std::string(bytes.data() + kBinary + 28, strnlen(bytes.data() + kBinary + 28, 32));
    for (size_t d = 0; d < 4; ++d) {
        at(kBinary + 68 + 4 * d, &file->sizes[d]);
        at(kBinary + 84 + 8 * d, &file->scaleDeltas[d]);
    }
    file->data = bytes.substr(kHeaders);
    return true;
}

struct PngFile {
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = -1;
    std::vector<uint16_t> pixels;  // row after row
};

inline bool ReadPngFile(const std::string& path, PngFile* image) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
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
    if (image->bitDepth == 16)
        for (png_uint_32 y = 0; y < image->height; ++y)
            for (png_uint_32 x = 0; x < image->width; ++x)
                image->pixels.push_back(static_cast<uint16_t>(rows[y][2 * x] << 8 | rows[y][2 * x + 1]));
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

}  // namespace wave_files
