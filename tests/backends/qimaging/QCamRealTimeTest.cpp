// A simulated QImaging library that no test drives behaves like the camera
// in real time: nothing calls its control functions, and queued frames are
// still filled with the simulator's pattern and called back from the
// library's own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "TestSystem.h"
#include "backends/qimaging/QCamApi.h"
#include "platform/Clock.h"
#include "platform/DynamicLibrary.h"

namespace zyra::test {
namespace {

// The test loads its own copy of the simulated library, opens a camera and queues three small
// frames, then waits in real time for them to come back. The library calls Done from its own
// thread, and this struct carries the count and the caller's thread to the waiting test, which is
// why both members are atomic. Settings have to be sent and streaming switched on before frames
// are queued. The frames, their pixels and this struct must stay alive until the library has
// finished with them.
struct Completions {
    std::atomic<int> frames{0};
    std::atomic<uint32_t> thread{0};
};

void ZYRA_QCAM_CALL Done(void* user, uint32_t, qcam_code code, uint32_t flags) {
    auto* completions = static_cast<Completions*>(user);
    // Stored before the count goes up, so a test that sees the full count also sees a thread
    // number.
    completions->thread = platform::CurrentThreadId();
    if (code == qerrSuccess && (flags & QCAM_FRAME_DONE) != 0) ++completions->frames;
}

// Casts the found address to the given function pointer type. A missing name gives null, which the
// macro below turns into a failed assertion.
template <class F>
F Find(const platform::DynamicLibrary& library, const char* name) {
    return reinterpret_cast<F>(library.Find(name));
}

TEST(QCamRealTime, ALibraryNoTestDrivesFillsItsQueuedFramesOnItsOwnThread) {
    // A copy of its own: a library this process loaded before has had its clock taken.
    const std::filesystem::path folder = TemporaryFolderMake("zyra-qimaging-realtime-");
    const std::filesystem::path copy = folder / std::filesystem::path(QIMAGING_SIMULATOR_PATH).filename();
    std::filesystem::copy_file(QIMAGING_SIMULATOR_PATH, copy);
    {
        // The inner block ends the library's life before the folder is removed, as Windows does
        // not delete a DLL that is still loaded.
        platform::DynamicLibrary library;
        ASSERT_TRUE(library.Load(PathText(copy).c_str()));
// Each use declares a local pointer with the function's own name and the type from the API header.
// The local name hides the declared function, so the calls below read like direct ones but go to
// the copy just loaded.
#define ZYRA_QCAM_FIND(name) const auto name = Find<decltype(&::name)>(library, #name); ASSERT_NE(name, nullptr);
        ZYRA_QCAM_FIND(QCam_LoadDriver)
        ZYRA_QCAM_FIND(QCam_ReleaseDriver)
        ZYRA_QCAM_FIND(QCam_OpenCamera)
        ZYRA_QCAM_FIND(QCam_CloseCamera)
        ZYRA_QCAM_FIND(QCam_ReadDefaultSettings)
        ZYRA_QCAM_FIND(QCam_SetParam)
        ZYRA_QCAM_FIND(QCam_SendSettingsToCam)
        ZYRA_QCAM_FIND(QCam_SetStreaming)
        ZYRA_QCAM_FIND(QCam_QueueFrame)
        ZYRA_QCAM_FIND(QCam_Abort)
#undef ZYRA_QCAM_FIND
        constexpr uint32_t kWidth = 16, kHeight = 8;
        constexpr int kFrames = 3;
        ASSERT_EQ(QCam_LoadDriver(), qerrSuccess);
        qcam_handle handle = 0;
        ASSERT_EQ(QCam_OpenCamera(100, &handle), qerrSuccess);
        QCamSettings settings{};
        settings.size = QCAM_SETTINGS_SIZE;
        ASSERT_EQ(QCam_ReadDefaultSettings(handle, &settings), qerrSuccess);
        ASSERT_EQ(QCam_SetParam(&settings, qprmExposure, 1000), qerrSuccess);
        ASSERT_EQ(QCam_SetParam(&settings, qprmRoiWidth, kWidth), qerrSuccess);
        ASSERT_EQ(QCam_SetParam(&settings, qprmRoiHeight, kHeight), qerrSuccess);
        // SetParam changes the block in memory; this call passes the exposure and the 16 by 8
        // region on to the camera.
        ASSERT_EQ(QCam_SendSettingsToCam(handle, &settings), qerrSuccess);
        ASSERT_EQ(QCam_SetStreaming(handle, 1), qerrSuccess);
        std::vector<uint16_t> pixels(kWidth * kHeight * kFrames);
        QCamFrame frames[kFrames] = {};
        Completions completions;
        for (int i = 0; i < kFrames; ++i) {
            // All frames share one vector of 384 values, so frame i starts at value 128 * i. The
            // size beside it is in bytes, 256 for each frame. The vector must not grow while
            // frames are queued, or these pointers would dangle.
            frames[i].buffer = pixels.data() + i * kWidth * kHeight;
            frames[i].bufferSize = kWidth * kHeight * 2;
            ASSERT_EQ(QCam_QueueFrame(handle, &frames[i], &Done, QCAM_FRAME_DONE, &completions, static_cast<uint32_t>(i)),
                      qerrSuccess);
        }
        // Waits on the real clock, since nothing advances a simulated one here. The limit turns a
        // library that stays silent into a failure instead of a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (completions.frames < kFrames && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(completions.frames, kFrames) << "the frames never came";
        EXPECT_NE(completions.thread.load(), platform::CurrentThreadId());
        for (int n = 1; n <= kFrames; ++n) {
            // Frames are numbered from one in the order they were queued, so frame n is in buffer
            // n - 1. The second pixel checked is column 2 of row 1, at index 18: 12 in the first
            // frame and 26 in the third.
            const uint16_t* frame = pixels.data() + (n - 1) * kWidth * kHeight;
            EXPECT_EQ(frame[0], n);
            EXPECT_EQ(frame[kWidth + 2], (7 * n + 2 + 3) % 4096);
        }
        // Abort comes first, so the library lets go of its queue before streaming, camera and
        // driver are shut down in the reverse order of their start.
        EXPECT_EQ(QCam_Abort(handle), qerrSuccess);
        EXPECT_EQ(QCam_SetStreaming(handle, 0), qerrSuccess);
        EXPECT_EQ(QCam_CloseCamera(handle), qerrSuccess);
        EXPECT_EQ(QCam_ReleaseDriver(), qerrSuccess);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zyra::test
