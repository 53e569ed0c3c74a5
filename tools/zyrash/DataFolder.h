#pragma once
// A data folder: waves and sub-folders under a name; "root" is the top.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Wave.h"
#include "host/HostInterface.h"

// The module sees a data folder only as a DataFolderHandle.
struct zyra::xop::DataFolder {};

namespace zyra::zyrash {

class DataFolder : public xop::DataFolder {
  public:
    DataFolder(std::string name, DataFolder* parent) : name_(std::move(name)), parent_(parent) {}

    const std::string& Name() const { return name_; }
    DataFolder* Parent() const { return parent_; }
    std::string Path() const;  // "root:a:b"

    DataFolder* Child(std::string_view name) const;
    DataFolder& AddChild(std::string_view name);
    const std::vector<std::unique_ptr<DataFolder>>& Children() const { return children_; }

    Wave* FindWave(std::string_view name) const;
    Wave& AddWave(std::unique_ptr<Wave> wave);
    // Takes the wave out of the folder; none when there is no such wave.
    std::unique_ptr<Wave> RemoveWave(std::string_view name);
    const std::vector<std::unique_ptr<Wave>>& Waves() const { return waves_; }

  private:
    std::string name_;
    DataFolder* parent_;
    std::vector<std::unique_ptr<DataFolder>> children_;
    std::vector<std::unique_ptr<Wave>> waves_;
};

}  // namespace zyra::zyrash
