#pragma once
// A readout over a fake driver: the test announces frames through the driver
// count, and frame k carries pixel values k * 100 + (y * width + x), so every
// copied frame tells which frame and which pixel it came from.
#include <cstdint>

#include "camera/Readout.h"

namespace zyra::test {

class TestReadout : public Readout {
public:
    TestReadout(int rotation, int mirror, int width, int height)
        : Readout(rotation, mirror, width, height, width * height * 2, 1) {}

    static uint16_t Pixel(uint64_t frame, int index) { return static_cast<uint16_t>(frame * 100 + index); }

    Status Poll(uint64_t* produced) override {
        *produced = ProducedFromDriverCount();
        return pollStatus;
    }

    Status Read(int frames, uint16_t* destination, int* copied) override {
        *copied = 0;
        if (readStatus != STATUS_NO_ERROR) return readStatus;
        auto* source = reinterpret_cast<uint16_t*>(InternalRing());
        const int pixels = Width() * Height();
        while (*copied < frames && Delivered() < Produced()) {
            // The driver's frame, as it would sit in the internal ring.
            for (int i = 0; i < pixels; ++i) source[i] = Pixel(Delivered(), i);
            CopyFrame16(source, destination);
            destination += pixels;
            DeliveredAdd(1);
            ++*copied;
        }
        return STATUS_NO_ERROR;
    }

    // Counts of a run that has been going for a long time.
    void Seed(uint64_t produced, uint64_t delivered) {
        ProducedStore(produced);
        DeliveredSet(delivered);
        DriverCountStore(static_cast<uint32_t>(produced));
    }

    Status pollStatus = STATUS_NO_ERROR;
    Status readStatus = STATUS_NO_ERROR;
};

}  // namespace zyra::test
