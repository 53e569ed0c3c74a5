#pragma once
// What the host says about one of its error numbers.
#include <cstdint>

namespace zyra::zyrash {

// The text of a host error; none for a number the host does not know.
const char* HostErrorText(int32_t error);

}  // namespace zyra::zyrash
