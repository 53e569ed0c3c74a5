#pragma once
// A reference-counted archive that a device may hold. Nothing in the library
// creates one; a back-end that records frames to a file derives from it.
#include "core/ModuleObject.h"

namespace zyra {

class Archive : public ModuleObject {
public:
    Archive() = default;
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    virtual ~Archive() = default;

    void Retain() { ++references_; }
    // Drops one reference; the last one (or a count already at zero) deletes it.
    static void Release(Archive* archive) {
        if (archive != nullptr && --archive->references_ <= 0) delete archive;
    }
    int References() const { return references_; }

private:
    int references_ = 0;
};

}  // namespace zyra
