/*
 * Replaces a file in one step: Create opens a temporary beside the target, Write fills it, and
 * Commit flushes, closes and renames it over the target. Until that rename the old file stays in
 * place. Abort, which the destructor and the next Create also run, deletes what was not committed.
 * A descriptor_ of -1 means no open file, an empty temporary_ nothing to delete.
 */
#include "platform/FileWriter.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Seams.h"
#include "platform/SystemError.h"

namespace zyra::platform {
namespace {

HANDLE HandleOf(intptr_t descriptor) { return reinterpret_cast<HANDLE>(descriptor); }

// Whether the writer of that process id is gone.
bool ProcessGone(const std::string& id) {
    // A 32-bit id has at most ten digits (4294967295). A malformed id counts as not gone, so its
    // file is kept.
    if (id.empty() || id.size() > 10 || id.find_first_not_of("0123456789") != std::string::npos) return false;
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::strtoul(id.c_str(), nullptr, 10)));
    // OpenProcess gives this error for an id that no process has; others, such as access denied,
    // leave the process possibly running.
    if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
    const bool gone = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return gone;
}

}  // namespace

FileWriter::~FileWriter() { Abort(); }

void FileWriter::TemporariesRemove(const char* target, bool deadOnly) {
    const std::string path(target);
    const size_t cut = path.find_last_of("\\/");
    const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    const std::string base = (cut == std::string::npos ? path : path.substr(cut + 1)) + ".";
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + ".*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        // <target>.<process>.<serial>.tmp, as Create names them.
        const std::string name(found.cFileName);
        // For base "a.txt." the name "a.txt.12.3.tmp" has the middle "12.3"; the 4 is the length
        // of ".tmp".
        if (name.size() <= base.size() + 4 || name.compare(0, base.size(), base) != 0) continue;
        const std::string middle = name.substr(base.size(), name.size() - base.size() - 4);
        if (middle.find_first_not_of("0123456789.") != std::string::npos) continue;
        if (deadOnly && !ProcessGone(middle.substr(0, middle.find('.')))) continue;
        DeleteFileA((folder + name).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

bool FileWriter::Create(const char* path) {
    Abort();
    if (ShouldFail(SystemCall::FileCreate)) return false;
    int n = std::snprintf(target_, sizeof target_, "%s", path);
    if (n < 0 || static_cast<size_t>(n) >= sizeof target_) {
        target_[0] = 0;
        LastErrorSet(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    // Replacing a read-only file fails at the rename, as the system keeps it.
    TemporariesRemove(target_, true);
    // CREATE_NEW with a fresh name per attempt; readers may open the old
    // file while the new one is written.
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::snprintf(temporary_, sizeof temporary_, "%s.%lu.%u.tmp", target_, GetCurrentProcessId(),
                      serial.fetch_add(1));
        HANDLE file = CreateFileA(temporary_, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            descriptor_ = reinterpret_cast<intptr_t>(file);
            return true;
        }
        // Only a taken name is worth another attempt, with the next serial.
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    // Otherwise a later Abort would delete a file this writer did not create.
    temporary_[0] = 0;
    return false;
}

bool FileWriter::Write(const void* data, size_t bytes) {
    if (descriptor_ == -1) {
        LastErrorSet(ERROR_INVALID_HANDLE);
        return false;
    }
    const char* p = static_cast<const char*>(data);
    while (bytes > 0) {
        if (ShouldFail(SystemCall::FileWrite)) return false;
        // WriteFile counts in 32 bits, so 2.5 GiB goes out as 1, 1 and 0.5 GiB.
        const DWORD piece = bytes > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes);
        DWORD written = 0;
        if (!WriteFile(HandleOf(descriptor_), p, piece, &written, nullptr)) return false;
        // Without progress the loop would not end.
        if (written == 0) {
            LastErrorSet(ERROR_WRITE_FAULT);
            return false;
        }
        p += written;
        bytes -= written;
    }
    return true;
}

bool FileWriter::Commit() {
    if (descriptor_ == -1) {
        LastErrorSet(ERROR_INVALID_HANDLE);
        return false;
    }
    // Flushed before the rename, so that the target's name does not come to stand for data not yet
    // on disk.
    if (!FlushFileBuffers(HandleOf(descriptor_))) return false;
    const bool closed = CloseHandle(HandleOf(descriptor_)) != 0;
    // Cleared even if closing failed, so Abort does not close it twice; temporary_ stays set until
    // the rename succeeds, so Abort can still delete the file.
    descriptor_ = -1;
    if (!closed) return false;
    if (ShouldFail(SystemCall::FileRename)) return false;
    if (!MoveFileExA(temporary_, target_, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return false;
    temporary_[0] = 0;
    return true;
}

void FileWriter::Abort() {
    // Closed before the deletion, which an open handle without delete sharing would block.
    if (descriptor_ != -1) CloseHandle(HandleOf(descriptor_));
    descriptor_ = -1;
    if (temporary_[0] != 0) {
        // The caller may still want the error of the step that failed, which the deletion could
        // overwrite.
        const DWORD saved = GetLastError();
        DeleteFileA(temporary_);
        SetLastError(saved);
    }
    temporary_[0] = 0;
}

}  // namespace zyra::platform
