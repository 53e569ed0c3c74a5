#pragma once
// The part every camera shares with any other device: the detail message that
// explains the last failure, and an optional archive reference.
#include <cstddef>

#include "core/ModuleObject.h"
#include "core/Status.h"

namespace zyra {

class Archive;

class Device : public ModuleObject {
public:
    Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    // Releases the archive reference.
    virtual ~Device();

    virtual Status CameraOpen() = 0;
    // Cannot fail: whatever the device reports while closing is ignored.
    virtual void CameraClose() = 0;
    // Releases the archive reference; 0.
    virtual Status ArchiveClose();

    // The detail message: written by a failing operation, read and emptied by
    // the status text.
    const wchar_t* Message() const { return message_; }
    unsigned MessageCapacity() const { return messageCapacity_; }
    void MessageClear() { message_[0] = 0; }
    // The code the last Fail or Refuse answered with its detail message.
    Status MessageStatus() const { return messageStatus_; }

    // Takes one reference to archive (none detaches), dropping the old one.
    void ArchiveSet(Archive* archive);
    Archive* ArchiveGet() const { return archive_; }

protected:
    // Formats the detail message (module format convention, cut to 255
    // characters, terminated) and answers code.
    Status Fail(Status code, const wchar_t* format, ...);
    // The text itself as the detail message; none or "" empties it.
    Status Refuse(Status code, const wchar_t* text);
    wchar_t* MessageBuffer() { return message_; }

private:
    wchar_t message_[kDetailCapacity];
    const unsigned messageCapacity_ = kDetailCapacity;
    Status messageStatus_ = STATUS_NO_ERROR;
    Archive* archive_ = nullptr;
};

}  // namespace zyra
