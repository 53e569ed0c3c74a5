/*
 * Carries a module through its whole life in the host. The entry point runs against a record held
 * in the host's own heap, and while it runs the module sends messages back through that record,
 * registering its operations among them. Call then turns arguments into a zeroed parameter block
 * laid out by an operation's template and passes it to the registered handler. The module's
 * callbacks carry only the record, so they reach the host through one process-wide pointer; Answer
 * checks the record, and AnswerMessage does the work for it and for Send alike. Handlers point
 * into the library, so operations are dropped before it is unloaded.
 */
#include "Host.h"

#include <cstddef>
#include <cstring>

#include "HostErrorText.h"
#include "Names.h"
#include "PngWriter.h"
#include "platform/Text.h"

namespace zyra::zyrash {

namespace {

// The host that serves the callbacks. The first one constructed claims it, and a host built
// meanwhile does not inherit it when the first is destroyed.
Host* g_current = nullptr;

// A plain function, because the record holds a bare function pointer with no room for a host. It
// therefore has to look the host up.
intptr_t HostCallback(xop::ModuleRecordHandle record) {
    Host* host = Host::Current();
    return host ? host->Answer(record) : xop::kErrorUnknownMessage;
}

// A number without a known text still gives "error N", so the message is never empty.
std::string ErrorDescription(int32_t error) {
    const char* text = HostErrorText(error);
    return "error " + std::to_string(error) + (text ? std::string(": ") + text : std::string());
}

template <class T>
T* ItemPointer(intptr_t item) {
    return reinterpret_cast<T*>(item);
}

// Message items and load results are as wide as a pointer. They are tested with this before being
// narrowed, as a cut-off value could pass for a different, valid number.
bool FitsInt32(intptr_t value) {
    return value >= INT32_MIN && value <= INT32_MAX;
}

}  // namespace

Host::Host(int32_t version, xop::WindowHandle mainWindow) : version_(version), mainWindow_(mainWindow) {
    if (!g_current) g_current = this;
}

// The module is unloaded while this host is still current, because the module's cleanup may call
// back or use the exported host functions, and both go through g_current.
Host::~Host() {
    UnloadModule();
    if (g_current == this) g_current = nullptr;
}

Host* Host::Current() {
    return g_current;
}

// The address of library_ serves as a token that is unique to this host. It is given out as soon
// as the record exists, so the module can already ask for it inside its entry point.
xop::ModuleHandle Host::ModuleIdentity() const {
    // Opaque to the module: it only hands the value back to the host's services.
    return record_ ? const_cast<platform::DynamicLibrary*>(&library_) : nullptr;
}

// Every failure leaves the host as it was before the call: no record, no operations and no library
// loaded, so another load can be tried.
bool Host::LoadModule(const std::string& path, std::string* problem) {
    if (record_) {
        *problem = "a module is already loaded";
        return false;
    }
    // A module loaded by a host that is not current would have its messages answered by the wrong
    // host, or by none.
    if (g_current != this) {
        *problem = "another host serves the host functions of this process";
        return false;
    }
    if (!library_.Load(path.c_str())) {
        wchar_t wide[512];
        char why[1024];
        platform::DynamicLibrary::LoadErrorText(wide, sizeof wide / sizeof wide[0]);
        platform::WideToAnsi(why, sizeof why, wide);
        *problem = "cannot load the module " + path + ": " + why;
        return false;
    }
    auto entry = reinterpret_cast<xop::ModuleEntryFunction>(library_.Find(xop::kEntryPointName));
    if (!entry) {
        library_.Unload();
        *problem = "the module " + path + " exports no entry point " + xop::kEntryPointName;
        return false;
    }
    // record_ has to be set before the entry point runs, since Answer refuses any record that is
    // not this one.
    record_ = reinterpret_cast<xop::ModuleRecordHandle>(heap_.NewHandle(sizeof(xop::ModuleRecord)));
    if (!record_) {
        library_.Unload();
        *problem = "out of memory for the module's record";
        return false;
    }
    xop::ModuleRecord& record = **record_;
    record.recordVersion = xop::kModuleRecordVersion;
    // The version is a three-digit style number: 621 splits into 6, 2 and 1, which gives
    // 0x00060002 for the upper word pair and 0x00010000 for the lower.
    const auto major = static_cast<uint32_t>(version_ / 100),
               minor = static_cast<uint32_t>(version_ / 10 % 10),
               bugfix = static_cast<uint32_t>(version_ % 10);
    record.hostFileVersionMS = major << 16 | minor;
    record.hostFileVersionLS = bugfix << 16;
    record.callBack = HostCallback;

    // A reason left from an earlier load would otherwise be added to this load's failure text.
    registrationProblem_.clear();
    const int answer = entry(record_);
    // Read through the handle again rather than through the reference taken above, because the
    // record is a relocatable block and may have moved during the call.
    const intptr_t result = (*record_)->result;
    // Both channels must report success: the entry point's return value and the result it leaves
    // in the record.
    if (answer == 0 && result == 0) return true;

    *problem = "the module " + path + " failed to load: " +
               (answer              ? "its entry point answered " + std::to_string(answer)
                : FitsInt32(result) ? ErrorDescription(static_cast<int32_t>(result))
                                    : "load result " + std::to_string(result));
    if (!registrationProblem_.empty()) *problem += " (" + registrationProblem_ + ")";
    // Operations registered before the failure hold handlers inside the library, so they go before
    // it is unloaded.
    operations_.clear();
    operationIndex_.clear();
    heap_.DisposeHandle(reinterpret_cast<xop::Handle>(record_));
    record_ = nullptr;
    library_.Unload();
    return false;
}

// Does nothing when no module is loaded, so it can be called repeatedly. The cleanup message goes
// out first, while the record, the operations and the library are all still there for the module
// to use. A module that set no message function gets no message.
void Host::UnloadModule() {
    if (!record_) return;
    if (xop::ModuleMessageFunction message = (*record_)->messageFunction)
        message(record_, xop::kModuleMessageCleanup);
    operations_.clear();
    operationIndex_.clear();
    heap_.DisposeHandle(reinterpret_cast<xop::Handle>(record_));
    record_ = nullptr;
    library_.Unload();
}

// Nothing is stored until all checks have passed, so a refused registration changes neither the
// list nor the index. Storing may reallocate operations_, which ends the validity of pointers that
// FindOperation gave out earlier.
int32_t Host::RegisterOperation(const char* templateText, xop::HostCount blockSize,
                                xop::OperationHandler handler, std::string* problem) {
    if (!templateText) {
        *problem = "no template";
        return xop::kErrorBadTemplate;
    }
    Operation operation{OperationTemplate{}, handler, {}};
    std::string fault;
    if (!operation.form.Parse(templateText, xop::kNativeLayout, &fault)) {
        *problem = "\"" + std::string(templateText) + "\": " + fault;
        return xop::kErrorBadTemplate;
    }
    const std::string& name = operation.form.Name();
    // The size the module declares must match the layout computed from the template; otherwise the
    // two sides would disagree on where the fields lie. The sign is tested first because a
    // negative count would turn into a huge size_t.
    if (blockSize < 0 || static_cast<size_t>(blockSize) != operation.form.BlockSize()) {
        *problem = name + ": the template implies a parameter block of " +
                   std::to_string(operation.form.BlockSize()) + " bytes, the module declares " +
                   std::to_string(blockSize);
        return xop::kErrorBlockSizeMismatch;
    }
    if (!handler) {
        *problem = name + ": no handler";
        return xop::kErrorBadMessageItems;
    }
    // Duplicates are found by key rather than by the name as written, the same key that
    // FindOperation looks up.
    std::string key = NameKey(name);
    if (operationIndex_.count(key)) {
        *problem = name + " is registered already";
        return xop::kErrorDuplicateOperation;
    }
    operation.key = key;
    // The size before the push is the position the operation is about to take, so the index entry
    // has to be made first.
    operationIndex_.emplace(std::move(key), operations_.size());
    operations_.push_back(std::move(operation));
    return xop::kErrorNone;
}

const Operation* Host::FindOperation(std::string_view name) const {
    const auto found = operationIndex_.find(NameKey(name));
    return found == operationIndex_.end() ? nullptr : &operations_[found->second];
}

// An argument that does not fit ends the call before the handler runs. A handler's own error comes
// back as the result with problem left untouched.
int32_t Host::Call(const Operation& operation, const std::vector<Argument>& arguments, std::string* problem) {
    const OperationTemplate& form = operation.form;
    const auto& parameters = form.Parameters();
    if (arguments.size() > parameters.size()) {
        *problem = form.Name() + " takes " + std::to_string(parameters.size()) + " parameters";
        return xop::kErrorBadMessageItems;
    }
    // Units of max_align_t give the block an alignment fit for any field, and the extra unit makes
    // up for the rounded-down division: with 16-byte units, a block of 100 bytes gets 6 + 1 units,
    // or 112 bytes. It also keeps the storage from being empty.
    std::vector<std::max_align_t> storage(form.BlockSize() / sizeof(std::max_align_t) + 1);
    char* block = reinterpret_cast<char*>(storage.data());
    std::memset(block, 0, storage.size() * sizeof(std::max_align_t));
    // Only handles created here for text arguments are listed. A handle supplied by the caller
    // stays the caller's and is not disposed of.
    std::vector<xop::Handle> made;
    auto disposeMade = [&] {
        for (xop::Handle handle : made) heap_.DisposeHandle(handle);
    };
    auto unfit = [&](const OperationParameter& parameter, int32_t error) {
        *problem = "the argument for " + parameter.name + " is no " + ParameterKindName(parameter.kind);
        disposeMade();
        return error;
    };
    const xop::ParameterFlag one = 1;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const OperationParameter& parameter = parameters[i];
        const Argument& argument = arguments[i];
        // Skipping leaves the value and both flags zero, the same as for parameters past the end
        // of the arguments, so an argument in the middle can be absent too.
        if (argument.kind == Argument::Kind::Absent) continue;
        char* value = block + parameter.place.value;
        switch (parameter.kind) {
            case xop::ParameterKind::Number:
                if (argument.kind != Argument::Kind::Number)
                    return unfit(parameter, xop::kErrorBadMessageItems);
                std::memcpy(value, &argument.number, sizeof(double));
                break;
            case xop::ParameterKind::String: {
                xop::Handle handle = argument.handle;
                if (argument.kind == Argument::Kind::Text) {
                    handle = heap_.NewHandle(static_cast<xop::HostCount>(argument.text.size()));
                    // An empty text still gets a handle, of size 0; a null one here means that
                    // memory is short.
                    if (!handle) {
                        *problem = "out of memory for the string " + parameter.name;
                        disposeMade();
                        return xop::kErrorNoMemory;
                    }
                    // Listed before anything else can fail, so that a later unfit argument still
                    // releases it.
                    made.push_back(handle);
                    if (!argument.text.empty())
                        std::memcpy(*handle, argument.text.data(), argument.text.size());
                } else if (argument.kind != Argument::Kind::StringHandle) {
                    return unfit(parameter, xop::kErrorBadMessageItems);
                }
                std::memcpy(value, &handle, sizeof handle);
                break;
            }
            case xop::ParameterKind::VarName:
                if (argument.kind != Argument::Kind::Name)
                    return unfit(parameter, xop::kErrorBadMessageItems);
                // The name has to be checked before the copy, which has no bound of its own. The
                // copy also leaves out the terminator, which the zeroed block supplies.
                if (!xop::IsValidName(argument.text)) return unfit(parameter, xop::kErrorBadName);
                std::memcpy(value, argument.text.data(), argument.text.size());
                break;
            case xop::ParameterKind::DataFolderAndName: {
                if (argument.kind != Argument::Kind::FolderAndName)
                    return unfit(parameter, xop::kErrorBadMessageItems);
                if (!xop::IsValidName(argument.text)) return unfit(parameter, xop::kErrorBadName);
                xop::DataFolderAndName both{};
                // A null folder is resolved at the time of the call, so the handler receives an
                // actual folder handle.
                both.dataFolder = argument.folder ? argument.folder : &workspace_.Current();
                std::memcpy(both.name, argument.text.data(), argument.text.size());
                std::memcpy(value, &both, sizeof both);
                break;
            }
        }
        // The present and flags fields are both set for a given argument; memcpy writes them at
        // byte offsets into the raw block.
        std::memcpy(block + parameter.place.present, &one, sizeof one);
        std::memcpy(block + parameter.place.flags, &one, sizeof one);
    }
    const int32_t result = operation.handler(block);
    // Text handles last only as long as the call, so a handler that needs the string later must
    // copy it.
    disposeMade();
    return result;
}

