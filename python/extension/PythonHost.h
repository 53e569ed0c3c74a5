#pragma once
// The host a Python process plays: one per process, over the in-process host
// library. It loads the module, and runs one operation at a time with inputs
// laid out from the operation's registered template; the outputs are its
// varName and dataFolderAndName parameters, read back in template order.
//
// Calls come from any Python thread; one lock makes them take turns, as the
// host application calls its handlers one after another. No Python object is
// touched here, so the caller can let go of the interpreter while a call runs.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Host.h"
#include "Workspace.h"

namespace zyra::python {

// A value crossing the host boundary: an input or preset, or an output read
// back from the host's variables and waves.
struct Value {
    enum class Kind { None, Number, Text, Wave };
    Kind kind = Kind::None;
    double number = 0;
    std::string text;        // 8-bit text as the module reads and writes it
    zyrash::TakenWave wave;  // its block is the receiver's
};

struct CallOutcome {
    int32_t hostError = 0;  // the handler's answer; 0 when it ran through
    std::string problem;    // the host's own explanation, when it has one
    std::vector<Value> outputs;  // one per varName or dataFolderAndName parameter
};

class PythonHost {
  public:
    static PythonHost& Instance();

    // Loads the module once; loading the same path again does nothing. False
    // with the reason when it cannot be loaded or another module is loaded.
    bool Load(const std::string& path, std::string* problem);
    // Tells the module to clean up and unloads it.
    void Unload();
    bool Loaded() const { return host_ != nullptr; }
    const std::string& ModulePath() const { return path_; }

    // The registered operations; empty before Load. They do not change while
    // the module stays loaded.
    const std::vector<zyrash::Operation>& Operations() const;
    const zyrash::Operation* Find(std::string_view name) const;

    // Runs operation with one value per parameter: numbers and texts for its
    // number and string parameters; for a varName parameter a value to store
    // in the variable before the call (for the operations that read one) or
    // none. Waits its turn.
    CallOutcome Call(const zyrash::Operation& operation, const std::vector<Value>& values);

    // Blocks of waves lent out and not yet released (ReleaseLent).
    static int64_t LentBlocks();
    static void ReleaseLent(char* block);

    struct HeapUse {
        size_t handles, pointers, bytes;
    };
    HeapUse Heap();

  private:
    PythonHost() = default;
    void Forget(const zyrash::Operation& operation);

    std::mutex turn_;  // one call at a time
    std::unique_ptr<zyrash::Host> host_;
    std::string path_;
};

}  // namespace zyra::python
