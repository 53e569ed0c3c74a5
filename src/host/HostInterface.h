#pragma once
// The interface between the module and the host application that loads it.
// The module side includes this header alone: it declares what the host
// offers and holds no host code.
//
// How the two meet
// - The host loads the module's shared library, finds the exported entry
//   point `main` by name and calls it once with the module's record, a host
//   memory handle. The module keeps the handle, installs its message
//   function in the record, registers its operations and leaves its load
//   result in the record's `result`; `main` itself returns 0.
// - The module reaches the host through one callback kept in the record: it
//   puts a message number and the message's items into the record and calls
//   the callback, whose return value answers the message (CallHost below).
// - Memory handles and the host's module and window come from functions the
//   host program exports by name (HLock, NewPtr, ...), declared below with C
//   linkage. The system's loader binds them when the module is loaded, so the
//   module needs no lookup code: on POSIX the host executable exports exactly
//   these symbols to the dynamic loader and the module leaves them undefined;
//   on Windows the host executable exports them and the module links the
//   executable's import library.
// - Operation handlers are called directly with a parameter block laid out
//   from the operation's template (BlockLayout below) and answer 0 or a host
//   error number.
//
// The host's version is what its program file's version resource holds. A
// POSIX program carries no such resource, so the host states the two version
// words in the record as Windows reports them for the host's file.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#if defined(_WIN32)
#if defined(ZYRA_HOST_EXPORTS)
#define ZYRA_HOST_FUNCTION __declspec(dllexport)
#else
// A Windows module finds them in the program at run time (HostImports.cpp).
#define ZYRA_HOST_FUNCTION
#endif
#else
#define ZYRA_HOST_FUNCTION __attribute__((visibility("default")))
#endif

