#include "backends/qimaging/DriverQImagingDebug.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zyra {
namespace {

// Room for the longest variable record sent; longer lists are cut to it.
constexpr size_t kVariableRecordCapacity = 4096;

class VariableRecord {
public:
    VariableRecord(uint32_t call, uint64_t time, qcam_code code) {
        const TraceHeader header{0, 0, kTraceSourceQImaging, call, static_cast<uint32_t>(time),
                                 static_cast<uint32_t>(time >> 32), static_cast<int32_t>(code)};
        Put(&header, sizeof header);
    }
    bool Room(size_t bytes) const { return length_ + bytes <= bytes_.size(); }
    void Put(const void* data, size_t bytes) {
        if (!Room(bytes)) return;
        if (data != nullptr) std::memcpy(bytes_.data() + length_, data, bytes);
        length_ += bytes;
    }
    void Word(uint32_t word) { Put(&word, 4); }
    // The size field set, the length rounded up to `align`.
    uint32_t Finish(size_t align) {
        length_ = std::min(TraceAlignUp(length_, align), bytes_.size());
        const auto size = static_cast<uint32_t>(length_);
        std::memcpy(bytes_.data(), &size, 4);
        return size;
    }
    const unsigned char* Data() const { return bytes_.data(); }

private:
    std::array<unsigned char, kVariableRecordCapacity> bytes_{};
    size_t length_ = 0;
};

}  // namespace

DriverQImagingDebug::~DriverQImagingDebug() { Close(); }

qcam_code DriverQImagingDebug::QCam_ListCameras(QCamCameraListEntry* list, uint32_t* count) {
    const uint32_t room = count != nullptr ? *count : 0;
    TraceWait();
    const uint64_t time = TraceTimeNow();
    const qcam_code code = DriverQImaging::QCam_ListCameras(list, count);
    VariableRecord record(CallNumber("QCam_ListCameras"), time, code);
    const uint32_t found = count != nullptr ? *count : 0;
    record.Word(found);
    const uint32_t entries = list != nullptr ? std::min(found, room) : 0;
    for (uint32_t i = 0; i < entries && record.Room(sizeof *list); ++i) record.Put(&list[i], sizeof *list);
    const uint32_t size = record.Finish(4);
    TraceSend(record.Data(), size);
    return code;
}

template <class Entry>
void DriverQImagingDebug::TableSend(uint64_t time, qcam_code code, uint32_t call, const QCamSettings* settings,
                                    uint32_t key, const Entry* table, const int32_t* count) {
    VariableRecord record(call, time, code);
    QCamSettings none{};
    record.Put(settings != nullptr ? settings : &none, sizeof(QCamSettings));
    record.Word(key);
    const int32_t entries = count != nullptr ? *count : 0;
    record.Word(static_cast<uint32_t>(entries));
    for (int32_t i = 0; table != nullptr && code == qerrSuccess && i < entries && record.Room(4); ++i) {
        record.Word(static_cast<uint32_t>(table[i]));
    }
    TraceSend(record.Data(), record.Finish(8));
}

qcam_code DriverQImagingDebug::QCam_GetParamSparseTable(const QCamSettings* settings, uint32_t key, uint32_t* table,
                                                        int32_t* count) {
    TraceWait();
    const uint64_t time = TraceTimeNow();
    const qcam_code code = DriverQImaging::QCam_GetParamSparseTable(settings, key, table, count);
    TableSend(time, code, CallNumber("QCam_GetParamSparseTable"), settings, key, table, count);
    return code;
}

qcam_code DriverQImagingDebug::QCam_GetParamSparseTableS32(const QCamSettings* settings, uint32_t key,
                                                           int32_t* table, int32_t* count) {
    TraceWait();
    const uint64_t time = TraceTimeNow();
    const qcam_code code = DriverQImaging::QCam_GetParamSparseTableS32(settings, key, table, count);
    TableSend(time, code, CallNumber("QCam_GetParamSparseTableS32"), settings, key, table, count);
    return code;
}

qcam_code DriverQImagingDebug::QCam_GetParamSparseTable64(const QCamSettings* settings, uint32_t key,
                                                          uint64_t* table, int32_t* count) {
    TraceWait();
    const uint64_t time = TraceTimeNow();
    const qcam_code code = DriverQImaging::QCam_GetParamSparseTable64(settings, key, table, count);
    TableSend(time, code, CallNumber("QCam_GetParamSparseTable64"), settings, key, table, count);
    return code;
}

void DriverQImagingDebug::FrameCallbackReport(uint32_t frame, qcam_code code, uint32_t flags) {
    Traced<kTraceCallQImagingCallback>([&] { DriverQImaging::FrameCallbackReport(frame, code, flags); }, frame, code,
                                       flags, TraceReserved<16>);
}

}  // namespace zyra
