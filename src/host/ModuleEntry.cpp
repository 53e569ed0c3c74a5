// The module's entry point: the host calls it once after loading the module.
#include <new>

#include "core/BlockAllocator.h"
#include "host/HostInterface.h"
#include "host/HostLink.h"
#include "host/OperationTable.h"

namespace {

// Every host message is answered and none acted on: the module keeps nothing
// that needs cleaning up when the host quits.
intptr_t ModuleMessage(zyra::xop::ModuleRecordHandle, int32_t) { return 0; }

// The module's allocator outlives every object of the module, so its
// regions would stay behind when the host unloads the module. This object is
// constructed when the library is loaded, before anything of the module can
// allocate, and so destroyed after everything else of the module: then no
// module code runs any more and the regions go back to the system. A fresh
// allocator takes the old one's place, for whatever might still ask.
struct ModuleUnload {
    ~ModuleUnload() {
        zyra::BlockAllocator& allocator = zyra::BlockAllocator::Module();
        allocator.~BlockAllocator();
        ::new (static_cast<void*>(&allocator)) zyra::BlockAllocator;
    }
} g_moduleUnload;

}  // namespace

ZYRA_MODULE_ENTRY_POINT(record) {
    zyra::HostLink::Attach(record);
    (*record)->messageFunction = ModuleMessage;
    (*record)->result = zyra::OperationTable::RegisterAll();
    return 0;
}