// The record is compared with the loaded one before it is dereferenced, and the item count is
// checked before anything is read from the items.
intptr_t Host::Answer(xop::ModuleRecordHandle record) {
    if (!record || record != record_) return xop::kErrorUnknownMessage;
    const xop::ModuleRecord& r = **record;
    if (r.itemCount < 0 || r.itemCount > xop::kMaxMessageItems) return xop::kErrorBadMessageItems;
    intptr_t items[xop::kMaxMessageItems];
    // The items are copied out of the record's relocatable block, so answering works on an array
    // that stays put.
    std::memcpy(items, r.items, sizeof items);
    return AnswerMessage(r.message, r.itemCount, items);
}

intptr_t Host::Send(int32_t message, const intptr_t* items, int32_t count) {
    if (count < 0 || count > xop::kMaxMessageItems) return xop::kErrorBadMessageItems;
    // AnswerMessage may look at items beyond count, so the missing ones are filled with zeros.
    intptr_t padded[xop::kMaxMessageItems] = {};
    for (int32_t i = 0; i < count; ++i) padded[i] = items[i];
    return AnswerMessage(message, count, padded);
}

// items must have kMaxMessageItems elements, because several cases read an item before testing
// count. Pointers are followed only after that test. Messages that answer a handle, a pointer or a
// type report refusal as 0, the others as an error number.
intptr_t Host::AnswerMessage(int32_t message, int32_t count, const intptr_t* items) {
    const bool dataFolders = version_ >= xop::kFirstVersionWithDataFolders;
    switch (message) {
        case xop::kMessageRegisterOperation: {
            if (count != 6) return xop::kErrorBadMessageItems;
            const char* first = ItemPointer<const char>(items[1]);
            const char* second = ItemPointer<const char>(items[2]);
            // Both lists must be present but empty strings, and the options item must be 0. The
            // reason is kept in registrationProblem_, where LoadModule picks it up if the load
            // then fails.
            if (!first || !second || *first || *second || items[5] != 0) {
                registrationProblem_ = "output variable lists and registration options are not supported";
                return xop::kErrorBadTemplate;
            }
            return RegisterOperation(ItemPointer<const char>(items[0]), items[3],
                                     reinterpret_cast<xop::OperationHandler>(items[4]),
                                     &registrationProblem_);
        }
        case xop::kMessageStoreNumber: {
            const char* name = ItemPointer<const char>(items[0]);
            const double* value = ItemPointer<const double>(items[1]);
            if (count != 3 || !name || !value) return xop::kErrorBadMessageItems;
            return variables_.SetNumber(name, *value);
        }
        case xop::kMessageStoreString: {
            const char* name = ItemPointer<const char>(items[0]);
            const char* text = ItemPointer<const char>(items[1]);
            // A null text is accepted when its length is 0. The sign is tested before the length
            // is converted to size_t.
            if (count != 3 || !name || items[2] < 0 || (!text && items[2] > 0))
                return xop::kErrorBadMessageItems;
            return variables_.SetString(name, text, static_cast<size_t>(items[2]));
        }
        case xop::kMessageFetchString: {
            const char* name = ItemPointer<const char>(items[0]);
            if (count != 1 || !name) return 0;
            return reinterpret_cast<intptr_t>(variables_.StringHandle(name));
        }
        case xop::kMessageFetchWaveFromDataFolder:
        case xop::kMessageFetchWave: {
            // The two messages differ only in a leading folder item, which moves the name from
            // item 0 to item 1; the plain one searches the current folder.
            const bool inFolder = message == xop::kMessageFetchWaveFromDataFolder;
            if (inFolder && !dataFolders) return 0;
            const char* name = ItemPointer<const char>(items[inFolder ? 1 : 0]);
            DataFolder* folder = inFolder
                                     ? workspace_.FolderFromHandle(ItemPointer<xop::DataFolder>(items[0]))
                                     : &workspace_.Current();
            if (count != (inFolder ? 2 : 1) || !name || !folder) return 0;
            Wave* wave = folder->FindWave(name);
            return wave ? reinterpret_cast<intptr_t>(wave->Handle()) : 0;
        }
        case xop::kMessageWaveType: {
            Wave* wave = count == 1 ? workspace_.WaveFromHandle(ItemPointer<char*>(items[0])) : nullptr;
            return wave ? wave->Type() : 0;
        }
        case xop::kMessageWaveData: {
            Wave* wave = count == 1 ? workspace_.WaveFromHandle(ItemPointer<char*>(items[0])) : nullptr;
            return wave ? reinterpret_cast<intptr_t>(wave->Data()) : 0;
        }
        case xop::kMessageWaveDimensions: {
            auto* dimensions = ItemPointer<int32_t>(items[1]);
            auto* sizes = ItemPointer<xop::HostCount>(items[2]);
            if (count != 3 || !dimensions || !sizes) return xop::kErrorBadMessageItems;
            Wave* wave = workspace_.WaveFromHandle(ItemPointer<char*>(items[0]));
            if (!wave) return xop::kErrorNotAWave;
            *dimensions = wave->Dimensions();
            // Writes one entry more than kMaxDimensions, so the caller's array must have room for
            // it. Unused entries become 0: a 640 by 480 wave gives 640, 480, 0 and so on.
            for (int32_t d = 0; d <= xop::kMaxDimensions; ++d)
                sizes[d] = d < wave->Dimensions() ? wave->DimensionSize(d) : 0;
            return xop::kErrorNone;
        }
        case xop::kMessageMakeWaveInDataFolder:
            if (!dataFolders) return xop::kErrorNotInThisVersion;
            if (count != 6) return xop::kErrorBadMessageItems;
            return MakeWave(items, true);
        case xop::kMessageMakeWave:
            if (count != 5) return xop::kErrorBadMessageItems;
            return MakeWave(items, false);
        case xop::kMessageWaveModified: {
            if (count != 4) return xop::kErrorBadMessageItems;
            Wave* wave = workspace_.WaveFromHandle(ItemPointer<char*>(items[0]));
            if (!wave) return xop::kErrorNotAWave;
            wave->MarkModified();
            // Counted for each report, so a wave reported twice adds its frames twice: a wave of
            // 10 frames then adds 20.
            if (wave->Type() == xop::kNumberTypeUnsigned16) framesStored_ += PngWriter::Layers(*wave);
            return xop::kErrorNone;
        }
        case xop::kMessageUpdate:
            if (version_ < xop::kFirstVersionWithUpdate) return xop::kErrorNotInThisVersion;
            if (count != 0) return xop::kErrorBadMessageItems;
            ++updates_;
            return xop::kErrorNone;
        case xop::kMessageNotice: {
            const char* text = ItemPointer<const char>(items[0]);
            if (count != 1 || !text) return xop::kErrorBadMessageItems;
            // An empty text still counts as a notice, though it is not passed to the sink.
            ++notices_;
            if (noticeSink_ && *text) noticeSink_(text);
            return xop::kErrorNone;
        }
        default:
            return xop::kErrorUnknownMessage;
    }
}

