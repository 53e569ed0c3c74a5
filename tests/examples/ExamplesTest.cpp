// The example scripts as a new user runs them: zyrash in the folder that
// receives the files, with an empty registry and a configuration folder of
// its own. The waves are read back with python3-igor, a reader written
// without our code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TestSystem.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = ZYRA_EXAMPLES;
constexpr const char* kPython = "/usr/bin/python3";

using zyra::test::FileContents;
inline std::string FileText(const fs::path& path) { return FileContents(path); }

const auto Quote = zyra::test::ShellQuoted;

// The demonstration camera's settings document: it names the camera only.
constexpr const char* kDemonstrationSettings =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE zyra>\n<ZYRA version=\"2\">\n"
    "<MorvaneCorporationDemonstration>\n<Camera CameraID=\"\"></Camera>\n\n"
    "</MorvaneCorporationDemonstration>\n</ZYRA>";

// The demonstration camera's row: (gain x binning x column) modulo 4095 for
// the columns of the region after binning.
std::vector<int> Ramp(int firstColumn, int binning, int gain, int width) {
    std::vector<int> row;
    for (int c = 0; c < width; ++c) row.push_back(gain * binning * (firstColumn / binning + c) % 4095);
    return row;
}

// A wave as the independent reader sees it: its dimension sizes, and its
// values with the first dimension varying fastest.
struct Wave {
    std::vector<int> sizes;
    std::vector<int> values;
    std::string note;
    int At(int x, int y, int layer = 0) const { return values[(layer * sizes[1] + y) * sizes[0] + x]; }
    std::vector<int> Row(int y, int layer = 0) const {
        std::vector<int> row;
        for (int x = 0; x < sizes[0]; ++x) row.push_back(At(x, y, layer));
        return row;
    }
    int Layers() const { return sizes.size() > 2 ? sizes[2] : 1; }
};

