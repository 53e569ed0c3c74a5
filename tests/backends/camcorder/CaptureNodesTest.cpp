// The V4L2 nodes below the capture-device walk (POSIX): which nodes are
// counted, what a refused open or query says, that nodes are walked in
// number order, and that every node opened is closed again.
#include <gtest/gtest.h>

#if !defined(_WIN32)

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <linux/videodev2.h>

#include "TestSystem.h"
#include "backends/camcorder/DriverDigitalCamcorder.h"
#include "core/ModuleResources.h"
#include "platform/CaptureDevices.h"

namespace zyra::test {
namespace {

namespace fs = std::filesystem;

// What one simulated node answers. The cases fill it by position, so the order of the fields
// matters; {2, EBUSY} is node 2 refusing to open, with everything else at its default. An error of
// 0 means that the step succeeds.
struct FakeNode {
    int number;
    uint32_t openError = 0;
    uint32_t queryError = 0;
    uint32_t capabilities = 0;
    uint32_t deviceCapabilities = 0;
    const char* card = "";
};

class Nodes : public ::testing::Test {
protected:
    void SetUp() override {
        // The callbacks are static and reach the fixture through the context pointer, given last.
        // The table is a member because the platform layer is handed its address, not a copy made
        // here.
        system_ = {List, Open, Query, Close, this};
        platform::CaptureNodeSystemSet(&system_);
    }
    // Takes the table out again before the fixture it points to is destroyed.
    void TearDown() override { platform::CaptureNodeSystemSet(nullptr); }

    struct Outcome {
        int count;
        std::wstring text;
    };
    // One whole scan with a fresh driver. Open is expected to succeed even where no camera is
    // found or no node exists, so the result lies in the count and the text, both read before
    // Close.
    Outcome Scan() {
        DriverDigitalCamcorder driver(&resources_);
        EXPECT_TRUE(driver.Open());
        wchar_t text[Driver::kStatusTextCapacity];
        driver.MessageGet(text, Driver::kStatusTextCapacity);
        const Outcome outcome{driver.CameraCountGet(), text};
        driver.Close();
        return outcome;
    }

    static size_t List(int* numbers, size_t capacity, void* context) {
        const auto& nodes = static_cast<Nodes*>(context)->nodes_;
        for (size_t i = 0; i < nodes.size() && i < capacity; ++i) numbers[i] = nodes[i].number;
        // Returns the full number of nodes even when the array holds fewer, so a caller can tell
        // that its list was cut short.
        return nodes.size();
    }
    // Only a successful open raises the counter, so a refused node must not be closed. Handles are
    // the node number plus 100: a number passed where a handle belongs finds no node in Query and
    // gives EBADF.
    static uint32_t Open(int number, int* handle, void* context) {
        Nodes& self = *static_cast<Nodes*>(context);
        for (const FakeNode& node : self.nodes_) {
            if (node.number != number) continue;
            if (node.openError != 0) return node.openError;
            *handle = 100 + number;
            ++self.open_;
            return 0;
        }
        return ENOENT;
    }
    static uint32_t Query(int handle, platform::CaptureNodeCapabilities* capabilities, void* context) {
        for (const FakeNode& node : static_cast<Nodes*>(context)->nodes_) {
            if (100 + node.number != handle) continue;
            if (node.queryError != 0) return node.queryError;
            // Copies at most one byte less than the field holds and leaves the last one alone, so
            // the caller has to pass a zeroed structure for a name of full length to be
            // terminated.
            std::strncpy(capabilities->card, node.card, sizeof capabilities->card - 1);
            capabilities->capabilities = node.capabilities;
            capabilities->deviceCapabilities = node.deviceCapabilities;
            return 0;
        }
        return EBADF;
    }
    // Does not look at the handle: the check is that opens and closes balance.
    static void Close(int, void* context) { --static_cast<Nodes*>(context)->open_; }

