#pragma once
// The DVC wrapper that also sends one trace record per library call (source
// 6) while a capture tool listens, and one FrameNote record per delivered
// frame from the library's callback thread. The rows of DVCApi.h give each
// record; a getter's record carries 1 as its result and the value in its
// payload.
#include "backends/dvc/DriverDVC.h"
#include "backends/dvc/TraceCallsDVC.h"
#include "drivers/DriverDebug.h"

// The record's result word by policy.
#define ZYRA_DVC_TRACE_RESULT_REPORTED(value) (value)
#define ZYRA_DVC_TRACE_RESULT_PLAIN(value) (value)
#define ZYRA_DVC_TRACE_RESULT_OPENED(value) (value)
#define ZYRA_DVC_TRACE_RESULT_VALUE(value) int32_t{1}
#define ZYRA_DVC_TRACE_RESULT_REAL(value) int32_t{1}

// Each row traced under its call number; `value` is the answer the fields may read.
#define ZYRA_DVC_TRACED(name, call, size, policy, parameters, arguments, fields)        \
    ZYRA_ENTRY_POINT_SIGNATURE(name, parameters, arguments) override {                 \
        decltype(::name arguments) value{};                                            \
        Traced<call>(                                                                  \
            [&] {                                                                      \
                value = PlainDriver::name arguments;                                   \
                return static_cast<int32_t>(ZYRA_DVC_TRACE_RESULT_##policy(value));    \
            } ZYRA_ENTRY_POINT_FIELDS fields);                                          \
        return value;                                                                  \
    }

namespace zyra {

class DriverDVCDebug : public DriverDebug<DriverDVC, kTraceCallsDVC> {
public:
    using DriverDebug::DriverDebug;
    ~DriverDVCDebug() override;

    ZYRA_DVC_ENTRY_POINTS(ZYRA_DVC_TRACED)

    void FrameNote(uint64_t stamp, int32_t width, int32_t height, int32_t frame, int32_t reserved, const void* data,
                   int32_t length) override;
};

}  // namespace zyra
