#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Clock.h"
#include "platform/Shell.h"
#include "platform/SystemError.h"

using namespace zyra::platform;
namespace fs = std::filesystem;

TEST(Shell, StartsTheHandlerWithTheTargetAsOneArgument) {
    char dir[] = "/tmp/zyra-shell-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const fs::path handler = fs::path(dir) / "handler";
    const fs::path out = fs::path(dir) / "argument";
    {
        std::ofstream script(handler);
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << out.string() << ".part\"\nmv \"" << out.string()
               << ".part\" \"" << out.string() << "\"\n";
    }
    fs::permissions(handler, fs::perms::owner_all);
    setenv("ZYRA_OPEN_WITH", handler.c_str(), 1);
    char program[260];
    ASSERT_TRUE(DocumentHandlerFind(program, sizeof program));
    // Characters a shell would act on reach the handler unchanged.
    const std::string target = std::string(dir) + "/a b;$(touch pwned)`x`.txt";
    ASSERT_TRUE(ProgramStart(program, target.c_str()));
    for (int i = 0; i < 500 && !fs::exists(out); ++i) SleepMilliseconds(10);
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "1|" + target);
    EXPECT_FALSE(fs::exists("pwned"));

    EXPECT_FALSE(ProgramStart((fs::path(dir) / "missing").c_str(), "x"));
    EXPECT_EQ(LastErrorGet(), static_cast<uint32_t>(ENOENT));
    setenv("ZYRA_OPEN_WITH", (fs::path(dir) / "missing").c_str(), 1);
    EXPECT_FALSE(DocumentHandlerFind(program, sizeof program));
    unsetenv("ZYRA_OPEN_WITH");
    fs::remove_all(dir);
}
