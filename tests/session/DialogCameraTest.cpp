// The camera selector behind the session's camera selection.
#include <cerrno>
#include <string>
#include <vector>

#include "camera/SettingsFile.h"
#include "core/ModuleObject.h"
#include "dialogs/ResourceIds.h"
#include "session/SessionDialogsStandard.h"
#include "platform/DialogWindow.h"
#include "platform/Seams.h"
#include "session/SessionFixture.h"

namespace zyra::test {
namespace {

// Drives the camera selection of a session through a scripted platform dialog and checks what the
// caller gets back: the status, the cancel flag and the camera. Select turns a test's answers into
// a dialog script and calls CameraSelect, while an observer watches the clicks. Tests that need
// the catalogue to fail drain the module's memory first and point taken_ at the holder, so that
// the observer can give the memory back at the OK click.
constexpr const wchar_t* kDemo = L"MorvaneCorporationDemonstration";

// Takes every block the module's allocator can give until released.
class MemoryTaken {
public:
    // System allocation must fail before the drain starts; otherwise the allocator could keep
    // growing and the inner loop would not end.
    MemoryTaken() {
        platform::FailCall(platform::SystemCall::MemoryAlloc, ENOMEM, 1u << 30);
        // Sizes fall by a factor of four from 65536 to 1, so space too small for one size is taken
        // by a later one; 1 / 4 is 0 and ends the loop.
        for (size_t size = 1 << 16; size >= 1; size /= 4) {
            while (void* block = ModuleObject::operator new(size)) blocks_.push_back(block);
        }
    }
    // A copy would own the same blocks and free them a second time.
    MemoryTaken(const MemoryTaken&) = delete;
    MemoryTaken& operator=(const MemoryTaken&) = delete;
    ~MemoryTaken() { Release(); }
    // Can run twice: after the observer's call at the OK click, the destructor finds blocks_
    // already cleared.
    void Release() {
        for (void* block : blocks_) ModuleObject::operator delete(block);
        blocks_.clear();
        platform::FailNone();
    }

private:
    std::vector<void*> blocks_;
};

class Selector : public SessionFixture {
protected:
    // The base comes first because it creates session_, which the next step uses.
    void SetUp() override {
        SessionFixture::SetUp();
        session_->DialogsSet(&SessionDialogsStandard::Instance());
        platform::DialogObserverSet(&Selector::Observe, this);
    }
    // The observer's context is this fixture, so it is removed before anything is torn down.
    void TearDown() override {
        platform::DialogObserverSet(nullptr, nullptr);
        platform::DialogScriptSet(nullptr);
        SessionFixture::TearDown();
    }

    // CameraSelect with these answers for the selector.
    Status Select(const std::string& answers, int* canceled, Camera** camera) {
        // Answers "click 3\nclick 2\n" become "dialog 524\nclick 3\nclick 2\n".
        EXPECT_TRUE(platform::DialogScriptSet(("dialog 524\n" + answers).c_str()));
        *canceled = -1;
        return session_->CameraSelect(canceled, camera);
    }
    static std::wstring Problem() {
        wchar_t text[1024];
        platform::DialogProblem(text, 1024);
        return text;
    }

    // Memory comes back once OK is clicked, before the session goes on.
    MemoryTaken* taken_ = nullptr;

private:
    static void Observe(const platform::DialogWindow&, const char* action, void* context) {
        auto* self = static_cast<Selector*>(context);
        if (self->taken_ != nullptr && std::string(action) == "click 1") self->taken_->Release();
    }
};

TEST_F(Selector, OkOpensTheSelectedCamera) {
    int canceled = -1;
    Camera* camera = nullptr;
    ASSERT_EQ(Select("expect 4 \"MorvaneCorporationDemonstration\"\nexpect 4 enabled\nclick 1\n", &canceled, &camera),
              STATUS_NO_ERROR);
    EXPECT_EQ(Problem(), L"");
    EXPECT_EQ(canceled, 0);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->State(), CAMERA_OPEN);
    EXPECT_STREQ(session_->ChosenCamera(), kDemo);
}

TEST_F(Selector, CancelAndDetailsOpenNothing) {
    int canceled = -1;
    Camera* camera = nullptr;
    ASSERT_EQ(Select("click 3\nclick 2\n", &canceled, &camera), STATUS_NO_ERROR);
    EXPECT_EQ(Problem(), L"");
    EXPECT_EQ(canceled, 1);
    EXPECT_EQ(camera, nullptr);
    EXPECT_EQ(OpenCameras(), 0u);
    // Details wrote the report and, with no handler, named it; the dialog stayed open.
    EXPECT_TRUE(std::filesystem::exists(SettingsFolder() / "ZYRACameraEnumeration.txt"));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find(L"ZYRACameraEnumeration.txt"), std::wstring::npos);
}

// An empty list confirmed chose nothing: no camera comes from the default
// settings file, which is what an empty camera string would open.
TEST_F(Selector, OkOnAnEmptyListIsCancel) {
    {
        // The inner scope destroys this session once the settings file is saved; the file stays,
        // so a selection wrongly passed on as an empty string would open a camera and fail the
        // test.
        Session other(nullptr, nullptr);
        Camera* saved = nullptr;
        ASSERT_EQ(other.CameraOpenFromString(kDemo, &saved), STATUS_NO_ERROR);
        ASSERT_EQ(SettingsFileSave(*saved), STATUS_NO_ERROR);
    }
    int canceled = -1;
    Camera* camera = nullptr;
    MemoryTaken taken;
    taken_ = &taken;
    ASSERT_EQ(Select("expect 4 \"\"\nexpect 4 enabled\nclick 1\n", &canceled, &camera), STATUS_NO_ERROR)
        << std::string(Problem().begin(), Problem().end());
    // The holder is a local, so the fixture drops its pointer before the holder goes.
    taken_ = nullptr;
    EXPECT_EQ(Problem(), L"");
    EXPECT_EQ(canceled, 1);
    EXPECT_EQ(camera, nullptr);
    EXPECT_EQ(OpenCameras(), 0u);
}

// Unlike the empty-list test, the session already has a camera open here, and control 4 is
// expected disabled rather than enabled.
TEST_F(Selector, ACatalogueThatCannotBeCountedLeavesTheListOff) {
    Camera* open = nullptr;
    ASSERT_EQ(session_->CameraOpenFromString(kDemo, &open), STATUS_NO_ERROR);
    int canceled = -1;
    Camera* camera = nullptr;
    MemoryTaken taken;
    taken_ = &taken;
    ASSERT_EQ(Select("expect 4 disabled\nclick 1\n", &canceled, &camera), STATUS_NO_ERROR);
    taken_ = nullptr;
    EXPECT_EQ(Problem(), L"");
    EXPECT_EQ(canceled, 1);
    EXPECT_EQ(camera, nullptr);
}

// Calls CameraSelect directly, since Select would script the dialog; canceled is still set to 1
// beside the error.
TEST_F(Selector, ASelectorThatCannotBeShownIsAnInternalError) {
    int canceled = -1;
    Camera* camera = nullptr;
    ASSERT_TRUE(platform::DialogScriptSet(""));
    EXPECT_EQ(session_->CameraSelect(&canceled, &camera), STATUS_INTERNAL_ERROR);
    EXPECT_EQ(canceled, 1);
    EXPECT_EQ(camera, nullptr);
}

}  // namespace
}  // namespace zyra::test
