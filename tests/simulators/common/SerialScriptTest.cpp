// The scripted serial line with a toy protocol: a thermostat head at 9600
// baud that names itself, takes a setpoint ("T 12\r", acknowledged with 0x06)
// and reports it ("T?\r" -> "T=12\r\n"); anything else gets "ERR\r\n".
#include <gtest/gtest.h>

#include <string>

#include "SerialScript.h"

namespace zyra::simulators {
namespace {

// Time one byte takes on the line, in microseconds; the expected times below are built from it.
constexpr int64_t kByte = SerialScript::ByteMicroseconds(9600);
constexpr int64_t kLatency = 500;

class SerialScriptTest : public ::testing::Test {
  protected:
    // The reset stops the clock at zero, so Now() in a test is simply the simulated time since its
    // start.
    SerialScriptTest() {
        clock_.Reset();
        line_.Answer("ID?\r", "TOY-1\r\n");
        // Asked for commands without a fixed answer: ID? is served by the line above and would
        // otherwise end in ERR. The lambda holds this, so it is tied to the fixture's lifetime.
        line_.Respond([this](std::string_view command) -> std::string {
            // The command arrives with its terminator, so the comparison has to include the \r.
            if (command == "T?\r") return "T=" + std::to_string(setpoint_) + "\r\n";
            if (command.substr(0, 2) == "T ") {
                // For "T 12\r" the rest is "12\r"; stoi stops at the \r and gives 12. Text without
                // a leading number would throw.
                setpoint_ = std::stoi(std::string(command.substr(2)));
                return "\x06";
            }
            return "ERR\r\n";
        });
    }

    // A fatal assertion leaves only this helper, not the test that called it.
    void Send(const std::string& text) { ASSERT_EQ(line_.Write(text.data(), text.size()), text.size()); }
    // Read without a timeout takes what has already arrived and moves no time, so tests call Wait
    // first.
    std::string Take() {
        char buffer[64];
        return std::string(buffer, line_.Read(buffer, sizeof buffer));
    }
    int64_t Now() const { return clock_.NowMicroseconds(); }