namespace zyra::xop {

// ---- Host objects, all opaque to the module ----
using Handle = char**;  // memory handle: *h is the block, which may move while unlocked
using Ptr = char*;
using WaveHandle = Handle;  // a wave is a memory handle too; its data lies inside the block
struct DataFolder;          // defined by the host
using DataFolderHandle = DataFolder*;
using ModuleHandle = void*;
using WindowHandle = void*;
using HandleState = int32_t;
using HostCount = intptr_t;  // sizes, point counts and dimension sizes

inline constexpr HandleState kHandleLocked = 0x80;  // the state bit HLock sets

// ---- Messages from the module to the host, with their items in order ----
// Register an operation: template (const char*), two texts that must be ""
// (const char*), parameter block size, handler (OperationHandler), 0.
// Answers 0 or a host error.
inline constexpr int32_t kMessageRegisterOperation = 187;
// Store a number in the variable a varName parameter names, creating it:
// name (const char*), value (const double*), imaginary part (const double*, 0).
// Answers 0 or a host error.
inline constexpr int32_t kMessageStoreNumber = 191;
// Store a string there: name (const char*), text (const char*), length in
// bytes. Answers 0 or a host error.
inline constexpr int32_t kMessageStoreString = 192;
// The text of a string variable: name (const char*). Answers its handle (the
// variable's own: read it, do not keep it) or 0 when there is no such string.
inline constexpr int32_t kMessageFetchString = 59;
// An existing wave: data folder (DataFolderHandle, 0 for the current one),
// name (const char*). Answers the wave or 0. From version 300.
inline constexpr int32_t kMessageFetchWaveFromDataFolder = 157;
// An existing wave of the current data folder: name (const char*). Answers the
// wave or 0.
inline constexpr int32_t kMessageFetchWave = 7;
// wave (WaveHandle). Answers its number type.
inline constexpr int32_t kMessageWaveType = 34;
// wave (WaveHandle). Answers the address of its data, which moves with the
// block: lock the wave first.
inline constexpr int32_t kMessageWaveData = 37;
// wave (WaveHandle), number of dimensions (int32_t*), sizes (HostCount
// [kMaxDimensions + 1]; unused ones 0). Answers 0 or a host error.
inline constexpr int32_t kMessageWaveDimensions = 78;
// Make or overwrite a wave: result (WaveHandle*), name (const char*), data
// folder (DataFolderHandle, 0 for the current one), sizes (const HostCount*,
// kMaxDimensions + 1 entries, the first 0 ends them), number type, overwrite
// (1). Answers 0 or a host error. From version 300.
inline constexpr int32_t kMessageMakeWaveInDataFolder = 77;
// Make or overwrite a one-dimensional wave in the current data folder: result
// (WaveHandle*), name (const char*), number of points, number type, overwrite
// (1). Answers 0 or a host error.
inline constexpr int32_t kMessageMakeWave = 42;
// The wave's contents changed: wave (WaveHandle), 1, 0, 0. Answers 0.
inline constexpr int32_t kMessageWaveModified = 47;
// Bring the host's displays up to date. No items; answers 0. From version 200.
inline constexpr int32_t kMessageUpdate = 71;
// Show a text in the host's history: text (const char*; "" shows nothing).
// Answers 0.
inline constexpr int32_t kMessageNotice = 9;

inline constexpr int32_t kFirstVersionWithDataFolders = 300;  // 157, 77
inline constexpr int32_t kFirstVersionWithUpdate = 200;       // 71

// ---- Messages from the host to the module's message function ----
// Sent once before the host unloads the module. Every message is answered;
// the answer of one the module does not know is 0.
inline constexpr int32_t kModuleMessageCleanup = 1;

// ---- Host error numbers (answers of messages, handlers and MemError) ----
inline constexpr int32_t kErrorNone = 0;
inline constexpr int32_t kErrorNoMemory = 1;
inline constexpr int32_t kErrorMissingParameter = 94;
inline constexpr int32_t kErrorNotInThisVersion = 163;  // wave not possible for this host version
inline constexpr int32_t kErrorNoStringHandle = 185;
inline constexpr int32_t kErrorStringTooLong = 2006;
// This host's own answers.
inline constexpr int32_t kErrorHandleLocked = 10001;  // a locked block cannot move or change size
inline constexpr int32_t kErrorNotAHandle = 10002;
inline constexpr int32_t kErrorBadTemplate = 10003;
inline constexpr int32_t kErrorBlockSizeMismatch = 10004;
inline constexpr int32_t kErrorDuplicateOperation = 10005;
inline constexpr int32_t kErrorBadName = 10006;
inline constexpr int32_t kErrorNotNumericVariable = 10007;
inline constexpr int32_t kErrorNotStringVariable = 10008;
inline constexpr int32_t kErrorNotAWave = 10009;
inline constexpr int32_t kErrorWaveExists = 10010;  // overwrite 0 and the name is taken
inline constexpr int32_t kErrorBadNumberType = 10011;
inline constexpr int32_t kErrorBadDimensions = 10012;
inline constexpr int32_t kErrorUnknownMessage = 10013;
inline constexpr int32_t kErrorBadMessageItems = 10014;
inline constexpr int32_t kErrorNotADataFolder = 10015;

// ---- Wave number types ----
inline constexpr int32_t kNumberTypeComplex = 1;  // added to a real type
inline constexpr int32_t kNumberTypeFloat = 2;
inline constexpr int32_t kNumberTypeDouble = 4;
inline constexpr int32_t kNumberTypeInt8 = 8;
inline constexpr int32_t kNumberTypeInt16 = 16;
inline constexpr int32_t kNumberTypeInt32 = 32;
inline constexpr int32_t kNumberTypeUnsigned = 64;  // added to an integer type
inline constexpr int32_t kNumberTypeUnsigned16 = kNumberTypeInt16 + kNumberTypeUnsigned;  // 80
inline constexpr int32_t kMaxDimensions = 4;

// ---- Names ----
inline constexpr size_t kMaxNameLength = 31;
inline constexpr size_t kNameCapacity = kMaxNameLength + 1;

// ---- The module's record and the functions that cross ----
struct ModuleRecord;
using ModuleRecordHandle = ModuleRecord**;

extern "C" {
using HostCallbackFunction = intptr_t (*)(ModuleRecordHandle record);
using ModuleMessageFunction = intptr_t (*)(ModuleRecordHandle record, int32_t message);
using OperationHandler = int32_t (*)(void* parameterBlock);
using ModuleEntryFunction = int (*)(ModuleRecordHandle record);
}

inline constexpr int32_t kModuleRecordVersion = 1;
inline constexpr int32_t kMaxMessageItems = 8;

struct ModuleRecord {
    int32_t recordVersion;       // kModuleRecordVersion
    uint32_t hostFileVersionMS;  // major << 16 | minor, as the version resource holds it
    uint32_t hostFileVersionLS;  // bugfix << 16 | build
    int32_t message;             // the message CallHost sends
    int32_t itemCount;
    intptr_t items[kMaxMessageItems];
    intptr_t result;                        // the module's load result, set by main
    HostCallbackFunction callBack;          // set by the host
    ModuleMessageFunction messageFunction;  // set by the module's main; 0 until then
    intptr_t moduleData;                    // the module's own; the host leaves it alone
};

inline constexpr const char* kEntryPointName = "main";

// 6.2.1 gives 621.
constexpr int32_t HostVersionFromFileVersion(uint32_t mostSignificant, uint32_t leastSignificant) {
    return static_cast<int32_t>(mostSignificant >> 16) * 100 +
           static_cast<int32_t>(mostSignificant & 0xFFFF) * 10 + static_cast<int32_t>(leastSignificant >> 16);
}

namespace detail {
template <class T>
intptr_t MessageItem(T value) {
    if constexpr (std::is_null_pointer_v<T>) {
        return 0;
    } else if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<intptr_t>(value);  // also function pointers (handlers)
    } else {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "message items are integers or pointers");
        return static_cast<intptr_t>(value);
    }
}
}  // namespace detail

