#pragma once
// Names of the host's objects compare without regard to case, as the host
// language's names do; they keep the case they were made with.
#include <string>
#include <string_view>

namespace zyra::zyrash {

// The key under which a name is filed.
std::string NameKey(std::string_view name);
// Whether name files under key (a key already), without making its key.
bool SameName(std::string_view name, std::string_view key);
// Orders names as their keys order, without making keys: a map of keys
// ordered so is searched with the name as typed.
struct NameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

}  // namespace zyra::zyrash
