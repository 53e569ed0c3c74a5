/*
 * Keeps a tree of named folders, each owning its sub-folders and waves, and finds entries by
 * comparing the NameKey of both names. The vectors hold unique_ptrs, so references handed out
 * survive later additions. Adding does not look for duplicates; a search returns the first match.
 */
#include "DataFolder.h"

#include "Names.h"

namespace zyra::zyrash {

// Recurses up to the folder without a parent: b in a in root gives root:a:b.
std::string DataFolder::Path() const {
    return parent_ ? parent_->Path() + ":" + name_ : name_;
}

DataFolder* DataFolder::Child(std::string_view name) const {
    const std::string key = NameKey(name);
    for (const auto& child : children_)
        if (NameKey(child->Name()) == key) return child.get();
    return nullptr;
}

DataFolder& DataFolder::AddChild(std::string_view name) {
    children_.push_back(std::make_unique<DataFolder>(std::string(name), this));
    return *children_.back();
}

Wave* DataFolder::FindWave(std::string_view name) const {
    const std::string key = NameKey(name);
    for (const auto& wave : waves_)
        if (NameKey(wave->Name()) == key) return wave.get();
    return nullptr;
}

Wave& DataFolder::AddWave(std::unique_ptr<Wave> wave) {
    waves_.push_back(std::move(wave));
    return *waves_.back();
}

std::unique_ptr<Wave> DataFolder::RemoveWave(std::string_view name) {
    const std::string key = NameKey(name);
    for (auto at = waves_.begin(); at != waves_.end(); ++at) {
        if (NameKey((*at)->Name()) != key) continue;
        std::unique_ptr<Wave> wave = std::move(*at);
        // Erasing invalidates the iterator, so the loop must not go on after this.
        waves_.erase(at);
        return wave;
    }
    return nullptr;
}

}  // namespace zyra::zyrash
