#include "DemoFixture.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "TestSystem.h"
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

TemporaryFolder::TemporaryFolder() : path_(TemporaryFolderMake("zyra_demo_")) {}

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

namespace {

// Documents are in the host's code page and declare no encoding, which XML
// then takes for UTF-8; where the code page is another, the reader gets the
// same text in UTF-8.
std::string Utf8(const std::string& bytes) {
#if defined(_WIN32)
    std::wstring wide(bytes.size() + 1, L'\0');
    wide.resize(platform::AnsiToWide(wide.data(), wide.size(), bytes.c_str()));
    const std::u8string text = fs::path(wide).u8string();
    return std::string(text.begin(), text.end());
#else
    return bytes;
#endif
}

// Runs xmllint on document, answering its exit status and what it wrote.
ProgramOutcome XmlLint(const std::string& document, const fs::path& folder) {
#if defined(_WIN32)
    // xmllint is a program of the host system, which Wine starts without a
    // process to wait for: a shell there runs it and leaves its status last.
    // Wine shows the host's root as drive Z.
    const std::string script =
        "\"$1\" - >xmllint.out 2>xmllint.err; echo $? >xmllint.part && mv xmllint.part xmllint.status";
    ProgramRun("Z:\\bin\\sh", {"-c", script, "sh", ZYRA_XMLLINT}, Utf8(document), {}, folder, folder);
    ProgramOutcome outcome;
    for (int i = 0; i < 1000 && !fs::exists(folder / "xmllint.status"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!fs::exists(folder / "xmllint.status")) return outcome;
    outcome.status = std::atoi(FileRead(folder / "xmllint.status").c_str());
    outcome.out = FileRead(folder / "xmllint.out");
    outcome.err = FileRead(folder / "xmllint.err");
    return outcome;
#else
    return ProgramRun(ZYRA_XMLLINT, {"-"}, Utf8(document), {}, folder);
#endif
}

}  // namespace

::testing::AssertionResult WellFormedXML(const std::string& bytes) {
    // The document on standard input and its copy on standard output, so a
    // reader that never ran cannot pass for one that found nothing wrong.
    TemporaryFolder folder;
    const ProgramOutcome outcome = XmlLint(bytes, folder.Path());
    if (outcome.status == 0 && outcome.err.empty() && !outcome.out.empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "xmllint (" << ZYRA_XMLLINT << ") answered " << outcome.status << ": "
                                         << outcome.err << "\nfor: " << bytes;
}

}  // namespace zyra::test
