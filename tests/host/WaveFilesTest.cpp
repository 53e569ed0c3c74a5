// SaveWave, SavePNG and WaveInfo run by the interpreter against a host with
// the test module; the files are read back by readers of our own and by an
// independent one.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "HostTestSupport.h"
#include "Interpreter.h"
#include "PngStoredEncoder.h"
#include "WaveFileReaders.h"
#include "platform/FileWriter.h"
#include "platform/Seams.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

namespace xop = zyra::xop;
using namespace host_test;
using namespace wave_files;
using zyra::zyrash::Interpreter;
using zyra::zyrash::Wave;

namespace {

// System error numbers of the failures the tests cause, and their texts.
#if defined(_WIN32)
constexpr uint32_t kErrorNoSuchFolder = 3;  // ERROR_PATH_NOT_FOUND
constexpr uint32_t kErrorIsAFolder = 5;     // ERROR_ACCESS_DENIED
constexpr uint32_t kErrorDiskFull = 112;    // ERROR_DISK_FULL
#else
constexpr uint32_t kErrorNoSuchFolder = ENOENT;
constexpr uint32_t kErrorIsAFolder = EISDIR;
constexpr uint32_t kErrorDiskFull = ENOSPC;
#endif

// Expected messages are built from the running system's own words, so the comparisons do not
// depend on its language. A code without a text gives "".
std::string SystemText(uint32_t code) {
    wchar_t wide[256];
    char narrow[512];
    if (!zyra::platform::SystemErrorText(code, wide, 256)) return "";
    zyra::platform::WideToAnsi(narrow, sizeof narrow, wide);
    return narrow;
}

class WaveFiles : public Scratch {
  protected:
    // The folder comes first, then the host, then the interpreter, which is constructed on the
    // host. A failed ASSERT here keeps the test body from running, so tests can use both pointers
    // unchecked.
    void SetUp() override {
        Scratch::SetUp();
        host = std::make_unique<Host>();
        std::string problem;
        ASSERT_TRUE(host->LoadModule(HOST_TEST_MODULE, &problem)) << problem;
        interpreter = std::make_unique<Interpreter>(*host, [this](std::string_view text) { output += text; });
    }

    // Runs one line; answers its problem, "" when it ran.
    std::string Run(const std::string& line) {
        std::string problem;
        // A refusal without a text becomes "(no message)"; otherwise it would look like success,
        // which is "".
        return interpreter->Run(line, &problem) ? "" : (problem.empty() ? "(no message)" : problem);
    }
    std::string Quoted(const std::string& file) const { return "\"" + At(file) + "\""; }

    // A wave of the module's frames: x × y × frames points of unsigned 16 bits.
    Wave& Frames(int x, int y, int frames, const std::string& path) {
        // The wave is made by running the module's command as a script would. A y of 0 gives a
        // wave of one dimension, which the tests use as a wave that is no frame.
        EXPECT_EQ(Run("HostTestFrames " + std::to_string(x) + ", " + std::to_string(y) + ", " +
                      std::to_string(frames) + ", " + path + ", made"),
                  "");
        Wave* wave = host->Data().FindWave(path);
        EXPECT_NE(wave, nullptr) << path;
        return *wave;
    }
    // A wave of any type in root, filled with the given bytes (none: zeros).
    Wave& Make(const char* name, std::vector<xop::HostCount> sizes, int32_t type, const void* bytes) {
        // Pads the sizes with zeros up to the full array MakeWave is given: {3, 2} becomes 3, 2
        // and zeros after that.
        sizes.resize(xop::kMaxDimensions + 1);
        Wave* wave = nullptr;
        EXPECT_EQ(host->Data().MakeWave(host->Data().Root(), name, sizes.data(), type, true, &wave), 0);
        // The byte count comes from the wave, not from the source, so the array passed in must
        // hold at least points times element size: 24 bytes for the 3 by 2 floats.
        if (bytes)
            std::memcpy(wave->Data(), bytes, static_cast<size_t>(wave->Points()) * Wave::ElementSize(type));
        return *wave;
    }
    // The raw bytes in memory order, points varying fastest along the first dimension. Saved data
    // are compared with this directly, so the file must hold the same bytes in the same order.
    static std::string Bytes(const Wave& wave) {
        return std::string(wave.Data(), static_cast<size_t>(wave.Points()) * Wave::ElementSize(wave.Type()));
    }
    // The point is a linear index over all dimensions, and the fixed step of 2 bytes makes this
    // fit for 16-bit waves alone. In a 5 by 4 stack, layer 1 starts at point 20.
    static void Set(Wave& wave, xop::HostCount point, uint16_t value) {
        std::memcpy(wave.Data() + 2 * point, &value, 2);
    }

