// A small module for the host's tests. It talks to the host only through the
// host interface: it registers operations of every parameter kind and
// exercises variables, strings, waves, handle locking and the host's memory.
// Built a second time with HOST_TEST_MODULE_BROKEN, it fails its third
// registration, as a module with a wrong parameter block would.
#include <cstdint>
#include <cstring>

#include "host/HostInterface.h"

namespace xop = zyra::xop;

// The blocks are declared as the host lays them out.
ZYRA_HOST_PACKING_BEGIN
namespace {

xop::ModuleRecordHandle g_record = nullptr;
int32_t g_version = 0;
int32_t g_waveCalls = 0;
int32_t g_cleanups = 0;

template <class... Items>
intptr_t Send(int32_t message, Items... items) {
    return xop::CallHost(g_record, message, items...);
}

int32_t StoreNumber(const char* name, double value) {
    const double imaginary = 0;
    return static_cast<int32_t>(Send(xop::kMessageStoreNumber, name, &value, &imaginary));
}

int32_t StoreString(const char* name, const char* text, xop::HostCount length) {
    return static_cast<int32_t>(Send(xop::kMessageStoreString, name, text, length));
}

bool Present(std::initializer_list<xop::ParameterFlag> flags) {
    for (xop::ParameterFlag flag : flags)
        if (!flag) return false;
    return true;
}

// ---- HostTestAdd number:a,number:b,varName:sum ----
constexpr const char* kAdd = "HostTestAdd number:a,number:b,varName:sum";
struct AddBlock {
    xop::ParameterFlag aPresent;
    xop::NumberParameter a;
    xop::ParameterFlag aFlags;
    xop::ParameterFlag bPresent;
    xop::NumberParameter b;
    xop::ParameterFlag bFlags;
    xop::ParameterFlag sumPresent;
    xop::NameParameter sum;
    xop::ParameterFlag sumFlags;
    int32_t calledFromFunction;
    int32_t calledFromMacro;
};
static_assert(sizeof(AddBlock) == xop::ParameterBlockSize(kAdd));

int32_t Add(void* parameters) {
    auto* p = static_cast<AddBlock*>(parameters);
    if (!Present({p->aPresent, p->bPresent, p->sumPresent})) return xop::kErrorMissingParameter;
    return StoreNumber(p->sum, p->a + p->b);
}

// ---- HostTestText string:text,varName:copy,varName:length ----
constexpr const char* kText = "HostTestText string:text,varName:copy,varName:length";
struct TextBlock {
    xop::ParameterFlag textPresent;
    xop::StringParameter text;
    xop::ParameterFlag textFlags;
    xop::ParameterFlag copyPresent;
    xop::NameParameter copy;
    xop::ParameterFlag copyFlags;
    xop::ParameterFlag lengthPresent;
    xop::NameParameter length;
    xop::ParameterFlag lengthFlags;
    int32_t calledFromFunction;
    int32_t calledFromMacro;
};
static_assert(sizeof(TextBlock) == xop::ParameterBlockSize(kText));

constexpr xop::HostCount kTextCapacity = 260;

// Copies a string handle's text into a terminated block of the host's.
int32_t CopyText(xop::Handle text, char** copy, xop::HostCount* length) {
    if (!text) return xop::kErrorNoStringHandle;
    *length = xop::GetHandleSize(text);
    if (*length > kTextCapacity) return xop::kErrorStringTooLong;
    *copy = xop::NewPtr(*length + 1);
    if (!*copy) return xop::kErrorNoMemory;
    std::memcpy(*copy, *text, static_cast<size_t>(*length));
    (*copy)[*length] = 0;
    return 0;
}

int32_t Text(void* parameters) {
    auto* p = static_cast<TextBlock*>(parameters);
    if (!Present({p->textPresent, p->copyPresent, p->lengthPresent})) return xop::kErrorMissingParameter;
    char* copy = nullptr;
    xop::HostCount length = 0;
    int32_t error = CopyText(p->text, &copy, &length);
    if (error) return error;
    error = StoreString(p->copy, copy, length);
    xop::DisposePtr(copy);
    return error ? error : StoreNumber(p->length, static_cast<double>(length));
}

// ---- HostTestFetch varName:source,varName:copy ----
constexpr const char* kFetch = "HostTestFetch varName:source,varName:copy";
struct FetchBlock {
    xop::ParameterFlag sourcePresent;
    xop::NameParameter source;
    xop::ParameterFlag sourceFlags;
    xop::ParameterFlag copyPresent;
    xop::NameParameter copy;
    xop::ParameterFlag copyFlags;
    int32_t calledFromFunction;
    int32_t calledFromMacro;
};
static_assert(sizeof(FetchBlock) == xop::ParameterBlockSize(kFetch));

int32_t Fetch(void* parameters) {
    auto* p = static_cast<FetchBlock*>(parameters);
    if (!Present({p->sourcePresent, p->copyPresent})) return xop::kErrorMissingParameter;
    auto text = reinterpret_cast<xop::Handle>(Send(xop::kMessageFetchString, p->source));
    char* copy = nullptr;
    xop::HostCount length = 0;
    int32_t error = CopyText(text, &copy, &length);
    if (error) return error;
    error = StoreString(p->copy, copy, length);
    xop::DisposePtr(copy);
    return error;
}

// ---- HostTestFrames number:x,number:y,number:frames,dataFolderAndName:wave,varName:made ----
// y 0 asks for a one-dimensional wave of x points. Point e of the call
// numbered c (from 1) holds (c * 1000 + e) mod 65536.
constexpr const char* kFrames =
    "HostTestFrames number:x,number:y,number:frames,dataFolderAndName:wave,varName:made";
struct FramesBlock {
    xop::ParameterFlag xPresent;
    xop::NumberParameter x;
    xop::ParameterFlag xFlags;
    xop::ParameterFlag yPresent;
    xop::NumberParameter y;
    xop::ParameterFlag yFlags;
    xop::ParameterFlag framesPresent;
    xop::NumberParameter frames;
    xop::ParameterFlag framesFlags;
    xop::ParameterFlag wavePresent;
    xop::DataFolderAndName wave;
    xop::ParameterFlag waveFlags;
    xop::ParameterFlag madePresent;
    xop::NameParameter made;
    xop::ParameterFlag madeFlags;
    int32_t calledFromFunction;
    int32_t calledFromMacro;
};
static_assert(sizeof(FramesBlock) == xop::ParameterBlockSize(kFrames));

bool Fits(xop::WaveHandle wave, const xop::HostCount* want, int32_t wantDimensions, int32_t* error) {
    if (!wave || Send(xop::kMessageWaveType, wave) != xop::kNumberTypeUnsigned16) return false;
    int32_t dimensions = 0;
    xop::HostCount sizes[xop::kMaxDimensions + 1] = {};
    *error = static_cast<int32_t>(Send(xop::kMessageWaveDimensions, wave, &dimensions, sizes));
    if (*error || dimensions != wantDimensions) return false;
    for (int32_t d = 0; d < dimensions; ++d)
        if (d == 2 ? sizes[d] < want[d] : sizes[d] != want[d]) return false;
    return true;
}

int32_t Frames(void* parameters) {
    auto* p = static_cast<FramesBlock*>(parameters);
    if (!Present({p->xPresent, p->yPresent, p->framesPresent, p->wavePresent, p->madePresent}))
        return xop::kErrorMissingParameter;
    const auto x = static_cast<xop::HostCount>(p->x), y = static_cast<xop::HostCount>(p->y),
               n = static_cast<xop::HostCount>(p->frames);
    xop::HostCount sizes[xop::kMaxDimensions + 1] = {x, y, n > 1 ? n : 0, 0, 0};
    const int32_t dimensions = y == 0 ? 1 : n > 1 ? 3 : 2;
    const bool dataFolders = g_version >= xop::kFirstVersionWithDataFolders;

    auto wave = reinterpret_cast<xop::WaveHandle>(
        dataFolders ? Send(xop::kMessageFetchWaveFromDataFolder, p->wave.dataFolder, p->wave.name)
                    : Send(xop::kMessageFetchWave, p->wave.name));
    int32_t error = 0;
    const bool reuse = Fits(wave, sizes, dimensions, &error);
    if (error) return error;
    if (!reuse) {
        // An old host has one-dimensional waves only; ask for more anyway, so
        // that its refusal shows.
        error = static_cast<int32_t>(
            dataFolders || dimensions > 1
                ? Send(xop::kMessageMakeWaveInDataFolder, &wave, p->wave.name, p->wave.dataFolder, sizes,
                       xop::kNumberTypeUnsigned16, 1)
                : Send(xop::kMessageMakeWave, &wave, p->wave.name, x, xop::kNumberTypeUnsigned16, 1));
        if (error) return error;
    }

    ++g_waveCalls;
    const xop::HandleState state = xop::HGetState(wave);
    xop::MoveHHi(wave);
    xop::HLock(wave);
    auto* data = reinterpret_cast<uint16_t*>(Send(xop::kMessageWaveData, wave));
    const xop::HostCount points = x * (y ? y : 1) * (y && n > 1 ? n : 1);
    for (xop::HostCount e = 0; e < points; ++e) data[e] = static_cast<uint16_t>(g_waveCalls * 1000 + e);
    xop::HSetState(wave, state);
    Send(xop::kMessageWaveModified, wave, 1, 0, 0);

    error = StoreNumber(p->made, reuse ? 0 : 1);
    if (error) return error;
    if (g_version >= xop::kFirstVersionWithUpdate)
        Send(xop::kMessageUpdate);
    else
        Send(xop::kMessageNotice, "");
    return 0;
}

// ---- HostTestError number:error ----
constexpr const char* kError = "HostTestError number:error";
struct ErrorBlock {
    xop::ParameterFlag errorPresent;
    xop::NumberParameter error;
    xop::ParameterFlag errorFlags;
    int32_t calledFromFunction;
    int32_t calledFromMacro;
};
static_assert(sizeof(ErrorBlock) == xop::ParameterBlockSize(kError));

int32_t Error(void* parameters) {
    auto* p = static_cast<ErrorBlock*>(parameters);
    if (!Present({p->errorPresent})) return xop::kErrorMissingParameter;
    return static_cast<int32_t>(p->error);
}

// ---- HostTestLock string:text,varName:result ----
// result 0 when the handle behaved, else the number of the first check that failed.
constexpr const char* kLock = "HostTestLock string:text,varName:result";
struct LockBlock {
    xop::ParameterFlag textPresent;
    xop::StringParameter text;
    xop::ParameterFlag textFlags;
    xop::ParameterFlag resultPresent;
    xop::NameParameter result;
    xop::ParameterFlag resultFlags;
    int32_t calledFromFunction;
    int32_t calledFromMacro;
};
static_assert(sizeof(LockBlock) == xop::ParameterBlockSize(kLock));

int32_t LockChecks(xop::Handle h) {
    const xop::HostCount size = xop::GetHandleSize(h);
    if (xop::MemError() || xop::HGetState(h) != 0) return 1;
    xop::MoveHHi(h);
    if (xop::MemError()) return 2;
    const xop::HandleState state = xop::HGetState(h);
    xop::HLock(h);
    if (!(xop::HGetState(h) & xop::kHandleLocked)) return 3;
    char* block = *h;
    xop::MoveHHi(h);
    if (*h != block) return 4;
    xop::SetHandleSize(h, size + 10);
    if (xop::MemError() != xop::kErrorHandleLocked || xop::GetHandleSize(h) != size || *h != block) return 5;
    xop::HSetState(h, state);
    if (xop::HGetState(h) != state) return 6;
    char first = size ? **h : 0;
    xop::SetHandleSize(h, size + 10);
    if (xop::MemError() || xop::GetHandleSize(h) != size + 10 || (size && **h != first)) return 7;
    char notAHandle[8] = {};
    char* fake = notAHandle;
    if (xop::GetHandleSize(&fake) != 0 || xop::MemError() != xop::kErrorNotAHandle) return 8;
    return 0;
}

int32_t Lock(void* parameters) {
    auto* p = static_cast<LockBlock*>(parameters);
    if (!Present({p->textPresent, p->resultPresent})) return xop::kErrorMissingParameter;
    if (!p->text) return xop::kErrorNoStringHandle;
    return StoreNumber(p->result, LockChecks(p->text));
}

// ---- HostTestAllocate number:bytes,varName:result ----
constexpr const char* kAllocate = "HostTestAllocate number:bytes,varName:result";
struct AllocateBlock {
    xop::ParameterFlag bytesPresent;
    xop::NumberParameter bytes;
    xop::ParameterFlag bytesFlags;
    xop::ParameterFlag resultPresent;
    xop::NameParameter result;
    xop::ParameterFlag resultFlags;
    int32_t calledFromFunction;
    int32_t calledFromMacro;
};
static_assert(sizeof(AllocateBlock) == xop::ParameterBlockSize(kAllocate));

int32_t Allocate(void* parameters) {
    auto* p = static_cast<AllocateBlock*>(parameters);
    if (!Present({p->bytesPresent, p->resultPresent})) return xop::kErrorMissingParameter;
    const auto bytes = static_cast<xop::HostCount>(p->bytes);
    xop::Ptr block = xop::NewPtr(bytes);
    if (!block) return xop::kErrorNoMemory;
    std::memset(block, 0x5A, static_cast<size_t>(bytes));
    xop::DisposePtr(block);
    return StoreNumber(p->result, xop::MemError());
}

// ---- HostTestIdentity varName:module,varName:program,varName:window,varName:version ----
constexpr const char* kIdentity =
    "HostTestIdentity varName:module,varName:program,varName:window,varName:version";
struct IdentityBlock {
    xop::ParameterFlag modulePresent;
    xop::NameParameter module;
    xop::ParameterFlag moduleFlags;
    xop::ParameterFlag programPresent;
    xop::NameParameter program;
    xop::ParameterFlag programFlags;
    xop::ParameterFlag windowPresent;
    xop::NameParameter window;
    xop::ParameterFlag windowFlags;
    xop::ParameterFlag versionPresent;
    xop::NameParameter version;
    xop::ParameterFlag versionFlags;
    int32_t calledFromFunction;
    int32_t calledFromMacro;
};
static_assert(sizeof(IdentityBlock) == xop::ParameterBlockSize(kIdentity));

int32_t Identity(void* parameters) {
    auto* p = static_cast<IdentityBlock*>(parameters);
    if (!Present({p->modulePresent, p->programPresent, p->windowPresent, p->versionPresent}))
        return xop::kErrorMissingParameter;
    int32_t error = StoreNumber(p->module, xop::GetXOPModule() ? 1 : 0);
    if (!error) error = StoreNumber(p->program, xop::GetIgorModule() ? 1 : 0);
    if (!error) error = StoreNumber(p->window, xop::GetIgorClientHWND() ? 1 : 0);
    if (!error) error = StoreNumber(p->version, g_version);
    return error;
}

// ---- HostTestNotice (no parameters) ----
constexpr const char* kNotice = "HostTestNotice";
struct NoticeBlock {
    int32_t calledFromFunction;
    int32_t calledFromMacro;
};
static_assert(sizeof(NoticeBlock) == xop::ParameterBlockSize(kNotice));

int32_t Notice(void*) {
    return static_cast<int32_t>(Send(xop::kMessageNotice, "HostTestNotice ran\r"));
}

struct Registration {
    const char* form;
    size_t blockSize;
    xop::OperationHandler handler;
};

constexpr Registration kOperations[] = {
    {kAdd, sizeof(AddBlock), Add},
    {kText, sizeof(TextBlock), Text},
#if defined(HOST_TEST_MODULE_BROKEN)
    {kFetch, sizeof(FetchBlock) + 8, Fetch},
#else
    {kFetch, sizeof(FetchBlock), Fetch},
#endif
    {kFrames, sizeof(FramesBlock), Frames},
    {kError, sizeof(ErrorBlock), Error},
    {kLock, sizeof(LockBlock), Lock},
    {kAllocate, sizeof(AllocateBlock), Allocate},
    {kIdentity, sizeof(IdentityBlock), Identity},
    {kNotice, sizeof(NoticeBlock), Notice},
};

intptr_t Message(xop::ModuleRecordHandle, int32_t message) {
    if (message == xop::kModuleMessageCleanup) ++g_cleanups;
    return 0;
}

}  // namespace
ZYRA_HOST_PACKING_END

// How many cleanup messages the module got; read by the tests.
#if defined(_WIN32)
extern "C" __declspec(dllexport) int32_t HostTestCleanups() {
#else
extern "C" __attribute__((visibility("default"))) int32_t HostTestCleanups() {
#endif
    return g_cleanups;
}

ZYRA_MODULE_ENTRY_POINT(record) {
    g_record = record;
    g_version = xop::HostVersionFromFileVersion((*record)->hostFileVersionMS, (*record)->hostFileVersionLS);
    g_waveCalls = 0;
    (*record)->messageFunction = Message;
    intptr_t error = 0;
    for (const Registration& operation : kOperations) {
        error = Send(xop::kMessageRegisterOperation, operation.form, "", "",
                     static_cast<xop::HostCount>(operation.blockSize), operation.handler, 0);
        if (error) break;
    }
    (*record)->result = error;
    return 0;
}
