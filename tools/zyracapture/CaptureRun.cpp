/*
 * Reads the tool's arguments and runs the capture loop. CaptureRun opens the raw file if one is
 * named, starts the listener, and then writes each record as a line of text and, if wanted, as raw
 * bytes. The loop ends at the requested count, at a stop request or at the first failure. Every
 * way out after the listener has started passes the same closing steps, which stop it and close
 * the raw file.
 */
#include "CaptureRun.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "CaptureLine.h"
#include "CaptureListener.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

namespace zyra {
namespace {

// How often the loop looks at the stop request while no record comes.
constexpr uint32_t kPollMs = 200;

// Answers the caller's own array, so the text lasts as long as that array does. Passing it by
// reference keeps sizeof text at 256 and not the size of a pointer.
const char* ErrorText(uint32_t code, char (&text)[256]) {
    wchar_t wide[256];
    if (!platform::SystemErrorText(code, wide, 256)) {
        std::snprintf(text, sizeof text, "system error %u", code);
    } else {
        platform::WideToAnsi(text, sizeof text, wide);
    }
    return text;
}

bool CountParse(const char* text, uint64_t& count) {
    // strtoull would take leading blanks and signs, and turn "-1" into a huge number. Asking for a
    // first digit from 1 to 9 shuts these out, and 0 and "05" as well.
    if (text == nullptr || *text < '1' || *text > '9') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(text, &end, 10);
    // errno catches a number too large for the type, and *end catches trailing text as in "12x".
    // count is left alone on failure.
    if (errno != 0 || *end != 0) return false;
    count = value;
    return true;
}

// The value of option name, given as "name value" or "name=value"; none when argv[i] is not it.
const char* OptionValue(int argc, const char* const* argv, int& i, const char* name, bool& missing) {
    const size_t length = std::strlen(name);
    const char* arg = argv[i];
    missing = false;
    if (std::strncmp(arg, name, length) != 0) return nullptr;
    // "--count=5" gives "5", and "--count=" gives an empty string, which the caller must refuse
    // itself.
    if (arg[length] == '=') return arg + length + 1;
    // A longer word with the same beginning, such as "--counter", is not this option.
    if (arg[length] != 0) return nullptr;
    if (i + 1 >= argc) {
        missing = true;
        return nullptr;
    }
    // Moves the caller's index too, so its loop does not take the value for the next argument. The
    // value is taken even when it looks like an option.
    return argv[++i];
}

}  // namespace

const char* const kCaptureHelp =
    "Usage: zyracapture [--count N] [--raw FILE] [--help]\n"
    "\n"
    "Listens on the ZYRA driver trace pipe \"\\\\.\\pipe\\MorvaneCapture\" and prints one\n"
    "line per record that a tracing driver wrapper sends: the time of the call\n"
    "(UTC), the source, the call number and the entry point's name, the result,\n"
    "and the payload as 32-bit words. The library record is printed decoded.\n"
    "Drivers trace only while a capture tool listens.\n"
    "\n"
    "  --count N   end after N records\n"
    "  --raw FILE  also write every record, as it came, to FILE\n"
    "  --help      show this text\n"
    "\n"
#if defined(_WIN32)
    "Only local processes of the same user are traced; a second capture tool\n"
    "cannot listen while one does.\n"
#else
    "The pipe is the socket MorvaneCapture in $XDG_RUNTIME_DIR, else in\n"
    "/tmp/zyra-<uid> (made with mode 0700; a folder that is not the user's own\n"
    "with mode 0700 is refused). Only processes of the same user are traced.\n"
#endif
    "\n"
    "Records keep the layouts of the 32-bit build (little-endian, natural\n"
    "alignment, FILETIME times, 260-byte text fields). On a 64-bit build the\n"
    "pointer-sized payload fields, such as buffer addresses, hold only the low\n"
    "32 bits of the pointer; the fields a family's records give 64 bits hold the\n"
    "whole pointer, sign-extended as the 32-bit build widens it.\n";

// Starts from default options and stops at the first bad argument, so after a false answer options
// may be partly filled. When an option is given twice, the later value stands.
bool CaptureOptionsParse(int argc, const char* const* argv, CaptureOptions& options, std::string& error) {
    options = CaptureOptions{};
    for (int i = 1; i < argc; ++i) {
        bool missing = false;
        const char* value = nullptr;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            // The loop goes on after this, so a bad argument after --help is still an error.
            options.help = true;
        } else if ((value = OptionValue(argc, argv, i, "--count", missing)) != nullptr || missing) {
            // value is null when the option came last without one. CountParse refuses null, so
            // both cases share one message.
            if (!CountParse(value, options.count)) {
                error = "--count needs a whole number of records, 1 or more";
                return false;
            }
        } else if ((value = OptionValue(argc, argv, i, "--raw", missing)) != nullptr || missing) {
            if (value == nullptr || *value == 0) {
                error = "--raw needs a file name";
                return false;
            }
            options.raw = value;
        } else {
            error = std::string("unknown argument: ") + argv[i];
            return false;
        }
    }
    return true;
}

