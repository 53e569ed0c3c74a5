#pragma once
// Base of the module's own classes: their new and delete go through the block
// allocator. new answers none instead of throwing, so callers test the result
// and report status 2. Class-level operators keep the host's global heap
// untouched when the module is loaded into it.
#include <cstddef>

namespace zyra {

class ModuleObject {
public:
    static void* operator new(std::size_t bytes) noexcept;
    static void* operator new[](std::size_t bytes) noexcept;
    static void operator delete(void* memory) noexcept;
    static void operator delete[](void* memory) noexcept;
    // Placement forms stay available for containers that construct in place.
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}
};

}  // namespace zyra
