/*
 * Runs a module's operations through one in-process host and hands their results back as plain
 * values. Load installs the host; Call then clears leftover variables and waves, presets
 * variables, builds one argument per parameter, runs the operation, collects its outputs and
 * clears again. Load, Unload, Call and Heap each hold turn_ from start to end, so the module
 * cannot be unloaded halfway through a call. A wave's memory leaves the host with its output and
 * is counted until ReleaseLent frees it, which needs neither the lock nor the host.
 */
#include "PythonHost.h"

#include <atomic>
#include <cstdlib>

namespace zyra::python {

namespace {

// Atomic because ReleaseLent lowers it without taking turn_, possibly while a Call on another
// thread raises it.
std::atomic<int64_t> g_lent{0};

// Operations returns a reference, so the answer without a host needs an object that outlives the
// call.
const std::vector<zyrash::Operation> kNoOperations;

}  // namespace

PythonHost& PythonHost::Instance() {
    static PythonHost host;
    return host;
}

bool PythonHost::Load(const std::string& path, std::string* problem) {
    std::lock_guard<std::mutex> turn(turn_);
    if (host_) {
        if (path == path_) return true;
        *problem = "the module " + path_ + " is loaded already; one module serves a process";
        return false;
    }
    // Stays local until the module has loaded: a failed load destroys it and leaves host_ null, so
    // a later Load may try again, with another path too.
    auto host = std::make_unique<zyrash::Host>();
    // Frames land in blocks that are lent to arrays afterwards; moving them
    // before the camera writes would only copy zeros.
    host->Heap().KeepBlocksInPlace(true);
    if (!host->LoadModule(path, problem)) return false;
    host_ = std::move(host);
    path_ = path;
    return true;
}

void PythonHost::Unload() {
    std::lock_guard<std::mutex> turn(turn_);
    host_.reset();
    path_.clear();
}

const std::vector<zyrash::Operation>& PythonHost::Operations() const {
    return host_ ? host_->Operations() : kNoOperations;
}

const zyrash::Operation* PythonHost::Find(std::string_view name) const {
    return host_ ? host_->FindOperation(name) : nullptr;
}

// Variables and waves are named after their parameters and live for one call:
// nothing an earlier call left shows through, and nothing stays behind.
void PythonHost::Forget(const zyrash::Operation& operation) {
    for (const zyrash::OperationParameter& parameter : operation.form.Parameters()) {
        if (parameter.kind == xop::ParameterKind::VarName) {
            host_->Vars().Remove(parameter.name);
        } else if (parameter.kind == xop::ParameterKind::DataFolderAndName) {
            // Taking the wave detaches its block from the data folder, so it has to be freed here;
            // it was never counted in g_lent.
            zyrash::TakenWave left;
            if (host_->Data().TakeWave(host_->Data().Root(), parameter.name, &left)) std::free(left.block);
        }
    }
}

CallOutcome PythonHost::Call(const zyrash::Operation& operation, const std::vector<Value>& values) {
    std::lock_guard<std::mutex> turn(turn_);
    CallOutcome outcome;
    const auto& parameters = operation.form.Parameters();
    if (!host_ || values.size() != parameters.size()) {
        outcome.hostError = xop::kErrorBadMessageItems;
        outcome.problem = host_ ? "one value per parameter" : "no module is loaded";
        return outcome;
    }
    Forget(operation);
    zyrash::Variables& variables = host_->Vars();
    std::vector<zyrash::Argument> arguments(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i) {
        const zyrash::OperationParameter& parameter = parameters[i];
        const Value& value = values[i];
        switch (parameter.kind) {
            case xop::ParameterKind::Number:
                arguments[i] = zyrash::Argument::OfNumber(value.number);
                break;
            case xop::ParameterKind::String:
                arguments[i] = zyrash::Argument::OfText(value.text);
                break;
            case xop::ParameterKind::VarName: {
                int32_t error = xop::kErrorNone;
                // With no value given nothing is stored, and after Forget the variable does not
                // exist; it comes back as None unless the operation sets it.
                if (value.kind == Value::Kind::Number)
                    error = variables.SetNumber(parameter.name, value.number);
                else if (value.kind == Value::Kind::Text)
                    error = variables.SetString(parameter.name, value.text.data(), value.text.size());
                if (error != xop::kErrorNone) {
                    // An earlier parameter may already have stored its variable, so this early
                    // return cleans up too.
                    Forget(operation);
                    outcome.hostError = error;
                    outcome.problem = "the variable " + parameter.name + " cannot hold the value given";
                    return outcome;
                }
                arguments[i] = zyrash::Argument::OfName(parameter.name);
                break;
            }
            case xop::ParameterKind::DataFolderAndName:
                arguments[i] = zyrash::Argument::OfFolderAndName(&host_->Data().Root(), parameter.name);
                break;
        }
    }
    outcome.hostError = host_->Call(operation, arguments, &outcome.problem);
    // A failed operation gives no outputs, even if it had set some; the Forget below drops those.
    if (outcome.hostError == xop::kErrorNone) {
        for (const zyrash::OperationParameter& parameter : parameters) {
            Value output;
            if (parameter.kind == xop::ParameterKind::VarName) {
                switch (variables.KindOf(parameter.name)) {
                    case zyrash::Variables::Kind::Number:
                        output.kind = Value::Kind::Number;
                        output.number = variables.Number(parameter.name);
                        break;
                    case zyrash::Variables::Kind::String:
                        output.kind = Value::Kind::Text;
                        output.text = variables.Text(parameter.name);
                        break;
                    case zyrash::Variables::Kind::None:
                        break;
                }
            } else if (parameter.kind == xop::ParameterKind::DataFolderAndName) {
                // On success the block passes to output and counts as lent. A wave the operation
                // did not make leaves a None entry, which keeps the later outputs in their places.
                if (host_->Data().TakeWave(host_->Data().Root(), parameter.name, &output.wave)) {
                    output.kind = Value::Kind::Wave;
                    ++g_lent;
                }
            } else {
                continue;
            }
            outcome.outputs.push_back(std::move(output));
        }
    }
    Forget(operation);
    return outcome;
}

int64_t PythonHost::LentBlocks() {
    return g_lent.load();
}

void PythonHost::ReleaseLent(char* block) {
    std::free(block);
    --g_lent;
}

PythonHost::HeapUse PythonHost::Heap() {
    std::lock_guard<std::mutex> turn(turn_);
    if (!host_) return {0, 0, 0};
    zyrash::HandleHeap& heap = host_->Heap();
    return {heap.LiveHandles(), heap.LivePointers(), heap.LiveBytes()};
}

}  // namespace zyra::python
