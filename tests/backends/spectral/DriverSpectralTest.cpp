// The interface library wrapper and the controller link against the
// simulated library and its controller.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SpectralFixture.h"
#include "backends/spectral/DriverSpectralPDCI.h"
#include "backends/spectral/SpectralLink.h"
#include "core/ModuleResources.h"

namespace zyra::test {
namespace {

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
    EXPECT_EQ(sim_.CallCount(), 0u);
    EXPECT_TRUE(driver.IsDriverSpectralPDCI());
    EXPECT_EQ(driver.CameraCountGet(), 0);
    wchar_t name[64] = {};
    EXPECT_TRUE(driver.CameraNameGet(7, name, 64));
    EXPECT_EQ(std::wstring(name), L"SpectralInstrumentsPDCI");
    EXPECT_EQ(Message(driver), L"");
}

TEST_F(SpectralFixture, OpenFailuresNameTheirCause) {
    ModuleResources resources;
    {
        RegistryWrite(std::filesystem::path(SPECINST_SIMULATOR_MISSING_PATH).parent_path().string());
        DriverSpectralPDCI driver(&resources);
        EXPECT_FALSE(driver.Open());
        EXPECT_EQ(Message(driver), L"Cannot locate function remove_isr. The driver is not compatible with ZYRA!");
    }
    {
        RegistryWrite((dir_ / "nowhere").string());
        DriverSpectralPDCI driver(&resources);
        EXPECT_FALSE(driver.Open());
        EXPECT_EQ(Message(driver).rfind(L"Cannot load Spectral Instruments driver (", 0), 0u);
        EXPECT_NE(Message(driver).find(L"SpecInst.dll)!"), std::wstring::npos);
    }
}

TEST(SpectralVacuum, ReadingsInterpolateBetweenCalibrationPoints) {
    struct Case {
        int reading;
        double pressure;
    };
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
    EXPECT_EQ(std::wstring(SpectralErrorText(19)), L"Cannot find the str file (%s)!");
    EXPECT_EQ(std::wstring(SpectralErrorText(0)), L"Spectral Instruments unknown error!");
    EXPECT_EQ(std::wstring(SpectralErrorText(22)), L"Spectral Instruments unknown error!");
    EXPECT_EQ(SpectralIsrKind(0), 0);
    EXPECT_EQ(SpectralIsrKind(3), 3);
    EXPECT_EQ(SpectralIsrKind(9), kSpectralUndefined);
}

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

    ModuleResources resources_;
    std::unique_ptr<DriverSpectralPDCI> driver_;
    uint16_t kind_ = 0;
    bool connected_ = true;
    SpectralLink Link() { return SpectralLink(driver_.get(), &kind_, &connected_); }
};

TEST_F(SpectralLinkTest, WordsTravelMostSignificantByteFirst) {
    SpectralLink link = Link();
    link.SendWord(0x00000102, 0);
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
    const Case cases[] = {
        {"four wrong echoes", [] { sim_.EchoWrongNext(4); }, 0, 1000},
        {"five wrong echoes", [] { sim_.EchoWrongNext(5); }, kSpectralBadEcho, 1000},
        {"no", [] { sim_.AcknowledgeNoNext(1); }, kSpectralControllerNo, 1000},
        {"silence", [] { sim_.SilenceSet(1); }, kSpectralTimeout, 10100},
        {"another baud", [] { sim_.ControllerBaudSet(9600); }, kSpectralTimeout, 10100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim_.ControllerBaudSet(19200);
        sim_.SilenceSet(0);
        c.arm();
        kind_ = 0;
        const uint64_t start = sim_.ClockMilliseconds();
        const Status status = Link().CommandAcknowledged('S');
        const uint64_t took = sim_.ClockMilliseconds() - start;
        EXPECT_EQ(status, c.kind == 0 ? STATUS_NO_ERROR : STATUS_DEVICE_ERROR);
        EXPECT_EQ(kind_, c.kind);
        EXPECT_LE(took, c.maximumMilliseconds);
        if (c.kind == kSpectralTimeout) {
            EXPECT_GE(took, 10000u);
        }
    }
}

TEST_F(SpectralLinkTest, AnOtherByteThanYesOrNoIsUnexpected) {
    SpectralLink link = Link();
    ASSERT_EQ(link.SendCommand('V'), STATUS_NO_ERROR);
    link.SendWord(2, 1);
    link.SendWord(0, 1);
    // The first word's top byte is no acknowledgement.
    EXPECT_EQ(link.ReceiveAcknowledge(), STATUS_DEVICE_ERROR);
    EXPECT_EQ(kind_, kSpectralUnexpectedResponse);
}

TEST_F(SpectralLinkTest, ADisconnectedCameraIsRefusedWithoutSerialTraffic) {
    connected_ = false;
    const size_t before = sim_.CallCount();
    EXPECT_EQ(Link().CommandAcknowledged('S'), STATUS_DEVICE_ERROR);
    EXPECT_EQ(kind_, kSpectralDisconnected);
    EXPECT_EQ(sim_.CallCount(), before);
}

}  // namespace
}  // namespace zyra::test
