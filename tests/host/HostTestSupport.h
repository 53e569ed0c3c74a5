#pragma once
// A host with the test module loaded, and helpers to look at what it holds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Host.h"

namespace host_test {

using zyra::zyrash::Argument;
using zyra::zyrash::Host;

class LoadedHost : public ::testing::Test {
  protected:
    void Load(int32_t version = Host::kDefaultVersion, const char* module = HOST_TEST_MODULE) {
        host = std::make_unique<Host>(version);
        std::string problem;
        ASSERT_TRUE(host->LoadModule(module, &problem)) << problem;
    }
    void SetUp() override { Load(); }

    // Calls an operation by name; answers its host error.
    int32_t Call(const char* name, std::vector<Argument> arguments) {
        const auto* operation = host->FindOperation(name);
        EXPECT_NE(operation, nullptr) << name;
        if (!operation) return -1;
        std::string problem;
        return host->Call(*operation, arguments, &problem);
    }
    // A message as the module would send it.
    intptr_t Send(int32_t message, std::vector<intptr_t> items) {
        return host->Send(message, items.data(), static_cast<int32_t>(items.size()));
    }

    std::unique_ptr<Host> host;
};

inline Argument Number(double value) {
    return Argument::OfNumber(value);
}
inline Argument Text(std::string text) {
    return Argument::OfText(std::move(text));
}
inline Argument Name(std::string name) {
    return Argument::OfName(std::move(name));
}
// "root:a:b" or a bare name, resolved as the interpreter does.
inline Argument WaveAt(Host& host, const std::string& path) {
    zyra::zyrash::DataFolder* folder = nullptr;
    std::string name, problem;
    EXPECT_TRUE(host.Data().ResolvePath(path, &folder, &name, &problem)) << problem;
    return Argument::OfFolderAndName(folder, name);
}

template <class T>
intptr_t Item(T value) {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<intptr_t>(value);
    else
        return static_cast<intptr_t>(value);
}

}  // namespace host_test
