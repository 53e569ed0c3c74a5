#pragma once
// Driver trace records: one pipe message per vendor call, read by the capture
// tool. A record is the memory image of a record type of the 32-bit Windows
// build: little-endian, natural alignment, a 28-byte header and then the
// call's parameters in declaration order. Integers of up to 32 bits take 4
// bytes; floating values become doubles on 8-byte boundaries; texts take 260
// bytes. Pointer-sized values are written as their low 32 bits, as the 32-bit
// build has them, so a 64-bit build keeps the same layouts; a family whose
// records give them 64 bits uses TraceWide. A record may end in a block of
// the call's own length (TraceBlock).
#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zyra {

static_assert(std::endian::native == std::endian::little, "records are written in the host's byte order");

// The sources the framework itself writes; each family's wrapper has its own
// number, given with its call table in its folder.
enum TraceSource : uint32_t {
    kTraceSourceLibrary = 1,
    // The driver tests' vendor library; no product wrapper uses it.
    kTraceSourceTest = 100,
};

constexpr size_t kTraceTextSize = 260;

struct TraceHeader {
    uint32_t size;   // of the whole record
    uint32_t error;  // 0 in call records
    uint32_t source;
    uint32_t call;
    uint32_t timeLow;  // FILETIME before the vendor call
    uint32_t timeHigh;
    int32_t result;
};
static_assert(sizeof(TraceHeader) == 28);

struct TraceSystemTime {  // SYSTEMTIME
    uint16_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};
static_assert(sizeof(TraceSystemTime) == 16);

// Sent once when a tracing wrapper has opened: the library file it loaded.
struct TraceLibraryRecord {
    uint32_t size;
    uint32_t error;  // of the file-attribute query; when set, everything after time is zero
    uint32_t source;
    uint32_t call;
    uint32_t timeLow;
    uint32_t timeHigh;
    uint32_t processors;
    uint32_t architecture;
    uint32_t revision;
    uint32_t reserved1[2];
    uint32_t attributes;
    uint32_t fileSizeHigh;
    uint32_t fileSizeLow;
    TraceSystemTime created;
    TraceSystemTime accessed;
    TraceSystemTime written;
    uint32_t reserved2[32];
    char fileName[kTraceTextSize];
};
static_assert(sizeof(TraceLibraryRecord) == 492);
static_assert(offsetof(TraceLibraryRecord, processors) == 24 && offsetof(TraceLibraryRecord, attributes) == 44 &&
              offsetof(TraceLibraryRecord, created) == 56 && offsetof(TraceLibraryRecord, accessed) == 72 &&
              offsetof(TraceLibraryRecord, written) == 88 && offsetof(TraceLibraryRecord, reserved2) == 104 &&
              offsetof(TraceLibraryRecord, fileName) == 232);

// A call's result as its record holds it: numbers widened or cut to 32 bits,
// an address (a library answering a handle) as its low 32 bits.
template <class R>
int32_t TraceResult(R result) {
    if constexpr (std::is_pointer_v<R>) {
        return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(result)));
    } else {
        return static_cast<int32_t>(result);
    }
}

// Now, as a FILETIME.
uint64_t TraceTimeNow();
// A FILETIME as calendar time (UTC).
TraceSystemTime TraceSystemTimeFrom(uint64_t fileTime);
// The file a library record names for a library path: the path itself when it
// is full, else the path in the system32 folder of the Windows folder.
void TraceLibraryFileName(const char* libraryPath, char (&fileName)[kTraceTextSize]);
void TraceLibraryRecordBuild(const char* libraryPath, TraceLibraryRecord& record);

// ---------------------------------------------------------------- parameters of call records
// A pointer parameter says what it stands for: an output read after the
// call, an address, the words of a structure, or (a char pointer) a text.

template <class T>
struct TraceOutValue {
    const T* value;
};
template <class T>
TraceOutValue<T> TraceOut(const T* value) {
    return {value};
}

struct TraceAddressValue {
    uintptr_t address;
};
inline TraceAddressValue TraceAddress(const volatile void* address) {
    return {reinterpret_cast<uintptr_t>(address)};
}

// An output that is itself an address (a handle or a buffer the call hands
// back): its low 32 bits, read after the call.
struct TraceOutAddressValue {
    const void* slot;
};
template <class T>
TraceOutAddressValue TraceOutAddress(T* const* out) {
    return {out};
}

template <size_t N>
struct TraceWordsValue {
    const void* words;
};
// structure: a structure, or the first element of an array of words.
template <size_t N, class T>
TraceWordsValue<N> TraceWords(const T* structure) {
    if constexpr (std::is_class_v<T>) static_assert(sizeof(T) >= 4 * N, "the structure holds fewer words");
    return {structure};
}

