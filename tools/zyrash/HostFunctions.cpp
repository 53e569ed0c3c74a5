// The functions the host program exports by name to the module. Each serves
// the current host; without one they refuse like a bad handle.
#include "Host.h"
#include "host/HostInterface.h"

namespace zyra::xop {

namespace {
zyrash::HandleHeap* Heap() {
    zyrash::Host* host = zyrash::Host::Current();
    return host ? &host->Heap() : nullptr;
}
}  // namespace

extern "C" {

HandleState HGetState(Handle handle) {
    zyrash::HandleHeap* heap = Heap();
    return heap ? heap->GetState(handle) : 0;
}

void MoveHHi(Handle handle) {
    if (zyrash::HandleHeap* heap = Heap()) heap->MoveHigh(handle);
}

void HLock(Handle handle) {
    if (zyrash::HandleHeap* heap = Heap()) heap->Lock(handle);
}

void HSetState(Handle handle, HandleState state) {
    if (zyrash::HandleHeap* heap = Heap()) heap->SetState(handle, state);
}

HostCount GetHandleSize(Handle handle) {
    zyrash::HandleHeap* heap = Heap();
    return heap ? heap->Size(handle) : 0;
}

void SetHandleSize(Handle handle, HostCount size) {
    if (zyrash::HandleHeap* heap = Heap()) heap->Resize(handle, size);
}

int32_t MemError(void) {
    zyrash::HandleHeap* heap = Heap();
    return heap ? heap->LastError() : kErrorNotAHandle;
}

Ptr NewPtr(HostCount size) {
    zyrash::HandleHeap* heap = Heap();
    return heap ? heap->NewPointer(size) : nullptr;
}

void DisposePtr(void* pointer) {
    if (zyrash::HandleHeap* heap = Heap()) heap->DisposePointer(pointer);
}

ModuleHandle GetXOPModule(void) {
    zyrash::Host* host = zyrash::Host::Current();
    return host ? host->ModuleIdentity() : nullptr;
}

ModuleHandle GetIgorModule(void) {
    // Opaque to the module, like the module's own identity.
    return zyrash::Host::Current();
}

WindowHandle GetIgorClientHWND(void) {
    zyrash::Host* host = zyrash::Host::Current();
    return host ? host->MainWindow() : nullptr;
}

}  // extern "C"

}  // namespace zyra::xop
