#pragma once
// A fresh folder for the running test, named after it and the process, so
// parallel runs of the same test in two build trees cannot collide.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestSystem.h"

namespace zyra::test {

inline std::filesystem::path TestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return TemporaryFolderMake("zyra_dialogs_" + std::string(info->test_suite_name()) + "_" + info->name() + "_");
}

}  // namespace zyra::test
