#pragma once
// The threaded variant of a vendor wrapper: every vendor call runs on one
// dedicated driver thread (DriverMailbox) while the caller waits. A family's
// ...Thread wrapper derives DriverThread<DriverFamily> and overrides each
// vendor operation with one OnThread call under its call number, which the
// family's entry-point rows generate (drivers/EntryPoints.h); by hand it reads
//
//   int DriverFamilyThread::SetExposureTime(float seconds) {
//       return OnThread(3, [&] { return DriverFamily::SetExposureTime(seconds); });
//   }
//
// The plain Open runs on the caller's thread; the vendor calls it makes go
// through the overridden operations and so run on the driver thread.
#include <cstdint>
#include <type_traits>
#include <utility>

#include "drivers/Driver.h"
#include "drivers/DriverMailbox.h"

namespace zyra {

template <class Plain>
class DriverThread : public Plain {
    static_assert(std::is_base_of_v<Driver, Plain>, "a driver wrapper");

public:
    // affinityMask 0: no affinity. The other arguments are Plain's.
    template <class... Arguments>
    explicit DriverThread(uint32_t affinityMask, Arguments&&... arguments)
        : Plain(std::forward<Arguments>(arguments)...), mailbox_(affinityMask) {}
    ~DriverThread() override { Close(); }

    bool Open() override {
        // The plain Open of an open wrapper would close it through this
        // class and so stop the thread started for it: close first.
        if (this->LibraryPath() != nullptr || mailbox_.Running()) Close();
        if (!mailbox_.Start(this->statusText_, Driver::kStatusTextCapacity)) return false;
        if (Plain::Open()) return true;
        mailbox_.Stop();
        return false;
    }

    bool Close() override {
        const bool unloaded = Plain::Close();
        mailbox_.Stop();
        return unloaded;
    }

protected:
    using PlainDriver = Plain;

    template <class F>
    std::invoke_result_t<F&> OnThread(uint32_t call, F&& function) {
        return mailbox_.Call(call, std::forward<F>(function));
    }

private:
    DriverMailbox mailbox_;
};

}  // namespace zyra