// Sends one message with its items; answers the host's answer.
template <class... Items>
intptr_t CallHost(ModuleRecordHandle record, int32_t message, Items... items) {
    static_assert(sizeof...(Items) <= kMaxMessageItems, "too many message items");
    ModuleRecord* r = *record;
    r->message = message;
    r->itemCount = static_cast<int32_t>(sizeof...(Items));
    int32_t index = 0;
    ((r->items[index++] = detail::MessageItem(items)), ...);
    for (int32_t i = index; i < kMaxMessageItems; ++i) r->items[i] = 0;
    return (*record)->callBack(record);
}

// ---- Operation templates and parameter blocks ----
// A template is "Name type:name,type:name,..." with the types number, string,
// varName and dataFolderAndName. Per parameter the block holds a 32-bit
// presence flag, the value and a 32-bit flags word; two 32-bit words end it
// (called from a function, called from a macro). Fields take the alignment
// of the build, as a plain structure of those fields would.
enum class ParameterKind : int32_t { Number = 1, String, VarName, DataFolderAndName };

using ParameterFlag = int32_t;
using NumberParameter = double;
using StringParameter = Handle;
using NameParameter = char[kNameCapacity];
struct DataFolderAndName {
    DataFolderHandle dataFolder;
    char name[kNameCapacity];
};

// The host declares its blocks as packed structures on Windows, where a plain
// structure would put a double on an 8-byte boundary.
#if defined(_WIN32)
#define ZYRA_HOST_PACKING_BEGIN _Pragma("pack(push, 4)")
#define ZYRA_HOST_PACKING_END _Pragma("pack(pop)")
#else
#define ZYRA_HOST_PACKING_BEGIN
#define ZYRA_HOST_PACKING_END
#endif

namespace detail {
ZYRA_HOST_PACKING_BEGIN
struct DoubleMember {
    char before;
    double value;
};
ZYRA_HOST_PACKING_END
}  // namespace detail

// Sizes and alignments that decide a block's layout. A double as a structure
// member is aligned to 4 on 32-bit x86 System V builds, although alignof says
// 8, and in the host's packed blocks on Windows.
struct LayoutRule {
    size_t handleSize;
    size_t handleAlignment;
    size_t doubleAlignment;
};
inline constexpr LayoutRule kNativeLayout{sizeof(Handle), alignof(Handle),
                                          offsetof(detail::DoubleMember, value)};

struct ParameterPlace {
    size_t present;  // ParameterFlag
    size_t value;    // the value; for dataFolderAndName the DataFolderAndName
    size_t flags;    // ParameterFlag
};

class BlockLayout {
  public:
    constexpr explicit BlockLayout(LayoutRule rule = kNativeLayout) : rule_(rule) {}

