#pragma once
// The QImaging wrapper that also sends one trace record per library call
// (source 11) while a capture tool listens; the rows of QCamApi.h give each
// fixed record. The camera list and the choice tables make records as long
// as what the call returned, written here; every frame callback a readout
// reports is record 49, sent from the library's callback thread.
#include "backends/qimaging/DriverQImaging.h"
#include "backends/qimaging/TraceCallsQImaging.h"
#include "drivers/DriverDebug.h"

// The rows whose records are written by hand; the others are generated.
#define ZYRA_QCAM_TRACED_BY_HAND_QCam_ListCameras
#define ZYRA_QCAM_TRACED_BY_HAND_QCam_GetParamSparseTable
#define ZYRA_QCAM_TRACED_BY_HAND_QCam_GetParamSparseTableS32
#define ZYRA_QCAM_TRACED_BY_HAND_QCam_GetParamSparseTable64
// A flag that expands to nothing picks the second name.
#define ZYRA_QCAM_TRACED_CHOOSE(...) ZYRA_QCAM_TRACED_SECOND(__VA_OPT__(, ) ZYRA_ENTRY_POINT_TRACED, ZYRA_QCAM_TRACED_NONE, ~)
#define ZYRA_QCAM_TRACED_SECOND(first, second, ...) second
#define ZYRA_QCAM_TRACED_NONE(...)
#define ZYRA_QCAM_TRACED(name, ...) ZYRA_QCAM_TRACED_CHOOSE(ZYRA_QCAM_TRACED_BY_HAND_##name)(name, __VA_ARGS__)

namespace zyra {

class DriverQImagingDebug : public DriverDebug<DriverQImaging, kTraceCallsQImaging> {
public:
    using DriverDebug::DriverDebug;
    ~DriverQImagingDebug() override;

    ZYRA_QCAM_ENTRY_POINTS(ZYRA_QCAM_TRACED)

    qcam_code QCam_ListCameras(QCamCameraListEntry* list, uint32_t* count) override;
    qcam_code QCam_GetParamSparseTable(const QCamSettings* settings, uint32_t key, uint32_t* table,
                                       int32_t* count) override;
    qcam_code QCam_GetParamSparseTableS32(const QCamSettings* settings, uint32_t key, int32_t* table,
                                          int32_t* count) override;
    qcam_code QCam_GetParamSparseTable64(const QCamSettings* settings, uint32_t key, uint64_t* table,
                                         int32_t* count) override;
    void FrameCallbackReport(uint32_t frame, qcam_code code, uint32_t flags) override;

private:
    // A table's record: the settings block, key, count and each entry's low word.
    template <class Entry>
    void TableSend(uint64_t time, qcam_code code, uint32_t call, const QCamSettings* settings, uint32_t key,
                   const Entry* table, const int32_t* count);
};

}  // namespace zyra