    // Members are destroyed in reverse order, so the interpreter goes before the host it refers
    // to. Keep host declared first.
    std::unique_ptr<Host> host;
    std::unique_ptr<Interpreter> interpreter;
    std::string output;
};

// The values sit near the ends of the float range and include a negative zero, whose sign shows in
// a comparison of bytes though -0.0 == 0.0.
const float kFloats[] = {-1.5f, 0.25f, 3e38f, 1e-7f, 2.0f, -0.0f};
const double kDoubles[] = {1e300, -2.5, 0.1};
// The smallest value is written as a difference because 2147483648 does not fit in an int and
// cannot simply be negated.
const int32_t kIntegers[] = {-2147483647 - 1, -1, 0, 2147483647};
const float kComplex[] = {1.0f, -1.0f, 0.5f, 8.0f};  // two complex points

}  // namespace

// Every wave goes to the same w.ibw, so each pass also replaces the file of the pass before. The
// expected header fields are taken from the wave itself, which lets one loop serve all types and
// shapes.
TEST_F(WaveFiles, SaveWaveWritesVersionFiveFilesOfEveryType) {
    Frames(5, 4, 1, "root:cam:one");
    Frames(5, 4, 3, "root:cam:stack");
    Make("floats", {3, 2}, xop::kNumberTypeFloat, kFloats);
    Make("doubles", {3}, xop::kNumberTypeDouble, kDoubles);
    Make("integers", {2, 1, 2}, xop::kNumberTypeInt32, kIntegers);
    Make("complexes", {2}, xop::kNumberTypeFloat | xop::kNumberTypeComplex, kComplex);
    // No points at all: the file must consist of the headers alone, with a point count of 0 and a
    // stored size of 320.
    Make("empty", {0}, xop::kNumberTypeInt8, nullptr);
    const char* longName = "a_name_of_thirty_one_characters";
    // 4 by 1 by 1 by 2 makes 8 points, matching the 8 bytes given. The inner sizes of 1 must
    // survive, so the file has to list all four dimensions. The name of 31 characters leaves one
    // byte of the 32-byte field for the terminating zero.
    Make(longName, {4, 1, 1, 2}, xop::kNumberTypeInt8 | xop::kNumberTypeUnsigned, "\x01\x02\xff\x80zyra");

    for (const char* path : {"root:cam:one", "root:cam:stack", "floats", "doubles", "integers", "complexes",
                             "empty", longName}) {
        SCOPED_TRACE(path);
        const Wave& wave = *host->Data().FindWave(path);
        ASSERT_EQ(Run(std::string("SaveWave ") + path + ", " + Quoted("w.ibw")), "");
        IgorFile file;
        ASSERT_TRUE(ReadIgorFile(At("w.ibw"), &file));
        EXPECT_EQ(file.headerSum, 0);
        EXPECT_EQ(file.version, 5);
        EXPECT_TRUE(file.optionalSizesZero);
        EXPECT_EQ(file.name, wave.Name());
        EXPECT_EQ(file.type, wave.Type());
        EXPECT_EQ(file.points, wave.Points());
        // Dimensions the wave does not use must read 0, while the scale step is 1.0 for all four,
        // used or not.
        for (int32_t d = 0; d < 4; ++d) {
            EXPECT_EQ(file.sizes[d], d < wave.Dimensions() ? wave.DimensionSize(d) : 0) << d;
            EXPECT_EQ(file.scaleDeltas[d], 1.0) << d;
        }
        // The size excludes the 64-byte binary header: the 3 by 2 floats have 24 bytes of data and
        // store 344.
        EXPECT_EQ(file.waveAndDataBytes, static_cast<int32_t>(320 + file.data.size()));
        EXPECT_EQ(file.data, Bytes(wave));
        EXPECT_EQ(file.note, "");
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"w.ibw"});  // replaced each time, nothing left beside it
}

