// zyrareg as its users run it: a separate process on the registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegistryFixture.h"
#include "TestSystem.h"

namespace {

// Arguments written as shell words: split at spaces, '...' kept whole.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    // inWord is kept apart from the word's text, so that '' counts as an empty argument instead of
    // vanishing.
    bool inWord = false, quoted = false;
    for (char c : line) {
        // The quote itself is dropped and may stand inside a word: a'b c'd gives the single word
        // "ab cd". Backslashes have no special meaning here, so registry paths pass through
        // unchanged.
        if (c == '\'') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            // Several spaces in a row end one word and add no empty ones.
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no space behind it to end it. An empty line leaves inWord false and gives
    // no words, which is how the usage case runs the tool without arguments.
    if (inWord) words.push_back(word);
    return words;
}

}  // namespace

// Tool splits a command line with Words and passes it to Run, which starts a process and waits for
// its outcome. Because each call is a new process, what one command leaves for the next is what it
// wrote to the registry.
class Zyrareg : public RegistryFixture {
protected:
    // Runs the tool on this test's registry with input on its standard input;
    // its output with the line ends of POSIX.
    zyra::test::ProgramOutcome Tool(const std::string& arguments, const std::string& input = "") {
        return Run(ZYRAREG_PATH, Words(arguments), input);
    }
    // Apart from Tool, so that a test can start another program with arguments already split, as
    // the file-size test does with /bin/sh.
    zyra::test::ProgramOutcome Run(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::string& input) {
        zyra::test::ProgramOutcome run = zyra::test::ProgramRun(program, arguments, input, {}, dir_);
        for (std::string* text : {&run.out, &run.err}) {
            std::string plain;
            for (size_t i = 0; i < text->size(); ++i) {
                // Drops a carriage return only when a line feed follows: "a\r\nb" becomes "a\nb",
                // while a lone one stays, also at the very end. The size is tested before the next
                // character is read.
                if ((*text)[i] != '\r' || i + 1 >= text->size() || (*text)[i + 1] != '\n') plain += (*text)[i];
            }
            *text = plain;
        }
        return run;
    }
    // All the maker's keys and values, to show that a refused command changed nothing.
    std::string Snapshot() const {
#if defined(_WIN32)
        // Here the registry is no file that could be compared, so its keys are written out as
        // text.
        return Dump("Software\\Morvane");
#else
        return StoreText();
#endif
    }
    // Writes the key's name and values, then calls itself for the subkeys, so the text covers the
    // whole tree below the key.
    static std::string Dump(const std::string& key) {
        using namespace zyra::platform;
        std::string text = "[" + key + "]\n";
        for (const auto& [name, data] : Values(key.c_str())) text += name + "=" + data + "\n";
        RegistryKey k = nullptr;
        // A key that cannot be opened gives its heading and whatever values were found, and ends
        // this branch.
        if (RegistryKeyOpen(RegistryLocalMachine(), key.c_str(), kKeyRead, &k) != 0) return text;
        char name[kRegistryKeyNameMax + 1];
        for (uint32_t i = 0;; ++i) {
            // Set again on each round: the call takes the buffer's size through this variable and
            // can hand back the name's length in it.
            uint32_t length = sizeof name;
            // A result other than 0 ends the loop, also the one that says there are no more
            // subkeys.
            if (RegistryKeyEnumerate(k, i, name, &length) != 0) break;
            text += Dump(key + "\\" + name);
        }
        RegistryKeyClose(k);
        return text;
    }
};

