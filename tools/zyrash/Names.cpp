/*
 * Folds ASCII capitals to small letters so that names are filed, ordered and matched without
 * regard to case; other bytes pass unchanged.
 */
#include "Names.h"

namespace zyra::zyrash {

std::string NameKey(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

namespace {
unsigned char Folded(char c) {
    return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}
}  // namespace

bool NameLess::operator()(std::string_view a, std::string_view b) const {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = Folded(a[i]), y = Folded(b[i]);
        // Unsigned, as std::string compares its bytes, so that names sort as their keys do.
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

// Only name is folded, so a key that holds a capital never matches.
bool SameName(std::string_view name, std::string_view key) {
    if (name.size() != key.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
        if (c != key[i]) return false;
    }
    return true;
}

}  // namespace zyra::zyrash