// A pointer-sized value (handle, address) in a 64-bit field on an 8-byte
// boundary, sign-extended as a 32-bit build widens it.
struct TraceWideValue {
    int64_t value;
};
inline TraceWideValue TraceWide(const volatile void* pointer) {
    return {static_cast<int64_t>(reinterpret_cast<intptr_t>(pointer))};
}
// The same for a pointer-sized output, read after the call.
template <class P>
struct TraceWideOutValue {
    const P* value;
};
template <class P>
    requires std::is_pointer_v<P>
TraceWideOutValue<P> TraceWideOut(const P* value) {
    return {value};
}

// A block the call reads or fills, as it is after the call: its length word,
// then its bytes, which end the record. A block that is missing or longer
// than Capacity is not appended and its length word is 0. The record's fixed
// part must end with the length word.
inline constexpr size_t kTraceBlockCapacity = 4096;
template <size_t Capacity>
struct TraceBlockValue {
    const void* data;
    int64_t size;

    size_t Appended() const {
        return data != nullptr && size > 0 && static_cast<uint64_t>(size) <= Capacity ? static_cast<size_t>(size) : 0;
    }
};
template <size_t Capacity = kTraceBlockCapacity>
TraceBlockValue<Capacity> TraceBlock(const volatile void* data, long long size) {
    return {const_cast<const void*>(data), size};
}

template <size_t N>
struct TraceReservedBytes {
    static_assert(N % 4 == 0, "reserved words");
};
template <size_t N>
inline constexpr TraceReservedBytes<N> TraceReserved{};

// How a parameter of type T is laid out: kSize bytes on a kAlign boundary.
template <class T>
struct TraceField;

template <class T>
concept TraceWordType = (std::is_integral_v<T> || std::is_enum_v<T>) &&
                        (sizeof(T) <= 4 || std::is_same_v<T, long> || std::is_same_v<T, unsigned long>);

// Integers and enumerations, widened (signed ones with their sign); long is
// the 32-bit LONG of the vendor interfaces.
template <TraceWordType T>
struct TraceField<T> {
    static constexpr size_t kSize = 4, kAlign = 4;
    static void Write(unsigned char* at, T value) {
        const uint32_t word = static_cast<uint32_t>(static_cast<long long>(value));
        std::memcpy(at, &word, 4);
    }
};

template <std::floating_point T>
struct TraceField<T> {
    static constexpr size_t kSize = 8, kAlign = 8;
    static void Write(unsigned char* at, T value) {
        const double wide = static_cast<double>(value);
        std::memcpy(at, &wide, 8);
    }
};

template <class C>
    requires std::is_same_v<std::remove_const_t<C>, char>
struct TraceField<C*> {
    static constexpr size_t kSize = kTraceTextSize, kAlign = 1;
    static void Write(unsigned char* at, const char* text) {
        if (text == nullptr) return;
        const size_t length = strnlen(text, kTraceTextSize - 1);
        std::memcpy(at, text, length);
    }
};

template <class T>
struct TraceField<TraceOutValue<T>> {
    using Value = TraceField<std::remove_cv_t<T>>;
    static constexpr size_t kSize = Value::kSize, kAlign = Value::kAlign;
    static void Write(unsigned char* at, TraceOutValue<T> out) {
        if (out.value != nullptr) Value::Write(at, *out.value);
    }
};

template <>
struct TraceField<TraceAddressValue> {
    static constexpr size_t kSize = 4, kAlign = 4;
    static void Write(unsigned char* at, TraceAddressValue value) {
        const uint32_t word = static_cast<uint32_t>(value.address);
        std::memcpy(at, &word, 4);
    }
};

template <>
struct TraceField<TraceOutAddressValue> {
    static constexpr size_t kSize = 4, kAlign = 4;
    static void Write(unsigned char* at, TraceOutAddressValue out) {
        if (out.slot == nullptr) return;
        const void* address = nullptr;
        std::memcpy(&address, out.slot, sizeof address);
        const uint32_t word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
        std::memcpy(at, &word, 4);
    }
};

template <size_t N>
struct TraceField<TraceWordsValue<N>> {
    static constexpr size_t kSize = 4 * N, kAlign = 4;
    static void Write(unsigned char* at, TraceWordsValue<N> value) {
        if (value.words != nullptr) std::memcpy(at, value.words, kSize);
    }
};

