/*
 * Keeps a device's last failure as text plus code, and swaps its counted archive reference in
 * ArchiveSet, which closing and destruction also use.
 */
#include "camera/Device.h"

#include <cstdarg>

#include "camera/Archive.h"
#include "platform/Text.h"

namespace zyra {

Device::Device() { message_[0] = 0; }

Device::~Device() { ArchiveSet(nullptr); }

Status Device::ArchiveClose() {
    ArchiveSet(nullptr);
    return STATUS_NO_ERROR;
}

void Device::ArchiveSet(Archive* archive) {
    // Retained before the old one is released, so setting the same archive again cannot drop its
    // last reference.
    if (archive != nullptr) archive->Retain();
    Archive* old = archive_;
    archive_ = archive;
    Archive::Release(old);
}

Status Device::Fail(Status code, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    platform::FormatWideV(message_, messageCapacity_, format, args);
    va_end(args);
    message_[messageCapacity_ - 1] = 0;
    messageStatus_ = code;
    return code;
}

Status Device::Refuse(Status code, const wchar_t* text) {
    platform::CopyWide(message_, messageCapacity_, text != nullptr ? text : L"");
    message_[messageCapacity_ - 1] = 0;
    // MessageClear empties only the text; this code stays until the next Fail or Refuse.
    messageStatus_ = code;
    return code;
}

}  // namespace zyra
