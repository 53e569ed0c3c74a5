#pragma once
// A wave: a named numeric array of up to four dimensions in a data folder.
// Its handle is a memory handle whose block holds a small header and then
// the data, first dimension fastest; the data moves with the block.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/HostInterface.h"

namespace zyra::zyrash {

class DataFolder;

class Wave {
  public:
    static constexpr size_t kDataOffset = 16;  // so that *handle is not the data

    Wave(std::string name, DataFolder& folder, xop::Handle handle)
        : name_(std::move(name)), folder_(folder), handle_(handle) {}

    // Bytes per point of a number type; 0 when the type is not one.
    static size_t ElementSize(int32_t numberType);

    const std::string& Name() const { return name_; }
    DataFolder& Folder() const { return folder_; }
    xop::Handle Handle() const { return handle_; }
    int32_t Type() const { return type_; }
    int32_t Dimensions() const { return dimensions_; }
    xop::HostCount DimensionSize(int32_t dimension) const { return sizes_[static_cast<size_t>(dimension)]; }
    xop::HostCount Points() const;
    char* Data() const { return *handle_ + kDataOffset; }
    int32_t Modifications() const { return modifications_; }

    // The host's text beside the data (empty when there is none).
    const std::string& Note() const { return note_; }
    void SetNote(std::string note) { note_ = std::move(note); }

    void SetShape(int32_t type, int32_t dimensions, const xop::HostCount* sizes);
    void MarkModified() { ++modifications_; }

  private:
    std::string name_;
    DataFolder& folder_;
    xop::Handle handle_;
    int32_t type_ = 0;
    int32_t dimensions_ = 0;
    std::array<xop::HostCount, xop::kMaxDimensions> sizes_{};
    int32_t modifications_ = 0;
    std::string note_;
};

}  // namespace zyra::zyrash