template <>
struct TraceField<TraceWideValue> {
    static constexpr size_t kSize = 8, kAlign = 8;
    static void Write(unsigned char* at, TraceWideValue value) { std::memcpy(at, &value.value, 8); }
};

template <class P>
struct TraceField<TraceWideOutValue<P>> {
    static constexpr size_t kSize = 8, kAlign = 8;
    static void Write(unsigned char* at, TraceWideOutValue<P> out) {
        if (out.value != nullptr) TraceField<TraceWideValue>::Write(at, TraceWide(*out.value));
    }
};

// The length word in the fixed part; the bytes follow it.
template <size_t Capacity>
struct TraceField<TraceBlockValue<Capacity>> {
    static constexpr size_t kSize = 4, kAlign = 4, kTail = Capacity;
    static void Write(unsigned char* at, TraceBlockValue<Capacity> block) {
        const size_t appended = block.Appended();
        const uint32_t word = static_cast<uint32_t>(appended);
        std::memcpy(at, &word, 4);
        if (appended > 0) std::memcpy(at + 4, block.data, appended);
    }
};

// Bytes a field may add after the fixed part: only a block has any.
template <class T>
constexpr size_t TraceTailCapacity() {
    if constexpr (requires { TraceField<T>::kTail; }) {
        return TraceField<T>::kTail;
    } else {
        return 0;
    }
}

template <size_t N>
struct TraceField<TraceReservedBytes<N>> {
    static constexpr size_t kSize = N, kAlign = 4;
    static void Write(unsigned char*, TraceReservedBytes<N>) {}
};

template <class T>
concept TraceEncodable = requires { TraceField<T>::kSize; };

constexpr size_t TraceAlignUp(size_t offset, size_t align) { return (offset + align - 1) / align * align; }

// The offset of each field, then the record's size (rounded to the record
// type's alignment, as its memory image is).
template <class... F>
constexpr std::array<size_t, sizeof...(F) + 1> TraceLayout() {
    std::array<size_t, sizeof...(F) + 1> at{};
    size_t offset = sizeof(TraceHeader);
    size_t align = alignof(TraceHeader);
    size_t i = 0;
    ((offset = TraceAlignUp(offset, TraceField<F>::kAlign), at[i++] = offset, offset += TraceField<F>::kSize,
      align = std::max(align, TraceField<F>::kAlign)),
     ...);
    at[i] = TraceAlignUp(offset, align);
    return at;
}

// One call record, built on the stack.
template <class... F>
class TraceRecord {
    static_assert((TraceEncodable<F> && ...),
                  "a pointer parameter is traced as TraceOut, TraceAddress, TraceWords or a char text");

public:
    static constexpr std::array<size_t, sizeof...(F) + 1> kLayout = TraceLayout<F...>();
    // The fixed part; a record that ends in a block is longer by the block.
    static constexpr uint32_t kSize = static_cast<uint32_t>(kLayout[sizeof...(F)]);
    static constexpr size_t kTailCapacity = (TraceTailCapacity<F>() + ... + 0);
    static constexpr uint32_t kSizeMaximum = static_cast<uint32_t>(kSize + kTailCapacity);

    TraceRecord(uint32_t source, uint32_t call, uint64_t time, int32_t result, const F&... fields) {
        size_ = kSize + static_cast<uint32_t>((Appended(fields) + ... + 0));
        const TraceHeader header{size_, 0, source, call, static_cast<uint32_t>(time), static_cast<uint32_t>(time >> 32),
                                 result};
        std::memcpy(bytes_.data(), &header, sizeof header);
        Fill(std::index_sequence_for<F...>{}, fields...);
    }

    const unsigned char* Data() const { return bytes_.data(); }
    uint32_t Size() const { return size_; }

private:
    static constexpr bool TailLast() {
        if constexpr (kTailCapacity == 0) {
            return true;
        } else {
            constexpr size_t last = sizeof...(F) - 1;
            return TraceTailCapacity<std::tuple_element_t<last, std::tuple<F...>>>() == kTailCapacity &&
                   kLayout[last] + 4 == kSize;
        }
    }
    static_assert(TailLast(), "a block is the record's last field, its length word ending the fixed part");

    template <class T>
    static size_t Appended(const T& field) {
        if constexpr (TraceTailCapacity<T>() > 0) {
            return field.Appended();
        } else {
            return 0;
        }
    }

    template <size_t... I>
    void Fill(std::index_sequence<I...>, const F&... fields) {
        (TraceField<F>::Write(bytes_.data() + kLayout[I], fields), ...);
    }

    std::array<unsigned char, kSizeMaximum> bytes_{};
    uint32_t size_ = kSize;
};

}  // namespace zyra
