#pragma once
// Why a file could not be written, in words, from the last system error.
#include <string>

namespace zyra::zyrash {

// "cannot write 'path': <the system's text>".
std::string FileProblem(const std::string& path);

}  // namespace zyra::zyrash
