#pragma once
// What a session hands to every driver wrapper, camera and dialog it creates:
// the host program's module, this module, the host's main window and the
// flag that selects the wide-character system calls.

namespace zyra {

struct ModuleResources {
    void* hostModule = nullptr;
    void* module = nullptr;
    void* mainWindow = nullptr;
    int wide = 1;
};

}  // namespace zyra
