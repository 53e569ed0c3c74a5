#pragma once
// The tracing variant of a vendor wrapper: it behaves as Plain and sends one
// record per vendor call to the capture tool. It opens only while a capture
// tool listens, so the session falls back to Plain otherwise. A family's
// ...Debug wrapper derives DriverDebug<DriverFamily, kTraceCallsFamily> and
// overrides each vendor operation with one Traced call, which the family's
// entry-point rows generate (drivers/EntryPoints.h); by hand it reads
//
//   int DriverFamilyDebug::GetVSSpeed(int index, float* speed) {
//       return Traced<CallNumber("GetVSSpeed")>([&] { return DriverFamily::GetVSSpeed(index, speed); },
//                                               index, TraceOut(speed));
//   }
//
// Call numbers come from the family's table, and a record layout that differs
// from the table's size does not compile; a call the table marks as not
// traced runs untraced.
#include <string_view>
#include <type_traits>

#include "drivers/Driver.h"
#include "drivers/TraceCalls.h"
#include "drivers/TraceRecord.h"

namespace zyra {

template <class Plain, const TraceCallTable& Calls>
class DriverDebug : public Plain {
    static_assert(std::is_base_of_v<Driver, Plain>, "a driver wrapper");

public:
    using Plain::Plain;

    bool Open() override {
        // The plain Open of an open wrapper would close it through this
        // class and so drop the connection made for it: close first.
        if (this->LibraryPath() != nullptr) Close();
        if (!this->TraceConnect()) return false;
        if (!Plain::Open()) {
            this->TraceDisconnect();
            return false;
        }
        this->TraceLibrarySend();
        return true;
    }

    bool Close() override {
        const bool unloaded = Plain::Close();
        this->TraceDisconnect();
        return unloaded;
    }

protected:
    using PlainDriver = Plain;

    static consteval uint32_t CallNumber(std::string_view entryPoint) { return TraceCallNumber(Calls, entryPoint); }

    // Waits until the capture tool has taken the records sent before, reads
    // the time, runs invoke (the plain operation), sends the record of fields
    // (the parameters in declaration order, outputs read now) and answers
    // invoke's result unchanged. A call so never overtakes a record the tool
    // has not taken, while the tool takes the last one alongside the module's
    // own work up to the next call. Safe on vendor callback threads.
    template <uint32_t Call, class Invoke, class... Fields>
    std::invoke_result_t<Invoke&> Traced(Invoke&& invoke, const Fields&... fields) {
        using Record = TraceRecord<std::decay_t<const Fields>...>;
        using Result = std::invoke_result_t<Invoke&>;
        static_assert(TraceCallKnown(Calls, Call), "the family's table has no such call");
        if constexpr (!TraceCallTraced(Calls, Call)) {
            return invoke();
        } else {
            static_assert(TraceCallSizeMatches(Calls, Call, Record::kSize),
                          "the record's layout differs from the size in the family's table");
            static_assert(Record::kSizeMaximum <= Driver::kTraceRecordMaximum, "a record fits one message");
            this->TraceWait();
            const uint64_t time = TraceTimeNow();
            if constexpr (std::is_void_v<Result>) {
                invoke();
                const Record record(Calls.source, Call, time, 0, fields...);
                this->TraceSend(record.Data(), record.Size());
            } else {
                Result result = invoke();
                const Record record(Calls.source, Call, time, TraceResult(result), fields...);
                this->TraceSend(record.Data(), record.Size());
                return result;
            }
        }
    }
};

}  // namespace zyra