    constexpr ParameterPlace Add(ParameterKind kind) {
        ParameterPlace place{};
        place.present = Place(sizeof(ParameterFlag), alignof(ParameterFlag));
        switch (kind) {
            case ParameterKind::Number:
                place.value = Place(sizeof(double), rule_.doubleAlignment);
                break;
            case ParameterKind::String:
                place.value = Place(rule_.handleSize, rule_.handleAlignment);
                break;
            case ParameterKind::VarName:
                place.value = Place(kNameCapacity, 1);
                break;
            case ParameterKind::DataFolderAndName:
                place.value = Place(RoundUp(rule_.handleSize + kNameCapacity, rule_.handleAlignment),
                                    rule_.handleAlignment);
                break;
        }
        place.flags = Place(sizeof(ParameterFlag), alignof(ParameterFlag));
        return place;
    }
    // Offsets of the two closing words; call once after the last Add.
    constexpr size_t CloseWords() {
        const size_t first = Place(sizeof(int32_t), alignof(int32_t));
        Place(sizeof(int32_t), alignof(int32_t));
        return first;
    }
    constexpr size_t Size() const { return RoundUp(end_, alignment_); }
    constexpr size_t Alignment() const { return alignment_; }

  private:
    static constexpr size_t RoundUp(size_t value, size_t step) { return (value + step - 1) / step * step; }
    constexpr size_t Place(size_t bytes, size_t alignment) {
        const size_t at = RoundUp(end_, alignment);
        end_ = at + bytes;
        if (alignment > alignment_) alignment_ = alignment;
        return at;
    }

    LayoutRule rule_;
    size_t end_ = 0;
    size_t alignment_ = alignof(int32_t);
};

enum class TemplateFault : int32_t {
    None,
    BadOperationName,  // missing, too long or not a name
    MissingType,       // a parameter without "type:"
    UnknownType,
    BadParameterName,
    EmptyParameter,     // ",," or a trailing comma
    UnsupportedSyntax,  // optional parameters, flags, keywords
};

struct TemplateParse {
    TemplateFault fault = TemplateFault::None;
    size_t position = 0;  // where the fault lies
    std::string_view operationName;
};

namespace detail {
constexpr bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool IsNameChar(char c) {
    return IsLetter(c) || (c >= '0' && c <= '9') || c == '_';
}
constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
constexpr size_t SkipBlanks(std::string_view text, size_t at) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at;
}
constexpr size_t NameEnd(std::string_view text, size_t at) {
    while (at < text.size() && IsNameChar(text[at])) ++at;
    return at;
}
}  // namespace detail

// A standard name: a letter, then letters, digits and underscores, at most 31.
constexpr bool IsValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || !detail::IsLetter(name[0])) return false;
    for (char c : name)
        if (!detail::IsNameChar(c)) return false;
    return true;
}

// Walks a template; visit(kind, name) is called per parameter in order.
template <class Visit>
constexpr TemplateParse ParseTemplate(std::string_view text, Visit&& visit) {
    using namespace detail;
    TemplateParse parse;
    auto fail = [&parse](TemplateFault fault, size_t at) {
        parse.fault = fault;
        parse.position = at;
        return parse;
    };
    size_t at = SkipBlanks(text, 0);
    const size_t nameEnd = NameEnd(text, at);
    parse.operationName = text.substr(at, nameEnd - at);
    if (!IsValidName(parse.operationName)) return fail(TemplateFault::BadOperationName, at);
    at = SkipBlanks(text, nameEnd);
    if (at == text.size()) return parse;
    if (at == nameEnd) return fail(TemplateFault::UnsupportedSyntax, at);  // "Name/flag" and the like
    for (;;) {
        at = SkipBlanks(text, at);
        if (at == text.size() || text[at] == ',') return fail(TemplateFault::EmptyParameter, at);
        if (!IsNameChar(text[at])) return fail(TemplateFault::UnsupportedSyntax, at);
        const size_t typeEnd = NameEnd(text, at);
        const std::string_view type = text.substr(at, typeEnd - at);
        const size_t colon = SkipBlanks(text, typeEnd);
        if (colon == text.size() || text[colon] != ':') {
            if (colon < text.size() && text[colon] != ',')
                return fail(TemplateFault::UnsupportedSyntax, colon);
            return fail(TemplateFault::MissingType, at);
        }
        ParameterKind kind{};
        if (EqualsIgnoringCase(type, "number")) {
            kind = ParameterKind::Number;
        } else if (EqualsIgnoringCase(type, "string")) {
            kind = ParameterKind::String;
        } else if (EqualsIgnoringCase(type, "varName")) {
            kind = ParameterKind::VarName;
        } else if (EqualsIgnoringCase(type, "dataFolderAndName")) {
            kind = ParameterKind::DataFolderAndName;
        } else {
            return fail(TemplateFault::UnknownType, at);
        }
        const size_t nameAt = SkipBlanks(text, colon + 1);
        const size_t end = NameEnd(text, nameAt);
        if (!IsValidName(text.substr(nameAt, end - nameAt)))
            return fail(TemplateFault::BadParameterName, nameAt);
        visit(kind, text.substr(nameAt, end - nameAt));
        at = SkipBlanks(text, end);
        if (at == text.size()) return parse;
        if (text[at] != ',') return fail(TemplateFault::UnsupportedSyntax, at);
        ++at;
    }
}

