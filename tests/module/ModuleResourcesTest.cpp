// The lists the host reads from the module file before it loads the module,
// read back from the built ZYRA.xop through the system's resource calls.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "OperationList.h"

namespace {

// Reads numbered resources out of built images and checks their bytes. ResourceOf maps an image as
// data and hands back a copy of one resource; NamesRead walks such a copy as a name list and puts
// the first departure from the layout into problem as text. The list tests assert an empty problem
// before they compare names, because a list that failed to parse holds just the names before the
// fault.
constexpr WORD kResourceId = 1100;
constexpr uint16_t kOperationWord = 0x0070;

// A resource of the image as bytes; none when the image lacks it.
std::optional<std::string> ResourceOf(const char* image, const char* type) {
    // Mapped as a data file, the image runs no entry code and has no imports resolved, so the
    // module can be read without its host.
    HMODULE module = LoadLibraryExA(image, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) {
        ADD_FAILURE() << "cannot read " << image << " (system error " << GetLastError() << ")";
        return std::nullopt;
    }
    std::optional<std::string> bytes;
    // A resource that is not found leaves bytes empty without a test failure, since absence is the
    // answer the last test expects. An unreadable image does fail the test.
    if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(kResourceId), type); found != nullptr) {
        const HGLOBAL loaded = LoadResource(module, found);
        const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
        // The bytes are copied here because data points into the mapped image, which FreeLibrary
        // releases.
        if (data != nullptr) bytes.emplace(static_cast<const char*>(data), SizeofResource(module, found));
    }
    FreeLibrary(module);
    return bytes;
}

// A list of zero-terminated names, each followed by wordsAfter 16-bit words
// that must all be word, ended by an empty name and nothing after it.
struct NameList {
    std::vector<std::string> names;
    std::string problem;
};

NameList NamesRead(const std::string& bytes, int wordsAfter, uint16_t word) {
    NameList list;
    size_t at = 0;
    for (;;) {
        // Empty input, or a list that stops without its closing empty name, ends in the branch
        // below: at equals the size and the search finds nothing.
        const size_t end = bytes.find('\0', at);
        if (end == std::string::npos) {
            list.problem = "a name without its terminating zero at byte " + std::to_string(at);
            return list;
        }
        std::string name = bytes.substr(at, end - at);
        // Stepping over the zero before the empty-name check counts the closing zero too. "AB",
        // its zero, one word and the closing zero give at = 3, 5 and 6, which is the size.
        at = end + 1;
        if (name.empty()) break;
        for (int i = 0; i < wordsAfter; ++i, at += 2) {
            uint16_t value = 0;
            if (at + 2 > bytes.size()) {
                list.problem = name + " lacks its word";
                return list;
            }
            // Copied rather than read through a pointer, as a word can start at an odd offset:
            // after a four-letter name it starts at byte 5.
            std::memcpy(&value, bytes.data() + at, 2);
            if (value != word) {
                list.problem = name + " is followed by " + std::to_string(value);
                return list;
            }
        }
        list.names.push_back(std::move(name));
    }
    if (at != bytes.size()) list.problem = std::to_string(bytes.size() - at) + " bytes after the empty name";
    return list;
}

std::vector<std::string> RegisteredNames() {
    std::vector<std::string> names;
    std::istringstream lines(module_test::kOperationList);
    // A line without a space is kept whole, because find then gives npos as the length.
    for (std::string line; std::getline(lines, line);) names.push_back(line.substr(0, line.find(' ')));
    return names;
}

TEST(ModuleResources, TheInformationRecordIsFiveWords) {
    const std::optional<std::string> record = ResourceOf(ZYRA_MODULE, "XOPI");
    ASSERT_TRUE(record.has_value());
    // Must stop the test on a shorter record, or the memcpy would read past its end.
    ASSERT_EQ(record->size(), 10u);
    uint16_t words[5];
    std::memcpy(words, record->data(), sizeof words);
    EXPECT_EQ(std::vector<uint16_t>(words, words + 5), (std::vector<uint16_t>{4, 0, 0, 0, 1}));
}

TEST(ModuleResources, TheOperationListDeclaresTheRegisteredOperationsFirstAndEachOnce) {
    const std::optional<std::string> bytes = ResourceOf(ZYRA_MODULE, "XOPC");
    ASSERT_TRUE(bytes.has_value());
    const NameList list = NamesRead(*bytes, 1, kOperationWord);
    ASSERT_EQ(list.problem, "");
    EXPECT_EQ(list.names.size(), 98u);

    const std::vector<std::string> registered = RegisteredNames();
    ASSERT_EQ(registered.size(), 65u);
    // Keeps begin() + 65 below inside the list.
    ASSERT_GE(list.names.size(), registered.size());
    EXPECT_EQ(std::vector<std::string>(list.names.begin(), list.names.begin() + 65), registered);

    std::set<std::string> seen;
    for (const std::string& name : list.names) {
        EXPECT_TRUE(seen.insert(name).second) << name << " is declared twice";
        EXPECT_EQ(name.rfind("ZYRA", 0), 0u) << name;
    }
}

TEST(ModuleResources, TheFunctionListDeclaresTheTestSettingFunction) {
    const std::optional<std::string> bytes = ResourceOf(ZYRA_MODULE, "XOPF");
    ASSERT_TRUE(bytes.has_value());
    const NameList list = NamesRead(*bytes, 0, 0);
    ASSERT_EQ(list.problem, "");
    EXPECT_EQ(list.names, std::vector<std::string>{"ZYRATestSettingGet"});
}

// The host would take another image that carried them for a module.
TEST(ModuleResources, OnlyTheModuleCarriesThem) {
    // An unreadable program image would also give no value, but ResourceOf has recorded a failure
    // by then.
    for (const char* type : {"XOPI", "XOPC", "XOPF"}) EXPECT_FALSE(ResourceOf(ZYRASH_PROGRAM, type)) << type;
    // The string table and the dialogs stay in every image.
    HMODULE program = LoadLibraryExA(ZYRASH_PROGRAM, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr);
    EXPECT_NE(FindResourceA(program, MAKEINTRESOURCEA(508), MAKEINTRESOURCEA(5)), nullptr);
    FreeLibrary(program);
}

}  // namespace
