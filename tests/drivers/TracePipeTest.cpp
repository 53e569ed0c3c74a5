// The trace pipe: on POSIX where its socket may live and who may be written
// to, on Windows busy pipes, writers of other processes and users; on both
// what Listen replaces, messages cut to the reader's buffer, and writes whose
// reader has gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestSystem.h"
#include "TraceFixture.h"
#include "platform/SystemError.h"
#include "platform/TraceListener.h"
#include "platform/TracePipe.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/posix/TraceSocket.h"
#endif

using namespace zyra::platform;
using namespace tracetest;
namespace fs = std::filesystem;

namespace {

// Name() ends in the last part of the fixture's folder, so a test whose folder differs gets
// another pipe. Both ends of a test call Name() and so meet at the same one.
class TracePipeTest : public TraceFixture {
protected:
    // A pipe name of this test alone, also in folders that other tests share.
    std::string Name() const { return "\\\\.\\pipe\\ZyraTest-" + dir_.filename().string(); }
};

// A function and not a constant, because the tests hand it to TraceUserSourceSet. The number must
// not be the id of the user who runs the tests, or the refusals expected below would not come.
uint32_t OtherUser() { return 4000000002u; }

#if defined(_WIN32)
// LastErrorGet gives the system's own error number, so the test that both platforms share compares
// with this constant.
constexpr uint32_t kInUse = ERROR_PIPE_BUSY;
#else
constexpr uint32_t kInUse = EADDRINUSE;
#endif

// What the listener takes of one message written on another thread (the
// writer waits for the reader); the size as sent must be the message's.
std::string Passed(TracePipe& pipe, TraceListener& listener, const std::string& message, size_t capacity = 64) {
    // Written by the writer thread and read after join, so it needs no atomic.
    bool written = false;
    std::thread writer([&] { written = pipe.Write(message.data(), message.size()); });
    std::string buffer(capacity, '\0');
    size_t bytes = 0;
    TraceListener::Result result = listener.Receive(buffer.data(), capacity, &bytes, 5000);
    // Joined whatever Receive returned: the thread refers to this function's locals, and
    // destroying a thread that is still joinable ends the program.
    writer.join();
    EXPECT_TRUE(written);
    if (result != TraceListener::Result::Message) return "(nothing)";
    EXPECT_EQ(bytes, message.size());
    // bytes is the size sent, not the size copied. For "record" with a capacity of 4 it is 6, and
    // min(6, 4) keeps "reco". For "hello" with 64 it is 5, which cuts off the unused zeros of the
    // buffer.
    buffer.resize(std::min(bytes, capacity));
    return buffer;
}

#if !defined(_WIN32)
TEST_F(TracePipeTest, AFolderHoldsPipesOnlyWhenItIsTheUsersOwnWithMode0700) {
    const fs::path missing = dir_ / "missing";
    EXPECT_FALSE(TraceFolderReady(missing.c_str(), false));
    EXPECT_EQ(LastErrorGet(), uint32_t{ENOENT});
    EXPECT_FALSE(fs::exists(missing));
    // Asserted, because the rest of the test builds on this folder: it is the one ready case, the
    // target of the link and the folder checked for another user.
    ASSERT_TRUE(TraceFolderReady(missing.c_str(), true));
    EXPECT_EQ(fs::status(missing).permissions(), fs::perms::owner_all);

    const fs::path open = dir_ / "open";
    fs::create_directory(open);
    // Mode 0750, the user's own folder but open to the group, so that the mode alone is what
    // refuses it.
    fs::permissions(open, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const fs::path file = dir_ / "file";
    std::ofstream(file) << "x";
    // The file gets mode 0700 as well, so its refusal comes from its not being a folder.
    fs::permissions(file, fs::perms::owner_all);
    const fs::path link = dir_ / "link";
    // The link leads to a folder that passes by itself. A check that followed links would accept
    // it.
    fs::create_directory_symlink(missing, link);

    struct Case {
        fs::path folder;
        bool create;
        bool ready;
    };
    // The open folder comes twice: asking to create must not make an existing folder acceptable by
    // changing its mode, which the check after the loop confirms.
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

    // Folder and mode stay as they were when the check passed; what changes is the user it
    // compares the owner with.
    TraceUserSourceSet(OtherUser);
    EXPECT_FALSE(TraceFolderReady(missing.c_str(), true)) << "a folder of another user";
}

TEST_F(TracePipeTest, WithoutARuntimeFolderThePipeLivesInTheUsersTmpFolder) {
    unsetenv("XDG_RUNTIME_DIR");
    TraceListener listener;
    ASSERT_TRUE(listener.Listen(Name().c_str())) << LastErrorGet();
    const fs::path path = listener.Path();
    // rfind with position 0 looks at the start alone, so this is a test for the prefix "zyra-".
    EXPECT_EQ(path.parent_path().filename().string().rfind("zyra-", 0), 0u) << path;
    EXPECT_EQ(fs::status(path.parent_path()).permissions(), fs::perms::owner_all);
    // symlink_status does not follow links, so the path itself must be the socket.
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
    // A folder left by an earlier run would fail the check below that the writing end made none.
    fs::remove_all(folder);
    TracePipe pipe;
    // The writing end goes first: Listen may make the folder, and after that its absence would say
    // nothing about Open.
    EXPECT_FALSE(pipe.Open(Name().c_str()));
    EXPECT_FALSE(fs::exists(folder)) << "the writing end makes no folder";
    TraceListener listener;
    EXPECT_FALSE(listener.Listen(Name().c_str())) << "made, the folder is still not the other user's";
    EXPECT_EQ(LastErrorGet(), uint32_t{EACCES});
    fs::remove_all(folder);
}

TEST_F(TracePipeTest, NamesThatAreNotAPipeOfTheirOwnAreRefused) {
    // In turn: no prefix, nothing after the prefix, the parent folder, a slash, a second
    // backslash, and a prefix in other case. Here the prefix must match exactly, while the Windows
    // test below accepts "PIPE".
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

// A raw writer of the listener's socket that sends message with descriptor
// (none: -1) and, sent away, finds the connection ended.
class RawWriter {
public:
    explicit RawWriter(const char* path) : socket_(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
        connected_ = connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawWriter() { close(socket_); }
    bool Send(const std::string& text, int descriptor) {
        return connected_ && TraceMessageSend(socket_, text.data(), text.size(), descriptor) ==
                                 static_cast<ssize_t>(text.size());
    }
    bool Ended() {
        char answer[8];
        return recv(socket_, answer, sizeof answer, MSG_DONTWAIT) == 0;
    }

private:
    int socket_;
    bool connected_ = false;
};

size_t DescriptorsOpen() {
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

int SharedMemory(off_t size, int seals) {
    const int memory = memfd_create("test", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    EXPECT_EQ(ftruncate(memory, size), 0);
    if (seals != 0) {
        EXPECT_EQ(fcntl(memory, F_ADD_SEALS, seals), 0);
    }
    return memory;
}

// The listener shares memory only with a writer whose first message passes a
// page that cannot fail it: shared memory of the page's size, sealed against
// shrinking. Any other writer is sent away unheard. Messages come through
// the page, sizes bounded by it; descriptors that later messages bring are
// closed; none stays open in the listener.
TEST_F(TracePipeTest, AWriterWithoutASoundSharedPageIsSentAwayUnheard) {
    TraceListener listener;
    ASSERT_TRUE(listener.Listen(Name().c_str()));
    char buffer[64];
    size_t bytes = 0;
    const fs::path file = dir_ / "page";
    std::ofstream(file) << std::string(kTracePageBytes, '\0');
    struct Case {
        const char* what;
        int descriptor;
    } const cases[] = {
        {"none", -1},
        {"a file", open(file.c_str(), O_RDWR | O_CLOEXEC)},
        {"shared memory that may shrink", SharedMemory(kTracePageBytes, F_SEAL_GROW)},
        {"shared memory of another size", SharedMemory(kTracePageBytes / 2, F_SEAL_SHRINK | F_SEAL_GROW)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t open = DescriptorsOpen();
        RawWriter writer(listener.Path());
        ASSERT_TRUE(writer.Send("unheard", c.descriptor));
        EXPECT_EQ(listener.Receive(buffer, sizeof buffer, &bytes, 0), TraceListener::Result::Timeout);
        EXPECT_EQ(listener.Writers(), 0u);
        EXPECT_TRUE(writer.Ended());
        EXPECT_EQ(DescriptorsOpen(), open + 1) << "only the writer's own socket";
        if (c.descriptor >= 0) close(c.descriptor);
    }

    int descriptor = -1;
    TracePage* page = TracePageCreate(&descriptor);
    ASSERT_NE(page, nullptr);
    int spare[2];
    ASSERT_EQ(pipe(spare), 0);
    const size_t open = DescriptorsOpen();
    {
        RawWriter writer(listener.Path());
        ASSERT_TRUE(writer.Send("hello", descriptor));
        std::memcpy(page->message, "heard", 5);
        page->size.store(5);
        page->sent.store(1);
        ASSERT_EQ(listener.Receive(buffer, sizeof buffer, &bytes, 0), TraceListener::Result::Message);
        EXPECT_EQ(std::string(buffer, bytes), "heard") << "the message in the page, not the one that brought it";
        EXPECT_EQ(page->taken.load(), 1u) << "counted where the writer watches";
        ASSERT_TRUE(writer.Send("wake", spare[0]));
        page->size.store(uint32_t(-1));
        page->sent.store(2);
        ASSERT_EQ(listener.Receive(buffer, sizeof buffer, &bytes, 0), TraceListener::Result::Message);
        EXPECT_EQ(bytes, kTraceMessageMaximum) << "no more than the page holds";
        EXPECT_EQ(page->taken.load(), 2u);
        EXPECT_EQ(listener.Receive(buffer, sizeof buffer, &bytes, 0), TraceListener::Result::Timeout);
        EXPECT_EQ(DescriptorsOpen(), open + 2) << "the two ends of the connection alone";
    }
    EXPECT_EQ(listener.Receive(buffer, sizeof buffer, &bytes, 0), TraceListener::Result::Timeout);
    EXPECT_EQ(listener.Writers(), 0u);
    close(spare[0]);
    close(spare[1]);
    close(descriptor);
    TracePageUnmap(page);
}

TEST_F(TracePipeTest, ListenReplacesNothingThatIsNotAPipe) {
    const fs::path path = dir_ / ("ZyraTest-" + dir_.filename().string());
    // The file takes the part of the pipe's name after the prefix. The stream is a temporary,
    // closed at the end of the statement, so the text is on disk before Listen runs.
    std::ofstream(path) << "keep";
    TraceListener listener;
    EXPECT_FALSE(listener.Listen(Name().c_str()));
    std::ifstream in(path);
    std::string kept;
    in >> kept;
    // Had Listen removed or emptied the file, the read would leave kept empty and this would fail.
    EXPECT_EQ(kept, "keep");
}
#endif

TEST_F(TracePipeTest, ListenReplacesNoLiveListener) {
    TraceListener first;
    ASSERT_TRUE(first.Listen(Name().c_str()));
    // The same object fails here and must succeed at the end, so a refused Listen has to leave it
    // fit for another try.
    TraceListener second;
    EXPECT_FALSE(second.Listen(Name().c_str()));
    EXPECT_EQ(LastErrorGet(), kInUse);

    TracePipe pipe;
    ASSERT_TRUE(pipe.Open(Name().c_str())) << "the first listener still serves";
    // Six bytes are sent and four fit. Passed checks that the size reported is still 6.
    EXPECT_EQ(Passed(pipe, first, "record", 4), "reco") << "a message cut to the buffer";
    first.Close();
    EXPECT_TRUE(second.Listen(Name().c_str())) << "nothing left behind in the way";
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

// A writer goes on only once the listener has taken what it wrote: before
// its next write, and when it asks. On POSIX the write itself returns at
// once and the wait is for the listener's count of what it took.
TEST_F(TracePipeTest, AWriterGoesOnOnlyOnceTheListenerHasTakenItsMessages) {
    TraceListener listener;
    ASSERT_TRUE(listener.Listen(Name().c_str()));
    TracePipe pipe;
    ASSERT_TRUE(pipe.Open(Name().c_str()));
    EXPECT_TRUE(pipe.WaitTaken()) << "nothing written yet";
    EXPECT_EQ(Passed(pipe, listener, "first"), "first");
    EXPECT_TRUE(pipe.WaitTaken());
    EXPECT_EQ(Passed(pipe, listener, "second"), "second");
    EXPECT_EQ(Passed(pipe, listener, "third"), "third") << "the answer to the second was read on the way";
    EXPECT_TRUE(pipe.WaitTaken());
    EXPECT_TRUE(pipe.Connected());
#if !defined(_WIN32)
    TracePipeWaitLimitSet(100);
    TracePipe untaken;
    ASSERT_TRUE(untaken.Open(Name().c_str()));
    EXPECT_TRUE(untaken.Write("untaken", 7));
    EXPECT_FALSE(untaken.WaitTaken()) << "nobody took it within the wait limit";
    EXPECT_FALSE(untaken.Connected());
    EXPECT_FALSE(untaken.Write("dropped", 7));
#endif
}

// A writer that never pauses keeps the listener looking for its next
// message; writers that come meanwhile are still let in and heard.
TEST_F(TracePipeTest, AWriterThatNeverPausesLeavesRoomForAnother) {
    TraceListener listener;
    ASSERT_TRUE(listener.Listen(Name().c_str()));
    TracePipe busy;
    ASSERT_TRUE(busy.Open(Name().c_str()));
    std::atomic<bool> stop{false};
    std::thread writing([&] {
        while (!stop.load() && busy.Write("busy", 4)) {
        }
    });
    char buffer[8];
    size_t bytes = 0;
    for (int i = 0; i < 100 && listener.Receive(buffer, sizeof buffer, &bytes, 5000) == TraceListener::Result::Message;
         ++i) {
    }
    // On Windows the write waits until it is taken.
    TracePipe other;
    ASSERT_TRUE(other.Open(Name().c_str()));
    bool written = false;
    std::thread second([&] { written = other.Write("other", 5); });
    std::string received;
    for (int i = 0; i < 1000000 && received != "other"; ++i) {
        if (listener.Receive(buffer, sizeof buffer, &bytes, 5000) != TraceListener::Result::Message) break;
        received.assign(buffer, bytes);
    }
    stop.store(true);
    listener.Close();  // ends a write that waits
    writing.join();
    second.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(received, "other");
}

#if defined(_WIN32)
TEST_F(TracePipeTest, NamesOutsideTheLocalPipeNamespaceAreRefused) {
    const std::string longest = "\\\\.\\pipe\\" + std::string(250, 'x');
    const char* const names[] = {"MorvaneCapture", "\\\\.\\pipe\\", "C:\\MorvaneCapture",
                                 "\\\\server\\pipe\\MorvaneCapture", longest.c_str(), nullptr};
    for (const char* name : names) {
        const std::string shown = name != nullptr ? name : "(none)";
        TraceListener listener;
        EXPECT_FALSE(listener.Listen(name)) << shown;
        EXPECT_EQ(LastErrorGet(), uint32_t{ERROR_INVALID_NAME}) << shown;
        TracePipe pipe;
        EXPECT_FALSE(pipe.Open(name)) << shown;
        EXPECT_EQ(LastErrorGet(), uint32_t{ERROR_INVALID_NAME}) << shown;
    }
    // The system takes the namespace's name in any case.
    TraceListener listener;
    ASSERT_TRUE(listener.Listen(Name().c_str()));
    std::string upper = Name();
    upper.replace(4, 4, "PIPE");
    TracePipe pipe;
    ASSERT_TRUE(pipe.Open(upper.c_str())) << upper;
    EXPECT_EQ(Passed(pipe, listener, "same pipe"), "same pipe");
}

// Writers come in only while the listener receives; a wait of none takes
// those that have come.
void WritersTake(TraceListener& listener) {
    char buffer[8];
    size_t bytes = 0;
    // Timeout is the result expected, since the writers that come in here have opened the pipe but
    // written nothing.
    EXPECT_EQ(listener.Receive(buffer, sizeof buffer, &bytes, 0), TraceListener::Result::Timeout);
}

TEST_F(TracePipeTest, WhileEveryInstanceIsBusyAWriterWaitsForTheNextUpToTheWaitLimit) {
    TraceListener listener;
    ASSERT_TRUE(listener.Listen(Name().c_str()));
    // Held by pointer, so the pipes stay where they are when the vector grows.
    std::vector<std::unique_ptr<TracePipe>> pipes;
    pipes.push_back(std::make_unique<TracePipe>());
    ASSERT_TRUE(pipes.back()->Open(Name().c_str())) << "the one waiting instance";

    // The next writer finds none free and waits until the listener offers one.
    pipes.push_back(std::make_unique<TracePipe>());
    bool opened = false;
    // pipes.back() is evaluated on the new thread, so the vector must not change before the join.
    std::thread second([&] { opened = pipes.back()->Open(Name().c_str()); });
    char buffer[8];
    size_t bytes = 0;
    // Receiving is what lets the second writer in. The loop stops once two are counted, or after
    // 50 rounds, so a writer that never arrives fails the test instead of hanging it.
    for (int i = 0; i < 50 && listener.Writers() < 2; ++i) listener.Receive(buffer, sizeof buffer, &bytes, 100);
    second.join();
    EXPECT_TRUE(opened);
    EXPECT_EQ(listener.Writers(), 2u);

    // Opening and taking alternate on one thread: WritersTake lets the listener offer the next
    // instance before the next Open asks for it. Two Opens in a row would wait for an instance
    // that nobody is offering.
    while (pipes.size() < TraceListener::kWritersMaximum) {
        pipes.push_back(std::make_unique<TracePipe>());
        ASSERT_TRUE(pipes.back()->Open(Name().c_str())) << pipes.size();
        WritersTake(listener);
    }
    EXPECT_EQ(listener.Writers(), TraceListener::kWritersMaximum);

    // Nothing receives during the Open below, so it runs into the limit; a short one keeps the
    // test quick.
    TracePipeWaitLimitSet(100);
    TracePipe refused;
    EXPECT_FALSE(refused.Open(Name().c_str())) << "no instance is offered beyond the maximum";
    EXPECT_EQ(LastErrorGet(), uint32_t{ERROR_PIPE_BUSY});

    pipes.front()->Close();
    // The count falls while the listener receives, not at the moment the writer closes, hence the
    // repeated calls.
    for (int i = 0; i < 50 && listener.Writers() == TraceListener::kWritersMaximum; ++i) WritersTake(listener);
    EXPECT_TRUE(refused.Open(Name().c_str())) << "a writer gone makes room";
    EXPECT_EQ(Passed(refused, listener, "in"), "in");
}

// A writer in a process of its own: this program, asked to run the test
// below. It exits 0 when its write went as the parent expects.
zyra::test::ProgramOutcome ChildWrite(const std::string& pipeName, bool refused, const fs::path& folder) {
    char program[MAX_PATH];
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one to
    // return.
    EXPECT_GT(GetModuleFileNameA(nullptr, program, MAX_PATH), 0u);
    zyra::test::ProgramEnvironment environment{{"ZYRA_TRACE_CHILD", pipeName}};
    // The child looks at whether the variable exists, not at its value, so it is left out when the
    // write should succeed.
    if (refused) environment.emplace_back("ZYRA_TRACE_CHILD_REFUSED", "1");
    // The filter keeps the child to the writer's test. Without it the child would run the whole
    // program, including the test that starts children.
    return zyra::test::ProgramRun(program, {"--gtest_filter=TracePipeChild.*"}, "", environment, folder);
}

TEST(TracePipeChild, WritesOneMessageWhenAskedTo) {
    const char* name = std::getenv("ZYRA_TRACE_CHILD");
    if (name == nullptr) GTEST_SKIP() << "the writer of another process, run by TracePipeTest";
    const bool refused = std::getenv("ZYRA_TRACE_CHILD_REFUSED") != nullptr;
    TracePipe pipe;
    // Open must succeed for the refused writer too: the refusal shows in the write.
    ASSERT_TRUE(pipe.Open(name)) << LastErrorGet();
    const std::string message = "from another process";
    EXPECT_EQ(pipe.Write(message.data(), message.size()), !refused) << LastErrorGet();
}

TEST_F(TracePipeTest, AWriterOfAnotherProcessIsServedUnlessItRunsAsAnotherUser) {
    TraceListener listener;
    ASSERT_TRUE(listener.Listen(Name().c_str()));
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "another user" : "the same user");
        // To this process alone, the writer's user is someone else.
        TraceUserSourceSet(refused ? OtherUser : nullptr);
        // Atomic, because this thread polls it while the child's thread sets it. outcome needs no
        // such care, as it is read after the join.
        std::atomic<bool> ended{false};
        zyra::test::ProgramOutcome outcome;
        // The process is awaited on a thread of its own, since the writer comes in only while this
        // thread receives.
        std::thread child([&] {
            outcome = ChildWrite(Name(), refused, dir_);
            ended = true;
        });
        std::string received;
        char buffer[64];
        size_t bytes = 0;
        // Runs until the process has ended and not until a message arrives, because in the refused
        // round none does.
        while (!ended) {
            if (listener.Receive(buffer, sizeof buffer, &bytes, 100) == TraceListener::Result::Message) {
                // bytes is the size sent, which could exceed the buffer for a longer message. The
                // child sends 20 characters into 64, so the copy stays within it.
                received.assign(buffer, bytes);
            }
        }
        child.join();
        // The listener may still count a writer whose process has ended. Receiving on lets it
        // notice, so the next round starts from zero.
        for (int i = 0; i < 50 && listener.Writers() > 0; ++i) listener.Receive(buffer, sizeof buffer, &bytes, 100);
        EXPECT_EQ(outcome.status, 0) << outcome.out;
        // The status is also 0 when the child's test was skipped or the filter matched nothing, so
        // the output must show that one test passed.
        EXPECT_NE(outcome.out.find("[  PASSED  ] 1 test"), std::string::npos) << outcome.out;
        EXPECT_EQ(received, refused ? "" : "from another process");
        EXPECT_EQ(listener.Writers(), 0u);
    }
}
#endif

}  // namespace
