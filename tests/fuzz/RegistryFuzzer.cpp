// Feeds arbitrary bytes to the registry as its store file, walks every key
// and value it holds, then adds a key, so that the writer runs over whatever
// was read. Stops on anything the calls must never answer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/Registry.h"

namespace {

using namespace zyra::platform;

void IgnoreBox(const wchar_t*, const wchar_t*, uint32_t, void*) {}

// The store file, in a folder of the fuzzer's own.
const std::string& StorePath() {
    static const std::string path = [] {
        char folder[] = "/tmp/zyra-registry-fuzz-XXXXXX";
        if (mkdtemp(folder) == nullptr) std::abort();
        MessageBoxSinkSet(IgnoreBox, nullptr);
        std::string store = std::string(folder) + "/registry.reg";
        if (!RegistryStoreSet(store.c_str())) std::abort();
        return store;
    }();
    return path;
}

void Store(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(StorePath().c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

void Values(RegistryKey key) {
    std::vector<char> data(256);
    for (uint32_t i = 0;; ++i) {
        char name[16384];
        uint32_t nameLength = sizeof name;
        uint32_t type = 0;
        uint32_t size = static_cast<uint32_t>(data.size());
        uint32_t error = RegistryValueEnumerate(key, i, name, &nameLength, &type, data.data(), &size);
        if (RegistryErrorIsMoreData(error)) {
            if (size <= data.size()) std::abort();
            data.resize(size);
            --i;
            continue;
        }
        if (error != 0) return;
        uint32_t again = 0;
        if (RegistryValueQuery(key, name, nullptr, nullptr, &again) != 0) std::abort();
    }
}

// Every key below the root, without recursion.
void Walk() {
    std::vector<std::string> pending{""};
    while (!pending.empty()) {
        std::string path = std::move(pending.back());
        pending.pop_back();
        RegistryKey key = nullptr;
        if (RegistryKeyOpen(RegistryLocalMachine(), path.c_str(), kKeyRead, &key) != 0) {
            if (key != nullptr) std::abort();
            continue;
        }
        Values(key);
        for (uint32_t i = 0;; ++i) {
            char name[kRegistryKeyNameMax + 1];
            uint32_t length = sizeof name;
            if (RegistryKeyEnumerate(key, i, name, &length) != 0) break;
            if (length == 0 || length > kRegistryKeyNameMax) std::abort();
            pending.push_back(path.empty() ? std::string(name) : path + "\\" + name);
        }
        RegistryKeyClose(key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Store(data, size);
    Walk();
    RegistryKey key = nullptr;
    if (RegistryKeyCreate(RegistryLocalMachine(), "Software\\Fuzz", kKeyAllAccess, &key, nullptr) == 0) {
        RegistryKeyClose(key);
        Walk();
    }
    return 0;
}