TEST_F(Zyrareg, AddThenQueryRoundTrips) {
    zyra::test::ProgramOutcome add =
        Tool("add 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v Andor_Driver_Path /d /opt/andor/lib");
    EXPECT_EQ(add.status, 0) << add.err;
    EXPECT_EQ(add.out, "The operation completed successfully.\n");
#if !defined(_WIN32)
    // The key's heading and its value must stand directly together, so this pins the layout of the
    // stored text and not just that both are there.
    EXPECT_NE(StoreText().find("[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA\\Driver]\n"
                               "\"Andor_Driver_Path\"=\"/opt/andor/lib\"\n"),
              std::string::npos)
        << StoreText();
#endif

    EXPECT_EQ(Tool("add 'HKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA\\Driver' /v Folder /t REG_SZ /d 'C:\\A \"B\"'").status, 0);
    // One command for several spellings: the root in lower case, a backslash at the end of the
    // key, the type in lower case and the number in hex. 0x1F is stored as dword:0000001f.
    EXPECT_EQ(Tool("add 'hklm\\Software\\Morvane\\ZYRA\\Driver\\' /v Width /t reg_dword /d 0x1F").status, 0);
    // Without /v the command makes the key alone; the query below lists it although it holds no
    // value.
    EXPECT_EQ(Tool("add 'HKLM\\Software\\Morvane\\ZYRA\\Driver\\Sub'").status, 0);
#if !defined(_WIN32)
    // The stored text escapes backslashes and quotes, while the query below must print the value
    // as it was given.
    EXPECT_NE(StoreText().find("\"Folder\"=\"C:\\\\A \\\"B\\\"\"\n\"Width\"=dword:0000001f\n"), std::string::npos)
        << StoreText();
#endif

    zyra::test::ProgramOutcome query = Tool("query 'HKLM\\Software\\Morvane\\ZYRA\\Driver'");
    EXPECT_EQ(query.status, 0) << query.err;
    EXPECT_EQ(query.out,
              "\nHKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA\\Driver\n"
              "    Andor_Driver_Path    REG_SZ    /opt/andor/lib\n"
              "    Folder    REG_SZ    C:\\A \"B\"\n"
              "    Width    REG_DWORD    0x1f\n"
              "\nHKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA\\Driver\\Sub\n");
    // The value is asked for in capitals, since names are found in any case. The check covers the
    // type and data, not the spelling of the name in the output.
    zyra::test::ProgramOutcome one = Tool("query 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v ANDOR_DRIVER_PATH");
    EXPECT_EQ(one.status, 0);
    EXPECT_NE(one.out.find("REG_SZ    /opt/andor/lib\n"), std::string::npos) << one.out;

    // What the tool wrote is what a driver wrapper reads.
    EXPECT_EQ(Values("Software\\Morvane\\ZYRA\\Driver").front(),
              std::make_pair(std::string("Andor_Driver_Path"), std::string("/opt/andor/lib")));

    // Overwriting needs /f; without it (and with no one to ask) nothing changes.
    zyra::test::ProgramOutcome refused = Tool("add 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v Andor_Driver_Path /d /elsewhere");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("cancelled"), std::string::npos);
    EXPECT_EQ(Tool("add 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v Andor_Driver_Path /d /elsewhere /f").status, 0);
    EXPECT_EQ(Values("Software\\Morvane\\ZYRA\\Driver").front().second, "/elsewhere");
    // Here the answer on standard input confirms in place of /f.
    EXPECT_EQ(Tool("add 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v Andor_Driver_Path /d /again", "yes\n").status, 0);
    EXPECT_EQ(Values("Software\\Morvane\\ZYRA\\Driver").front().second, "/again");

    EXPECT_EQ(Tool("delete 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v Folder /f").status, 0);
    // Andor_Driver_Path and Width remain of the three values.
    EXPECT_EQ(Values("Software\\Morvane\\ZYRA\\Driver").size(), 2u);
    EXPECT_EQ(Tool("delete 'HKLM\\Software\\Morvane\\ZYRA'").status, 1);  // not confirmed
    // Takes the subkeys Driver and Sub along. The next two queries show that Driver has gone and
    // that the parent Morvane is still there.
    EXPECT_EQ(Tool("delete 'HKLM\\Software\\Morvane\\ZYRA' /f").status, 0);
    EXPECT_EQ(Tool("query 'HKLM\\Software\\Morvane\\ZYRA\\Driver'").status, 1);
    EXPECT_EQ(Tool("query 'HKLM\\Software\\Morvane'").status, 0);
}

