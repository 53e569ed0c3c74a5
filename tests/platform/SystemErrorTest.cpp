/*
 * Looks up message texts by error number, and arms allocation failures that begin after a success
 * and then wear off.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/Seams.h"
#include "platform/SystemError.h"
#include "platform/SystemMemory.h"

using namespace zyra::platform;

TEST(SystemError, TextForKnownAndUnknownNumbers) {
    wchar_t text[260];
    EXPECT_TRUE(SystemErrorText(ENOENT, text, 260));
    EXPECT_GT(wcslen(text), 0u);
    EXPECT_FALSE(SystemErrorText(987654, text, 260));
    // The unknown number clears the buffer, so the text for ENOENT does not linger.
    EXPECT_EQ(text[0], 0);
    EXPECT_FALSE(SystemErrorText(0, text, 260));
}

TEST(Seams, FailAfterSkipThenRecover) {
    SeamGuard guard;
    // The last argument lets one allocation through and the 2 fails the next two, so the fourth
    // succeeds again.
    FailCall(SystemCall::MemoryAlloc, ENOMEM, 2, 1);
    void* first = SystemAlloc(16);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(SystemAlloc(16), nullptr);
    EXPECT_EQ(LastErrorGet(), static_cast<uint32_t>(ENOMEM));
    EXPECT_EQ(SystemAlloc(16), nullptr);
    void* later = SystemAlloc(16);
    EXPECT_NE(later, nullptr);
    SystemFree(first);
    SystemFree(later);
}
