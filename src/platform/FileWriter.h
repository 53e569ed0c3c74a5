#pragma once
// Replaces a file only when its new content is complete: the bytes go to a
// temporary file beside the target, which is renamed over it on Commit. A
// writer destroyed without Commit removes the temporary file and leaves the
// old file exactly as it was. An existing target keeps what protects it: one
// marked read-only or that the user cannot write is refused, the new file
// gets the old one's mode and owner, and a target behind a link is replaced
// where it lives.
#include <cstddef>
#include <cstdint>

namespace zyra::platform {

class FileWriter {
public:
    FileWriter() = default;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;
    ~FileWriter();

    // False with the last system error set; a missing folder gives an error
    // for which ErrorIsPathNotFound answers true.
    bool Create(const char* path);
    // False when fewer than `bytes` were written, a file size limit included.
    bool Write(const void* data, size_t bytes);
    // Flushes to disk and renames over the target.
    bool Commit();
    void Abort();

    // Removes the temporary files writers of target left: with deadOnly only
    // those whose process is gone, else all (for a caller holding a lock that
    // every writer of target takes).
    static void TemporariesRemove(const char* target, bool deadOnly);

private:
    // A descriptor, or a HANDLE on Windows; -1 (INVALID_HANDLE_VALUE) when closed.
    intptr_t descriptor_ = -1;
    char target_[1024] = {0};
    char temporary_[1040] = {0};
};

}  // namespace zyra::platform