class Examples : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Another build's suite may run the same test beside this one.
        folder = zyra::test::TemporaryFolderMake(std::string("zyra_examples_") + info->name() + "_");
        fs::create_directories(folder / "config");
        fs::create_directories(folder / "out");
        fs::create_directories(folder / "documents");
        registry.emplace(folder);
        folders.emplace(folder / "config", folder / "documents");
    }
    void TearDown() override {
        folders.reset();
        registry.reset();
        fs::remove_all(folder);
    }

    // Runs one script in the output folder; answers its exit status, with
    // what it printed in out and err.
    int Run(const std::string& script) {
        zyra::test::ProgramEnvironment environment = {{"ZYRA_OPEN_WITH", (folder / "no-handler").string()}};
#if !defined(_WIN32)
        environment.push_back({"ZYRA_REGISTRY", (folder / "registry.reg").string()});
        environment.push_back({"XDG_CONFIG_HOME", (folder / "config").string()});
#endif
        const zyra::test::ProgramOutcome outcome =
            zyra::test::ProgramRun(ZYRASH_PROGRAM, {(kExamples / script).string()}, "", environment, folder, Out());
        out = outcome.out;
        err = outcome.err;
        return outcome.status;
    }
    // Runs a script that must succeed.
    void RunClean(const std::string& script) {
        ASSERT_EQ(Run(script), 0) << script << "\n" << err;
        EXPECT_EQ(err, "") << script;
    }

    // Reads a wave file with python3-igor; skips the test when the reader is
    // not installed.
    Wave Read(const std::string& file) {
        if (std::system((std::string(kPython) + " -c 'import igor.binarywave' >/dev/null 2>&1").c_str()) != 0) {
            skipped = true;
            return {};
        }
        const fs::path dump = folder / "dump";
        const std::string program =
            "import sys\n"
            "from igor.binarywave import load\n"
            "w = load(sys.argv[1])['wave']\n"
            "print(w['wave_header']['type'])\n"
            "print(' '.join(str(n) for n in w['wData'].shape))\n"
            "print(' '.join(str(v) for v in w['wData'].ravel(order='F').tolist()))\n"
            "print(w['note'].hex())\n";
        const std::string command = std::string(kPython) + " -c " + Quote(program) + " " +
                                    Quote((Out() / file).string()) + " >" + Quote(dump.string());
        Wave wave;
        EXPECT_EQ(std::system(command.c_str()), 0) << file;
        std::istringstream lines(FileText(dump));
        std::string line;
        int type = 0;
        std::getline(lines, line);
        std::istringstream(line) >> type;
        EXPECT_EQ(type, 80) << file << ": unsigned 16-bit";
        std::getline(lines, line);
        std::istringstream sizes(line);
        for (int n; sizes >> n;) wave.sizes.push_back(n);
        std::getline(lines, line);
        std::istringstream values(line);
        for (int v; values >> v;) wave.values.push_back(v);
        std::getline(lines, line);
        for (size_t i = 0; i + 1 < line.size(); i += 2)
            wave.note += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
        return wave;
    }

    // The note zyrash gives a wave of frames: the elapsed milliseconds, then
    // the demonstration camera's settings document from when the acquisition
    // began.
    static void ExpectNote(const std::string& note, const std::string& file) {
        const std::string head = "Elapsed milliseconds: ";
        const size_t end = note.find('\n');
        ASSERT_EQ(note.rfind(head, 0), 0u) << file << ": " << note;
        ASSERT_NE(end, std::string::npos) << file;
        EXPECT_EQ(note.find_first_not_of("0123456789", head.size()), end) << file << ": " << note;
        EXPECT_EQ(note.substr(end + 1),
                  "Camera settings when the acquisition began:\n" + std::string(kDemonstrationSettings) + "\n")
            << file;
    }

    // Every row of every layer reads the same.
    static void ExpectRows(const Wave& wave, const std::vector<int>& row, const std::string& file) {
        ASSERT_GE(wave.sizes.size(), 2u) << file;
        for (int layer = 0; layer < wave.Layers(); ++layer)
            for (int y = 0; y < wave.sizes[1]; ++y)
                ASSERT_EQ(wave.Row(y, layer), row) << file << " row " << y << " layer " << layer;
    }

    fs::path Out() const { return folder / "out"; }
    fs::path SettingsFile() const { return folder / "config" / "Morvane" / "ZYRA" / "default.zyra"; }

    fs::path folder;
    std::string out, err;
    bool skipped = false;
    std::optional<zyra::test::RegistrySandbox> registry;
    std::optional<zyra::test::UserFoldersSandbox> folders;
};

#define READ_OR_SKIP(wave, file)                                                \
    const Wave wave = Read(file);                                               \
    if (skipped) GTEST_SKIP() << "python3-igor is not installed";               \
    ASSERT_FALSE(wave.sizes.empty()) << file

// Every script in the folder, in the order of its names (the settings are
// restored after they are saved), succeeds and closes what it opened.
TEST_F(Examples, EveryScriptRunsToTheEnd) {
    std::vector<std::string> scripts;
    for (const auto& entry : fs::directory_iterator(kExamples))
        if (entry.path().extension() == ".zyra") scripts.push_back(entry.path().filename().string());
    std::sort(scripts.begin(), scripts.end());
    ASSERT_GE(scripts.size(), 5u);
    for (const std::string& script : scripts) RunClean(script);
}

