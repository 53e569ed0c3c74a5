#include "platform/FileWriter.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

#include "platform/Seams.h"
#include "platform/SystemError.h"

namespace zyra::platform {
namespace {

HANDLE HandleOf(intptr_t descriptor) { return reinterpret_cast<HANDLE>(descriptor); }

}  // namespace

FileWriter::~FileWriter() { Abort(); }

bool FileWriter::Create(const char* path) {
    Abort();
    if (ShouldFail(SystemCall::FileCreate)) return false;
    int n = std::snprintf(target_, sizeof target_, "%s", path);
    if (n < 0 || static_cast<size_t>(n) >= sizeof target_) {
        target_[0] = 0;
        LastErrorSet(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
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
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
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
        const DWORD piece = bytes > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes);
        DWORD written = 0;
        if (!WriteFile(HandleOf(descriptor_), p, piece, &written, nullptr)) return false;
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
    if (!FlushFileBuffers(HandleOf(descriptor_))) return false;
    const bool closed = CloseHandle(HandleOf(descriptor_)) != 0;
    descriptor_ = -1;
    if (!closed) return false;
    if (ShouldFail(SystemCall::FileRename)) return false;
    if (!MoveFileExA(temporary_, target_, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return false;
    temporary_[0] = 0;
    return true;
}

void FileWriter::Abort() {
    if (descriptor_ != -1) CloseHandle(HandleOf(descriptor_));
    descriptor_ = -1;
    if (temporary_[0] != 0) {
        const DWORD saved = GetLastError();
        DeleteFileA(temporary_);
        SetLastError(saved);
    }
    temporary_[0] = 0;
}

}  // namespace zyra::platform
