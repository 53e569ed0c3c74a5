/*
 * Drives the camera head over the grabber's serial line and keeps the grabber configured to match
 * the head's selected program. Opening claims the unit, applies a provisional configuration, loads
 * the program table from the firmware or from built-in sets, selects program 0, then reads
 * offsets, accumulation and module delays. These are cached in arrays and written back to the head
 * before each acquisition. The selected program index ties everything together: it gives the
 * channel count, the gain group, the frame rate and the layout by which raw frames are rearranged.
 */
#include "backends/scimeasure/CameraSciMeasureLittleJoe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "backends/scimeasure/DialogCameraSciMeasure.h"
#include "backends/scimeasure/FamilySciMeasure.h"
#include "backends/scimeasure/LittleJoeLayouts.h"
#include "platform/Registry.h"
#include "platform/StringTable.h"
#include "platform/Text.h"

namespace zyra {
namespace {

constexpr uint32_t kStringDriverKey = 1001;
constexpr const char* kDefaultFolder = "c:\\EDT\\pdv";

// Byte offsets into the record are copied through memcpy, so they need no alignment for a 32-bit
// value.
void Put32(EdtConfiguration& c, size_t offset, int32_t value) { std::memcpy(c.bytes + offset, &value, 4); }
void PutText(EdtConfiguration& c, size_t offset, size_t field, const char* text) {
    // Cut to the field with its terminator; the record was zeroed.
    std::memcpy(c.bytes + offset, text, std::min(std::strlen(text), field - 1));
}

// The default program sets by their letter A to E: width, height, rate, binning x, y, depth.
struct DefaultRow {
    int width, height;
    float rate;
    int binningX, binningY, depth;
};
// The first index is the set chosen by ProgramsByType, so the order of the five blocks must match
// its numbers 0 to 4. The second is the program index modulo kModeCount, so the eight rows repeat
// for each gain group.
constexpr DefaultRow kDefaults[5][8] = {
    {{80, 80, 1000, 1, 1, 14}, {80, 80, 500, 1, 1, 14}, {80, 80, 125, 1, 1, 14}, {80, 80, 40, 1, 1, 14},
     {40, 40, 2000, 2, 2, 14}, {40, 40, 3000, 2, 2, 14}, {26, 26, 5000, 3, 3, 14}, {80, 80, 2000, 1, 1, 14}},
    {{80, 80, 2000, 1, 1, 14}, {80, 80, 1000, 1, 1, 14}, {80, 80, 125, 1, 1, 14}, {80, 80, 40, 1, 1, 14},
     {40, 40, 3000, 2, 2, 14}, {80, 80, 550, 1, 1, 16}, {80, 80, 125, 1, 1, 16}, {40, 40, 2250, 2, 2, 16}},
    {{80, 80, 1000, 1, 1, 14}, {80, 80, 500, 1, 1, 14}, {80, 80, 125, 1, 1, 14}, {80, 80, 40, 1, 1, 14},
     {80, 12, 10000, 1, 1, 14}, {40, 40, 3000, 2, 2, 14}, {26, 26, 5000, 3, 31, 14}, {80, 80, 2000, 1, 1, 14}},
    {{80, 80, 1000, 1, 1, 14}, {80, 80, 500, 1, 1, 14}, {80, 80, 125, 1, 1, 14}, {80, 80, 40, 1, 1, 14},
     {80, 12, 10000, 1, 1, 14}, {40, 40, 3000, 2, 2, 14}, {26, 26, 5000, 3, 3, 14}, {80, 80, 2000, 1, 1, 14}},
    {{256, 256, 100, 1, 1, 14}, {256, 256, 64, 1, 1, 14}, {256, 256, 40, 1, 1, 14}, {256, 256, 5, 1, 1, 14},
     {256, 256, 138, 2, 2, 14}, {84, 84, 276, 3, 3, 14}, {64, 64, 368, 4, 4, 14}, {256, 16, 1000, 1, 1, 14}},
};

// Control characters count as blank but the terminator does not, so a scan over blanks stops at
// the end of the text. The unsigned cast keeps bytes above 127 from looking like control
// characters.
bool Blank(char c) { return c == ' ' || (static_cast<unsigned char>(c) < 32 && c != 0); }
bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The text between the first "'" of a reply and the first line feed after it.
bool TypeText(const char* reply, char* text, size_t capacity) {
    // Both marks must be present, or the output is left untouched and false is returned. Longer
    // text is cut to leave room for the terminator.
    const char* quote = std::strchr(reply, '\'');
    if (quote == nullptr) return false;
    const char* end = std::strchr(quote + 1, '\n');
    if (end == nullptr) return false;
    const size_t length = std::min(static_cast<size_t>(end - quote - 1), capacity - 1);
    std::memcpy(text, quote + 1, length);
    text[length] = 0;
    return true;
}

}  // namespace

CameraSciMeasureLittleJoe::CameraSciMeasureLittleJoe(const ModuleResources* module, DriverSciMeasure* driver,
                                                     const wchar_t* identifier)
    : CameraEDTPCIDV(module, driver, identifier) {
    // Text without a leading number gives unit 0, and so does a negative number.
    if (identifier != nullptr) unit_ = static_cast<int>(std::wcstol(identifier, nullptr, 10));
    if (unit_ < 0) unit_ = 0;
}

// The close runs while the base and its driver still exist. It already releases the arrays; the
// second release finds null pointers and deletes nothing.
CameraSciMeasureLittleJoe::~CameraSciMeasureLittleJoe() {
    CameraSciMeasureLittleJoe::CameraClose();
    Release();
}

const ProgramEntry* CameraSciMeasureLittleJoe::Program(int index) const {
    return programs_ != nullptr && index >= 0 && index < kProgramCount ? &programs_[index] : nullptr;
}

// An unknown channel answers 0, which a caller cannot tell from a stored offset of 0.
int CameraSciMeasureLittleJoe::ChannelOffset(int channel) const {
    return channelOffsets_ != nullptr && channel >= 0 && channel < channelCount_ ? channelOffsets_[channel] : 0;
}

// Changes just the cached value; the head receives it through AcquisitionSetup when the next
// acquisition begins.
Status CameraSciMeasureLittleJoe::ChannelOffsetSet(int channel, int offset) {
    if (channelOffsets_ == nullptr || channel < 0 || channel >= channelCount_) return STATUS_INVALID_PARAMETER;
    channelOffsets_[channel] = offset;
    return STATUS_NO_ERROR;
}

Status CameraSciMeasureLittleJoe::AccumulationCountSet(int count) {
    if (count < 1 || count > kAccumulationMaximum) return STATUS_INVALID_PARAMETER;
    accumulationCount_ = count;
    return STATUS_NO_ERROR;
}

// Pointers are nulled and counts zeroed together, so loops over channels or modules find nothing
// and a repeated release does no harm.
void CameraSciMeasureLittleJoe::Release() {
    delete[] programs_;
    programs_ = nullptr;
    delete[] channelOffsets_;
    channelOffsets_ = nullptr;
    channelCount_ = 0;
    delete[] clampDelays_;
    clampDelays_ = nullptr;
    delete[] sampleDelays_;
    sampleDelays_ = nullptr;
    moduleCount_ = 0;
}

// The record came from the library's allocator and must go back through its pdv_free, never
// through delete.
void CameraSciMeasureLittleJoe::ConfigurationRelease() {
    if (configuration_ != nullptr && Grabber() != nullptr) Grabber()->pdv_free(configuration_);
    configuration_ = nullptr;
}

// ---------------------------------------------------------------- open and close

Status CameraSciMeasureLittleJoe::CameraOpen() {
    if (State() != CAMERA_CLOSED) return STATUS_NO_ERROR;
    if (Grabber() == nullptr) return STATUS_DRIVER_ACCESS_FAILED;
    // The folder the configuration file names, from the driver key.
    char folder[Driver::kPathCapacity];
    // The default stays in force when the key cannot be opened, the value cannot be read, or the
    // value is empty.
    std::snprintf(folder, sizeof folder, "%s", kDefaultFolder);
    char keyText[Driver::kPathCapacity];
    if (platform::StringLoadAnsi(kStringDriverKey, keyText, sizeof keyText) != 0) {
        platform::RegistryKey key = nullptr;
        if (platform::RegistryKeyOpen(platform::RegistryLocalMachine(), keyText, platform::kKeyQueryValue, &key) == 0) {
            char value[Driver::kPathCapacity] = {};
            // One byte is held back so a terminator can be written after the data, as registry
            // strings may be stored without one.
            uint32_t size = sizeof value - 1;
            if (platform::RegistryValueQuery(key, kLibraryEDTPCIDV.value, nullptr, value, &size) == 0) {
                value[std::min<size_t>(size, sizeof value - 1)] = 0;
                if (value[0] != 0) std::snprintf(folder, sizeof folder, "%s", value);
            }
            platform::RegistryKeyClose(key);
        }
    }
    platform::FormatWide(configurationFile_, 260, L"%S\\camera_config\\dummy.cfg", folder);

    DeviceErrorCodeSet(kErrorNone);
    // The claim comes before the device is opened, so two cameras cannot share a unit. Each
    // failure after it must release the claim: directly if the open fails, through GrabberRelease
    // later on.
    if (!driver_->UnitClaim(unit_)) return Fail(STATUS_ALREADY_OPEN, L"The camera on unit %d is open already.", unit_);
    pdv_ = Grabber()->pdv_open("pdv", unit_);
    if (pdv_ == nullptr) {
        driver_->UnitRelease(unit_);
        return DeviceFail(kErrorOpen);
    }
    // The head's real program is not known yet, but this record carries the serial baud rate, so
    // it is applied before the first command. ProgramSelect replaces it with the selected
    // program's settings.
    Status status = GrabberConfigure(80, 80, 14, 4, 40.0);
    if (status == STATUS_NO_ERROR) {
        SerialSend("@BAU 38400");
        SensorCheck();
        if (ProgramsFromFirmware() != STATUS_NO_ERROR) {
            // The firmware's refusal is not the open's: the type's programs stand in.
            MessageClear();
            status = ProgramsByType();
        }
    }
    if (status == STATUS_NO_ERROR) {
        // ProgramSelect returns at once for the current index, so the index is made invalid to
        // force a full selection of program 0, even on a reopened camera.
        programIndex_ = -1;
        status = ProgramSelect(0);
    }
    // Offsets are read after the selection because the selected program decides how many channels
    // there are.
    if (status == STATUS_NO_ERROR) status = OffsetsRead();
    if (status == STATUS_NO_ERROR) {
        AccumulationRead();
        status = ModulesRead();
    }
    // Any failure past the device open undoes the grabber first, then the cached arrays; the state
    // was never changed from closed.
    if (status != STATUS_NO_ERROR) {
        GrabberRelease();
        Release();
        return status;
    }
    StateSet(CAMERA_OPEN);
    return STATUS_NO_ERROR;
}

// Needs an open device. The configuration is freed after the close, once the grabber no longer
// runs on it, and the unit claim is given up last, so nobody can claim the unit while its device
// is still open.
void CameraSciMeasureLittleJoe::GrabberRelease() {
    Grabber()->pdv_flush_fifo(pdv_);
    Grabber()->pdv_close(pdv_);
    pdv_ = nullptr;
    ConfigurationRelease();
    driver_->UnitRelease(unit_);
}

// Walks the states downward: a running camera is aborted to stopped, the end of the acquisition
// makes it open, and an open one is released and marked closed. The tests are separate rather than
// chained with else so that one call can pass through all of them. A closed camera reaches the
// array release alone.
void CameraSciMeasureLittleJoe::CameraClose() {
    if (State() == CAMERA_RUNNING) {
        AcquisitionAbort();
        StateSet(CAMERA_STOPPED);
    }
    if (State() == CAMERA_LOCKED || State() == CAMERA_STOPPED) AcquisitionEnd();
    if (State() == CAMERA_OPEN) {
        GrabberRelease();
        driver_->ReferenceDecrement();
        StateSet(CAMERA_CLOSED);
        platform::CopyWide(identifier_, 260, L"Not Available");
    }
    Release();
}

bool CameraSciMeasureLittleJoe::CameraMatches(int vendorIndex, const wchar_t* identifier) {
    if (vendorIndex != 10 || State() == CAMERA_CLOSED) return false;
    // A missing or empty identifier stands for unit 0.
    if (identifier == nullptr || identifier[0] == 0) return unit_ == 0;
    const wchar_t* at = identifier;
    while (*at == L' ' || *at == L'\t') ++at;
    // Without this test, text that holds no number would convert to 0 and match unit 0. Blanks and
    // a sign may precede the digits, and text after them is ignored, so "2,x" matches unit 2.
    if (!(*at >= L'0' && *at <= L'9') && !((*at == L'-' || *at == L'+') && at[1] >= L'0' && at[1] <= L'9')) {
        return false;
    }
    return std::wcstol(identifier, nullptr, 10) == unit_;
}

void CameraSciMeasureLittleJoe::CameraGetName(wchar_t* text, size_t capacity) {
    platform::FormatWide(text, capacity, L"%s,%d", L"SciMeasure/RedShirtImaging,", unit_);
}

Status CameraSciMeasureLittleJoe::DialogCamera(int* canceled) {
    wchar_t detail[kDetailCapacity];
    const Status status = DialogCameraSciMeasure::Show(*this, canceled, detail, kDetailCapacity);
    return status == STATUS_NO_ERROR ? status : Refuse(status, detail);
}

Status CameraSciMeasureLittleJoe::SettingsApplyDefaults() {
    // Only the cached count changes here; the head learns it at the next setup. The final
    // selection does nothing when program 0 is already current.
    accumulationCount_ = 1;
    if (const Status status = TriggerSet(0); status != STATUS_NO_ERROR) return status;
    return ProgramSelect(0);
}

// ---------------------------------------------------------------- the serial protocol

Status CameraSciMeasureLittleJoe::SerialTransaction(const char* command, int waitCharacter, char* response,
                                                    size_t capacity) {
    if (response != nullptr && capacity > 0) response[0] = 0;
    DriverEDTPCIDV* grabber = Grabber();
    // A reply that came after its transaction gave up must not pass for this command's.
    char stale[kResponseCapacity + 1];
    // Zero timeouts ask for what is already waiting, without delay. A read that returns nothing
    // ends the drain, or the pending count would never fall and the loop would not finish.
    for (int pending = grabber->pdv_serial_wait(pdv_, 0, 0); pending > 0;) {
        const int read = grabber->pdv_serial_read(pdv_, stale, std::min<int>(pending, kResponseCapacity));
        if (read <= 0) break;
        pending -= read;
    }
    // The wait character is set before the command goes out, so the wait that follows can end at
    // it instead of running to its timeout.
    if (grabber->pdv_set_waitchar(pdv_, 1, waitCharacter) != 0 || grabber->pdv_serial_command(pdv_, command) != 0) {
        return DeviceFail(kErrorSerialCommand);
    }
    // Silence is not an error here: the response stays empty and the status is good, so a caller
    // that needs an answer must examine the text.
    const int waiting = grabber->pdv_serial_wait(pdv_, kSerialWaitMilliseconds, 88);
    if (waiting > 0 && response != nullptr && capacity > 1) {
        // One byte of the buffer is kept for the terminator, and a negative read result is clamped
        // to an empty reply.
        const int read = grabber->pdv_serial_read(pdv_, response, std::min<int>(waiting, static_cast<int>(capacity - 1)));
        // The reply ends at the bytes read.
        response[std::clamp(read, 0, static_cast<int>(capacity - 1))] = 0;
    }
    return STATUS_NO_ERROR;
}

Status CameraSciMeasureLittleJoe::SerialQuery(const char* command, char* response, size_t capacity) {
    char reply[kResponseCapacity + 1] = {};
    // A command with a question mark is answered by a line, so the wait ends at its line feed;
    // other commands end at the acknowledge character.
    const int wait = std::strchr(command, '?') != nullptr ? kLineFeed : kAcknowledge;
    if (const Status status = SerialTransaction(command, wait, reply, sizeof reply); status != STATUS_NO_ERROR) {
        return status;
    }
    // Requiring "@" turns a silent or garbled reply into an error, which SerialTransaction alone
    // does not do. Copying starts there, so stray bytes before it are dropped.
    const char* at = std::strchr(reply, '@');
    if (at == nullptr) return DeviceFail(kErrorSerialRead);
    if (response != nullptr && capacity > 0) {
        const size_t length = std::min({std::strlen(at), kResponseCapacity - 1, capacity - 1});
        std::memcpy(response, at, length);
        response[length] = 0;
    }
    return STATUS_NO_ERROR;
}

// The reply is collected but not examined, so success means the command was sent, not that the
// head accepted it.
Status CameraSciMeasureLittleJoe::SerialSend(const char* command) {
    char reply[kResponseCapacity + 1] = {};
    const int wait = std::strchr(command, '?') != nullptr ? kLineFeed : kAcknowledge;
    return SerialTransaction(command, wait, reply, sizeof reply);
}

// ---------------------------------------------------------------- sensor, programs

Status CameraSciMeasureLittleJoe::SensorCheck() {
    // Type 10 holds unless the type text has one of the listed spellings directly followed by 211,
    // which gives 0. A missing type text keeps 10 without an error. The value goes into the
    // configuration record, so a change takes effect with the next GrabberConfigure.
    sensorType_ = 10;
    char reply[kResponseCapacity + 1] = {};
    if (const Status status = SerialTransaction("@CTF?", kLineFeed, reply, sizeof reply); status != STATUS_NO_ERROR) {
        return status;
    }
    char text[kResponseCapacity + 1];
    if (!TypeText(reply, text, sizeof text)) return STATUS_NO_ERROR;
    static const char* const kNames[] = {"ccd", "CCD", "Ccd", "CCd", "ccD", "cCD", "CcD"};
    for (const char* name : kNames) {
        const char* found = std::strstr(text, name);
        if (found == nullptr) continue;
        if (std::strncmp(found + 3, "211", 3) == 0) sensorType_ = 0;
        break;
    }
    return STATUS_NO_ERROR;
}

// A failure partway leaves some entries filled; during an open, ProgramsByType then overwrites all
// of them. An existing table is reused.
Status CameraSciMeasureLittleJoe::ProgramsFromFirmware() {
    if (programs_ == nullptr) {
        programs_ = new ProgramEntry[kProgramCount]();
        if (programs_ == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    }
    char reply[kResponseCapacity + 1];
    if (const Status status = SerialQuery("@JOE?", reply, sizeof reply); status != STATUS_NO_ERROR) return status;
    int major = 0, minor = 0, patch = 0;
    if (std::sscanf(reply, "@JOE! %d.%d.%d", &major, &minor, &patch) != 3) return DeviceFail(kErrorSerialCommand);
    // Firmware 2.x and earlier handles the gain group apart from the mode, which changes program
    // recall, acquisition setup and the gain group methods.
    oldFirmware_ = major < 3;
    for (int i = 0; i < kProgramCount; ++i) {
        char command[32];
        std::snprintf(command, sizeof command, "@USR? %d", i);
        if (const Status status = SerialQuery(command, reply, sizeof reply); status != STATUS_NO_ERROR) return status;
        int number = 0;
        ProgramEntry e{};
        // All ten fields must parse. A reply such as "@USR! 3; 'h80 w80 b1x1 d14 f1000 s2 l2 g7"
        // gives height 80, width 80, depth 14, 1000 frames a second and 2 by 2 channels.
        if (std::sscanf(reply, "@USR! %d; 'h%d w%d b%dx%d d%d f%f s%d l%d g%d", &number, &e.height, &e.width,
                        &e.binningX, &e.binningY, &e.depth, &e.frameRate, &e.stripes, &e.layers, &e.layout) != 10) {
            return STATUS_OPEN_FAILED;
        }
        // Stripes times layers is used as the channel count for the grabber record and the offset
        // array, so neither may be below 1.
        if (e.stripes < 1 || e.layers < 1) {
            return Fail(STATUS_DRIVER_ERROR, L"Invalid stripes (%d) or layers (%d) set for program mode (%d).",
                        e.stripes, e.layers, i);
        }
        programs_[i] = e;
    }
    return STATUS_NO_ERROR;
}

Status CameraSciMeasureLittleJoe::ProgramsByType() {
    char reply[kResponseCapacity + 1] = {};
    if (const Status status = SerialTransaction("@CTF?", kLineFeed, reply, sizeof reply); status != STATUS_NO_ERROR) {
        return status;
    }
    char text[kResponseCapacity + 1];
    if (!TypeText(reply, text, sizeof text)) return DeviceFail(kErrorSerialRead);
    // The type number: major.minor with an optional letter after it.
    int major = -1, minor = -1;
    // A space stands for no letter, and the choice of set below compares against it.
    char letter = ' ';
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length;) {
        if (!Digit(text[i])) {
            ++i;
            continue;
        }
        major = std::atoi(text + i);
        size_t end = i;
        while (end < length && Digit(text[end])) ++end;
        // Digits without a point after them, as in "39 v1.4", are not the type number, so the scan
        // moves past them and goes on.
        if (end >= length || text[end] != '.') {
            i += 2;
            major = -1;
            continue;
        }
        if (end + 1 < length && Digit(text[end + 1])) {
            minor = std::atoi(text + end + 1);
            size_t after = end + 2;
            while (after < length && Blank(text[after])) ++after;
            if (after < length && Letter(text[after])) {
                // A letter counts only when a space, carriage return or point follows: "1.4s "
                // gives s, while the s of "1.4 sensor" is the start of a word and is ignored.
                const char next = after + 1 < length ? text[after + 1] : 0;
                if (next == ' ' || next == '\r' || next == '.') letter = text[after];
            }
            break;
        }
        // A point without a digit behind it, as in "3.x", is no type number either; the scan
        // resumes after the point.
        major = -1;
        i = end + 1;
    }
    // The letter matters for some types: 1.4 takes set 0 but 1.4s takes set 3, while 1.0 to 1.3
    // take set 0 whatever follows. A type matching no rule leaves -1 and fails the open.
    int set = -1;
    if (major == 1 && minor >= 0 && minor <= 3) set = 0;
    if (major == 1 && minor == 4 && letter == ' ') set = 0;
    if (major == 1 && minor == 4 && letter == 's') set = 3;
    if (major == 1 && minor == 5 && letter == 'c') set = 1;
    if (major == 1 && minor == 6 && letter == 'c') set = 4;
    if (major == 1 && minor == 7 && letter == ' ') set = 4;
    if (major == 6 && minor == 0 && letter == ' ') set = 2;
    if (major == 6 && minor == 1 && letter == ' ') set = 3;
    if (set < 0) return STATUS_OPEN_FAILED;
    if (programs_ == nullptr) {
        programs_ = new ProgramEntry[kProgramCount]();
        if (programs_ == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    }
    for (int i = 0; i < kProgramCount; ++i) {
        const DefaultRow& r = kDefaults[set][i % kModeCount];
        // Height is passed before width although a default row holds width first.
        programs_[i] = set == 4 ? ProgramEntry{r.height, r.width, r.rate, r.depth, r.binningX, r.binningY, 2, 1, 3}
                                : ProgramEntry{r.height, r.width, r.rate, r.depth, r.binningX, r.binningY, 2, 2, 7};
    }
    // A provisional size; ProgramSelect replaces it with what the grabber reports.
    sensorWidth_ = sensorHeight_ = set == 4 ? 256 : 80;
    return STATUS_NO_ERROR;
}

bool CameraSciMeasureLittleJoe::ProgramReadable(const ProgramEntry& e) const {
    // The negated comparison also rejects NaN, and the finite test rejects infinity. The rate must
    // be positive because GrabberConfigure divides by it, and a depth above 16 would not fit the
    // 16-bit pixels delivered.
    if (!(e.frameRate > 0.0f) || !std::isfinite(e.frameRate) || e.depth < 1 || e.depth > 16) return false;
    if (e.width <= 0 || e.height <= 0 || e.width > 8192 || e.height > 8192) return false;
    // The layout check covers the same fields the frame copies later pass to LittleJoeLayouts.
    return LittleJoeLayouts::Readable(LittleJoeLayouts::Geometry{e.width, e.height, e.stripes, e.layers, e.layout});
}

Status CameraSciMeasureLittleJoe::ProgramSelect(int index) {
    if (index < 0 || index >= kProgramCount || programs_ == nullptr) return STATUS_INVALID_PARAMETER;
    if (index == programIndex_) return STATUS_NO_ERROR;
    const ProgramEntry& e = programs_[index];
    if (!ProgramReadable(e)) {
        return Fail(STATUS_DRIVER_ERROR,
                    L"Program mode (%d) cannot be read: %dx%d, depth %d, %d stripes, %d layers, layout %d, %g fps.",
                    index, e.width, e.height, e.depth, e.stripes, e.layers, e.layout, static_cast<double>(e.frameRate));
    }
    // The index moves before the grabber is configured, so a refusal puts the earlier one back and
    // the cached program still agrees with the grabber.
    const int previous = programIndex_;
    programIndex_ = index;
    if (const Status status = GrabberConfigure(e.width, e.height, e.depth, e.stripes * e.layers, e.frameRate);
        status != STATUS_NO_ERROR) {
        programIndex_ = previous;
        return status;
    }
    char command[32];
    // Old firmware is given the mode within its group, with the group sent separately as "@AAM":
    // at 8 modes a group, program 19 is recalled as 3. Newer firmware takes the full index.
    std::snprintf(command, sizeof command, "@RCL %d", oldFirmware_ ? index % kModeCount : index);
    char reply[kResponseCapacity + 1];
    if (const Status status = SerialTransaction(command, kLineFeed, reply, sizeof reply); status != STATUS_NO_ERROR) {
        return status;
    }
    sensorWidth_ = Grabber()->pdv_get_cam_width(pdv_);
    // The grabber was given the height of a packed buffer, so the shift brings it back to one
    // frame: 1280 lines at shift 4 are 80.
    sensorHeight_ = Grabber()->pdv_get_cam_height(pdv_) >> packingShift_;
    binningX_ = e.binningX;
    binningY_ = e.binningY;
    // The document's Gain is the gain group the program belongs to.
    gainIndex_ = index / kModeCount;
    // The region returns to the full sensor with inclusive bounds, so a width of 80 runs from 0 to
    // 79.
    roiX1_ = roiY1_ = 0;
    roiX2_ = sensorWidth_ - 1;
    roiY2_ = sensorHeight_ - 1;
    return STATUS_NO_ERROR;
}

// Builds a new record and hands it to pdv_initcam. The previous record, its pointer and the
// packing shift stay as they were until that call succeeds, so a refused configuration changes
// none of them.
Status CameraSciMeasureLittleJoe::GrabberConfigure(int width, int height, int depth, int channels, double frameRate) {
    DriverEDTPCIDV* grabber = Grabber();
    EdtConfiguration* c = grabber->pdv_alloc_dependent();
    if (c == nullptr) return DeviceFail(kErrorAllocDependent);
    // PutText writes no terminator and relies on these zeros for it, and fields not set below stay
    // zero.
    std::memset(c->bytes, 0, sizeof c->bytes);
    const int board = grabber->edt_device_id(pdv_);
    Put32(*c, EDT_CFG_WIDTH, width);
    Put32(*c, EDT_CFG_DEPTH, depth);
    Put32(*c, EDT_CFG_EXTENDED_DEPTH, depth);
    for (size_t offset : {40, 56, 72, 88, 220, 340, 352, 380, 3080, 3088, 3096}) Put32(*c, offset, -9999999);
    Put32(*c, 84, 3);
    Put32(*c, 100, 1023);
    Put32(*c, 104, 1);
    Put32(*c, 356, 65535);
    PutText(*c, EDT_CFG_CAMERA_NAME, 128, "SciMeasure Little Joe");
    if (board != EDT_BOARD_ID_DV_C_LINK) PutText(*c, EDT_CFG_BIT_FILE, 256, "aiag.bit");
    char file[260];
    platform::WideToAnsi(file, sizeof file, configurationFile_);
    PutText(*c, EDT_CFG_FILE_NAME, 255, file);
    c->bytes[2706] = 13;
    const int16_t thirteen = 13;
    std::memcpy(c->bytes + 2770, &thirteen, 2);
    Put32(*c, 3060, 1000);
    Put32(*c, EDT_CFG_SERIAL_BAUD, 38400);
    Put32(*c, 3152, 1);
    PutText(*c, EDT_CFG_CAMERA_CLASS, 64, "SciMeasure");
    Put32(*c, 3456, 1);
    Put32(*c, 3460, 1);
    if (board == EDT_BOARD_ID_DV_C_LINK) {
        Put32(*c, 3476, sensorType_);
        // For more than two channels the value equals 16 * (channels - 1) + (depth - 1): 14 bits
        // and 4 channels give 61. Two channels leave out the channel part, so 14 bits give 13.
        Put32(*c, 3480, channels == 2 ? depth - 1 : depth + 16 * channels - 17);
    }
    Put32(*c, 3484, 1);
    Put32(*c, 3488, 1);
    // Packing: several frames a buffer, so a buffer completes about once per minimum interval.
    int shift = 0;
    // The period doubles with each step until it reaches the minimum interval. At 2000 frames a
    // second and an interval of 0.005 s it goes from 0.0005 through 0.001, 0.002 and 0.004 to
    // 0.008, so the shift is 4 and a buffer holds 16 frames.
    double period = 1.0 / frameRate;
    if (minimumFrameInterval_ > period) {
        Put32(*c, EDT_CFG_PACKED, 1);
        // The bound limits packing by memory: it is the first shift at which a buffer, reckoned at
        // 4 bytes a pixel, reaches the maximum size. For 80x80 and 60,000,000 bytes that is 12, as
        // 25600 * 2048 is still below it. The cap of 30 keeps the later integer shifts in range.
        int bound = 0;
        const double frameBytes = 4.0 * width * height;
        while (bound < 30 && frameBytes * std::ldexp(1.0, bound) < static_cast<double>(maximumBufferBytes_)) ++bound;
        while (minimumFrameInterval_ > period && shift < bound) {
            period *= 2;
            ++shift;
        }
    }
    // Packed frames are stacked as extra lines, so 80 lines at shift 4 are configured as 1280.
    // Readers of the grabber's height must shift it back.
    Put32(*c, EDT_CFG_HEIGHT, height << shift);
    grabber->TraceConfiguration(c);
    char bitFolder[300];
    std::snprintf(bitFolder, sizeof bitFolder, "%s", file);
    // The last path part is replaced, so "c:\EDT\pdv\camera_config\dummy.cfg" leads to
    // "c:\EDT\pdv\camera_config\bitfiles". A path without a separator leaves just "\bitfiles".
    char* slash = std::strrchr(bitFolder, '\\');
    if (slash == nullptr) slash = std::strrchr(bitFolder, '/');
    if (slash != nullptr) {
        *slash = 0;
    } else {
        bitFolder[0] = 0;
    }
    std::strncat(bitFolder, "\\bitfiles", sizeof bitFolder - std::strlen(bitFolder) - 1);
    if (grabber->pdv_initcam(pdv_, c, unit_, &board_, file, bitFolder, 0) != 0) {
        // The refused record has no owner yet and must be freed here.
        grabber->pdv_free(c);
        return DeviceFail(kErrorInitCam);
    }
    // The record the grabber now runs on replaces the one before, which is freed.
    ConfigurationRelease();
    configuration_ = c;
    // Stored after success because frame size, sensor height and buffer counts are all derived
    // from it and must agree with the configuration in force.
    packingShift_ = shift;
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- offsets, accumulation, modules

Status CameraSciMeasureLittleJoe::OffsetsRead() {
    // Needs a selected program, since the index is used without a check.
    const ProgramEntry& e = programs_[programIndex_];
    const int count = e.stripes * e.layers;
    // The array is rebuilt only when the channel count changes. The count is zero while there is
    // no array of that size, so it never promises entries that do not exist.
    if (channelOffsets_ == nullptr || channelCount_ != count) {
        delete[] channelOffsets_;
        channelCount_ = 0;
        channelOffsets_ = new int[static_cast<size_t>(count)]();
        if (channelOffsets_ == nullptr) return STATUS_INSUFFICIENT_MEMORY;
        channelCount_ = count;
    }
    std::fill(channelOffsets_, channelOffsets_ + count, 0);
    char reply[kResponseCapacity + 1] = {};
    // Offsets are optional: a failed transaction or a reply without the tag leaves them all zero
    // and the open goes on.
    if (SerialTransaction("@OAC?", kLineFeed, reply, sizeof reply) != STATUS_NO_ERROR) return STATUS_NO_ERROR;
    const char* at = std::strstr(reply, "@OAC!");
    if (at == nullptr) return STATUS_NO_ERROR;
    at += 5;
    for (int items = 0; items < count;) {
        while (*at == ' ') ++at;
        if (*at == 0 || *at == '\n' || *at == '\r') break;
        if (*at != '#') {
            ++at;
            ++items;
            continue;
        }
        ++at;
        char* end = nullptr;
        // An entry has the form "#channel:$hex;" with blanks allowed between the parts. "#1:$1F;"
        // stores 31 for channel 1. A missing colon or dollar sign ends the parse and keeps what
        // was read before it.
        const long channel = std::strtol(at, &end, 10);
        at = end;
        while (*at == ' ') ++at;
        if (*at != ':') break;
        ++at;
        while (*at == ' ') ++at;
        if (*at != '$') break;
        ++at;
        while (*at == ' ') ++at;
        const unsigned long offset = std::strtoul(at, &end, 16);
        if (end == at) break;
        at = end;
        while (*at == ' ') ++at;
        if (*at == ';') ++at;
        // The channel number comes from the reply, so it is checked against the array before the
        // write, and a larger offset is cut to the greatest int.
        if (channel >= 0 && channel < count) channelOffsets_[channel] = static_cast<int>(std::min(offset, 0x7FFFFFFFul));
        ++items;
    }
    return STATUS_NO_ERROR;
}

void CameraSciMeasureLittleJoe::AccumulationRead() {
    // One accumulation stands when the head is silent or its reply is too short.
    accumulationCount_ = 1;
    char reply[kResponseCapacity + 1] = {};
    if (SerialTransaction("@REP?", kLineFeed, reply, sizeof reply) != STATUS_NO_ERROR) return;
    const char* at = std::strstr(reply, "@REP!");
    if (at == nullptr || std::strlen(at) <= 9) return;
    char digits[5] = {};
    // Up to four hexadecimal digits are taken from the tenth character on, ending early at
    // anything else; the fifth array byte stays zero as terminator.
    for (int i = 0; i < 4 && std::isxdigit(static_cast<unsigned char>(at[9 + i])); ++i) digits[i] = at[9 + i];
    // The head holds one less than the count, so "000F" means 16; AcquisitionSetup subtracts the
    // one again when it sends the value.
    if (digits[0] != 0) accumulationCount_ = static_cast<int>(std::strtol(digits, nullptr, 16)) + 1;
}

// Fills one delay per module, or frees the array and nulls the caller's pointer when the tag or an
// entry is missing. Null thus means the delays are unknown, and AcquisitionSetup then sends none.
// "@DCA! #0:12; #1:15" fills 12 and 15.
void CameraSciMeasureLittleJoe::DelaysRead(const char* command, const char* tag, int*& delays) {
    char reply[kResponseCapacity + 1] = {};
    const char* at = nullptr;
    if (SerialTransaction(command, kLineFeed, reply, sizeof reply) == STATUS_NO_ERROR) at = std::strstr(reply, tag);
    if (at != nullptr) {
        at += std::strlen(tag);
        for (int m = 0; m < moduleCount_; ++m) {
            at = std::strchr(at, '#');
            if (at == nullptr) break;
            // The value follows the module number's ":", whatever its digits.
            const char* colon = std::strchr(at, ':');
            if (colon == nullptr) {
                at = nullptr;
                break;
            }
            delays[m] = static_cast<int>(std::strtol(colon + 1, nullptr, 10));
            // The search for the next entry starts behind this colon, so the same "#" is not found
            // twice.
            at = colon + 1;
        }
    }
    if (at == nullptr) {
        delete[] delays;
        delays = nullptr;
    }
}

Status CameraSciMeasureLittleJoe::ModulesRead() {
    moduleCount_ = 0;
    char reply[kResponseCapacity + 1] = {};
    if (SerialTransaction("@AAM?", kLineFeed, reply, sizeof reply) == STATUS_NO_ERROR) {
        const char* at = std::strstr(reply, "@AAM!");
        if (at == nullptr) {
            return Fail(STATUS_INTERNAL_ERROR, L"Get module count response: %S. File: %Id, line: %Id.", reply,
                        static_cast<intptr_t>(0), static_cast<intptr_t>(__LINE__));
        }
        // Modules are counted by their "#" marks, so a reply listing #0 and #1 gives 2. Zero
        // modules fail the open, unlike missing offsets or delays.
        for (at += 5; *at != 0; ++at) moduleCount_ += *at == '#' ? 1 : 0;
    }
    if (moduleCount_ < 1) {
        return Fail(STATUS_INTERNAL_ERROR, L"Module count: %Id. File: %Id, line: %Id.",
                    static_cast<intptr_t>(moduleCount_), static_cast<intptr_t>(0), static_cast<intptr_t>(__LINE__));
    }
    delete[] clampDelays_;
    delete[] sampleDelays_;
    clampDelays_ = new int[static_cast<size_t>(moduleCount_)]();
    sampleDelays_ = new int[static_cast<size_t>(moduleCount_)]();
    if (clampDelays_ == nullptr || sampleDelays_ == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    DelaysRead("@DCA?", "@DCA!", clampDelays_);
    // Without clamp delays the sample delays are not asked for, and both arrays end up null.
    if (clampDelays_ == nullptr) {
        delete[] sampleDelays_;
        sampleDelays_ = nullptr;
        return STATUS_NO_ERROR;
    }
    DelaysRead("@DSA?", "@DSA!", sampleDelays_);
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- acquisition

Status CameraSciMeasureLittleJoe::AcquisitionSetup() {
    char command[64];
    // Writes the cached offsets to the head, so values changed with ChannelOffsetSet take effect
    // here. A failed send ends the setup before any buffers are allocated.
    for (int i = 0; i < channelCount_; ++i) {
        std::snprintf(command, sizeof command, "@OIC #%d:%d", i, channelOffsets_[i]);
        if (const Status status = SerialSend(command); status != STATUS_NO_ERROR) return status;
    }
    if (oldFirmware_) {
        std::snprintf(command, sizeof command, "@AAM %d", programIndex_ / kModeCount);
        if (const Status status = SerialSend(command); status != STATUS_NO_ERROR) return status;
    }
    // Trigger modes 0, 2 and 4, the ones TriggerModeAvailable accepts, become 0, 1 and 2 for the
    // head.
    const int trigger = triggerMode_ == 2 ? 1 : (triggerMode_ == 4 ? 2 : 0);
    std::snprintf(command, sizeof command, "@TXC %d", trigger);
    if (const Status status = SerialSend(command); status != STATUS_NO_ERROR) return status;
    if (trigger == 0) SerialSend("@SEQ 1");
    std::snprintf(command, sizeof command, "@REP %d", accumulationCount_ - 1);
    if (const Status status = SerialSend(command); status != STATUS_NO_ERROR) return status;
    char reply[kResponseCapacity + 1];
    // A failed delay command ends its loop but not the setup, unlike the offset, trigger and
    // accumulation commands.
    for (int m = 0; clampDelays_ != nullptr && m < moduleCount_; ++m) {
        std::snprintf(command, sizeof command, "@DCI #%d:%d", m, clampDelays_[m]);
        if (SerialTransaction(command, kLineFeed, reply, sizeof reply) != STATUS_NO_ERROR) break;
    }
    for (int m = 0; sampleDelays_ != nullptr && m < moduleCount_; ++m) {
        std::snprintf(command, sizeof command, "@DSI #%d:%d", m, sampleDelays_[m]);
        if (SerialTransaction(command, kLineFeed, reply, sizeof reply) != STATUS_NO_ERROR) break;
    }
    Grabber()->pdv_invert(pdv_, invert_);
    return STATUS_NO_ERROR;
}

Status CameraSciMeasureLittleJoe::BeginWith(int kind, int frames) {
    // A begin while one is locked would reallocate the ring under it.
    if (const Status status = RequireUnlocked(); status != STATUS_NO_ERROR) return status;
    // The kind is set before anything else because the base class switches on it at start, stop
    // and copy. The lock comes last, so a failed setup or allocation does not leave the camera
    // locked.
    acquisitionKind_ = kind;
    if (const Status status = AcquisitionSetup(); status != STATUS_NO_ERROR) return status;
    const Status status = kind == ACQUISITION_SEQUENCE ? BufferAllocateSequence(frames) : BufferAllocateContinuous();
    if (status != STATUS_NO_ERROR) return status;
    framesRequested_ = kind == ACQUISITION_SEQUENCE ? frames : 1;
    LockAcquisition();
    return STATUS_NO_ERROR;
}

Status CameraSciMeasureLittleJoe::AcquisitionBeginSequence(int frames) {
    if (frames <= 0) return STATUS_INVALID_PARAMETER;
    return BeginWith(ACQUISITION_SEQUENCE, frames);
}
Status CameraSciMeasureLittleJoe::AcquisitionBeginContinuous() { return BeginWith(ACQUISITION_CONTINUOUS, 1); }
Status CameraSciMeasureLittleJoe::AcquisitionBeginFocus() { return BeginWith(ACQUISITION_FOCUS, 1); }

Status CameraSciMeasureLittleJoe::AcquisitionStart() {
    const ProgramEntry& e = programs_[programIndex_];
    // The raw size is fixed at the start of the run, and both frame copies use it as the source
    // geometry.
    rawWidth_ = e.width;
    rawHeight_ = e.height;
    return CameraEDTPCIDV::AcquisitionStart();
}

Status CameraSciMeasureLittleJoe::AcquisitionStop() {
    StateSet(CAMERA_STOPPED);
    return CameraEDTPCIDV::AcquisitionStop();
}

Status CameraSciMeasureLittleJoe::AcquisitionAbort() {
    StateSet(CAMERA_STOPPED);
    // Turns off what "@SEQ 1" turned on during setup, before the grabber is stopped; a failure
    // here does not hold up the stop.
    SerialSend("@SEQ 0");
    return CameraEDTPCIDV::AcquisitionAbort();
}

int CameraSciMeasureLittleJoe::BufferGetDefaultCount() {
    const double rate = programs_ != nullptr && programIndex_ >= 0 ? programs_[programIndex_].frameRate : 0.0;
    const double bufferSeconds = rate > 0.0 ? std::ldexp(1.0, packingShift_) / rate : 0.0;
    // The ring should last one service interval: at 1000 frames a second and shift 3 a buffer
    // takes 0.008 s, so an interval of 1 s needs 125 buffers. Without a known rate the count is 4,
    // and it is kept between 4 and 1000.
    const double count = bufferSeconds > 0.0 ? std::round(serviceInterval_ / bufferSeconds) : 4.0;
    return static_cast<int>(std::clamp(count, 4.0, 1000.0));
}

Status CameraSciMeasureLittleJoe::FrameRateGet(double* rate) {
    *rate = programs_ != nullptr && programIndex_ >= 0 ? programs_[programIndex_].frameRate : 0.0;
    return STATUS_NO_ERROR;
}

// The region arguments are ignored: the whole raw frame is rearranged according to the selected
// program's stripes, layers and layout.
void CameraSciMeasureLittleJoe::CopyGrabberFrame16(const unsigned char* source, uint16_t* destination, int, int) {
    const ProgramEntry& e = programs_[programIndex_];
    LittleJoeLayouts::Copy(reinterpret_cast<const uint16_t*>(source), destination,
                           LittleJoeLayouts::Geometry{rawWidth_, rawHeight_, e.stripes, e.layers, e.layout});
}

void CameraSciMeasureLittleJoe::CopyGrabberFrame8(const unsigned char* source, uint16_t* destination, int, int) {
    // Samples of 8 bits or less are laid out as the wider ones, one byte each, each a 16-bit pixel.
    const ProgramEntry& e = programs_[programIndex_];
    LittleJoeLayouts::Copy(source, destination,
                           LittleJoeLayouts::Geometry{rawWidth_, rawHeight_, e.stripes, e.layers, e.layout});
}

// ---------------------------------------------------------------- temperature, service, geometry

Status CameraSciMeasureLittleJoe::TemperatureGet(double* temperature, bool* locked, bool* hardware) {
    if (locked != nullptr) *locked = false;
    if (hardware != nullptr) *hardware = false;
    char reply[kResponseCapacity + 1];
    if (const Status status = SerialQuery("@TMP?", reply, sizeof reply); status != STATUS_NO_ERROR) return status;
    int r0 = 0, r1 = 0, r2 = 0, r3 = 0;
    // A reading of 0 or below has no temperature.
    if (std::sscanf(reply, "@TMP! #0:%d; #1:%d; #2:%d; #3:%d", &r0, &r1, &r2, &r3) != 4 || r1 <= 0 || r2 <= 0) {
        // DeviceErrorText of this class words this code as a faulty serial response.
        return DeviceFail(kErrorBufferAddresses);
    }
    // The logarithm needs a positive reading, hence the test above. A reading of 255 gives 3725.6
    // / (ln 100 + 11.403) - 273.15, about -40.4 degrees; the result is the mean of readings 1 and
    // 2.
    auto celsius = [](int r) { return 3725.6 / (std::log(r * 100.0 / 255.0) + 11.403) - 273.15; };
    *temperature = (celsius(r1) + celsius(r2)) / 2.0;
    return STATUS_NO_ERROR;
}

Status CameraSciMeasureLittleJoe::CameraServiceGet(wchar_t* text, size_t capacity) {
    if (text == nullptr || capacity == 0) return STATUS_INVALID_PARAMETER;
    text[0] = 0;
    const size_t room = std::min<size_t>(capacity, 65536);
    char* narrow = new char[room]();
    if (narrow == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    size_t length = 0;
    auto add = [&](const char* piece) {
        // A piece that does not fit is cut, and one byte always remains for the terminator. The
        // room is at least 1 because a capacity of 0 was refused.
        const size_t n = std::min(std::strlen(piece), room - 1 - length);
        std::memcpy(narrow + length, piece, n);
        length += n;
        narrow[length] = 0;
    };
    add("Command\tResponse\n");
    Status status = STATUS_NO_ERROR;
    // One loop covers the whole report: -1 asks for the version, 0 to kProgramCount - 1 for the
    // programs, then come the offsets and the temperature. The first failed query ends it, and the
    // caller's text stays empty because it is converted only after full success.
    for (int i = -1; i <= kProgramCount + 1 && status == STATUS_NO_ERROR; ++i) {
        char command[32];
        if (i < 0) {
            std::snprintf(command, sizeof command, "@JOE?");
        } else if (i < kProgramCount) {
            std::snprintf(command, sizeof command, "@USR? %d", i);
        } else {
            std::snprintf(command, sizeof command, i == kProgramCount ? "@OAC?" : "@TMP?");
        }
        char reply[kResponseCapacity + 1];
        status = SerialQuery(command, reply, sizeof reply);
        if (status != STATUS_NO_ERROR) break;
        add(command);
        add("\t");
        add(reply);
    }
    if (status == STATUS_NO_ERROR) platform::AnsiToWide(text, capacity, narrow);
    delete[] narrow;
    return status;
}

Status CameraSciMeasureLittleJoe::DeviceErrorText(wchar_t* text, size_t capacity) {
    if (text == nullptr || capacity == 0) return STATUS_INVALID_PARAMETER;
    if (DeviceErrorCode() == kErrorBufferAddresses) {
        platform::CopyWide(text, capacity, L"Error in response to serial command.");
        return STATUS_NO_ERROR;
    }
    return CameraEDTPCIDV::DeviceErrorText(text, capacity);
}

Status CameraSciMeasureLittleJoe::ROICheck(int, int, int, int, bool* valid) {
    if (pdv_ == nullptr) return STATUS_CAMERA_NOT_OPEN;
    *valid = true;
    return STATUS_NO_ERROR;
}

Status CameraSciMeasureLittleJoe::BinningXAvailable(int, bool* valid) {
    *valid = true;
    return STATUS_NO_ERROR;
}
Status CameraSciMeasureLittleJoe::BinningYAvailable(int, bool* valid) {
    *valid = true;
    return STATUS_NO_ERROR;
}

Status CameraSciMeasureLittleJoe::ROIGetCount(int* count) {
    *count = 1;
    return STATUS_NO_ERROR;
}

Status CameraSciMeasureLittleJoe::SensorGetParameters(int* width, int* height, int* pixelDepth) {
    *width = sensorWidth_;
    *height = sensorHeight_;
    // Reports the largest pixel value, not the bit count: depth 14 gives 16383. Depths above 30
    // are excluded because the shift would leave the range of int, and a closed camera reports 0.
    const int depth = pdv_ != nullptr ? Grabber()->pdv_get_depth(pdv_) : 0;
    *pixelDepth = depth > 0 && depth <= 30 ? (1 << depth) - 1 : 0;
    return STATUS_NO_ERROR;
}

Status CameraSciMeasureLittleJoe::ExposureTimeGet(double* seconds) {
    *seconds = 0.0;
    return STATUS_INVALID_OPERATION;
}

Status CameraSciMeasureLittleJoe::ExposureTimeGetRange(double* minimum, double* maximum, double* resolution) {
    *minimum = *maximum = *resolution = 0.0;
    return STATUS_INVALID_OPERATION;
}

// ---------------------------------------------------------------- gain groups (old firmware)

Status CameraSciMeasureLittleJoe::GainGetType(int* type) {
    *type = 2;
    return STATUS_NO_ERROR;
}

Status CameraSciMeasureLittleJoe::GainGroupGetCount(int* count) {
    *count = 0;
    if (!oldFirmware_) return STATUS_INVALID_OPERATION;
    *count = kGainGroupCount;
    return STATUS_NO_ERROR;
}

Status CameraSciMeasureLittleJoe::GainGroupGet(int* index) {
    if (!oldFirmware_) return STATUS_INVALID_OPERATION;
    *index = programIndex_ / kModeCount;
    return STATUS_NO_ERROR;
}

Status CameraSciMeasureLittleJoe::GainGroupGetLabel(int index, wchar_t* text, size_t capacity) {
    if (!oldFirmware_) return STATUS_INVALID_OPERATION;
    if (index < 0 || index >= kGainGroupCount) {
        return Fail(STATUS_INVALID_PARAMETER, L"Gain %d set is outside the range [%d, %d].", index, 0, 3);
    }
    // Groups are numbered from 0 inside but shown from 1.
    platform::FormatWide(text, capacity, L"%d", index + 1);
    return STATUS_NO_ERROR;
}

Status CameraSciMeasureLittleJoe::GainGroupGetValue(int index, double* value) {
    if (!oldFirmware_) return STATUS_INVALID_OPERATION;
    if (index < 0 || index >= kGainGroupCount) {
        return Fail(STATUS_INVALID_PARAMETER, L"Gain %d set is outside the range [%d, %d].", index, 0, 3);
    }
    *value = index + 1;
    return STATUS_NO_ERROR;
}

Status CameraSciMeasureLittleJoe::GainGroupSet(int index) {
    if (index < 0 || index >= kGainGroupCount) {
        return Fail(STATUS_INVALID_PARAMETER, L"Gain %d set is outside the range [%d, %d].", index, 0, 3);
    }
    if (!oldFirmware_) return STATUS_INVALID_OPERATION;
    if (programs_ == nullptr || index == programIndex_ / kModeCount) return STATUS_NO_ERROR;
    // Keeps the mode and changes the group: at 8 modes a group, program 10 moved to group 3
    // becomes 10 % 8 + 8 * 3 = 26.
    const int next = programIndex_ % kModeCount + kModeCount * index;
    const ProgramEntry& now = programs_[programIndex_];
    const ProgramEntry& then = programs_[next];
    const bool sameGeometry = now.width == then.width && now.height == then.height && now.depth == then.depth &&
                              now.stripes == then.stripes && now.layers == then.layers &&
                              now.frameRate == then.frameRate && now.layout == then.layout;
    if (sameGeometry) {
        // The head learns the group with "@AAM" at the next acquisition setup.
        programIndex_ = next;
        gainIndex_ = index;
        return STATUS_NO_ERROR;
    }
    // A group whose program reads differently needs the grabber configured for it.
    if (!ProgramReadable(then)) return STATUS_INVALID_PARAMETER;
    // As in ProgramSelect, a refused configuration restores the earlier index. No recall is sent,
    // since old firmware is recalled by mode alone and the mode has not changed.
    const int previous = programIndex_;
    programIndex_ = next;
    if (const Status status = GrabberConfigure(then.width, then.height, then.depth, then.stripes * then.layers,
                                               then.frameRate);
        status != STATUS_NO_ERROR) {
        programIndex_ = previous;
        return status;
    }
    sensorWidth_ = Grabber()->pdv_get_cam_width(pdv_);
    sensorHeight_ = Grabber()->pdv_get_cam_height(pdv_) >> packingShift_;
    binningX_ = then.binningX;
    binningY_ = then.binningY;
    gainIndex_ = index;
    return STATUS_NO_ERROR;
}

void CameraSciMeasureLittleJoe::ModeDescription(int program, wchar_t* text, size_t capacity) const {
    // An index outside the table gives empty text; a valid one reads like "80x80 1000.0 fps".
    const ProgramEntry* e = Program(program);
    if (e == nullptr) {
        if (capacity > 0) text[0] = 0;
        return;
    }
    platform::FormatWide(text, capacity, L"%dx%d %.1f fps", e->width, e->height, static_cast<double>(e->frameRate));
}

}  // namespace zyra
