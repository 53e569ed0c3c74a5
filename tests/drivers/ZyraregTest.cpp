// zyrareg as its users run it: a separate process on the registry file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "RegistryFixture.h"

namespace {

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

}  // namespace

class Zyrareg : public RegistryFixture {
protected:
    // Runs the tool on this test's registry through the shell (std::system),
    // with input on its standard input; arguments are shell words.
    ToolRun Tool(const std::string& arguments, const std::string& prefix = "", const std::string& input = "") {
        const std::string in = (dir_ / "in").string(), out = (dir_ / "out").string(), err = (dir_ / "err").string(),
                          code = (dir_ / "code").string();
        std::ofstream(in, std::ios::binary | std::ios::trunc) << input;
        std::string command = "ZYRA_REGISTRY='" + store_ + "'; export ZYRA_REGISTRY; " + prefix + "'" ZYRAREG_PATH "' " +
                              arguments + " <'" + in + "' >'" + out + "' 2>'" + err + "'; echo $? >'" + code + "'";
        std::system(command.c_str());
        ToolRun run{-1, Read(out), Read(err)};
        std::istringstream(Read(code)) >> run.code;
        return run;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(Zyrareg, AddThenQueryRoundTrips) {
    ToolRun add = Tool("add 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v Andor_Driver_Path /d /opt/andor/lib");
    EXPECT_EQ(add.code, 0) << add.err;
    EXPECT_EQ(add.out, "The operation completed successfully.\n");
    EXPECT_NE(StoreText().find("[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA\\Driver]\n"
                               "\"Andor_Driver_Path\"=\"/opt/andor/lib\"\n"),
              std::string::npos)
        << StoreText();

    EXPECT_EQ(Tool("add 'HKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA\\Driver' /v Folder /t REG_SZ /d 'C:\\A \"B\"'").code, 0);
    EXPECT_EQ(Tool("add 'hklm\\Software\\Morvane\\ZYRA\\Driver\\' /v Count /t reg_dword /d 0x1F").code, 0);
    EXPECT_EQ(Tool("add 'HKLM\\Software\\Morvane\\ZYRA\\Driver\\Sub'").code, 0);
    EXPECT_NE(StoreText().find("\"Folder\"=\"C:\\\\A \\\"B\\\"\"\n\"Count\"=dword:0000001f\n"), std::string::npos)
        << StoreText();

    ToolRun query = Tool("query 'HKLM\\Software\\Morvane\\ZYRA\\Driver'");
    EXPECT_EQ(query.code, 0) << query.err;
    EXPECT_EQ(query.out,
              "\nHKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA\\Driver\n"
              "    Andor_Driver_Path    REG_SZ    /opt/andor/lib\n"
              "    Folder    REG_SZ    C:\\A \"B\"\n"
              "    Count    REG_DWORD    0x1f\n"
              "\nHKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA\\Driver\\Sub\n");
    ToolRun one = Tool("query 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v ANDOR_DRIVER_PATH");
    EXPECT_EQ(one.code, 0);
    EXPECT_NE(one.out.find("REG_SZ    /opt/andor/lib\n"), std::string::npos) << one.out;

    // What the tool wrote is what a driver wrapper reads.
    EXPECT_EQ(Values("Software\\Morvane\\ZYRA\\Driver").front(),
              std::make_pair(std::string("Andor_Driver_Path"), std::string("/opt/andor/lib")));

    // Overwriting needs /f; without it (and with no one to ask) nothing changes.
    ToolRun refused = Tool("add 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v Andor_Driver_Path /d /elsewhere");
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("cancelled"), std::string::npos);
    EXPECT_EQ(Tool("add 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v Andor_Driver_Path /d /elsewhere /f").code, 0);
    EXPECT_EQ(Values("Software\\Morvane\\ZYRA\\Driver").front().second, "/elsewhere");
    EXPECT_EQ(Tool("add 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v Andor_Driver_Path /d /again", "", "yes\n").code, 0);
    EXPECT_EQ(Values("Software\\Morvane\\ZYRA\\Driver").front().second, "/again");

    EXPECT_EQ(Tool("delete 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v Folder /f").code, 0);
    EXPECT_EQ(Values("Software\\Morvane\\ZYRA\\Driver").size(), 2u);
    EXPECT_EQ(Tool("delete 'HKLM\\Software\\Morvane\\ZYRA'").code, 1);  // not confirmed
    EXPECT_EQ(Tool("delete 'HKLM\\Software\\Morvane\\ZYRA' /f").code, 0);
    EXPECT_EQ(Tool("query 'HKLM\\Software\\Morvane\\ZYRA\\Driver'").code, 1);
    EXPECT_EQ(Tool("query 'HKLM\\Software\\Morvane'").code, 0);
}

TEST_F(Zyrareg, ErrorsAndUsage) {
    ASSERT_EQ(Tool("add 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v Andor_Driver_Path /d /opt").code, 0);
    const std::string before = StoreText();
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
        {"add 'HKLM\\Software\\\\Morvane' /v A /d B", "Invalid argument"},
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
        ToolRun run = Tool(c.arguments);
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
    EXPECT_EQ(StoreText(), before);

    ToolRun help = Tool("/?");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("zyrareg add    KEY"), std::string::npos);

    // A registry file that does not parse is named, and left as it is.
    Store("[HKEY_LOCAL_MACHINE\\Software]\nnot a value\n");
    const std::string broken = StoreText();
    ToolRun unreadable = Tool("add 'HKLM\\Software\\Morvane' /v A /d B");
    EXPECT_EQ(unreadable.code, 1);
    EXPECT_NE(unreadable.err.find(store_), std::string::npos) << unreadable.err;
    EXPECT_NE(unreadable.err.find("line 4"), std::string::npos) << unreadable.err;
    EXPECT_EQ(StoreText(), broken);
}

// A writer killed while it writes (here by the file-size limit, half-way
// through its temporary file) leaves the registry exactly as it was; the
// next writer clears the torn temporary file away.
TEST_F(Zyrareg, AWriterKilledMidWriteLosesNothing) {
    using namespace zyra::platform;
    RegistryKey key = nullptr;
    ASSERT_EQ(RegistryKeyCreate(RegistryLocalMachine(), "Software\\Morvane\\ZYRA\\Driver", kKeyAllAccess, &key, nullptr), 0u);
    const std::string folder(200, 'f');
    for (int i = 0; i < 60; ++i) {
        std::string name = "Value" + std::to_string(i);
        ASSERT_EQ(RegistryValueSet(key, name.c_str(), kRegSz, folder.c_str(), static_cast<uint32_t>(folder.size() + 1)), 0u);
    }
    RegistryKeyClose(key);
    const std::string before = StoreText();
    ASSERT_GT(before.size(), 8000u);

    ToolRun killed = Tool("add 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v Andor_Driver_Path /d /opt /f", "ulimit -f 4; ");
    EXPECT_EQ(killed.code, 128 + 25) << "not killed by SIGXFSZ: " << killed.err;
    EXPECT_EQ(StoreText(), before);
    int torn = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        if (entry.path().extension() == ".tmp") ++torn;
    }
    EXPECT_EQ(torn, 1);

    EXPECT_EQ(Tool("add 'HKLM\\Software\\Morvane\\ZYRA\\Driver' /v Andor_Driver_Path /d /opt /f").code, 0);
    EXPECT_EQ(Values("Software\\Morvane\\ZYRA\\Driver").size(), 61u);
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
}
