/*
 * Checks that a wave is unsigned 16-bit, has a frame shape and holds the requested layer, then
 * writes that layer as a PNG through a FileWriter. Save makes these checks before it creates the
 * file. With libpng, the callbacks share one Sink: OnWrite passes bytes on and records a failed
 * write, OnError keeps the message and jumps back into Encode, and Save turns what the Sink holds
 * into problem. Without libpng, PngStoredEncoder writes the stream. In both builds Commit comes
 * last, once the whole stream has been written.
 */
#include "PngWriter.h"

#if ZYRA_HAVE_LIBPNG
#include <png.h>
#else
#include "PngStoredEncoder.h"
#endif

#include <csetjmp>
#include <cstring>
#include <vector>

#include "FileProblem.h"
#include "Wave.h"
#include "platform/FileWriter.h"
#include "platform/SystemError.h"

namespace zyra::zyrash {

#if ZYRA_HAVE_LIBPNG
namespace {

// What libpng's callbacks reach; they cannot throw through the C library, so
// a failure is noted here and unwinds through libpng's jump.
struct Sink {
    platform::FileWriter* file;
    bool writeFailed = false;
    uint32_t writeError = 0;  // the system's, kept across libpng's clean-up
    char message[200] = {};
    char warning[200] = {};  // libpng says what is wrong in a warning before it fails
};

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<Sink*>(png_get_error_ptr(png));
    // Copying one byte less than the array holds leaves its last byte zero, so a long message is
    // cut but still terminated.
    std::strncpy(sink->message, message ? message : "", sizeof sink->message - 1);
    png_longjmp(png, 1);
}

void OnWarning(png_structp png, png_const_charp message) {
    auto* sink = static_cast<Sink*>(png_get_error_ptr(png));
    // A later warning replaces an earlier one, so the one nearest the failure is reported.
    std::strncpy(sink->warning, message ? message : "", sizeof sink->warning - 1);
}

void OnWrite(png_structp png, png_bytep data, size_t bytes) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (!sink->file->Write(data, bytes)) {
        sink->writeFailed = true;
        // Read before png_error, which does not return: it goes through OnError to the setjmp in
        // Encode.
        sink->writeError = platform::LastErrorGet();
        png_error(png, "write failed");
    }
}

// Given to libpng because a null flush function would select its default, which treats the io
// pointer as a FILE*.
void OnFlush(png_structp) {}

// Only trivially destructible state lives here, since an error jumps out.
bool Encode(png_structp png, png_infop info, const unsigned char* pixels, png_uint_32 width,
            png_uint_32 height, png_bytep row) {
    // Returns 0 when first called; an error in any libpng call below comes back here with 1. The
    // row buffer belongs to Save, so the jump skips no destructor.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, width, height, 16, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < height; ++y) {
        // PNG samples are big-endian; the wave's are native.
        for (png_uint_32 x = 0; x < width; ++x) {
            uint16_t value;
            std::memcpy(&value, pixels + (static_cast<size_t>(y) * width + x) * 2, 2);
            row[2 * x] = static_cast<png_byte>(value >> 8);
            row[2 * x + 1] = static_cast<png_byte>(value & 0xff);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace
#else
// The limits libpng keeps to, which readers keep to as well.
constexpr size_t PNG_USER_WIDTH_MAX = 1000000;
constexpr size_t PNG_USER_HEIGHT_MAX = 1000000;
#endif

// Save also uses the 0 for other shapes as its test for a wave that is no frame wave.
int64_t PngWriter::Layers(const Wave& wave) {
    if (wave.Dimensions() == 2) return 1;
    if (wave.Dimensions() == 3) return wave.DimensionSize(2);
    return 0;
}

bool PngWriter::Save(const Wave& wave, int64_t layer, const std::string& path, std::string* problem) {
    // Must hold before the data are touched, since all offsets below count two bytes a sample.
    if (wave.Type() != xop::kNumberTypeUnsigned16) {
        *problem = wave.Name() + " has number type " + std::to_string(wave.Type()) +
                   "; PNG frames come from unsigned 16-bit waves (type 80)";
        return false;
    }
    const int64_t layers = Layers(wave);
    if (layers == 0) {
        *problem = wave.Name() + " has " + std::to_string(wave.Dimensions()) +
                   " dimensions; a frame wave has 2 or 3";
        return false;
    }
    // Layers count from 0: asking for layer 3 of a three-layer wave w gives "layer 3 is out of
    // range: w has 3 layers (0 to 2)".
    if (layer < 0 || layer >= layers) {
        const std::string last = std::to_string(layers - 1);
        *problem = "layer " + std::to_string(layer) + " is out of range: " + wave.Name() + " has " +
                   (layers == 1 ? "1 layer (0)" : std::to_string(layers) + " layers (0 to " + last + ")");
        return false;
    }
    const auto width = static_cast<size_t>(wave.DimensionSize(0));
    const auto height = static_cast<size_t>(wave.DimensionSize(1));
    // libpng's limits, which readers keep to as well.
    if (width > PNG_USER_WIDTH_MAX || height > PNG_USER_HEIGHT_MAX) {
        *problem = wave.Name() + " is " + std::to_string(width) + " by " + std::to_string(height) +
                   "; a PNG frame has at most " + std::to_string(PNG_USER_WIDTH_MAX) + " columns and " +
                   std::to_string(PNG_USER_HEIGHT_MAX) + " rows";
        return false;
    }
    // Layers lie one after another, each width * height samples of two bytes. For a wave 4 by 3,
    // layer 2 starts at byte 2 * 4 * 3 * 2 = 48.
    const unsigned char* pixels =
        reinterpret_cast<const unsigned char*>(wave.Data()) + static_cast<size_t>(layer) * width * height * 2;

    platform::FileWriter file;
    if (!file.Create(path.c_str())) {
        *problem = FileProblem(path);
        return false;
    }
#if ZYRA_HAVE_LIBPNG
    std::vector<png_byte> row(width * 2);
    Sink sink{&file};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Null when either create call failed, so one test serves for both.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        *problem = "out of memory for the PNG encoder";
        return false;
    }
    png_set_write_fn(png, &sink, OnWrite, OnFlush);
    const bool encoded = Encode(png, info, pixels, static_cast<png_uint_32>(width),
                                static_cast<png_uint_32>(height), row.data());
    png_destroy_write_struct(&png, &info);
    if (!encoded) {
        // Puts back the error OnWrite saved, after the clean-up above may have changed it and
        // before FileProblem describes the failure. If libpng itself failed, its own message and
        // last warning are given instead.
        platform::LastErrorSet(sink.writeError);
        *problem = sink.writeFailed ? FileProblem(path)
                                    : "cannot encode '" + path + "': " + sink.message +
                                          (sink.warning[0] ? std::string(" (") + sink.warning + ")" : "");
        return false;
    }
#else
    if (!PngStoredEncoder::Encode(file, pixels, static_cast<uint32_t>(width), static_cast<uint32_t>(height))) {
        *problem = FileProblem(path);
        return false;
    }
#endif
    // Finishing the file can fail even after every write has succeeded, so this result is checked
    // as well.
    if (!file.Commit()) {
        *problem = FileProblem(path);
        return false;
    }
    return true;
}

}  // namespace zyra::zyrash
