// The interface library wrapper and the controller link against the
// simulated library and its controller.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "SpectralFixture.h"
#include "backends/CaptureRecords.h"
#include "backends/spectral/DriverSpectralPDCIDebug.h"
#include "backends/spectral/DriverSpectralPDCI.h"
#include "backends/spectral/SpectralLink.h"
#include "core/ModuleResources.h"

namespace zyra::test {
namespace {

// Copies the driver's current message through a fixed 300-character buffer into a string, so tests
// compare text by value and a later call can replace the message without touching the copy.
std::wstring Message(const Driver& driver) {
    wchar_t text[300];
    driver.MessageGet(text, 300);
    return text;
}

TEST_F(SpectralFixture, OpenLoadsTheLibraryWithoutContactingTheController) {
    ModuleResources resources;
    DriverSpectralPDCI driver(&resources);
    ASSERT_TRUE(driver.Open()) << std::string(Message(driver).begin(), Message(driver).end());
    EXPECT_EQ(Message(driver), L"Working!");
    // The simulator counts calls into the library, so zero here means that opening resolved the
    // functions but called none of them.
    EXPECT_EQ(sim_.CallCount(), 0u);
    EXPECT_TRUE(driver.IsDriverSpectralPDCI());
    EXPECT_EQ(driver.CameraCountGet(), 0);
    wchar_t name[64] = {};
    // Index 7 is accepted although the camera count is 0, so this query answers with the family
    // name instead of checking the index.
    EXPECT_TRUE(driver.CameraNameGet(7, name, 64));
    EXPECT_EQ(std::wstring(name), L"SpectralInstrumentsPDCI");
    // The successful name query replaces the text Open left, so "Working!" is gone and the message
    // is empty.
    EXPECT_EQ(Message(driver), L"");
}

TEST_F(SpectralFixture, OpenFailuresNameTheirCause) {
    ModuleResources resources;
    {
        // The registry value names a folder, hence parent_path(). The library in this one can be
        // loaded but has no remove_isr, so Open gets past loading and fails at the function
        // lookup.
        RegistryWrite(std::filesystem::path(SPECINST_SIMULATOR_MISSING_PATH).parent_path().string());
        DriverSpectralPDCI driver(&resources);
        EXPECT_FALSE(driver.Open());
        EXPECT_EQ(Message(driver), L"Cannot locate function remove_isr. The driver is not compatible with ZYRA!");
    }
    {
        RegistryWrite((dir_ / "nowhere").string());
        DriverSpectralPDCI driver(&resources);
        EXPECT_FALSE(driver.Open());
        // rfind with position 0 tests for a prefix. The path in the middle of the message depends
        // on the sandbox folder, so only the two ends of the text are compared.
        EXPECT_EQ(Message(driver).rfind(L"Cannot load Spectral Instruments driver (", 0), 0u);
        EXPECT_NE(Message(driver).find(L"SpecInst.dll)!"), std::wstring::npos);
    }
}

TEST_F(SpectralFixture, TheTracingWrapperRecordsCallsAndNotesButNotThePolledCalls) {
    CaptureRecords capture;
    // Capture has to run before the wrapper exists, because the first of the eleven records
    // precedes the ones its calls produce.
    ASSERT_TRUE(capture.Start());
    ModuleResources resources;
    DriverSpectralPDCIDebug driver(&resources);
    ASSERT_TRUE(driver.Open());
    ASSERT_EQ(driver.install_isr(SPECINST_ISR_ADDRESS, SPECINST_ISR_UART, 0), 0);
    ASSERT_EQ(driver.init_com(19200, 0, 8, 1, 10000), 0);
    // This call and check_frame_complete() below have no entry in the expected table; the eight
    // other library calls and notes up to here, init_dma_sync and remove_isr make the rest.
    driver.chars_avail();
    driver.clear_buff();
    driver.send_char('S', 1);
    driver.check_frame_complete();
    EXPECT_EQ(driver.sendfile(250, "missing.bin"), SPECINST_FILE_NOT_FOUND);
    uint32_t block[DriverSpectralPDCI::kBlockWords] = {};
    for (int i = 0; i < DriverSpectralPDCI::kBlockWords; ++i) block[i] = static_cast<uint32_t>(100 + i);
    driver.ConfigurationNote(block);
    driver.FormatNote(block);
    driver.ReadoutNote(5, nullptr, 4096);
    uint16_t image[64] = {};
    ASSERT_EQ(driver.init_dma_sync(8, 8, image, 0, 2, 0, 0), 0);
    driver.remove_isr();
    const std::vector<CaptureRecords::Record> records = capture.WaitFor(11);
    ASSERT_EQ(records.size(), 11u);
    EXPECT_EQ(records[0].source, 1u);
    // Each pair is a call number and a record size in bytes. The two block notes are 156 bytes
    // long: the block starts at offset 28, which leaves 128 bytes, or 32 words of 4.
    const uint32_t expected[][2] = {{1, 40}, {6, 48}, {10, 32}, {7, 32}, {11, 292}, {17, 156},
                                    {18, 156}, {20, 40}, {15, 576}, {2, 32}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[1 + i].source, 4u);
        EXPECT_EQ(records[1 + i].call, expected[i][0]);
        EXPECT_EQ(records[1 + i].size, expected[i][1]);
    }
    uint32_t word = 0;
    std::memcpy(&word, records[4].bytes.data() + 28, 4);
    // The shift binds tighter than the bitwise or, so the expected word is 0x53 | 0x100 = 0x153:
    // the character in the low byte, the flag in the next.
    EXPECT_EQ(word, 'S' | 1u << 8) << "the character and its wait flag";
    EXPECT_STREQ(reinterpret_cast<const char*>(records[5].bytes.data() + 32), "missing.bin");
    EXPECT_EQ(std::memcmp(records[6].bytes.data() + 28, block, sizeof block), 0);
    std::memcpy(&word, records[8].bytes.data() + 36, 4);
    EXPECT_EQ(word, 4096u);
}

TEST(SpectralVacuum, ReadingsInterpolateBetweenCalibrationPoints) {
    struct Case {
        int reading;
        double pressure;
    };
    // Readings of 169 and 100 both give 0, and 2615 and 3000 both give 100, so the curve is flat
    // beyond its ends. The tolerance of 1e-4 allows for expected values rounded to four decimals,
    // such as 55.4545.
    for (const Case& c : {Case{169, 0.0}, Case{100, 0.0}, Case{200, 0.0032308}, Case{654, 0.1},
                          Case{1000, 0.275635}, Case{2615, 100.0}, Case{3000, 100.0}, Case{2600, 55.4545}}) {
        SCOPED_TRACE(c.reading);
        EXPECT_NEAR(DriverSpectralPDCI::VacuumPressure(c.reading), c.pressure, 1e-4);
    }
}

TEST(SpectralErrors, EveryKindHasItsText) {
    EXPECT_EQ(std::wstring(SpectralErrorText(6)), L"Host received different command from what was sent!");
    EXPECT_EQ(std::wstring(SpectralErrorText(13)), L"Controller received no!");
    EXPECT_EQ(std::wstring(SpectralErrorText(21)), L"No communication with the camera! Please reopen the camera.");
    // The text comes back as a pattern with %s still in it, so whoever shows it has to put in the
    // file name.
    EXPECT_EQ(std::wstring(SpectralErrorText(19)), L"Cannot find the str file (%s)!");
    // 0 and 22 fall just outside the numbers tested above, which reach 21, and both get the
    // fallback text instead of reading past a table.
    EXPECT_EQ(std::wstring(SpectralErrorText(0)), L"Spectral Instruments unknown error!");
    EXPECT_EQ(std::wstring(SpectralErrorText(22)), L"Spectral Instruments unknown error!");
    EXPECT_EQ(SpectralIsrKind(0), 0);
    EXPECT_EQ(SpectralIsrKind(3), 3);
    // 0 and 3 pass through unchanged, while 9 has no kind of its own and is folded into
    // kSpectralUndefined.
    EXPECT_EQ(SpectralIsrKind(9), kSpectralUndefined);
}

// Gives each test an opened driver with its interrupt and serial port set up. The base SetUp comes
// first because Open needs its registry entry. TearDown goes in reverse: the interrupt is removed
// while the driver still exists, and the driver is destroyed before the base resets the simulator.
// The null test covers a SetUp that stopped early, since TearDown runs then too.
class SpectralLinkTest : public SpectralFixture {
protected:
    void SetUp() override {
        SpectralFixture::SetUp();
        driver_ = std::make_unique<DriverSpectralPDCI>(&resources_);
        ASSERT_TRUE(driver_->Open());
        ASSERT_EQ(driver_->install_isr(SPECINST_ISR_ADDRESS, SPECINST_ISR_UART, 0), 0);
        ASSERT_EQ(driver_->init_com(19200, 0, 8, 1, 10000), 0);
    }
    void TearDown() override {
        if (driver_) driver_->remove_isr();
        driver_.reset();
        SpectralFixture::TearDown();
    }