// The note follows the data, its size in the binary header; the checksum
// still covers the headers alone.
TEST_F(WaveFiles, SaveWaveWritesTheNoteAfterTheData) {
    Wave& wave = Frames(3, 2, 2, "root:cam:noted");
    // Mixed line ends and a last line without one show that the note is written byte for byte,
    // with no translation of line breaks.
    const std::string note = "Elapsed milliseconds: 7\nline two\r\nend";
    wave.SetNote(note);
    ASSERT_EQ(Run("SaveWave root:cam:noted, " + Quoted("n.ibw")), "");
    IgorFile file;
    ASSERT_TRUE(ReadIgorFile(At("n.ibw"), &file));
    EXPECT_EQ(file.headerSum, 0);
    EXPECT_EQ(file.noteBytes, static_cast<int32_t>(note.size()));
    EXPECT_EQ(file.data, Bytes(wave));
    EXPECT_EQ(file.note, note);
}

// Debian's reader of the format, written without our code (python3-igor).
TEST_F(WaveFiles, AnIndependentReaderReadsTheFiles) {
    // The system's own interpreter is tried first because a Debian package installs its modules
    // for that one; another python3 on the search path may not see them.
    const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // A missing interpreter and a missing module both give a nonzero status, so either one skips
    // the test instead of failing it.
    if (std::system((python + " -c 'import igor.binarywave' >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "python3-igor is not installed";
    Wave& stack = Frames(3, 2, 2, "stack");
    // The first and last of the 12 points get telling values: 0xffff must read as 65535 and not
    // -1, and 0x0100 as 256 and not 1, which swapped bytes would give.
    Set(stack, 0, 0xffff);
    Set(stack, 11, 0x0100);
    Make("floats", {3, 2}, xop::kNumberTypeFloat, kFloats);
    Make("doubles", {3}, xop::kNumberTypeDouble, kDoubles);
    Make("integers", {2, 1, 2}, xop::kNumberTypeInt32, kIntegers);
    const std::string reader = At("read.py");
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before python opens it. ravel with order 'F' lists the points with the first dimension
    // fastest, as they lie in the wave, and 17 digits tell any two doubles apart.
    std::ofstream(reader)
        << "import sys\n"
           "from igor.binarywave import load\n"
           "w = load(sys.argv[1])['wave']\n"
           "h = w['wave_header']\n"
           "print(h['bname'].decode(), h['type'], ','.join(str(n) for n in w['wData'].shape))\n"
           "print(' '.join('%.17g' % v for v in w['wData'].ravel(order='F').tolist()))\n";
    struct Case {
        const char* wave;
        const char* read;
    };
    // Floats are printed after widening to double, hence 3.0000000054977558e+38 for 3e38f. The
    // shapes keep the inner size of 1 in 2,1,2.
    const Case cases[] = {
        {"stack", "stack 80 3,2,2\n65535 1001 1002 1003 1004 1005 1006 1007 1008 1009 1010 256\n"},
        {"floats", "floats 2 3,2\n-1.5 0.25 3.0000000054977558e+38 1.0000000116860974e-07 2 -0\n"},
        {"doubles", "doubles 4 3\n1.0000000000000001e+300 -2.5 0.10000000000000001\n"},
        {"integers", "integers 32 2,1,2\n-2147483648 -1 0 2147483647\n"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run(std::string("SaveWave ") + c.wave + ", " + Quoted(std::string(c.wave) + ".ibw")), "");
        const std::string out = At("out");
        const std::string command =
            python + " " + reader + " " + At(std::string(c.wave) + ".ibw") + " >" + out;
        // A status other than 0 means the reader rejected the file or the script failed; the
        // output is compared after that.
        ASSERT_EQ(std::system(command.c_str()), 0) << c.wave;
        EXPECT_EQ(Slurp(out), c.read);
    }
}

TEST_F(WaveFiles, SavePngWritesOneLayerAsSixteenBitGray) {
    Wave& stack = Frames(5, 4, 3, "root:cam:stack");
    Set(stack, 20, 0xffff);  // first pixel of layer 1
    // 0x00ff and 0xff00 are each other's byte swap, so wrong byte order in the image would show
    // here, while 0xffff looks the same either way.
    Set(stack, 21, 0x00ff);
    Set(stack, 22, 0xff00);
    Frames(7, 2, 1, "single");
    struct Case {
        const char* line;
        const Wave* wave;
        xop::HostCount layer;
    };
    // The percent sign stands for the file path, which is known at run time. Leaving out the layer
    // must give layer 0, and a wave without a third dimension accepts 0 as well.
    const Case cases[] = {
        {"SavePNG root:cam:stack, \"%\"", &stack, 0},
        {"SavePNG root:cam:stack, \"%\", 1", &stack, 1},
        {"SavePNG root:cam:stack, \"%\", 2", &stack, 2},
        {"SavePNG single, \"%\", 0", host->Data().FindWave("single"), 0},
        {"SavePNG single, \"%\"", host->Data().FindWave("single"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string line = c.line;
        line.replace(line.find('%'), 1, At("frame.png"));
        ASSERT_EQ(Run(line), "");
        PngFile image;
        ASSERT_TRUE(ReadPngFile(At("frame.png"), &image));
        EXPECT_EQ(image.bitDepth, 16);
        EXPECT_EQ(image.colorType, 0);  // grey
        const xop::HostCount x = c.wave->DimensionSize(0), y = c.wave->DimensionSize(1);
        // The sizes are asserted, so a wrong one ends the test before the pixels are compared.
        ASSERT_EQ(image.width, static_cast<uint32_t>(x));  // columns are the first dimension
        ASSERT_EQ(image.height, static_cast<uint32_t>(y));
        std::vector<uint16_t> layer(static_cast<size_t>(x * y));
        // Layers lie one after another: layer 1 of the 5 by 4 stack starts at byte 1 * 5 * 4 * 2 =
        // 40, the pixel set as point 20 above.
        std::memcpy(layer.data(), c.wave->Data() + c.layer * x * y * 2, layer.size() * 2);
        EXPECT_EQ(image.pixels, layer);
    }
}

// The encoder of builds without libpng: an image larger than one stored
// block, of odd width, with every sample value's bytes distinct, read back
// by an independent reader (libpng where the build has it).
TEST_F(WaveFiles, StoredPngStreamsReadBackExactly) {
    // 1 by 1 is the smallest image. 301 by 117 gives 117 rows of 603 bytes with their filter
    // bytes, 70551 in all, more than the 65535 a stored block can hold, so the stream needs at
    // least two.
    for (const auto& [width, height] : {std::pair<uint32_t, uint32_t>{1, 1}, {301, 117}}) {
        std::vector<uint16_t> pixels(size_t{width} * height);
        // The multiplier is odd, so the products differ modulo 65536 for all 35217 pixels, and a
        // lost or misplaced sample cannot go unnoticed.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint16_t>(i * 40503u + 0x1234u);
        zyra::platform::FileWriter file;
        ASSERT_TRUE(file.Create(At("stored.png").c_str()));
        // The samples are passed as bytes in the machine's own order and must read back as the
        // same numbers from a file that stores the high byte first.
        ASSERT_TRUE(zyra::zyrash::PngStoredEncoder::Encode(file, reinterpret_cast<const unsigned char*>(pixels.data()),
                                                           width, height));
        ASSERT_TRUE(file.Commit());
        PngFile image;
        ASSERT_TRUE(ReadPngFile(At("stored.png"), &image)) << width << "x" << height;
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        EXPECT_EQ(image.bitDepth, 16);
        EXPECT_EQ(image.colorType, 0);
        EXPECT_EQ(image.pixels, pixels);
    }
}

// Names are found whatever their case, but printed as they were created: the line asks for stack
// and the answer says Stack. A single frame is listed with two dimensions, not with a third of 1.
TEST_F(WaveFiles, WaveInfoPrintsNameTypeAndSizes) {
    Frames(640, 480, 1, "root:cam:one");
    Frames(64, 48, 10, "Stack");
    Make("trace", {5}, xop::kNumberTypeDouble, nullptr);
    Make("cube", {1, 2, 3, 4}, xop::kNumberTypeInt16, nullptr);
    for (const char* line : {"WaveInfo root:cam:one", "WaveInfo stack", "waveinfo trace", "WaveInfo cube"})
        EXPECT_EQ(Run(line), "") << line;
    EXPECT_EQ(output,
              "one type=80 dims=640,480\n"
              "Stack type=80 dims=64,48,10\n"
              "trace type=4 dims=5\n"
              "cube type=16 dims=1,2,3,4\n");
}

// Each line must fail with exactly the given text. The waves are chosen to break one rule each:
// line has too few dimensions, cube too many, wide is one column over the limit, and floats has
// the wrong number type.
TEST_F(WaveFiles, RefusalsSayWhyAndWriteNothing) {
    Frames(4, 3, 3, "stack");
    Frames(4, 0, 1, "line");
    Frames(1000001, 1, 1, "wide");
    Make("floats", {3, 2}, xop::kNumberTypeFloat, kFloats);
    Make("cube", {1, 2, 3, 4}, xop::kNumberTypeUnsigned16, nullptr);
    // An empty string variable, so that the empty path comes from an evaluated expression and not
    // from a literal.
    host->Vars().SetString("path", "", 0);
    struct Case {
        std::string line;
        std::string problem;
    };
    const std::string file = Quoted("x");
    const std::string missing = At("no/such/folder/x");
    // The system's own words for the two failures.
    const std::string kNoSuchFolder = SystemText(kErrorNoSuchFolder);
    const std::string kIsAFolder = SystemText(kErrorIsAFolder);
    // The layer 1e300 is reported as 9007199254740992, which is 2 to the power 53: the number is
    // limited before the range check. Fractions and NaN are refused earlier, as not whole. With
    // three layers the first bad number is 3.
    const Case cases[] = {
        {"SaveWave nothing, " + file, "SaveWave: no wave nothing"},
        {"SaveWave root:cam:stack, " + file, "SaveWave: no wave root:cam:stack"},
        {"SaveWave stack", "SaveWave: expected SaveWave wave, \"file.ibw\""},
        {"SaveWave stack, " + file + ", 1", "SaveWave: expected SaveWave wave, \"file.ibw\""},
        {"SaveWave stack, 3", "SaveWave: expected a string, not the number 3"},
        {"SaveWave \"stack\", " + file, "SaveWave: expected a wave name or root:folder:name, not a string"},
        {"SaveWave stack, path", "SaveWave: the file path is empty"},
        {"SaveWave stack, \"" + missing + "\"", "SaveWave: cannot write '" + missing + "': " + kNoSuchFolder},
        {"SaveWave stack, \"" + folder.generic_string() + "\"",
         "SaveWave: cannot write '" + folder.generic_string() + "': " + kIsAFolder},
        {"SavePNG stack, " + file + ", 3", "SavePNG: layer 3 is out of range: stack has 3 layers (0 to 2)"},
        {"SavePNG stack, " + file + ", -1", "SavePNG: layer -1 is out of range: stack has 3 layers (0 to 2)"},
        {"SavePNG stack, " + file + ", 1e300",
         "SavePNG: layer 9007199254740992 is out of range: stack has 3 layers (0 to 2)"},
        {"SavePNG stack, " + file + ", 0.5", "SavePNG: layer 0.5 is not a whole number"},
        {"SavePNG stack, " + file + ", NaN", "SavePNG: layer NaN is not a whole number"},
        {"SavePNG stack, " + file + ", 1, 2", "SavePNG: expected SavePNG wave, \"file.png\"[, layer]"},
        {"SavePNG floats, " + file,
         "SavePNG: floats has number type 2; PNG frames come from unsigned 16-bit waves (type 80)"},
        {"SavePNG line, " + file, "SavePNG: line has 1 dimensions; a frame wave has 2 or 3"},
        {"SavePNG cube, " + file, "SavePNG: cube has 4 dimensions; a frame wave has 2 or 3"},
        {"SavePNG wide, " + file,
         "SavePNG: wide is 1000001 by 1; a PNG frame has at most 1000000 columns and 1000000 rows"},
        {"SavePNG stack, \"" + missing + "\"", "SavePNG: cannot write '" + missing + "': " + kNoSuchFolder},
        {"WaveInfo", "WaveInfo: expected WaveInfo wave"},
        {"WaveInfo 3", "WaveInfo: expected a wave name or root:folder:name, not the number 3"},
        {"WaveInfo stack, stack", "WaveInfo: expected WaveInfo wave"},
        {"WaveInfo root:", "WaveInfo: '' is not a valid name"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.problem) << c.line;
    EXPECT_EQ(output, "");
    // The folder must stay empty: neither x nor a temporary file may remain after any of the
    // refusals.
    EXPECT_EQ(Files(), std::vector<std::string>{});
}

// Each step of replacing a file is made to fail in turn, for both commands. The old content must
// survive, and no half-written file may stay beside it.
TEST_F(WaveFiles, AFailedWriteKeepsTheOldFileWhole) {
    Frames(64, 48, 2, "stack");
    struct Case {
        zyra::platform::SystemCall call;
        // How many calls succeed before the failing one. With 1, the first write goes through and
        // the second fails, so part of the new content already exists by then.
        unsigned skip;
    };
    const Case failures[] = {{zyra::platform::SystemCall::FileCreate, 0},
                             {zyra::platform::SystemCall::FileWrite, 0},
                             {zyra::platform::SystemCall::FileWrite, 1},
                             {zyra::platform::SystemCall::FileRename, 0}};
    for (const char* command : {"SaveWave stack, ", "SavePNG stack, "}) {
        for (const Case& c : failures) {
            SCOPED_TRACE(std::string(command) + std::to_string(static_cast<unsigned>(c.call)));
            // Written before the failure is set up, and anew for each case, so every case starts
            // from the same old file.
            std::ofstream(At("old")) << "the old file";
            zyra::platform::SeamGuard guard;
            zyra::platform::FailCall(c.call, kErrorDiskFull, 1, c.skip);
            const std::string problem = Run(command + Quoted("old"));
            // The path and the system's text are searched for within the message, because its
            // beginning differs between the two commands.
            EXPECT_NE(problem.find("cannot write '" + At("old") + "': " + SystemText(kErrorDiskFull)),
                      std::string::npos)
                << problem;
            EXPECT_EQ(Slurp(At("old")), "the old file");
            EXPECT_EQ(Files(), std::vector<std::string>{"old"});
        }
    }
}

// The count goes up by frames, not by waves: one frame and then five make 6.
TEST_F(WaveFiles, TheHostCountsTheFramesTheModuleStores) {
    EXPECT_EQ(host->FramesStored(), 0);
    Frames(4, 3, 1, "a");
    EXPECT_EQ(host->FramesStored(), 1);
    Frames(4, 3, 5, "b");
    EXPECT_EQ(host->FramesStored(), 6);
    Frames(4, 0, 1, "trace");  // one dimension: no frame
    EXPECT_EQ(host->FramesStored(), 6);
    Make("floats", {3, 2}, xop::kNumberTypeFloat, kFloats);
    // Sends the message for a changed wave straight to the host, without the module. The wave has
    // two dimensions like a frame but holds floats, so the message is accepted with 0 and the
    // count stays.
    const intptr_t items[] = {reinterpret_cast<intptr_t>(host->Data().FindWave("floats")->Handle()), 1, 0, 0};
    EXPECT_EQ(host->Send(xop::kMessageWaveModified, items, 4), 0);  // no frame wave
    EXPECT_EQ(host->FramesStored(), 6);
    EXPECT_EQ(Run("SaveWave b, " + Quoted("b.ibw")), "");  // the host's own reading counts nothing
    EXPECT_EQ(host->FramesStored(), 6);
}
