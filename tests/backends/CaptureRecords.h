#pragma once
// The capture tool in a test's own process: a thread takes every trace
// record as it comes (each traced call waits until its record was read) and
// keeps them, whole, for the test to look at.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "CaptureListener.h"

namespace zyra::test {

class CaptureRecords {
public:
    struct Record {
        uint32_t size, source, call;
        std::vector<unsigned char> bytes;
    };

    ~CaptureRecords() { Stop(); }

    bool Start() {
        if (!listener_.Start()) return false;
        reader_ = std::thread([this] {
            while (!stop_) {
                if (listener_.Next(10) != CaptureListener::Result::Message) continue;
                Record r{};
                std::memcpy(&r.size, listener_.Record(), 4);
                std::memcpy(&r.source, listener_.Record() + 8, 4);
                std::memcpy(&r.call, listener_.Record() + 12, 4);
                r.bytes.assign(listener_.Record(), listener_.Record() + listener_.Held());
                std::lock_guard<std::mutex> lock(mutex_);
                records_.push_back(std::move(r));
                arrived_.notify_all();
            }
        });
        return true;
    }
    void Stop() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        listener_.Stop();
    }
    // The records that have come so far.
    std::vector<Record> Records() {
        std::lock_guard<std::mutex> lock(mutex_);
        return records_;
    }
    // The records once `count` have come, or what came within 10 s.
    std::vector<Record> WaitFor(size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        arrived_.wait_for(lock, std::chrono::seconds(10), [&] { return records_.size() >= count; });
        return records_;
    }

private:
    CaptureListener listener_;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Record> records_;
};

}  // namespace zyra::test
