#pragma once
// The host application as a module sees it: it loads the module, answers its
// messages, keeps its operations, variables, data folders and memory, and
// runs operation calls with parameter blocks laid out from the templates.
//
// One host serves the exported host functions at a time (Current()); they
// are process-wide by nature.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Argument.h"
#include "HandleHeap.h"
#include "OperationTemplate.h"
#include "Variables.h"
#include "Workspace.h"
#include "host/HostInterface.h"
#include "platform/DynamicLibrary.h"

namespace zyra::zyrash {

struct Operation {
    OperationTemplate form;
    xop::OperationHandler handler;
    std::string key;  // the name's key (Names.h), made once at registration
};

class Host {
  public:
    static constexpr int32_t kDefaultVersion = 621;

    explicit Host(int32_t version = kDefaultVersion, xop::WindowHandle mainWindow = nullptr);
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    // Tells the module to clean up and unloads it.
    ~Host();

    static Host* Current();

    int32_t Version() const { return version_; }
    // The version a module loaded afterwards sees; the version gates of the
    // messages follow it at once.
    void SetVersion(int32_t version) { version_ = version; }

    // Loads the module's library and runs its entry point. False with a
    // description when it cannot be loaded or its load result is an error;
    // then nothing of it stays registered.
    bool LoadModule(const std::string& path, std::string* problem);
    void UnloadModule();
    bool ModuleLoaded() const { return record_ != nullptr; }
    xop::ModuleHandle ModuleIdentity() const;
    xop::WindowHandle MainWindow() const { return mainWindow_; }

    // What message 187 does. Answers 0 or a host error; problem tells why.
    int32_t RegisterOperation(const char* templateText, xop::HostCount blockSize,
                              xop::OperationHandler handler, std::string* problem);
    const std::vector<Operation>& Operations() const { return operations_; }
    const Operation* FindOperation(std::string_view name) const;

    // Lays out the block, calls the handler and answers its result. Fewer
    // arguments than parameters leave the rest absent. Answers a host error
    // of its own, with problem set, when an argument does not fit its
    // parameter or memory for a string is short.
    int32_t Call(const Operation& operation, const std::vector<Argument>& arguments, std::string* problem);

    // The module's callback (message and items in the record).
    intptr_t Answer(xop::ModuleRecordHandle record);
    // Answers a message as if the loaded module had sent it.
    intptr_t Send(int32_t message, const intptr_t* items, int32_t count);

    HandleHeap& Heap() { return heap_; }
    Variables& Vars() { return variables_; }
    Workspace& Data() { return workspace_; }

    // Texts of message 9 go here (by default nowhere).
    void SetNoticeSink(std::function<void(std::string_view)> sink) { noticeSink_ = std::move(sink); }
    int32_t Updates() const { return updates_; }
    int32_t Notices() const { return notices_; }
    // Frames the module has stored into waves: each time it reports an
    // unsigned 16-bit wave of two or three dimensions changed, that wave's
    // frames (1, or the third size) count.
    int64_t FramesStored() const { return framesStored_; }

  private:
    intptr_t AnswerMessage(int32_t message, int32_t count, const intptr_t* items);
    int32_t MakeWave(const intptr_t* items, bool inDataFolder);

    HandleHeap heap_;
    Variables variables_{heap_};
    Workspace workspace_{heap_};
    int32_t version_;
    xop::WindowHandle mainWindow_;
    platform::DynamicLibrary library_;
    xop::ModuleRecordHandle record_ = nullptr;
    std::vector<Operation> operations_;
    // Name key to position in operations_: a script line finds its operation
    // without comparing every name.
    std::unordered_map<std::string, size_t> operationIndex_;
    std::string registrationProblem_;  // why the last registration failed
    std::function<void(std::string_view)> noticeSink_;
    int32_t updates_ = 0;
    int32_t notices_ = 0;
    int64_t framesStored_ = 0;
};

}  // namespace zyra::zyrash