TEST_F(Zyrareg, ErrorsAndUsage) {
    // Gives the snapshot something to lose, and gives the cases with a missing value a key that
    // does exist.
    ASSERT_EQ(Tool("add 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v Andor_Driver_Path /d /opt").status, 0);
    const std::string before = Snapshot();
    // error is a part of the message expected on standard error. 4294967296 is 2^32, one more than
    // a REG_DWORD can hold.
    struct Case {
        const char* arguments;
        const char* error;
    } cases[] = {
        {"", "Usage:"},
        {"list 'HKLM\\Software'", "Unknown operation"},
        {"add", "KEY is missing"},
        {"add 'HKCU\\Software\\Morvane' /v A /d B", "must begin with HKLM or HKEY_LOCAL_MACHINE"},
        {"add 'HKLM\\Software\\Morvane' /v A /t REG_BINARY /d 00", "use REG_SZ or REG_DWORD"},
        {"add 'HKLM\\Software\\Morvane' /v A /t REG_DWORD /d 4294967296", "Invalid REG_DWORD data"},
        {"add 'HKLM\\Software\\Morvane' /v A /t REG_DWORD /d -1", "Invalid REG_DWORD data"},
        {"add 'HKLM\\Software\\Morvane' /v A /t REG_DWORD", "REG_DWORD needs /d"},
        {"add 'HKLM\\Software\\Morvane' /d B", "/t and /d need /v"},
        {"add 'HKLM\\Software\\Morvane' /v", "/v needs one value name"},
        {"add 'HKLM\\Software\\\\Morvane' /v A /d B", "empty name between"},
        {"add 'HKLM\\Software\\Morvane' /v A /d B /reg:32 /reg:64", "exclude each other"},
        {"add 'HKLM' /v A /d B", "root key itself"},
        {"query 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v Missing", "unable to find"},
        {"query 'HKLM\\Software\\Nothing'", "unable to find"},
        {"query 'HKLM\\Software' /d x", "/t and /d belong to add"},
        {"delete 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v Missing /f", "unable to find"},
        {"delete 'HKLM' /f", "cannot be deleted"},
        {"add 'HKLM\\Software\\Morvane' /v A /d B /x", "Unknown argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        zyra::test::ProgramOutcome run = Tool(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
    // Compared once after the loop, so a difference says that some refused command changed the
    // registry but not which.
    EXPECT_EQ(Snapshot(), before);

    // Help that was asked for goes to standard output with status 0; the same tool without
    // arguments puts its usage on standard error with status 1.
    zyra::test::ProgramOutcome help = Tool("/?");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("zyrareg add    KEY"), std::string::npos);

#if !defined(_WIN32)
    // A registry file that does not parse is named, and left as it is.
    Store("[HKEY_LOCAL_MACHINE\\Software]\nnot a value\n");
    // Read back and not taken from the literal: the bad line is the second of the text given to
    // Store but the fourth that the tool counts.
    const std::string broken = StoreText();
    zyra::test::ProgramOutcome unreadable = Tool("add 'HKLM\\Software\\Morvane' /v A /d B");
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_NE(unreadable.err.find(store_), std::string::npos) << unreadable.err;
    EXPECT_NE(unreadable.err.find("line 4"), std::string::npos) << unreadable.err;
    EXPECT_EQ(StoreText(), broken);
#endif
}

// The view options reach the registry: what is added in the 64-bit view is
// found there (on a machine with one view, both options name it).
TEST_F(Zyrareg, TheViewOptionsPickTheView) {
    using namespace zyra::platform;
    ASSERT_EQ(Tool("add 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v SI_Driver_Path /d 'C:\\SI' /reg:64").status, 0);
    RegistryKey key = nullptr;
    // Opened with the 64-bit view named, so that a 32-bit build of this test looks in the same
    // place as the tool.
    ASSERT_EQ(RegistryKeyOpen(RegistryLocalMachine(), "Software\\Morvane\\ZYRA\\Driver", kKeyRead | kKeyWow64_64Key, &key), 0u);
    char data[16];
    uint32_t size = sizeof data;
    EXPECT_EQ(RegistryValueQuery(key, "SI_Driver_Path", nullptr, data, &size), 0u);
    // The size stored includes the terminator: five characters and a zero make 6. The expected
    // string needs its length given, or it would end before that zero.
    EXPECT_EQ(std::string(data, size), std::string("C:\\SI", 6));
    RegistryKeyClose(key);
    zyra::test::ProgramOutcome query = Tool("query 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v SI_Driver_Path /reg:64");
    EXPECT_EQ(query.status, 0) << query.err;
    EXPECT_NE(query.out.find("SI_Driver_Path    REG_SZ    C:\\SI\n"), std::string::npos) << query.out;
    EXPECT_EQ(Tool("delete 'HKLM\\Software\\Morvane\\ZYRA' /f /reg:64").status, 0);
    // The open has to fail, so no key comes back that would need closing.
    EXPECT_NE(RegistryKeyOpen(RegistryLocalMachine(), "Software\\Morvane\\ZYRA", kKeyRead | kKeyWow64_64Key, &key), 0u);
}

#if !defined(_WIN32)

// A writer stopped half-way through its temporary file by the file-size
// limit fails and says why, and leaves the registry exactly as it was.
TEST_F(Zyrareg, AWriterStoppedMidWriteLosesNothing) {
    using namespace zyra::platform;
    RegistryKey key = nullptr;
    ASSERT_EQ(RegistryKeyCreate(RegistryLocalMachine(), "Software\\Morvane\\ZYRA\\Driver", kKeyAllAccess, &key, nullptr), 0u);
    // 60 values of 200 characters make at least 12000 bytes of text, well past the limit set
    // below.
    const std::string folder(200, 'f');
    for (int i = 0; i < 60; ++i) {
        std::string name = "Value" + std::to_string(i);
        // The size counts the terminator, hence the + 1.
        ASSERT_EQ(RegistryValueSet(key, name.c_str(), kRegSz, folder.c_str(), static_cast<uint32_t>(folder.size() + 1)), 0u);
    }
    RegistryKeyClose(key);
    const std::string before = StoreText();
    // Makes sure the limit will be met: four blocks are at most 4096 bytes, whether the shell
    // counts them as 512 or 1024. A smaller store could be written in full and the test would show
    // nothing.
    ASSERT_GT(before.size(), 8000u);

    // The argument after the script becomes $0, so that is the tool, and the words added below
    // become "$@". exec puts the tool in the shell's place, which keeps the limit and makes the
    // status the tool's own.
    std::vector<std::string> limited = {"-c", "ulimit -f 4; exec \"$0\" \"$@\"", ZYRAREG_PATH};
    for (const std::string& word : Words("add 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v Andor_Driver_Path /d /opt /f"))
        limited.push_back(word);
    zyra::test::ProgramOutcome stopped = Run("/bin/sh", limited, "");
    // Passing the limit raises SIGXFSZ, which ends a process by default. Status 1 together with
    // the message shows that the tool lived on to report the failed write.
    EXPECT_EQ(stopped.status, 1) << "killed rather than failed: " << stopped.err;
    EXPECT_NE(stopped.err.find("Cannot write Andor_Driver_Path: File too large"), std::string::npos) << stopped.err;
    EXPECT_EQ(StoreText(), before);
    // The unfinished temporary file must be gone too, not just the registry intact.
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }

    // The same command without the limit succeeds, so the failed attempt left nothing that blocks
    // the next writer. One new value beside the 60 makes 61.
    EXPECT_EQ(Tool("add 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v Andor_Driver_Path /d /opt /f").status, 0);
    EXPECT_EQ(Values("Software\\Morvane\\ZYRA\\Driver").size(), 61u);
}
#endif