    // Declared before driver_, which holds its address, so it is destroyed after the driver.
    ModuleResources resources_;
    std::unique_ptr<DriverSpectralPDCI> driver_;
    uint16_t kind_ = 0;
    bool connected_ = true;
    // Each call makes a new link over the same driver and the same two variables. A test can thus
    // change connected_ beforehand and read kind_ after a temporary link has gone.
    SpectralLink Link() { return SpectralLink(driver_.get(), &kind_, &connected_); }
};

TEST_F(SpectralLinkTest, WordsTravelMostSignificantByteFirst) {
    SpectralLink link = Link();
    link.SendWord(0x00000102, 0);
    // In the log, ">" marks a byte sent and "<" a byte received, each in hexadecimal.
    EXPECT_EQ(ByteLog(), ">00>00>01>02");
    const std::vector<std::string> sent = CallsNamed("send_char");
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[3], "send_char(2, 0) = 0");
}

TEST_F(SpectralLinkTest, BlocksAndStatusAreReadAndWritten) {
    SpectralLink link = Link();
    SpectralLink::Block configuration{}, format{};
    ASSERT_EQ(link.ReadConfiguration(configuration, true), STATUS_NO_ERROR);
    EXPECT_EQ(configuration[5], 2048u);
    EXPECT_EQ(configuration[14], 2531u);
    ASSERT_EQ(link.ReadFormat(format), STATUS_NO_ERROR);
    EXPECT_EQ(format[1], 2048u);
    EXPECT_EQ(format[8], 100u);
    // "P" is acknowledged before "L" is sent.
    EXPECT_EQ(ByteLog().substr(0, 12), ">50<50<59>4C");
    format[8] = 250;
    // Four different bytes, so a block written in the wrong byte order could not read back as the
    // same word.
    format[0] = 0x01020304;
    ASSERT_EQ(link.WriteFormat(format), STATUS_NO_ERROR);
    uint32_t word = 0;
    ASSERT_EQ(sim_.WordGet(1, -1, 8, &word), 0);
    EXPECT_EQ(word, 250u);
    ASSERT_EQ(sim_.WordGet(1, -1, 0, &word), 0);
    EXPECT_EQ(word, 0x01020304u);
    uint32_t status[16] = {};
    ASSERT_EQ(link.ReadStatus(status), STATUS_NO_ERROR);
    EXPECT_EQ(status[1], 2982u);
    EXPECT_EQ(status[2], 200u);
    EXPECT_EQ(link.CommandAcknowledged('S'), STATUS_NO_ERROR);
    ASSERT_EQ(link.ReadStatus(status), STATUS_NO_ERROR);
    EXPECT_EQ(status[0], 2531u);
}

