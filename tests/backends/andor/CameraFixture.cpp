/*
 * Opens a simulated camera on a plain driver wrapper, reads settings as text and pulls frames
 * while moving the simulator's clock by hand. Open has to succeed first, because the helpers use
 * camera_ without a check. A wait costs no real time: a poll that finds no frame advances the
 * simulated clock instead of sleeping.
 */
#include "CameraFixture.h"

#include <algorithm>
#include <cstdint>

namespace zyra::test {

void CameraFixture::TearDown() {
    // Null when the test never opened a camera. The camera goes before the wrapper because it was
    // given a raw pointer to it.
    if (camera_ != nullptr) {
        camera_->CameraClose();
        delete camera_;
        camera_ = nullptr;
    }
    driver_.reset();
    AndorFixture::TearDown();
}

void CameraFixture::Open(uint32_t type) {
    ASSERT_EQ(sim_.CameraSet(type, 1), 0);
    // A later Open in the same test reuses the wrapper that is already open.
    if (driver_ == nullptr) {
        driver_ = std::make_unique<DriverAndor>(&resources_);
        ASSERT_TRUE(driver_->Open());
    }
    camera_ = new CameraAndor(&resources_, driver_.get(), 0);
    ASSERT_NE(camera_, nullptr);
    const Status status = camera_->CameraOpen();
    ASSERT_EQ(status, STATUS_NO_ERROR) << Text(status);
    // Reached only after CameraOpen succeeded, since a failed ASSERT returns from Open.
    driver_->ReferenceIncrement();
}

std::string CameraFixture::Text(Status status) {
    wchar_t text[1024];
    camera_->GetStatusText(status, text, 1024);
    std::string narrow;
    for (const wchar_t* c = text; *c; ++c) narrow += static_cast<char>(*c < 128 ? *c : '?');
    return narrow;
}

std::wstring CameraFixture::Get(const wchar_t* tag, const wchar_t* input) {
    wchar_t value[1024];
    std::wcsncpy(value, input, 1023);
    // wcsncpy adds no terminator when the input fills all 1023 characters. The buffer carries the
    // input in and the answer out.
    value[1023] = 0;
    const Status status = camera_->SettingGet(tag, value, 1024);
    EXPECT_EQ(status, STATUS_NO_ERROR) << Text(status);
    return value;
}

int CameraFixture::WaitForFrames(uint32_t limit, uint32_t step) {
    int frames = 0;
    // The defaults give up to 3001 polls, at 0, 20, ... 60000 ms.
    for (uint32_t waited = 0; waited <= limit; waited += step) {
        const Status status = camera_->AcquisitionFramesAvailable(&frames);
        EXPECT_EQ(status, STATUS_NO_ERROR) << Text(status);
        if (status != STATUS_NO_ERROR || frames > 0) return frames;
        sim_.ClockAdvance(step);
    }
    return frames;
}

std::vector<int> CameraFixture::ReadWaves(int total, int wave, Status* status) {
    std::vector<int> first;
    int bytes = 0, x = 0, y = 0;
    *status = camera_->AcquisitionGetSize(0, &bytes, &x, &y);
    if (*status != STATUS_NO_ERROR) return first;
    std::vector<uint16_t> buffer(static_cast<size_t>(bytes / 2) * static_cast<size_t>(wave));
    // The guard ends a stalled acquisition after 10000 polls, so the result can be shorter than
    // total with a good status.
    for (int guard = 0; static_cast<int>(first.size()) < total && guard < 10000; ++guard) {
        int available = 0;
        *status = camera_->AcquisitionFramesAvailable(&available);
        if (*status != STATUS_NO_ERROR) return first;
        if (available == 0) {
            sim_.ClockAdvance(10);
            continue;
        }
        // What a poll announced is read before the next poll, as the host does.
        while (available > 0 && static_cast<int>(first.size()) < total) {
            uint32_t elapsed = 0;
            int copied = 0;
            *status = camera_->AcquisitionGetFrames(std::min({wave, available, total - static_cast<int>(first.size())}), 0, buffer.data(), &elapsed, &copied);
            if (*status != STATUS_NO_ERROR) return first;
            // Without this break, available would never fall and the inner loop would not end.
            if (copied == 0) break;
            for (int i = 0; i < copied; ++i) {
                // Frames lie back to back, bytes / 2 pixels apart: at 2048 bytes a frame, frame 1
                // starts at element 1024.
                first.push_back(buffer[static_cast<size_t>(i) * static_cast<size_t>(bytes / 2)]);
            }
            available -= copied;
        }
    }
    return first;
}

}  // namespace zyra::test
