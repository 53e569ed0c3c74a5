#pragma once
// Each test gets a registry file of its own in a fresh folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Registry.h"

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

protected:
    void SetUp() override {
        char pattern[] = "/tmp/zyra-drivers-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        store_ = (dir_ / "registry.reg").string();
        ASSERT_TRUE(zyra::platform::RegistryStoreSet(store_.c_str()));
    }
    void TearDown() override {
        zyra::platform::RegistryStoreSet(nullptr);
        std::filesystem::remove_all(dir_);
    }

    // The registry file: the export header and these sections.
    void Store(const std::string& sections) {
        std::ofstream out(store_, std::ios::binary | std::ios::trunc);
        out << "Windows Registry Editor Version 5.00\n\n" << sections;
    }
    std::string StoreText() const {
        std::ifstream in(store_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The values of a key below HKEY_LOCAL_MACHINE, in their order, with their
    // data up to the first zero.
    static std::vector<std::pair<std::string, std::string>> Values(const char* key) {
        using namespace zyra::platform;
        std::vector<std::pair<std::string, std::string>> values;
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
        return values;
    }

    std::filesystem::path dir_;
    std::string store_;
};
