#pragma once
// The simulated PCO SC2 cameras behind the library's entry points: one
// member per entry point the back-end relies on, the rest answered by
// Other(), which checks the handle and writes zeros into the outputs. Time
// comes in through Advance(); images are written then, into the buffers
// queued with PCO_AddBufferEx while recording, at the pace of the COC
// runtime, and each written buffer gets status bit 0x8000 and its event set.
//
// Pixel value: (n + X + Y) mod 2^(dynamic resolution), n the images written
// since recording started (0 first), (X, Y) the sensor position of the
// pixel's first unbinned pixel.
#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "SimulatedClock.h"
#include "backends/pcocamera/PcoCameraApi.h"

namespace zyra::simulators::sc2 {

// The descriptions the cameras can have (ZyraSimSC2_CamerasSet).
enum Sc2Model : int32_t {
    // 1392 x 1040, 14 bits, one ADC, two pixel rates, 1 ms to 1 s.
    kModelMonochrome = 0,
    // Two ADCs, ROI steps 32 x 8, free binning, every feature, 100 ns up.
    kModelDualAdc = 1,
    kModelColour = 2,
    // ROI steps 0, no pixel rates, conversion factors or features.
    kModelBare = 3,
    kModelCount
};

const Sc2Description& ModelDescription(int32_t model);

class Sc2Device {
  public:
    explicit Sc2Device(SimulatedClock& clock);
    ~Sc2Device();
    Sc2Device(const Sc2Device&) = delete;
    Sc2Device& operator=(const Sc2Device&) = delete;

    // Power cycle: one monochrome camera, nothing open.
    void Reset();
    void Advance(int64_t nowMicroseconds);

    // Control.
    bool CamerasSet(uint32_t count, const int32_t* models);
    // An external trigger edge now; true when a recording camera waits for one.
    bool Trigger();
    // Images written since the camera's recording started; -1: no such camera.
    int64_t ImagesWritten(uint32_t number) const;
    // Whether camera `number` records with no buffer queued.
    bool BufferAwaited(uint32_t number) const;
    // Device microseconds until the next image is due on any camera, -1 when
    // none is pending or the clock does not run by itself.
    int64_t MicrosecondsToNextImage() const;
    bool AnyOpen() const;

    sc2_code PCO_OpenCamera(sc2_handle* camera, sc2_word number);
    sc2_code PCO_OpenCameraEx(sc2_handle* camera, Sc2Open* open);
    sc2_code PCO_CloseCamera(sc2_handle camera);
    sc2_code PCO_GetGeneral(sc2_handle camera, Sc2General* general);
    sc2_code PCO_GetCameraType(sc2_handle camera, Sc2CameraType* type);
    sc2_code PCO_GetTemperature(sc2_handle camera, sc2_short* ccd, sc2_short* housing, sc2_short* power);
    sc2_code PCO_GetSensorStruct(sc2_handle camera, Sc2Sensor* sensor);
    sc2_code PCO_GetCameraDescription(sc2_handle camera, Sc2Description* description);
    sc2_code PCO_GetTimingStruct(sc2_handle camera, Sc2Timing* timing);
    sc2_code PCO_GetRecordingStruct(sc2_handle camera, Sc2Recording* recording);
    sc2_code PCO_GetStorageStruct(sc2_handle camera, Sc2Storage* storage);
    sc2_code PCO_GetSensorFormat(sc2_handle camera, sc2_word* format);
    sc2_code PCO_SetSensorFormat(sc2_handle camera, sc2_word format);
    sc2_code PCO_GetSizes(sc2_handle camera, sc2_word* width, sc2_word* height, sc2_word* widthMaximum,
                          sc2_word* heightMaximum);
    sc2_code PCO_GetROI(sc2_handle camera, sc2_word* x0, sc2_word* y0, sc2_word* x1, sc2_word* y1);
    sc2_code PCO_SetROI(sc2_handle camera, sc2_word x0, sc2_word y0, sc2_word x1, sc2_word y1);
    sc2_code PCO_GetBinning(sc2_handle camera, sc2_word* horizontal, sc2_word* vertical);
    sc2_code PCO_SetBinning(sc2_handle camera, sc2_word horizontal, sc2_word vertical);
    sc2_code PCO_GetPixelRate(sc2_handle camera, sc2_dword* rate);
    sc2_code PCO_SetPixelRate(sc2_handle camera, sc2_dword rate);
    sc2_code PCO_GetConversionFactor(sc2_handle camera, sc2_word* factor);
    sc2_code PCO_SetConversionFactor(sc2_handle camera, sc2_word factor);
    sc2_code PCO_GetDoubleImageMode(sc2_handle camera, sc2_word* mode);
    sc2_code PCO_SetDoubleImageMode(sc2_handle camera, sc2_word mode);
    sc2_code PCO_GetADCOperation(sc2_handle camera, sc2_word* operation);
    sc2_code PCO_SetADCOperation(sc2_handle camera, sc2_word operation);
    sc2_code PCO_GetIRSensitivity(sc2_handle camera, sc2_word* on);
    sc2_code PCO_SetIRSensitivity(sc2_handle camera, sc2_word on);
    sc2_code PCO_GetCoolingSetpointTemperature(sc2_handle camera, sc2_short* degrees);
    sc2_code PCO_SetCoolingSetpointTemperature(sc2_handle camera, sc2_short degrees);
    sc2_code PCO_GetOffsetMode(sc2_handle camera, sc2_word* mode);
    sc2_code PCO_SetOffsetMode(sc2_handle camera, sc2_word mode);
    sc2_code PCO_GetNoiseFilterMode(sc2_handle camera, sc2_word* mode);
    sc2_code PCO_SetNoiseFilterMode(sc2_handle camera, sc2_word mode);
    sc2_code PCO_GetDelayExposureTime(sc2_handle camera, sc2_dword* delay, sc2_dword* exposure,
                                      sc2_word* delayBase, sc2_word* exposureBase);
    sc2_code PCO_SetDelayExposureTime(sc2_handle camera, sc2_dword delay, sc2_dword exposure, sc2_word delayBase,
                                      sc2_word exposureBase);
    sc2_code PCO_GetTriggerMode(sc2_handle camera, sc2_word* mode);
    sc2_code PCO_SetTriggerMode(sc2_handle camera, sc2_word mode);
    sc2_code PCO_ForceTrigger(sc2_handle camera, sc2_word* triggered);
    sc2_code PCO_GetCOCRuntime(sc2_handle camera, sc2_dword* seconds, sc2_dword* nanoseconds);
    sc2_code PCO_GetStorageMode(sc2_handle camera, sc2_word* mode);
    sc2_code PCO_SetStorageMode(sc2_handle camera, sc2_word mode);
    sc2_code PCO_GetRecorderSubmode(sc2_handle camera, sc2_word* mode);
    sc2_code PCO_SetRecorderSubmode(sc2_handle camera, sc2_word mode);
    sc2_code PCO_GetRecordingState(sc2_handle camera, sc2_word* state);
    sc2_code PCO_SetRecordingState(sc2_handle camera, sc2_word state);
    sc2_code PCO_ArmCamera(sc2_handle camera);
    sc2_code PCO_GetAcquireMode(sc2_handle camera, sc2_word* mode);
    sc2_code PCO_SetAcquireMode(sc2_handle camera, sc2_word mode);
    sc2_code PCO_ClearRamSegment(sc2_handle camera);
    sc2_code PCO_GetActiveRamSegment(sc2_handle camera, sc2_word* segment);
    sc2_code PCO_SetActiveRamSegment(sc2_handle camera, sc2_word segment);
    sc2_code PCO_GetBitAlignment(sc2_handle camera, sc2_word* alignment);
    sc2_code PCO_SetBitAlignment(sc2_handle camera, sc2_word alignment);
    sc2_code PCO_AllocateBuffer(sc2_handle camera, sc2_short* number, sc2_dword size, sc2_word** address,
                                sc2_event* event);
    sc2_code PCO_FreeBuffer(sc2_handle camera, sc2_short number);
    sc2_code PCO_AddBufferEx(sc2_handle camera, sc2_dword first, sc2_dword last, sc2_short number, sc2_word width,
                             sc2_word height, sc2_word bits);
    sc2_code PCO_GetBufferStatus(sc2_handle camera, sc2_short number, sc2_dword* libraryStatus,
                                 sc2_dword* driverStatus);
    sc2_code PCO_CancelImages(sc2_handle camera);
    sc2_code PCO_CheckDeviceAvailability(sc2_handle camera, sc2_word number);

