/*
 * Lowers A to Z alone, whatever the locale: "Wave0" gives "wave0".
 */
#include "Names.h"

namespace zyra::zyrash {

std::string NameKey(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

}  // namespace zyra::zyrash