// Serves both messages. The plain form sends result, name, size, type and overwrite; the folder
// form puts the folder in item 2 and an array of sizes in item 3, which moves type and overwrite
// one place on.
int32_t Host::MakeWave(const intptr_t* items, bool inDataFolder) {
    auto* result = ItemPointer<xop::WaveHandle>(items[0]);
    const char* name = ItemPointer<const char>(items[1]);
    // Tested before all else, because the result is cleared next so that every later refusal
    // leaves the module a null wave.
    if (!result) return xop::kErrorBadMessageItems;
    *result = nullptr;
    if (!name) return xop::kErrorBadName;
    DataFolder* folder = &workspace_.Current();
    // The single size is followed by zeros, so 100 becomes 100, 0, 0 and so on, the same shape as
    // the folder form's array. In that form item 2 is a folder, and sizes is pointed at the
    // module's array instead.
    xop::HostCount oneDimension[xop::kMaxDimensions + 1] = {items[2]};
    const xop::HostCount* sizes = oneDimension;
    intptr_t type = items[3], overwrite = items[4];
    if (inDataFolder) {
        folder = workspace_.FolderFromHandle(ItemPointer<xop::DataFolder>(items[2]));
        if (!folder) return xop::kErrorNotADataFolder;
        sizes = ItemPointer<const xop::HostCount>(items[3]);
        if (!sizes) return xop::kErrorBadMessageItems;
        type = items[4];
        overwrite = items[5];
    } else if (items[2] < 0) {
        return xop::kErrorBadDimensions;
    }
    if (!FitsInt32(type)) return xop::kErrorBadNumberType;
    Wave* wave = nullptr;
    const int32_t error =
        workspace_.MakeWave(*folder, name, sizes, static_cast<int32_t>(type), overwrite != 0, &wave);
    // The handle depends on whether a wave came back, not on the error number.
    if (wave) *result = wave->Handle();
    return error;
}

}  // namespace zyra::zyrash