    // Every other entry point: the handle checked, number outputs zeroed.
    template <typename... Arguments>
    sc2_code Other(sc2_handle camera, Arguments... arguments) {
        if (Find(camera) == nullptr) return SC2_ERROR_COMMON_HANDLE;
        (Zero(arguments), ...);
        return SC2_NOERROR;
    }

  private:
    static constexpr int kBuffers = 16;

    struct Buffer {
        bool allocated = false;
        std::vector<uint16_t> memory;
        sc2_event event = nullptr;
        sc2_dword status = 0;
        bool queued = false;
        int64_t queuedAt = 0;
    };

    struct Unit {
        int32_t model = kModelMonochrome;
        bool open = false;
        sc2_word format = 0;
        sc2_word x0 = 1, y0 = 1, x1 = 1, y1 = 1;
        sc2_word binHorizontal = 1, binVertical = 1;
        sc2_dword pixelRate = 0;
        sc2_word conversion = 0, doubleImage = 0, adc = 1, ir = 0, offset = 0, noise = 0;
        sc2_short setPoint = 0;
        sc2_dword delay = 0, exposure = 10;
        sc2_word delayBase = 2, exposureBase = 2;
        sc2_word trigger = 0, acquire = 0, storage = 0, submode = 0, alignment = 0, segment = 1;
        bool recording = false, armed = false;
        sc2_word width = 0, height = 0;  // as armed
        int64_t written = 0;             // images since the recording started
        int64_t nextDue = 0;
        std::vector<int64_t> triggers;   // edges not yet used
        std::array<Buffer, kBuffers> buffers;
        std::array<int, kBuffers> queue{};  // buffer numbers in order
        int queueHead = 0, queueCount = 0;
    };

    template <typename T>
    static void Zero(T value) {
        if constexpr (std::is_pointer_v<T> && std::is_arithmetic_v<std::remove_pointer_t<T>>) {
            if (value != nullptr) *value = 0;
        }
    }

    Unit* Find(sc2_handle camera);
    const Unit* Find(sc2_handle camera) const;
    const Sc2Description& Description(const Unit& unit) const { return ModelDescription(unit.model); }
    sc2_word FormatWidth(const Unit& unit) const;
    sc2_word FormatHeight(const Unit& unit) const;
    // Delay + exposure + readout (at most 50 ms), microseconds.
    int64_t RuntimeMicroseconds(const Unit& unit) const;
    void Write(Unit& unit, Buffer& buffer);
    void DropQueue(Unit& unit);
    void Close(Unit& unit);
    // 0 when a setting may change, else the code that refuses it.
    sc2_code Changeable(const Unit* unit) const;

    SimulatedClock* clock_;
    std::vector<Unit> units_;
};

}  // namespace zyra::simulators::sc2
