// A simulated Andor library that no test drives behaves like the camera in
// real time: nothing calls its control functions, and an acquisition still
// delivers its images with the simulator's pattern.
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "AndorSimulatorFixture.h"
#include "TestSystem.h"

namespace zyra::test {
namespace {

TEST(AndorSimulatorRealTime, ALibraryNoTestDrivesDeliversItsImages) {
    // A copy of its own: a library this process loaded before may have had
    // its clock taken by another test.
    const std::filesystem::path folder = TemporaryFolderMake("zyra-andor-realtime-");
    const std::filesystem::path copy = folder / std::filesystem::path(ANDOR_SIMULATOR_PATH).filename();
    std::filesystem::copy_file(ANDOR_SIMULATOR_PATH, copy);
    {
        platform::DynamicLibrary library;
        ASSERT_TRUE(library.Load(PathText(copy).c_str()));
        AndorLibrary sdk;
        ASSERT_TRUE(sdk.Resolve(library).empty());

        constexpr int32_t kImages = 3, kWidth = 16, kHeight = 8;
        ASSERT_EQ(sdk.Initialize("/opt/andor"), DRV_SUCCESS);
        ASSERT_EQ(sdk.SetAcquisitionMode(ANDOR_ACQUISITION_KINETICS), DRV_SUCCESS);
        ASSERT_EQ(sdk.SetNumberKinetics(kImages), DRV_SUCCESS);
        ASSERT_EQ(sdk.SetExposureTime(0.001f), DRV_SUCCESS);
        ASSERT_EQ(sdk.SetImage(1, 1, 1, kWidth, 1, kHeight), DRV_SUCCESS);
        ASSERT_EQ(sdk.StartAcquisition(), DRV_SUCCESS);

        int32_t accumulations = 0, series = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (series < kImages && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_EQ(sdk.GetAcquisitionProgress(&accumulations, &series), DRV_SUCCESS);
        }
        ASSERT_EQ(series, kImages) << "the images never came";

        std::vector<int32_t> pixels(kWidth * kHeight * kImages);
        ASSERT_EQ(sdk.GetAcquiredData(pixels.data(), static_cast<andor_u32>(pixels.size())), DRV_SUCCESS);
        const Layout layout{Steps(0, 1, kWidth), Steps(0, 1, kHeight)};
        for (int32_t image = 1; image <= kImages; ++image)
            EXPECT_TRUE(ImageMatches(pixels.data() + (image - 1) * kWidth * kHeight, image, layout));
        EXPECT_EQ(sdk.ShutDown(), DRV_SUCCESS);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zyra::test
