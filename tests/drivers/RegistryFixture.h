#pragma once
// Each test gets a registry of its own (a registry file in a fresh folder on
// POSIX; on Windows the machine's registry without the maker's tree).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TestSystem.h"
#include "platform/Registry.h"

using RegistryValueList = std::vector<std::pair<std::string, std::string>>;

class RegistryFixture : public ::testing::Test {
public:
    // Text as the export format quotes it.
    static std::string Escaped(const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '\\' || c == '"') out += '\\';
            out += c;
        }
        return out;
    }
    // Values in the order the registry enumerates them: first written first
    // in the POSIX file; the Windows registry keeps an order of its own
    // (Wine's is by name), so there lists compare by name.
    static RegistryValueList Ordered(RegistryValueList values) {
#if defined(_WIN32)
        auto upper = [](std::string text) {
            for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return text;
        };
        std::sort(values.begin(), values.end(),
                  [&](const auto& a, const auto& b) { return upper(a.first) < upper(b.first); });
#endif
        return values;
    }

protected:
    void SetUp() override {
        dir_ = zyra::test::TemporaryFolderMake("zyra-drivers-");
        sandbox_.emplace(dir_);
        store_ = sandbox_->File().string();
    }
    void TearDown() override {
        sandbox_.reset();
        std::filesystem::remove_all(dir_);
    }

    // The registry holds these sections (the export format) and nothing else of the maker's.
    void Store(const std::string& sections) { sandbox_->Store(sections); }
    // Nothing of the maker's at all; on POSIX not even a registry file.
    void Clear() {
        sandbox_->Store("");
        std::filesystem::remove(store_);
    }
#if !defined(_WIN32)
    std::string StoreText() const { return zyra::test::FileContents(store_); }
#endif
    // The values of a key below HKEY_LOCAL_MACHINE, Ordered, with their data
    // up to the first zero.
    static RegistryValueList Values(const char* key) {
        using namespace zyra::platform;
        RegistryValueList values;
        RegistryKey k = nullptr;
        if (RegistryKeyOpen(RegistryLocalMachine(), key, kKeyRead, &k) != 0) return values;
        for (uint32_t i = 0;; ++i) {
            char name[256];
            char data[1024];
            uint32_t length = sizeof name, size = sizeof data;
            if (RegistryValueEnumerate(k, i, name, &length, nullptr, data, &size) != 0) break;
            values.emplace_back(name, std::string(data, size).c_str());
        }
        RegistryKeyClose(k);
        return Ordered(std::move(values));
    }

    std::filesystem::path dir_;
    std::string store_;  // the registry file on POSIX

private:
    std::optional<zyra::test::RegistrySandbox> sandbox_;
};