// The block size a template implies under a rule; 0 for a malformed template.
constexpr size_t ParameterBlockSize(std::string_view templateText, LayoutRule rule = kNativeLayout) {
    BlockLayout layout(rule);
    const TemplateParse parse =
        ParseTemplate(templateText, [&layout](ParameterKind kind, std::string_view) { layout.Add(kind); });
    if (parse.fault != TemplateFault::None) return 0;
    layout.CloseWords();
    return layout.Size();
}

// ---- Functions the host program exports by name ----
extern "C" {
ZYRA_HOST_FUNCTION HandleState HGetState(Handle handle);
ZYRA_HOST_FUNCTION void MoveHHi(Handle handle);  // moves an unlocked block; a locked one stays
ZYRA_HOST_FUNCTION void HLock(Handle handle);
ZYRA_HOST_FUNCTION void HSetState(Handle handle, HandleState state);
ZYRA_HOST_FUNCTION HostCount GetHandleSize(Handle handle);             // 0 with MemError set for a bad handle
ZYRA_HOST_FUNCTION void SetHandleSize(Handle handle, HostCount size);  // refused while locked
ZYRA_HOST_FUNCTION int32_t MemError(void);      // error of the last memory call, 0 when it succeeded
ZYRA_HOST_FUNCTION Ptr NewPtr(HostCount size);  // 0 when memory is short
ZYRA_HOST_FUNCTION void DisposePtr(void* pointer);
ZYRA_HOST_FUNCTION ModuleHandle GetXOPModule(void);       // the module's loaded library
ZYRA_HOST_FUNCTION ModuleHandle GetIgorModule(void);      // the host program
ZYRA_HOST_FUNCTION WindowHandle GetIgorClientHWND(void);  // the host's main window; 0 when it has none
}

}  // namespace zyra::xop

// The module's entry point, defined in a unit of its own (a test program that
// links the module's other units has its own main):
//     ZYRA_MODULE_ENTRY_POINT(record) { ...; return 0; }
// The exported symbol is `main`; C++ reserves that name in a program, so on
// GCC and Clang the function gets another name and `main` as its symbol.
#if defined(_MSC_VER)
#define ZYRA_MODULE_ENTRY_POINT(record) \
    extern "C" __declspec(dllexport) int main(::zyra::xop::ModuleRecordHandle record)
#elif defined(_WIN32)
// GCC for Windows: the module's definition file (ZyraModule.def) exports
// the function as `main`.
#define ZYRA_MODULE_ENTRY_POINT(record) extern "C" int ZyraModuleEntryPoint(::zyra::xop::ModuleRecordHandle record)
#else
#define ZYRA_ENTRY_STRING2(x) #x
#define ZYRA_ENTRY_STRING(x) ZYRA_ENTRY_STRING2(x)
#define ZYRA_MODULE_ENTRY_POINT(record)                                                                   \
    extern "C" __attribute__((visibility("default"))) int ZyraModuleEntryPoint(                           \
        ::zyra::xop::ModuleRecordHandle record) __asm__(ZYRA_ENTRY_STRING(__USER_LABEL_PREFIX__) "main"); \
    extern "C" int ZyraModuleEntryPoint(::zyra::xop::ModuleRecordHandle record)
#endif
