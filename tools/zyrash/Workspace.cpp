/*
 * Keeps the folder tree together with two look-ups, folders_ and waves_, that recognise the
 * handles a module passes back. Whatever adds or removes a folder or wave has to update the
 * look-ups as well, as ResolvePath, MakeWave and TakeWave do. Folders own their Wave objects, but
 * the memory behind each wave belongs to the heap and is disposed of separately, so the heap must
 * outlive the workspace.
 */
#include "Workspace.h"

#include <cstring>

#include "Names.h"

namespace zyra::zyrash {

namespace {
void DisposeWaves(HandleHeap& heap, const DataFolder& folder) {
    for (const auto& wave : folder.Waves()) heap.DisposeHandle(wave->Handle());
    for (const auto& child : folder.Children()) DisposeWaves(heap, *child);
}
}  // namespace

Workspace::Workspace(HandleHeap& heap) : heap_(heap), root_("root", nullptr), current_(&root_) {
    folders_.insert(&root_);
}

Workspace::~Workspace() {
    // A Wave does not release its own handle, so this has to run while the tree still exists.
    DisposeWaves(heap_, root_);
}

DataFolder* Workspace::FolderFromHandle(xop::DataFolderHandle handle) {
    if (!handle) return current_;
    // The pointer is looked up by address before the cast, so an unknown one is not followed.
    return folders_.count(handle) ? static_cast<DataFolder*>(handle) : nullptr;
}

Wave* Workspace::WaveFromHandle(xop::Handle handle) const {
    auto found = waves_.find(handle);
    return found == waves_.end() ? nullptr : found->second;
}

bool Workspace::ResolvePath(std::string_view path, DataFolder** folder, std::string* name,
                            std::string* problem) {
    const size_t last = path.rfind(':');
    const std::string_view leaf = last == std::string_view::npos ? path : path.substr(last + 1);
    if (!xop::IsValidName(leaf)) {
        *problem = "'" + std::string(leaf) + "' is not a valid name";
        return false;
    }
    DataFolder* at = current_;
    if (last != std::string_view::npos) {
        // For root:a:b:w the leaf is w and rest is root:a:b. The first piece must be root, then
        // the loop steps through a and b. For root:w the loop does not run and the folder is root.
        std::string_view rest = path.substr(0, last);
        size_t colon = rest.find(':');
        if (NameKey(rest.substr(0, colon)) != "root") {
            *problem = "a data folder path starts with root: in '" + std::string(path) + "'";
            return false;
        }
        at = &root_;
        while (colon != std::string_view::npos) {
            rest = rest.substr(colon + 1);
            colon = rest.find(':');
            const std::string_view part = rest.substr(0, colon);
            if (!xop::IsValidName(part)) {
                *problem = "'" + std::string(part) + "' is not a valid data folder name";
                return false;
            }
            DataFolder* child = at->Child(part);
            if (!child) {
                child = &at->AddChild(part);
                // Without this entry FolderFromHandle would refuse the new folder.
                folders_.insert(child);
            }
            at = child;
        }
    }
    *folder = at;
    *name = leaf;
    return true;
}

Wave* Workspace::FindWave(std::string_view path) {
    DataFolder* folder = nullptr;
    std::string name, problem;
    // A malformed path and a missing wave both answer null; the description is dropped.
    if (!ResolvePath(path, &folder, &name, &problem)) return nullptr;
    return folder->FindWave(name);
}

int32_t Workspace::MakeWave(DataFolder& folder, std::string_view name, const xop::HostCount* sizes,
                            int32_t type, bool overwrite, Wave** made) {
    *made = nullptr;
    if (!xop::IsValidName(name)) return xop::kErrorBadName;
    const size_t element = Wave::ElementSize(type);
    if (!element) return xop::kErrorBadNumberType;
    int32_t dimensions = 0;
    size_t bytes = element;
    // Half the range leaves room to add the header afterwards. Dividing before multiplying finds
    // an overflow without causing one. Sizes 640, 480, 10 with 8-byte points give 24576000 bytes,
    // and 24576016 with the header.
    const size_t largest = static_cast<size_t>(PTRDIFF_MAX) / 2;
    // The test on dimensions lets a leading 0 in, which makes a wave whose block is just the
    // header.
    while (dimensions < xop::kMaxDimensions && (sizes[dimensions] != 0 || dimensions == 0)) {
        if (sizes[dimensions] < 0) return xop::kErrorBadDimensions;
        const size_t size = static_cast<size_t>(sizes[dimensions]);
        if (size && bytes > largest / size) return xop::kErrorBadDimensions;
        bytes *= size;
        ++dimensions;
        if (size == 0) break;  // an empty wave has one dimension
    }
    bytes += Wave::kDataOffset;

    Wave* wave = folder.FindWave(name);
    if (wave) {
        if (!overwrite) return xop::kErrorWaveExists;
        // Overwriting keeps the handle and the Wave object, so the entry in waves_ stays right. A
        // failed resize returns before the shape is changed.
        heap_.Resize(wave->Handle(), static_cast<xop::HostCount>(bytes));
        if (heap_.LastError()) return heap_.LastError();
        std::memset(*wave->Handle(), 0, bytes);
    } else {
        xop::Handle handle = heap_.NewHandle(static_cast<xop::HostCount>(bytes));
        if (!handle) return xop::kErrorNoMemory;
        wave = &folder.AddWave(std::make_unique<Wave>(std::string(name), folder, handle));
        // The folder owns the wave; this map holds a plain pointer that must be erased when the
        // wave leaves.
        waves_.emplace(handle, wave);
    }
    wave->SetShape(type, dimensions, sizes);
    wave->MarkModified();
    *made = wave;
    return xop::kErrorNone;
}

bool Workspace::TakeWave(DataFolder& folder, std::string_view name, TakenWave* taken) {
    Wave* wave = folder.FindWave(name);
    if (!wave || heap_.IsLocked(wave->Handle())) return false;
    // The handle and shape are copied out first because the wave is not to be used once RemoveWave
    // has run.
    const xop::Handle handle = wave->Handle();
    taken->type = wave->Type();
    taken->dimensions = wave->Dimensions();
    // Unused dimensions are written as 0, so a TakenWave used before keeps no old sizes.
    for (int32_t d = 0; d < xop::kMaxDimensions; ++d)
        taken->sizes[static_cast<size_t>(d)] = d < wave->Dimensions() ? wave->DimensionSize(d) : 0;
    taken->block = heap_.TakeBlock(handle);
    waves_.erase(handle);
    folder.RemoveWave(name);
    return true;
}

}  // namespace zyra::zyrash
