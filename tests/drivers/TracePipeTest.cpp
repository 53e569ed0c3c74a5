// The trace pipe on POSIX: where its socket may live, who may be written to,
// what Listen replaces, and writes whose reader has gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "TraceFixture.h"
#include "platform/SystemError.h"
#include "platform/TraceListener.h"
#include "platform/TracePipe.h"

using namespace zyra::platform;
using namespace tracetest;
namespace fs = std::filesystem;

namespace {

class TracePipeTest : public TraceFixture {
protected:
    // A pipe name of this test alone, also in folders that other tests share.
    std::string Name() const { return "\\\\.\\pipe\\ZyraTest-" + dir_.filename().string(); }
};

uint32_t OtherUser() { return 4000000002u; }

// What the listener takes of one message written on another thread (the
// writer waits for the reader); the size as sent must be the message's.
std::string Passed(TracePipe& pipe, TraceListener& listener, const std::string& message, size_t capacity = 64) {
    bool written = false;
    std::thread writer([&] { written = pipe.Write(message.data(), message.size()); });
    std::string buffer(capacity, '\0');
    size_t bytes = 0;
    TraceListener::Result result = listener.Receive(buffer.data(), capacity, &bytes, 5000);
    writer.join();
    EXPECT_TRUE(written);
    if (result != TraceListener::Result::Message) return "(nothing)";
    EXPECT_EQ(bytes, message.size());
    buffer.resize(std::min(bytes, capacity));
    return buffer;
}

TEST_F(TracePipeTest, AFolderHoldsPipesOnlyWhenItIsTheUsersOwnWithMode0700) {
    const fs::path missing = dir_ / "missing";
    EXPECT_FALSE(TraceFolderReady(missing.c_str(), false));
    EXPECT_EQ(LastErrorGet(), uint32_t{ENOENT});
    EXPECT_FALSE(fs::exists(missing));
    ASSERT_TRUE(TraceFolderReady(missing.c_str(), true));
    EXPECT_EQ(fs::status(missing).permissions(), fs::perms::owner_all);

    const fs::path open = dir_ / "open";
    fs::create_directory(open);
    fs::permissions(open, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const fs::path file = dir_ / "file";
    std::ofstream(file) << "x";
    fs::permissions(file, fs::perms::owner_all);
    const fs::path link = dir_ / "link";
    fs::create_directory_symlink(missing, link);

    struct Case {
        fs::path folder;
        bool create;
        bool ready;
    };
    const Case cases[] = {
        {missing, false, true}, {open, false, false}, {open, true, false}, {file, true, false}, {link, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TraceFolderReady(c.folder.c_str(), c.create), c.ready) << c.folder;
        if (!c.ready) {
            EXPECT_EQ(LastErrorGet(), uint32_t{EACCES}) << c.folder;
        }
    }
    EXPECT_EQ(fs::status(open).permissions() & fs::perms::group_read, fs::perms::group_read) << "left as it was";

    TraceUserSourceSet(OtherUser);
    EXPECT_FALSE(TraceFolderReady(missing.c_str(), true)) << "a folder of another user";
}

TEST_F(TracePipeTest, WithoutARuntimeFolderThePipeLivesInTheUsersTmpFolder) {
    unsetenv("XDG_RUNTIME_DIR");
    TraceListener listener;
    ASSERT_TRUE(listener.Listen(Name().c_str())) << LastErrorGet();
    const fs::path path = listener.Path();
    EXPECT_EQ(path.parent_path().filename().string().rfind("zyra-", 0), 0u) << path;
    EXPECT_EQ(fs::status(path.parent_path()).permissions(), fs::perms::owner_all);
    EXPECT_TRUE(fs::is_socket(fs::symlink_status(path)));
    TracePipe pipe;
    ASSERT_TRUE(pipe.Open(Name().c_str()));
    EXPECT_EQ(Passed(pipe, listener, "hello"), "hello");
    listener.Close();
    EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << "Close removes the pipe";
}

TEST_F(TracePipeTest, AFolderOfAnotherUserIsUsedByNeitherEnd) {
    unsetenv("XDG_RUNTIME_DIR");
    TraceUserSourceSet(OtherUser);
    const fs::path folder = "/tmp/zyra-" + std::to_string(OtherUser());
    fs::remove_all(folder);
    TracePipe pipe;
    EXPECT_FALSE(pipe.Open(Name().c_str()));
    EXPECT_FALSE(fs::exists(folder)) << "the writing end makes no folder";
    TraceListener listener;
    EXPECT_FALSE(listener.Listen(Name().c_str())) << "made, the folder is still not the other user's";
    EXPECT_EQ(LastErrorGet(), uint32_t{EACCES});
    fs::remove_all(folder);
}

TEST_F(TracePipeTest, NamesThatAreNotAPipeOfTheirOwnAreRefused) {
    const char* const names[] = {"MorvaneCapture", "\\\\.\\pipe\\", "\\\\.\\pipe\\..", "\\\\.\\pipe\\a/b",
                                 "\\\\.\\pipe\\a\\b", "\\\\.\\Pipe\\MorvaneCapture"};
    for (const char* name : names) {
        TracePipe pipe;
        TraceListener listener;
        EXPECT_FALSE(listener.Listen(name)) << name;
        EXPECT_EQ(LastErrorGet(), uint32_t{EINVAL}) << name;
        EXPECT_FALSE(pipe.Open(name)) << name;
    }
}

TEST_F(TracePipeTest, ListenReplacesNoLiveListenerAndNothingThatIsNotAPipe) {
    TraceListener first;
    ASSERT_TRUE(first.Listen(Name().c_str()));
    TraceListener second;
    EXPECT_FALSE(second.Listen(Name().c_str()));
    EXPECT_EQ(LastErrorGet(), uint32_t{EADDRINUSE});

    TracePipe pipe;
    ASSERT_TRUE(pipe.Open(Name().c_str())) << "the first listener still serves";
    EXPECT_EQ(Passed(pipe, first, "record", 4), "reco") << "a message cut to the buffer";
    first.Close();

    const fs::path path = dir_ / ("ZyraTest-" + dir_.filename().string());
    std::ofstream(path) << "keep";
    EXPECT_FALSE(second.Listen(Name().c_str()));
    std::ifstream in(path);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");
}

TEST_F(TracePipeTest, WritesAfterTheReaderHasGoneFailWithoutASignal) {
    TraceListener listener;
    ASSERT_TRUE(listener.Listen(Name().c_str()));
    TracePipe pipe;
    ASSERT_TRUE(pipe.Open(Name().c_str()));
    EXPECT_TRUE(pipe.Connected());
    listener.Close();
    EXPECT_FALSE(pipe.Write("gone", 4));
    EXPECT_FALSE(pipe.Connected());
    EXPECT_FALSE(pipe.Write("gone", 4));
    pipe.Close();
    EXPECT_FALSE(pipe.Write("closed", 6));
}

}  // namespace
