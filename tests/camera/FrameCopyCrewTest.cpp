#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "camera/FrameCopy.h"
#include "camera/FrameCopyCrew.h"

namespace zyra {
namespace {

// Large enough for every share a full crew takes; rows of no whole block.
constexpr int kWidth = 2050, kHeight = 1031;
constexpr size_t kPixels = size_t(kWidth) * kHeight;

struct Frames {
    std::vector<uint16_t> source16 = std::vector<uint16_t>(kPixels);
    std::vector<uint32_t> source32 = std::vector<uint32_t>(kPixels);
    explicit Frames(uint32_t seed) {
        std::mt19937 random(seed);
        for (auto& p : source16) p = uint16_t(random());
        for (auto& p : source32) p = uint32_t(random());
    }
};

// The crew's copy in every orientation against the single-threaded one.
std::string CrewDifference(FrameCopyCrew& crew, const Frames& frames) {
    std::vector<uint16_t> want(kPixels), got(kPixels);
    for (int rotation = 0; rotation < 4; ++rotation)
        for (int mirror = 0; mirror < 2; ++mirror) {
            const std::string where = " rotation " + std::to_string(rotation) + " mirror " + std::to_string(mirror);
            CopyFrame16(frames.source16.data(), want.data(), kWidth, kHeight, rotation, mirror);
            std::fill(got.begin(), got.end(), 0xA5A5);
            crew.Copy16(frames.source16.data(), got.data(), kWidth, kHeight, rotation, mirror);
            if (got != want) return "16-bit" + where;
            CopyFrame32(frames.source32.data(), want.data(), kWidth, kHeight, rotation, mirror, 5);
            std::fill(got.begin(), got.end(), 0xA5A5);
            crew.Copy32(frames.source32.data(), got.data(), kWidth, kHeight, rotation, mirror, 5);
            if (got != want) return "32-bit" + where;
        }
    return {};
}

TEST(FrameCopyCrew, SharesGiveTheSingleThreadedFrameWithAnyNumberOfHelpers) {
    const Frames frames(7);
    FrameCopyCrew crew;
    EXPECT_EQ(CrewDifference(crew, frames), "") << "no helpers";
    for (int helpers = 1; helpers <= FrameCopyCrew::kMostHelpers; ++helpers) {
        crew.Start(helpers);
        ASSERT_EQ(crew.Helpers(), helpers);
        EXPECT_EQ(CrewDifference(crew, frames), "") << helpers << " helpers";
    }
    // Stopped and started again, as a camera's crew outlives its acquisitions.
    crew.Stop();
    EXPECT_EQ(crew.Helpers(), 0);
    crew.Start(FrameCopyCrew::kMostHelpers + 5);
    EXPECT_EQ(crew.Helpers(), FrameCopyCrew::kMostHelpers);
    EXPECT_EQ(CrewDifference(crew, frames), "") << "restarted";
}

// A vendor thread and the host thread copying at once: one takes the crew,
// the other copies alone, and both get their own frames.
TEST(FrameCopyCrew, TwoCallersAtOnceEachGetTheirOwnFrame) {
    FrameCopyCrew crew;
    crew.Start(FrameCopyCrew::kMostHelpers);
    const Frames first(1), second(2);
    std::string firstDifference, secondDifference;
    std::thread other([&] {
        for (int round = 0; round < 3 && firstDifference.empty(); ++round)
            firstDifference = CrewDifference(crew, first);
    });
    for (int round = 0; round < 3 && secondDifference.empty(); ++round)
        secondDifference = CrewDifference(crew, second);
    other.join();
    EXPECT_EQ(firstDifference, "");
    EXPECT_EQ(secondDifference, "");
}

}  // namespace
}  // namespace zyra