    ModuleResources resources_;
    platform::CaptureNodeSystem system_{};
    std::vector<FakeNode> nodes_;
    int open_ = 0;
};

// Ends the text of every scan that met at least one node, even when a camera was counted.
const std::wstring kNeverFound =
    L"Video capture device enumerator never found a camera (0x00000001). Restart the camera.";
// What the whole device can do, with the flag that says the node has capabilities of its own. Both
// webcam nodes report this same value, so only deviceCapabilities tells them apart.
constexpr uint32_t kWithDeviceCaps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_META_CAPTURE | V4L2_CAP_DEVICE_CAPS;

TEST_F(Nodes, CaptureNodesAreCountedAndTheRestDescribed) {
    struct Case {
        const char* name;
        FakeNode node;
        int count;
        std::wstring text;
    };
    // The errors show errno in the low half of the code: EBUSY is 16, hence 0x80070010, and ENOTTY
    // is 25, hence 0x80070019. A refused open and a refused query have different texts. In "long
    // name" the 31 characters of the card come back cut to 23.
    const Case cases[] = {
        {"webcam", {0, 0, 0, kWithDeviceCaps, V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING, "HD Webcam"}, 1,
         L"Device: HD Webcam"},
        // The webcam's second node: the device captures, this node only its metadata.
        {"metadata", {1, 0, 0, kWithDeviceCaps, V4L2_CAP_META_CAPTURE, "HD Webcam"}, 0, L"Device: HD Webcam"},
        // A driver without device capabilities: the node's own.
        {"old driver", {0, 0, 0, V4L2_CAP_VIDEO_CAPTURE_MPLANE, 0, "Capture board"}, 1, L"Device: Capture board"},
        {"codec", {0, 0, 0, V4L2_CAP_VIDEO_M2M | V4L2_CAP_DEVICE_CAPS, V4L2_CAP_VIDEO_M2M, "Hantro decoder"}, 0,
         L"Device: Hantro decoder"},
        {"output", {0, 0, 0, V4L2_CAP_VIDEO_OUTPUT | V4L2_CAP_DEVICE_CAPS, V4L2_CAP_VIDEO_OUTPUT, "Loopback"}, 0,
         L"Device: Loopback"},
        {"long name", {0, 0, 0, V4L2_CAP_VIDEO_CAPTURE, 0, "Integrated Camera: Integrated C"}, 1,
         L"Device: Integrated Camera: Inte"},
        {"busy", {0, EBUSY}, 0, L"Failed to create capture filter (0x80070010)."},
        {"no rights", {0, EACCES}, 0, L"Failed to create capture filter (0x8007000D)."},
        {"no video device", {0, 0, ENOTTY}, 0, L"Failed to create IAMExtDevice (0x80070019)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nodes_ = {c.node};
        const Outcome outcome = Scan();
        EXPECT_EQ(outcome.count, c.count);
        EXPECT_EQ(outcome.text, c.text + kNeverFound);
        EXPECT_EQ(open_, 0) << "every node opened is closed";
    }
    // A refused node must not end the walk: node 2 is busy, yet node 3 is still counted, making 2
    // with node 0. The texts follow each other in walk order with nothing between them.
    nodes_ = {{0, 0, 0, kWithDeviceCaps, V4L2_CAP_VIDEO_CAPTURE, "HD Webcam"},
              {1, 0, 0, kWithDeviceCaps, V4L2_CAP_META_CAPTURE, "HD Webcam"},
              {2, EBUSY},
              {3, 0, 0, V4L2_CAP_VIDEO_CAPTURE, 0, "USB capture"}};
    const Outcome outcome = Scan();
    EXPECT_EQ(outcome.count, 2);
    EXPECT_EQ(outcome.text, L"Device: HD WebcamDevice: HD WebcamFailed to create capture filter (0x80070010).Device: "
                            L"USB capture" +
                                kNeverFound);
    EXPECT_EQ(open_, 0);

    // With no node at all the text is a different one, and the usual ending is not added.
    nodes_.clear();
    EXPECT_EQ(Scan().text,
              L"Could not create the video capture device enumerator. The camera may be in hibernate mode. Restart the "
              L"camera.");
}

// The system's nodes in a folder of the test's own: in number order, and
// what is no video device is said so.
TEST(NodeFolder, NodesAreWalkedInNumberOrder) {
    const fs::path folder = TemporaryFolderMake("zyra-video-");
    // A plain file opens but is no video device, so its query fails with code 0x19. It is made
    // first, and "video10" also sorts before "video2" as text, so neither creation order nor name
    // order would give the expected result.
    std::ofstream(folder / "video10") << "not a device\n";
    // A link to nothing is listed but cannot be opened, which gives code 2. Its message comes
    // first below because 2 is less than 10.
    fs::create_symlink(folder / "nowhere", folder / "video2");
    // This name and vbi0 have to be passed over without a word: the expected text holds messages
    // for two nodes only.
    std::ofstream(folder / "videoX") << "no number\n";
    std::ofstream(folder / "vbi0") << "another kind\n";
    {
        // Lives in the inner block, as the driver does, so both are gone before the folder is
        // removed.
        const EnvironmentSet devices("ZYRA_VIDEO_DEVICES", folder);
        ModuleResources resources;
        DriverDigitalCamcorder driver(&resources);
        ASSERT_TRUE(driver.Open());
        wchar_t text[Driver::kStatusTextCapacity];
        driver.MessageGet(text, Driver::kStatusTextCapacity);
        EXPECT_EQ(driver.CameraCountGet(), 0);
        EXPECT_EQ(std::wstring(text), L"Failed to create capture filter (0x80070002).Failed to create IAMExtDevice "
                                      L"(0x80070019)." +
                                          kNeverFound);
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace zyra::test

#endif
