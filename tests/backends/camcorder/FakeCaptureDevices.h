/*
 * Stands in for the platform's capture-device layer: a scope installs a factory, the code under
 * test asks it for a walk, and each step of that walk returns the answer configured in a shared
 * system record. The walk keeps its position and what it holds; the record keeps the answers and
 * the totals, so it can be examined after the walk is deleted. The record must outlive both the
 * scope and the walks made from it. A device has to be fetched with DeviceNext before it is bound,
 * queried or asked for its type.
 */
#pragma once
// Capture devices as a test wants them: every step's answer chosen, the
// devices listed in order, and what was begun and created counted so a test
// sees that everything was ended and released again.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CaptureDevices.h"
#include "platform/Clock.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

namespace zyra::test {

// Success is judged by sign, as with any HRESULT: S_FALSE is 1 and passes as a success, while the
// three failures turn negative through the cast to int32_t.
constexpr int32_t kFalse = 1;                                           // S_FALSE
constexpr int32_t kFail = static_cast<int32_t>(0x80004005);             // E_FAIL
constexpr int32_t kNoInterface = static_cast<int32_t>(0x80004002);      // E_NOINTERFACE
constexpr int32_t kOutOfMemory = static_cast<int32_t>(0x8007000E);      // E_OUTOFMEMORY

// The defaults describe a device that passes every step and reports type 4109, so a test names
// just the step it wants to differ.
struct FakeDevice {
    int32_t bind = 0;
    int32_t extended = 0;
    int32_t capability = 0;
    int32_t type = 4109;
    std::wstring name = std::wstring();
};

struct FakeCaptureSystem {
    // Answers of the steps; the apartment's per request in turn (the last repeats).
    std::vector<int32_t> apartment = {0};
    uint32_t apartmentLastError = 0;
    int32_t graph = 0;
    int32_t deviceEnumerator = 0;
    int32_t category = 0;
    int32_t end = kFalse;
    // Walked by position, so the order here is the order in which the code under test meets the
    // devices.
    std::vector<FakeDevice> devices;

    // What the walks did.
    std::vector<bool> requests;  // multithreaded, per apartment request
    int apartments = 0;          // begun and not ended
    int held = 0;                // created and not released
    int walks = 0;               // made and not deleted
    std::vector<uint32_t> endThreads;
};

class FakeCaptureDevices final : public platform::CaptureDevices {
public:
    // Keeps a reference and not a copy: tests see the counters change while the walk is still
    // alive.
    explicit FakeCaptureDevices(FakeCaptureSystem& system) : s_(system) { ++s_.walks; }
    ~FakeCaptureDevices() override { --s_.walks; }

    // The context is the record's address given to the factory setter. The caller owns the new
    // object, and walks stays above 0 until it is deleted.
    static platform::CaptureDevices* Make(void* context) {
        return new FakeCaptureDevices(*static_cast<FakeCaptureSystem*>(context));
    }

    int32_t ApartmentBegin(bool multithreaded) override {
        // With answers {a, b} the requests get a, b, b and so on, because the number of requests
        // made so far is the index, held at the last entry. The list needs at least one entry, or
        // size() - 1 wraps around.
        const size_t at = std::min(s_.requests.size(), s_.apartment.size() - 1);
        s_.requests.push_back(multithreaded);
        const int32_t answer = s_.apartment[at];
        // S_FALSE also counts as begun, and so needs an ApartmentEnd of its own.
        if (answer >= 0) ++s_.apartments;
        if (answer < 0) platform::LastErrorSet(s_.apartmentLastError);
        return answer;
    }
    void ApartmentEnd() override {
        --s_.apartments;
        s_.endThreads.push_back(platform::CurrentThreadId());
    }
    int32_t GraphCreate() override { return Create(s_.graph, &graph_); }
    uint32_t GraphRelease() override {
        Release(&graph_);
        return 0;
    }
    int32_t DeviceEnumeratorCreate() override { return Create(s_.deviceEnumerator, &enumerator_); }
    int32_t CategoryEnumeratorCreate() override {
        // A new category enumerator starts the device list again from the front.
        next_ = 0;
        // Only 0 yields an enumerator. Passing kFalse through Create would count an object as
        // held, since Create takes any answer of 0 or more as a success.
        return s_.category == 0 ? Create(0, &category_) : s_.category;
    }
    int32_t DeviceNext() override {
        // Without a category enumerator this gives the end answer at once, as it does past the
        // last device.
        if (!category_ || next_ >= s_.devices.size()) return s_.end;
        current_ = &s_.devices[next_++];
        return Create(0, &moniker_);
    }
    int32_t DeviceBind() override { return Create(current_->bind, &filter_); }
    int32_t DeviceExtendedGet() override { return Create(current_->extended, &extended_); }
    int32_t DeviceTypeGet(int32_t* type, wchar_t* name, size_t capacity) override {
        // A refused capability returns before type and name are written, so the caller's variables
        // keep their values.
        if (current_->capability < 0) return current_->capability;
        *type = current_->type;
        platform::CopyWide(name, capacity, current_->name.c_str());
        return 0;
    }
    void DeviceRelease() override {
        // May be called after any step of a device: what was not created has a false flag and is
        // skipped.
        Release(&extended_);
        Release(&filter_);
        Release(&moniker_);
    }
    void EnumeratorsRelease() override {
        Release(&category_);
        Release(&enumerator_);
    }

private:
    // Counts an object once however often it is created while held, and not at all on a failure,
    // so held matches the number of flags that are set.
    int32_t Create(int32_t answer, bool* held) {
        if (answer >= 0 && !*held) {
            *held = true;
            ++s_.held;
        }
        return answer;
    }
    void Release(bool* held) {
        if (*held) --s_.held;
        *held = false;
    }

    FakeCaptureSystem& s_;
    bool graph_ = false, enumerator_ = false, category_ = false, moniker_ = false, filter_ = false, extended_ = false;
    size_t next_ = 0;
    FakeDevice* current_ = nullptr;
};

// Installs the fake system for a test's scope.
class FakeCaptureScope {
public:
    explicit FakeCaptureScope(FakeCaptureSystem& system) {
        platform::CaptureDevicesFactorySet(&FakeCaptureDevices::Make, &system);
    }
    // Sets no factory at all and does not bring back an earlier one, so these scopes cannot be
    // nested.
    ~FakeCaptureScope() { platform::CaptureDevicesFactorySet(nullptr, nullptr); }
    FakeCaptureScope(const FakeCaptureScope&) = delete;
    FakeCaptureScope& operator=(const FakeCaptureScope&) = delete;
};

}  // namespace zyra::test
