#pragma once
// The host's data: the tree of data folders under root, their waves, and the
// look-ups that turn a module's handles back into them.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "DataFolder.h"
#include "HandleHeap.h"

namespace zyra::zyrash {

// A wave taken out of the workspace: its block, whose data begins at
// Wave::kDataOffset, is the taker's to release with std::free.
struct TakenWave {
    char* block = nullptr;
    int32_t type = 0;
    int32_t dimensions = 0;
    std::array<xop::HostCount, xop::kMaxDimensions> sizes{};
};

class Workspace {
  public:
    explicit Workspace(HandleHeap& heap);
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    ~Workspace();

    DataFolder& Root() { return root_; }
    DataFolder& Current() { return *current_; }

    // A handle the module passed: 0 is the current folder; one the host did
    // not hand out gives none.
    DataFolder* FolderFromHandle(xop::DataFolderHandle handle);
    Wave* WaveFromHandle(xop::Handle handle) const;

    // "name" (in the current folder) or "root:folder:...:name"; folders on the
    // way are made when missing. False with a description when malformed.
    bool ResolvePath(std::string_view path, DataFolder** folder, std::string* name, std::string* problem);
    // An existing wave by path; none when there is none.
    Wave* FindWave(std::string_view path);

    // Makes a wave, or overwrites the one of that name when overwrite is set.
    // sizes has kMaxDimensions + 1 entries; the first 0 ends them (a first 0
    // makes an empty one-dimensional wave). Answers 0 or a host error.
    int32_t MakeWave(DataFolder& folder, std::string_view name, const xop::HostCount* sizes, int32_t type,
                     bool overwrite, Wave** made);

    // Lends a wave's memory out for good: the wave leaves its folder and the
    // host, its block goes to the taker. False when there is no such wave or
    // it is locked; then nothing changes.
    bool TakeWave(DataFolder& folder, std::string_view name, TakenWave* taken);

  private:
    HandleHeap& heap_;
    DataFolder root_;
    DataFolder* current_;
    std::set<const xop::DataFolder*> folders_;
    std::unordered_map<xop::Handle, Wave*> waves_;
};

}  // namespace zyra::zyrash