TEST_F(SpectralLinkTest, FaultsEndInTheirKindsWithinTheirTimeOuts) {
    struct Case {
        const char* name;
        void (*arm)();
        uint16_t kind;
        uint64_t maximumMilliseconds;
    };
    // A kind of 0 means the command must still succeed: four wrong echoes are survived and the
    // fifth is fatal. The lambdas capture nothing, so they convert to plain function pointers;
    // they reach sim_ because it is static.
    const Case cases[] = {
        {"four wrong echoes", [] { sim_.EchoWrongNext(4); }, 0, 1000},
        {"five wrong echoes", [] { sim_.EchoWrongNext(5); }, kSpectralBadEcho, 1000},
        {"no", [] { sim_.AcknowledgeNoNext(1); }, kSpectralControllerNo, 1000},
        {"silence", [] { sim_.SilenceSet(1); }, kSpectralTimeout, 10100},
        {"no acknowledgement", [] { sim_.AcknowledgeDropNext(1); }, kSpectralTimeout, 30100},
        {"another baud", [] { sim_.ControllerBaudSet(9600); }, kSpectralTimeout, 10100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Baud rate and silence stay as set, so both are put back before the next fault is armed.
        sim_.ControllerBaudSet(19200);
        sim_.SilenceSet(0);
        c.arm();
        kind_ = 0;
        // Times are read from the simulator's manual clock, so a 30-second wait is measured
        // without being sat through.
        const uint64_t start = sim_.ClockMilliseconds();
        const Status status = Link().CommandAcknowledged('S');
        const uint64_t took = sim_.ClockMilliseconds() - start;
        EXPECT_EQ(status, c.kind == 0 ? STATUS_NO_ERROR : STATUS_DEVICE_ERROR);
        EXPECT_EQ(kind_, c.kind);
        EXPECT_LE(took, c.maximumMilliseconds);
        if (c.kind == kSpectralTimeout) {
            // A time-out must not come early either: silence has to last from 10000 to 10100 ms, a
            // missing acknowledgement from 30000 to 30100 ms.
            EXPECT_GE(took, c.maximumMilliseconds - 100);
        }
    }
}

TEST_F(SpectralLinkTest, AnOtherByteThanYesOrNoIsUnexpected) {
    SpectralLink link = Link();
    // The steps are taken singly instead of through CommandAcknowledged, so that the
    // acknowledgement is read where the controller answers with data.
    ASSERT_EQ(link.SendCommand('V'), STATUS_NO_ERROR);
    link.SendWord(2, 1);
    link.SendWord(0, 1);
    // The first word's top byte is no acknowledgement.
    EXPECT_EQ(link.ReceiveAcknowledge(), STATUS_DEVICE_ERROR);
    EXPECT_EQ(kind_, kSpectralUnexpectedResponse);
}

TEST_F(SpectralLinkTest, ADisconnectedCameraIsRefusedWithoutSerialTraffic) {
    connected_ = false;
    // SetUp has already made library calls, so the count is compared with this starting value and
    // not with zero.
    const size_t before = sim_.CallCount();
    EXPECT_EQ(Link().CommandAcknowledged('S'), STATUS_DEVICE_ERROR);
    EXPECT_EQ(kind_, kSpectralDisconnected);
    EXPECT_EQ(sim_.CallCount(), before);
}

}  // namespace
}  // namespace zyra::test
