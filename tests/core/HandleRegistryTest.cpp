/*
 * Checks that adding, translating and releasing session and camera handles writes the expected
 * trace lines, and that lookups also work with no trace stream. Small local Camera and Session
 * types supply the objects, and a TraceCapture supplies the temporary file the registry writes to
 * and the test reads back as one string. A test that attaches a capture detaches it at its end,
 * because the capture is declared after the registry and so closes its file first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/HandleRegistry.h"
#include "platform/Clock.h"

namespace zyra {

// The registry sees only a camera's state and the thread that locked it.
class Camera {
public:
    int state = 0;
    uint32_t owner = 0;
    int State() const { return state; }
    uint32_t OwnerThread() const { return owner; }
};

class Session {};

}  // namespace zyra

using namespace zyra;

namespace {

class TraceCapture {
public:
    TraceCapture() : file_(std::tmpfile()) {}
    ~TraceCapture() { std::fclose(file_); }
    std::FILE* file() { return file_; }
    // May be called repeatedly while the registry goes on writing. The flush hands over buffered
    // output before the rewind, and the loop reads until fread returns 0, which leaves the
    // position at the end, so the next trace line is appended. Reaching the end of the file is
    // also what allows C stdio to go from reading to writing without a seek.
    std::string Text() {
        std::fflush(file_);
        std::rewind(file_);
        std::string text;
        char buffer[512];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, file_)) text.append(buffer, n);
        return text;
    }

private:
    std::FILE* file_;
};

}  // namespace

TEST(HandleRegistry, TraceLines) {
    HandleRegistry registry;
    TraceCapture trace;
    registry.TraceStreamSet(trace.file());
    Session session;
    Camera camera;
    // Both objects get the first handle of their kind: 2057 is 2048 + 8 + 1 and 2059 is 2048 + 8 +
    // 3, so just the low three bits tell a session from a camera.
    int32_t s = registry.AddSession(&session);
    int32_t c = registry.AddCamera(&camera);
    EXPECT_EQ(registry.TranslateSession(s), &session);
    EXPECT_EQ(registry.TranslateSession(c), nullptr);
    EXPECT_EQ(registry.TranslateCamera(c), &camera);
    EXPECT_EQ(registry.TranslateCamera(s), nullptr);
    registry.TraceExit("ZYRAOpen");
    registry.TraceExitError("SetStatus", 1001, 7);
    registry.ReleaseCamera(c);
    registry.ReleaseSession(s);

    char expected[1024];
    // The addresses change from run to run, so the expected text is built with the same %p. A
    // translation that succeeds leaves an "Entering" line, one that fails a "failed" line.
    std::snprintf(expected, sizeof expected,
                  "Added ZYRA object (%p) as handle (2057).\n"
                  "Added camera object (%p) as handle (2059).\n"
                  "Entering ZYRA function.\n"
                  "Translated ZYRA handle (2059) failed.\n"
                  "Entering Camera function.\n"
                  "Translated camera handle (2057) failed.\n"
                  "Exiting function ZYRAOpen.\n"
                  "Exiting function SetStatus with error 1001 at line 7.\n"
                  "Released camera handle (2059).\n"
                  "Released ZYRA handle (2057).\n",
                  static_cast<void*>(&session), static_cast<void*>(&camera));
    EXPECT_EQ(trace.Text(), expected);
    registry.TraceStreamSet(nullptr);
}

TEST(HandleRegistry, ThreadCheckOnlyForBusyCamerasOfAnotherThread) {
    HandleRegistry registry;
    TraceCapture trace;
    registry.TraceStreamSet(trace.file());
    Camera camera;
    int32_t c = registry.AddCamera(&camera);
    const uint32_t self = platform::CurrentThreadId();
    // A report needs both a state of 2 or more and an owner other than the calling thread: state 1
    // with a foreign owner stays silent, and so does state 2 with the own thread.
    struct Case {
        int state;
        uint32_t owner;
        bool reported;
    } cases[] = {{0, self + 1, false}, {1, self + 1, false}, {2, self, false},
                 {2, self + 1, true},  {3, self + 1, true},  {4, self + 1, true}};
    for (const Case& k : cases) {
        camera.state = k.state;
        camera.owner = k.owner;
        // The trace grows over the whole loop, so the text before the call is cut off to judge
        // this case alone.
        std::string before = trace.Text();
        registry.TranslateCamera(c);
        std::string added = trace.Text().substr(before.size());
        bool reported = added.find("differs from the thread") != std::string::npos;
        EXPECT_EQ(reported, k.reported) << k.state;
        if (reported) {
            char line[256];
            std::snprintf(line, sizeof line,
                          "The current calling thread (%d) differs from the thread (%d) which started the "
                          "acquisition.\n",
                          static_cast<int>(self), static_cast<int>(self + 1));
            EXPECT_NE(added.find(line), std::string::npos);
        }
    }
    registry.TraceStreamSet(nullptr);
}

TEST(HandleRegistry, SilentWithoutTraceAndUnloadClears) {
    HandleRegistry registry;
    Camera camera;
    int32_t c = registry.AddCamera(&camera);
    EXPECT_EQ(registry.TranslateCamera(c), &camera);
    // The handle was valid a moment ago; after Unload it translates to null and the camera table
    // has given up its slots.
    registry.Unload();
    EXPECT_EQ(registry.TranslateCamera(c), nullptr);
    EXPECT_EQ(registry.Cameras().Capacity(), 0);
}
