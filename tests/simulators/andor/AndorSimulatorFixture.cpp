/*
 * Loads the simulated Andor library once for a whole test suite, binds its entry points and gives
 * each test a freshly reset device. Resolve fills the table of function pointers through which the
 * fixture's helpers then call, so the library must stay loaded while that table is in use. Steps
 * builds the sensor coordinates of a Layout, from which ImageMatches computes the pixels it
 * expects.
 */
#include "AndorSimulatorFixture.h"

#include <algorithm>
#include <limits>

namespace zyra::test {

platform::DynamicLibrary* AndorSimulatorTest::library_ = nullptr;
AndorLibrary AndorSimulatorTest::sdk_;

std::vector<std::string> AndorLibrary::Resolve(const platform::DynamicLibrary& library) {
    std::vector<std::string> missing;
    auto find = [&](auto& field, const char* name) {
        field = reinterpret_cast<std::remove_reference_t<decltype(field)>>(library.Find(name));
        // A missing name leaves its field null and the search goes on, so one call reports them
        // all.
        if (field == nullptr) missing.push_back(name);
    };
#define ZYRA_ANDOR_FIND(name, ...) find(name, #name);
    ZYRA_ANDOR_ENTRY_POINTS(ZYRA_ANDOR_FIND)
#undef ZYRA_ANDOR_FIND
#define ZYRA_SIM_FIND(name) find(name, "ZyraSimAndor_" #name);
    ZYRA_SIM_ANDOR_TEST_CONTROL(ZYRA_SIM_FIND)
#undef ZYRA_SIM_FIND
    return missing;
}

std::vector<int32_t> Steps(int32_t first, int32_t step, int32_t count) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < count; ++i) values.push_back(first + i * step);
    return values;
}

::testing::AssertionResult ImageMatches(const int32_t* pixels, int32_t image, const Layout& layout) {
    // The number is cut to 16 bits, so image 65537 must start with 1. The image needs at least one
    // pixel.
    if (pixels[0] != (image & 0xFFFF))
        return ::testing::AssertionFailure() << "first pixel " << pixels[0] << " for image " << image;
    size_t k = 0;
    for (int32_t y : layout.rows)
        for (int32_t x : layout.columns) {
            // Saturated where the accumulated sum leaves 32 bits.
            const auto expected = static_cast<int32_t>(std::min<int64_t>(
                int64_t{(7 * image + x + 3 * y) % 4096} * layout.accumulations, std::numeric_limits<int32_t>::max()));
            if (k != 0 && pixels[k] != expected)
                return ::testing::AssertionFailure()
                       << "image " << image << " pixel " << k << " (sensor " << x << ", " << y << ") is "
                       << pixels[k] << ", expected " << expected;
            ++k;
        }
    return ::testing::AssertionSuccess();
}

void AndorSimulatorTest::SetUpTestSuite() {
    library_ = new platform::DynamicLibrary;
    // A failed load is reported by SetUp, not here.
    if (library_->Load(ANDOR_SIMULATOR_PATH)) sdk_.Resolve(*library_);
}

void AndorSimulatorTest::TearDownTestSuite() {
    delete library_;
    library_ = nullptr;
    // Its pointers led into the library just unloaded.
    sdk_ = AndorLibrary();
}

void AndorSimulatorTest::SetUp() {
    ASSERT_TRUE(library_->Loaded()) << ANDOR_SIMULATOR_PATH;
    ASSERT_NE(sdk_.Reset, nullptr);
    sdk_.Reset();
}

void AndorSimulatorTest::Open(uint32_t type) {
    ASSERT_EQ(sdk_.CameraSet(type, 1), 0);
    ASSERT_EQ(sdk_.Initialize("/opt/andor/drivers"), DRV_SUCCESS);
}

int32_t AndorSimulatorTest::Status() {
    int32_t status = 0;
    EXPECT_EQ(sdk_.GetStatus(&status), DRV_SUCCESS);
    return status;
}

std::string AndorSimulatorTest::CallFromEnd(size_t index) {
    size_t count = sdk_.CallCount();
    // Without this, an index past the log would wrap the unsigned subtraction below. With 5 calls,
    // index 0 reads record 4.
    if (index >= count) return {};
    char text[512];
    sdk_.CallGet(count - 1 - index, text, sizeof text, nullptr, nullptr);
    return text;
}

}  // namespace zyra::test
