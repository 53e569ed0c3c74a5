#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/Seams.h"
#include "platform/SystemError.h"

using namespace zyra::platform;

namespace {
std::wstring LoadError() {
    wchar_t text[512];
    DynamicLibrary::LoadErrorText(text, 512);
    return text;
}
}  // namespace

// A bare name goes through the loader's search path, as the system library does.
TEST(DynamicLibrary, LoadsByBareNameAndFindsEntryPoints) {
    DynamicLibrary library;
    EXPECT_FALSE(library.Loaded());
    EXPECT_EQ(library.Find("cos"), nullptr);
    ASSERT_TRUE(library.Load("libm.so.6")) << LoadError().size();
    EXPECT_TRUE(library.Loaded());
    auto cosine = reinterpret_cast<double (*)(double)>(library.Find("cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(library.Find("NoSuchEntryPoint"), nullptr);
    EXPECT_EQ(library.Find(nullptr), nullptr);
    EXPECT_TRUE(library.Unload());
    EXPECT_FALSE(library.Unload());
    EXPECT_EQ(library.Find("cos"), nullptr);
}

TEST(DynamicLibrary, FailedLoadsExplainThemselves) {
    DynamicLibrary library;
    // Windows separators become the local ones before the loader sees the path.
    EXPECT_FALSE(library.Load("\\nonexistent\\folder\\Atmcd32d.dll"));
    EXPECT_EQ(LastErrorGet(), uint32_t{ENOENT});
    EXPECT_NE(LoadError().find(L"/nonexistent/folder/Atmcd32d.dll"), std::wstring::npos) << LoadError();
    EXPECT_FALSE(library.Loaded());

    EXPECT_FALSE(library.Load("NoSuchVendorLibrary.dll"));
    EXPECT_NE(LoadError().find(L"NoSuchVendorLibrary.dll"), std::wstring::npos) << LoadError();
    EXPECT_FALSE(library.Load(""));
    EXPECT_FALSE(library.Load(std::string(5000, 'a').c_str()));
    EXPECT_EQ(LastErrorGet(), uint32_t{ENAMETOOLONG});

    SeamGuard guard;
    FailCall(SystemCall::LibraryLoad, ENOMEM);
    EXPECT_FALSE(library.Load("libm.so.6"));
    EXPECT_EQ(LastErrorGet(), uint32_t{ENOMEM});
    EXPECT_FALSE(LoadError().empty());
    EXPECT_TRUE(library.Load("libm.so.6"));  // the seam failed one load only
}
