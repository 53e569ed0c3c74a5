/*
 * Checks that the demonstration driver needs only Open to report its camera, and that asking for a
 * camera name keeps to the caller's buffer length and clears the message Open had set.
 */
#include <gtest/gtest.h>

#include <cwchar>

#include "backends/morvane/DriverMorvaneDemo.h"
#include "core/ModuleResources.h"

namespace zyra {
namespace {

TEST(DriverMorvaneDemo, OpensWithOneCameraAndNoLibrary) {
    ModuleResources resources;
    DriverMorvaneDemo driver(&resources);
    wchar_t message[520];
    EXPECT_EQ(driver.CameraCountGet(), 0);
    driver.MessageGet(message, 520);
    EXPECT_STREQ(message, L"Not available");

    ASSERT_TRUE(driver.Open());
    EXPECT_EQ(driver.CameraCountGet(), 1);
    driver.MessageGet(message, 520);
    EXPECT_STREQ(message, L"Working");
    EXPECT_EQ(driver.LibraryPath(), nullptr);

    EXPECT_TRUE(driver.IsDriverMorvaneDemo());
    const Driver& base = driver;
    for (bool other : {base.IsDriverAndor(), base.IsDriverRoperPVCAM(), base.IsDriverQImaging(),
                       base.IsDriverEDTPCIDV(), base.IsDriverDigitalCamcorder(), base.IsDriverCookePCOPixelFly()}) {
        EXPECT_FALSE(other);
    }
    driver.Close();
    EXPECT_EQ(driver.CameraCountGet(), 1) << "Close has nothing to release";
}

TEST(DriverMorvaneDemo, EveryIndexNamesTheFamilyCutToTheBufferAndEmptiesTheMessage) {
    // The name has 31 characters, so 32 is the shortest length that holds it with its terminator:
    // 31 cuts it to 30 characters, and 8 leaves the 7 of "Morvane". Indexes 7 and -1 answer like
    // 0, because the index does not select or refuse anything.
    struct Case {
        int index;
        int length;
        const wchar_t* name;
    } cases[] = {
        {0, 64, L"MorvaneCorporationDemonstration"},
        {7, 64, L"MorvaneCorporationDemonstration"},
        {-1, 32, L"MorvaneCorporationDemonstration"},
        {0, 31, L"MorvaneCorporationDemonstratio"},
        {0, 8, L"Morvane"},
        {0, 1, L""},
    };
    for (const Case& c : cases) {
        ModuleResources resources;
        DriverMorvaneDemo driver(&resources);
        ASSERT_TRUE(driver.Open());
        wchar_t name[65];
        // The buffer has one element more than the largest length, 64, so name[c.length] exists in
        // every case and keeps the fill unless the driver wrote too far.
        std::wmemset(name, L'#', 65);
        EXPECT_TRUE(driver.CameraNameGet(c.index, name, c.length));
        EXPECT_STREQ(name, c.name) << "index " << c.index << ", length " << c.length;
        EXPECT_EQ(name[c.length], L'#') << "nothing written past the length";
        wchar_t message[520];
        driver.MessageGet(message, 520);
        EXPECT_STREQ(message, L"");
    }

    ModuleResources resources;
    DriverMorvaneDemo driver(&resources);
    // Length 0 leaves no room even for a terminator, so the buffer must stay as it is. A null
    // buffer is accepted too, and both calls still answer true.
    wchar_t untouched[4] = L"abc";
    EXPECT_TRUE(driver.CameraNameGet(0, untouched, 0));
    EXPECT_STREQ(untouched, L"abc");
    EXPECT_TRUE(driver.CameraNameGet(0, nullptr, 16));
}

}  // namespace
}  // namespace zyra
