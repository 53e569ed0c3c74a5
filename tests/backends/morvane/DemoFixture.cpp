#include "DemoFixture.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "core/GuardedBuffer.h"
#include "platform/Text.h"

namespace zyra::test {

namespace fs = std::filesystem;

std::wstring DemoTest::Document() {
    wchar_t* document = nullptr;
    if (camera_.SettingsGet(&document) != STATUS_NO_ERROR || document == nullptr) return {};
    std::wstring text(document);
    GuardedBuffer::Release(document);
    return text;
}

TemporaryFolder::TemporaryFolder() {
    std::random_device random;
    for (;;) {
        path_ = fs::temp_directory_path() / ("zyra-demo-" + std::to_string(random()));
        if (fs::create_directory(path_)) break;
    }
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string FileRead(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void FileWrite(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Ansi(const std::wstring& text) {
    std::string bytes(platform::AnsiLength(text.c_str()) + 1, '\0');
    bytes.resize(platform::WideToAnsi(bytes.data(), bytes.size(), text.c_str()));
    return bytes;
}

::testing::AssertionResult WellFormedXML(const std::string& bytes) {
    TemporaryFolder folder;
    const fs::path document = folder.Path() / "document.xml";
    const fs::path errors = folder.Path() / "errors.txt";
    FileWrite(document, bytes);
    const std::string command =
        std::string(ZYRA_XMLLINT) + " --noout '" + document.string() + "' 2>'" + errors.string() + "'";
    const int result = std::system(command.c_str());
    if (result == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "xmllint (" << ZYRA_XMLLINT << ") answered " << result << ": "
                                         << FileRead(errors) << "\nfor: " << bytes;
}

}  // namespace zyra::test
