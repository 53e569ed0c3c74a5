/*
 * Routes single and array forms of new and delete to the module's shared allocator. Being
 * noexcept, new may return null, and the constructor is then skipped.
 */
#include "core/ModuleObject.h"

#include "core/BlockAllocator.h"

namespace zyra {

void* ModuleObject::operator new(std::size_t bytes) noexcept { return BlockAllocator::Module().Allocate(bytes); }
void* ModuleObject::operator new[](std::size_t bytes) noexcept { return BlockAllocator::Module().Allocate(bytes); }
void ModuleObject::operator delete(void* memory) noexcept { BlockAllocator::Module().Release(memory); }
void ModuleObject::operator delete[](void* memory) noexcept { BlockAllocator::Module().Release(memory); }

}  // namespace zyra