int CaptureRun(const CaptureOptions& options, std::FILE* out, std::FILE* err, bool (*stop)(void*), void* context) {
    char text[256];
    std::FILE* raw = nullptr;
    if (!options.raw.empty()) {
        // Opened before the listener starts, so a file that cannot be written ends the run before
        // any wrapper can connect.
        raw = std::fopen(options.raw.c_str(), "wb");
        if (raw == nullptr) {
            std::fprintf(err, "zyracapture: cannot write %s: %s\n", options.raw.c_str(), std::strerror(errno));
            return 1;
        }
    }
    CaptureListener listener;
    if (!listener.Start()) {
        // The system error is read before the raw file is closed, because closing could change it.
        std::fprintf(err, "zyracapture: cannot listen: %s\n", ErrorText(platform::LastErrorGet(), text));
        if (raw != nullptr) std::fclose(raw);
        return 1;
    }
    std::fprintf(err, "zyracapture: listening on %s\n", listener.Path());
    std::fflush(err);

    int code = 0;
    // taken grows only with a record, not with a timeout, so a count of 3 means three records
    // however long the pauses are.
    for (uint64_t taken = 0; options.count == 0 || taken < options.count;) {
        // Asked before each wait, so with no records coming a stop request is noticed after about
        // kPollMs at the latest.
        if (stop != nullptr && stop(context)) break;
        CaptureListener::Result result = listener.Next(kPollMs);
        if (result == CaptureListener::Result::Timeout) continue;
        if (result == CaptureListener::Result::Failed) {
            std::fprintf(err, "zyracapture: cannot receive: %s\n", ErrorText(platform::LastErrorGet(), text));
            code = 1;
            break;
        }
        ++taken;
        // Output nobody can read is no capture: end as for the raw file.
        if (std::fprintf(out, "%s\n", CaptureLine(listener.Record(), listener.Held(), listener.Size()).c_str()) < 0 ||
            std::fflush(out) != 0) {
            std::fprintf(err, "zyracapture: cannot write the output: %s\n", std::strerror(errno));
            code = 1;
            break;
        }
        // Writes the bytes held, which are fewer than Size() for a record that was cut. Nothing is
        // put between records. Flushing after each one brings a write error to light at that
        // record.
        if (raw != nullptr &&
            (std::fwrite(listener.Record(), 1, listener.Held(), raw) != listener.Held() || std::fflush(raw) != 0)) {
            std::fprintf(err, "zyracapture: cannot write %s: %s\n", options.raw.c_str(), std::strerror(errno));
            code = 1;
            break;
        }
    }
    listener.Stop();
    // fclose stands before the test of code, so the file is closed after a failure too. Its own
    // error is reported only when no earlier one was.
    if (raw != nullptr && std::fclose(raw) != 0 && code == 0) {
        std::fprintf(err, "zyracapture: cannot write %s: %s\n", options.raw.c_str(), std::strerror(errno));
        code = 1;
    }
    return code;
}

}  // namespace zyra
