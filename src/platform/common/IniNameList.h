#pragma once
// The name lists of InitializationFile.h, filled one whole name at a time.
#include <cstring>
#include <string_view>

#include "platform/InitializationFile.h"

namespace zyra::platform {

class IniNameList {
public:
    IniNameList(char* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {
        if (buffer_ != nullptr && capacity_ >= 1) buffer_[0] = 0;
        if (buffer_ != nullptr && capacity_ >= 2) buffer_[1] = 0;
    }
    // False once a name did not fit; later names are refused too, so the
    // list keeps the file's order without gaps.
    bool Add(std::string_view name) {
        if (!names_.complete) return false;
        // The name, its zero and the list's closing zero.
        if (buffer_ == nullptr || used_ + name.size() + 2 > capacity_) {
            names_.complete = false;
            return false;
        }
        std::memcpy(buffer_ + used_, name.data(), name.size());
        used_ += name.size();
        buffer_[used_++] = 0;
        buffer_[used_] = 0;
        ++names_.count;
        return true;
    }
    IniNames Names() const { return names_; }

private:
    char* buffer_;
    size_t capacity_;
    size_t used_ = 0;
    IniNames names_{0, true};
};

// Copies value, cut to capacity; Found when it fitted whole.
inline IniLookup IniValueCopy(std::string_view value, char* buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) return value.empty() ? IniLookup::Found : IniLookup::Truncated;
    const size_t length = value.size() < capacity ? value.size() : capacity - 1;
    std::memcpy(buffer, value.data(), length);
    buffer[length] = 0;
    return length == value.size() ? IniLookup::Found : IniLookup::Truncated;
}

}  // namespace zyra::platform