    // Has to stay above line_, which is built from it; members are initialized in the order of
    // declaration.
    SimulatedClock clock_;
    SerialScript line_{clock_, {kByte, kLatency}, SerialScript::Terminated("\r")};
    int setpoint_ = 20;
};

TEST_F(SerialScriptTest, AReplyArrivesItsLatencyAfterTheCommandAtTheLinesPace) {
    Send("ID?\r");
    EXPECT_EQ(line_.Available(), 0u);
    // Four command bytes go out, the latency passes, and the first reply byte needs its own time
    // on the line.
    const int64_t first = 4 * kByte + kLatency + kByte;
    clock_.Advance(first - 1);
    EXPECT_EQ(line_.Available(), 0u);
    clock_.Advance(1);
    EXPECT_EQ(line_.Available(), 1u);

    // Asks for 64 bytes where only 7 will come; without the wait character it would run to its
    // timeout.
    EXPECT_EQ(line_.Wait(64, 1'000'000, '\n'), 7u) << "the wait character ends the wait";
    EXPECT_EQ(Now(), first + 6 * kByte);
    EXPECT_EQ(Take(), "TOY-1\r\n");
    EXPECT_EQ(line_.Available(), 0u);
}

TEST_F(SerialScriptTest, AWaitThatTimesOutTakesItsWholeTimeOut) {
    Send("ID?\r");
    // The wait itself moves the stopped clock, so a timeout leaves it at exactly 5000.
    EXPECT_EQ(line_.Wait(7, 5000), 0u);
    EXPECT_EQ(Now(), 5000);
    char buffer[3];
    // The reply keeps its schedule from the command, so the 5000 already waited is part of the
    // total and isn't added to it.
    EXPECT_EQ(line_.Read(buffer, sizeof buffer, 1'000'000), 3u);
    EXPECT_EQ(std::string(buffer, 3), "TOY");
    EXPECT_EQ(Now(), 4 * kByte + kLatency + 3 * kByte) << "a read returns once it has its bytes";
    EXPECT_EQ(line_.Wait(0, 1'000'000), 0u) << "waiting for nothing costs nothing";
    EXPECT_EQ(Now(), 4 * kByte + kLatency + 3 * kByte);
}

TEST_F(SerialScriptTest, CommandsAreCutFromTheByteStreamWhereverTheWritesEnd) {
    // The first write ends inside a command. The second completes it as "T?\r" and adds "XY\r",
    // which makes three commands out of two writes.
    Send("T 12\rT?");
    Send("\rXY\r");
    // The replies add up to 12 bytes: 1 for the acknowledgement, 6 for "T=12\r\n" and 5 for
    // "ERR\r\n".
    EXPECT_EQ(line_.Wait(12, 1'000'000), 12u);
    EXPECT_EQ(Take(), "\x06T=12\r\nERR\r\n") << "replies queue behind each other";
    EXPECT_EQ(setpoint_, 12);
}

TEST_F(SerialScriptTest, OnceAnswersComeFirstInTheirOrder) {
    // Queued for a command that already has a standing answer, which must come back once both are
    // used up.
    line_.AnswerOnce("ID?\r", "BOOT-A\r\n");
    line_.AnswerOnce("ID?\r", "BOOT-B\r\n");
    std::string replies;
    for (int i = 0; i < 3; ++i) {
        Send("ID?\r");
        line_.Wait(64, 1'000'000, '\n');
        replies += Take();
    }
    EXPECT_EQ(replies, "BOOT-A\r\nBOOT-B\r\nTOY-1\r\n");
}

// A fault and what is left of the reply "T=20\r\n" under it.
struct FaultCase {
    const char* name;
    SerialScript::Fault fault;
    std::string reply;
};

class SerialFaultTest : public SerialScriptTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SerialFaultTest, AFaultSpoilsTheArmedRepliesOnly) {
    // Armed for two replies, so rounds 0 and 1 are spoiled and round 2 comes through whole.
    line_.FaultNext(GetParam().fault, 2);
    for (int round = 0; round < 3; ++round) {
        Send("T?\r");
        // A dropped or truncated reply brings no newline, so the wait runs its full 200 ms, on the
        // simulated clock and not in real time.
        line_.Wait(64, 200'000, '\n');
        EXPECT_EQ(Take(), round < 2 ? GetParam().reply : "T=20\r\n") << "reply " << round;
    }
    // Three spoiled rounds, one more than the count armed before, show that kAlways isn't used up.
    line_.FaultNext(GetParam().fault, SerialScript::kAlways);
    for (int round = 0; round < 3; ++round) {
        Send("T?\r");
        line_.Wait(64, 200'000, '\n');
        EXPECT_EQ(Take(), GetParam().reply);
    }
    line_.FaultNext(GetParam().fault, 0);
    Send("T?\r");
    line_.Wait(64, 200'000, '\n');
    EXPECT_EQ(Take(), "T=20\r\n") << "switched off";
}

// Garble sets the top bit of the first byte, so T, 0x54, turns into 0xD4; Truncate keeps 3 of the
// 6 bytes. The last lambda names each test after its fault.
INSTANTIATE_TEST_SUITE_P(Faults, SerialFaultTest,
                         ::testing::Values(FaultCase{"Drop", SerialScript::Fault::Drop, ""},
                                           FaultCase{"Garble", SerialScript::Fault::Garble, "\xD4=20\r\n"},
                                           FaultCase{"Truncate", SerialScript::Fault::Truncate, "T=2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialScriptTest, ClearingDropsWhatArrivedAndNotWhatIsOnItsWay) {
    Send("ID?\r");
    // Returns when TOY has arrived, leaving four bytes under way for Clear to spare.
    line_.Wait(3, 1'000'000);
    line_.Clear();
    EXPECT_EQ(line_.Available(), 0u);
    line_.Wait(64, 1'000'000, '\n');
    EXPECT_EQ(Take(), "-1\r\n");
}

TEST_F(SerialScriptTest, DrainWaitsForTheHostsBytesToLeave) {
    // Ten bytes with the terminator, so the line is free at 10 * kByte. The failed drain's 1000
    // counts towards that.
    Send("T 1234567\r");
    EXPECT_FALSE(line_.Drain(1000));
    EXPECT_EQ(Now(), 1000);
    EXPECT_TRUE(line_.Drain(1'000'000));
    EXPECT_EQ(Now(), 10 * kByte);
    EXPECT_TRUE(line_.Drain(0));
}

TEST(SerialScript, ByteAndWriteFramingServeLetterAndWholeCommandProtocols) {
    SimulatedClock clock;
    clock.Reset();
    // One letter a command, echoed, then a verdict: an exchange in bytes.
    SerialScript letters(clock, {100, 0}, SerialScript::Fixed(1));
    letters.Respond(
        [](std::string_view command) { return std::string(command) + (command == "S" ? "Y" : "N"); });
    letters.Write("SX", 2);
    char reply[8];
    // S is answered with SY and X with XN, four bytes in all.
    EXPECT_EQ(letters.Read(reply, 4, 1'000'000), 4u);
    EXPECT_EQ(std::string(reply, 4), "SYXN");

    // Whole commands without a terminator, as a library sends them.
    SerialScript whole(clock, {100, 0}, SerialScript::EachWrite());
    whole.Answer("@TMP?", "@TMP! 1\n");
    whole.Write("@TMP?", 5);
    EXPECT_EQ(whole.Read(reply, sizeof reply, 1'000'000), 8u);
    EXPECT_EQ(std::string(reply, 8), "@TMP! 1\n");
    whole.Write("@TM", 3);
    whole.Write("P?", 2);
    EXPECT_EQ(whole.Wait(64, 1'000'000, '\n'), 0u) << "two writes, two commands, neither answered";
}

TEST(SerialScript, OnAClockNobodyDrivesARepliesComeInRealTime) {
    // Without a Reset the clock runs in real time, so the timeout below is a real ten seconds at
    // most; the read ends earlier, with its fifth byte.
    SimulatedClock clock;
    SerialScript line(clock, {SerialScript::ByteMicroseconds(115200), 1000}, SerialScript::Terminated("\n"));
    line.Answer("PING\n", "PONG\n");
    line.Write("PING\n", 5);
    char reply[5];
    ASSERT_EQ(line.Read(reply, sizeof reply, 10'000'000), 5u);
    EXPECT_EQ(std::string(reply, 5), "PONG\n");
}

}  // namespace
}  // namespace zyra::simulators