TEST_F(Examples, FirstFramesAreTheRampOfTheRegionWithTheSecondGain) {
    RunClean("01-first-frames.zyra");
    EXPECT_EQ(out,
              "camera opened, status:\n0\nregion and gain set, status:\n0\n"
              "one frame is x, y, bytes:\n100\n10\n2000\nframes ready in the last poll:\n1\n"
              "ten frames read, status:\n0\nframes type=80 dims=100,10,10\n"
              "focus frame read, status:\n0\nfocus type=80 dims=100,10\n"
              "written: frames.ibw frame.png focus.ibw\n");
    const std::vector<int> row = Ramp(100, 1, 1000, 100);
    ASSERT_EQ(std::vector<int>(row.begin(), row.begin() + 4), (std::vector<int>{1720, 2720, 3720, 625}));
    {
        READ_OR_SKIP(frames, "frames.ibw");
        EXPECT_EQ(frames.sizes, (std::vector<int>{100, 10, 10}));  // ten layers
        ExpectRows(frames, row, "frames.ibw");
        ExpectNote(frames.note, "frames.ibw");
    }
    {
        READ_OR_SKIP(focus, "focus.ibw");
        EXPECT_EQ(focus.sizes, (std::vector<int>{100, 10}));
        ExpectRows(focus, row, "focus.ibw");
        ExpectNote(focus.note, "focus.ibw");
    }
    // The PNG's header chunk: width and height big-endian after the
    // signature, the chunk length and its type; 16-bit grayscale.
    const std::string png = FileText(Out() / "frame.png");
    ASSERT_GE(png.size(), 26u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    auto bigEndian = [&](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(png[at + i]);
        return value;
    };
    EXPECT_EQ(bigEndian(16), 100u);
    EXPECT_EQ(bigEndian(20), 10u);
    EXPECT_EQ(png[24], 16);  // bit depth
    EXPECT_EQ(png[25], 0);   // grayscale

    // The README's picture is this frame.png, scaled for the eye.
    const fs::path images = kExamples.parent_path() / "docs" / "images";
    const std::string copy = std::string(kPython) + " " + Quote((images / "screen-copy.py").string()) + " " +
                             Quote((Out() / "frame.png").string()) + " " + Quote((folder / "screen.png").string());
    ASSERT_EQ(std::system(copy.c_str()), 0);
    EXPECT_TRUE(FileText(folder / "screen.png") == FileText(images / "demonstration-frame.png"))
        << "docs/images/demonstration-frame.png is not the screen copy of the frame.png example 01 writes";
}

TEST_F(Examples, BinningAndOrientationShapeTheFrames) {
    RunClean("02-frame-shape.zyra");
    EXPECT_NE(out.find("binned frame x, y:\n200\n50\n"), std::string::npos) << out;
    EXPECT_NE(out.find("rotated frame x, y:\n10\n100\n"), std::string::npos) << out;
    {
        READ_OR_SKIP(binned, "binned.ibw");
        EXPECT_EQ(binned.sizes, (std::vector<int>{200, 50}));
        const std::vector<int> row = Ramp(0, 2, 1, 200);
        ASSERT_EQ(std::vector<int>(row.begin(), row.begin() + 4), (std::vector<int>{0, 2, 4, 6}));
        ExpectRows(binned, row, "binned.ibw");
    }
    const std::vector<int> row = Ramp(100, 1, 1000, 100);
    {
        // A quarter turn clockwise: the first two dimensions exchanged, and
        // row j holds column j of the sensor region.
        READ_OR_SKIP(rotated, "rotated.ibw");
        EXPECT_EQ(rotated.sizes, (std::vector<int>{10, 100}));
        for (int y = 0; y < 100; ++y) ASSERT_EQ(rotated.Row(y), std::vector<int>(10, row[y])) << "row " << y;
    }
    {
        READ_OR_SKIP(mirrored, "mirrored.ibw");
        EXPECT_EQ(mirrored.sizes, (std::vector<int>{100, 10}));
        ExpectRows(mirrored, std::vector<int>(row.rbegin(), row.rend()), "mirrored.ibw");
    }
}

TEST_F(Examples, SettingsSavedInOneRunOpenTheCameraInTheNext) {
    // Without a saved file both ways of restoring fail with 19 and say why;
    // the script still closes what it opened.
    RunClean("04-restore-settings.zyra");
    EXPECT_EQ(out.rfind("restored, status:\n19\nZYRA: file reading failed", 0), 0u) << out;

    RunClean("03-save-settings.zyra");
    const std::string saved = FileText(SettingsFile());
    EXPECT_EQ(saved, kDemonstrationSettings);
    EXPECT_NE(out.find(saved), std::string::npos) << out;  // the printed document is the file

    RunClean("04-restore-settings.zyra");
    // The document names the camera and holds no acquisition settings, so
    // the restored camera has the demonstration camera's default exposure.
    EXPECT_EQ(out,
              "restored, status:\n0\nZYRA: no error.\n"
              "camera, exposure in seconds:\nMorvaneCorporationDemonstration\n0.01\n"
              "opened from the settings file, status:\n0\nZYRA: no error.\n");
}

}  // namespace
