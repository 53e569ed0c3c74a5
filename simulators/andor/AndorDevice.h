#pragma once
// The simulated Andor camera behind the library's entry points: one member per
// entry point, answering the library's codes. Time is handed in through
// Advance(); frames are made from their index when they are read, so the
// circular buffer costs no memory however large it is: every row of every
// image is a window of a few periodic rows prepared at the start, so a read
// copies rows as a device hands over the memory it filled.
//
// Frame content: pixel (i, j) of image n (1-based within the acquisition) is
// ((7n + x + 3y) mod 4096) * accumulations, where (x, y) is the 0-based sensor
// position of the pixel's first row and column (a track's first row in track
// modes, row 0 in full vertical binning), at most 2^31 − 1; pixel (0, 0) is
// n mod 65536 instead.
// Flips reorder the output; gains and the shutter leave the values alone.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "AndorCameraModel.h"

namespace zyra::simulators::andor {

class AndorDevice {
  public:
    AndorDevice();

    // Power cycle: camera type 1 with one camera, nothing initialised.
    void Reset();
    // The camera Initialize will find; false for an unknown type or while
    // initialised. A count of 0 makes Initialize find no camera.
    bool CameraSet(uint32_t type, uint32_t count);
    // Brings cooling and the running acquisition up to the device time now.
    void Advance(int64_t nowMicroseconds);

    // Control: an external trigger edge at the current time lasting width
    // (the exposure in external-exposure mode); false when it was ignored.
    bool TriggerPulse(int64_t widthMicroseconds);
    // Ends the running acquisition with `status` as GetStatus's report.
    bool AcquisitionFault(int32_t status);
    // A heat load: shifts the sensor temperature by `celsius`.
    void TemperatureDisturb(double celsius);
    // Images of the circular buffer; 0 sizes it from the frame size.
    void CircularBufferSet(int32_t images) { bufferOverride_ = images > 0 ? images : 0; }

    andor_code SetExposureTime(float seconds);
    andor_code SetNumberAccumulations(andor_i32 count);
    andor_code SetNumberKinetics(andor_i32 count);
    andor_code SetKineticCycleTime(float seconds);
    andor_code SetAcquisitionMode(andor_i32 mode);
    andor_code SetBaselineClamp(andor_i32 state);
    andor_code SetReadMode(andor_i32 mode);
    andor_code GetAcquisitionTimings(float* exposure, float* accumulate, float* kinetic);
    andor_code StartAcquisition();
    andor_code AbortAcquisition();
    andor_code GetAcquiredData(andor_i32* pixels, andor_u32 size);
    andor_code GetStatus(andor_i32* status);
    andor_code SetTriggerMode(andor_i32 mode);
    // While initialised the one camera is taken: DRV_ERROR_NOCAMERA.
    andor_code Initialize(const char* directory);
    andor_code ShutDown();
    andor_code SetTemperature(andor_i32 degrees);
    // DRV_TEMPERATURE_NOT_SUPPORTED on a camera without a temperature reading.
    andor_code GetTemperature(andor_i32* degrees);
    andor_code GetTemperatureRange(andor_i32* minimum, andor_i32* maximum);
    andor_code CoolerON();
    andor_code CoolerOFF();
    andor_code SetShutter(andor_i32 ttl, andor_i32 mode, andor_i32 closingMs, andor_i32 openingMs);
    andor_code GetDetector(andor_i32* width, andor_i32* height);
    andor_code GetSoftwareVersion(andor_u32* eprom, andor_u32* cofFile, andor_u32* driverRevision,
                                  andor_u32* driverVersion, andor_u32* libraryRevision,
                                  andor_u32* libraryVersion);
    andor_code GetHardwareVersion(andor_u32* board, andor_u32* decode, andor_u32* reserved1,
                                  andor_u32* reserved2, andor_u32* firmwareVersion, andor_u32* firmwareBuild);
    andor_code SetImage(andor_i32 hbin, andor_i32 vbin, andor_i32 hstart, andor_i32 hend, andor_i32 vstart,
                        andor_i32 vend);
    andor_code SetGain(andor_i32 gain);
    andor_code GetAcquisitionProgress(andor_i32* accumulations, andor_i32* series);
    andor_code GetNumberADChannels(andor_i32* count);
    andor_code SetADChannel(andor_i32 channel);
    andor_code GetNumberHSSpeeds(andor_i32 channel, andor_i32 type, andor_i32* count);
    andor_code GetHSSpeed(andor_i32 channel, andor_i32 type, andor_i32 index, float* speed);
    andor_code SetHSSpeed(andor_i32 type, andor_i32 index);
    andor_code GetNumberVSSpeeds(andor_i32* count);
    andor_code GetVSSpeed(andor_i32 index, float* microseconds);
    andor_code SetVSSpeed(andor_i32 index);
    andor_code GetNumberPreAmpGains(andor_i32* count);
    andor_code GetPreAmpGain(andor_i32 index, float* gain);
    andor_code SetPreAmpGain(andor_i32 index);
    andor_code SetVSAmplitude(andor_i32 index);
    andor_code SetEMCCDGain(andor_i32 gain);
    andor_code GetCapabilities(AndorCapabilities* capabilities);
    andor_code SetFanMode(andor_i32 mode);
    andor_code GetMostRecentImage(andor_i32* pixels, andor_u32 size);
    andor_code GetNumberNewImages(andor_i32* first, andor_i32* last);
    andor_code GetImages(andor_i32 first, andor_i32 last, andor_i32* pixels, andor_u32 size,
                         andor_i32* validFirst, andor_i32* validLast);
    andor_code GetBitDepth(andor_i32 channel, andor_i32* depth);
    andor_code SetOutputAmplifier(andor_i32 amplifier);
    andor_code GetNumberAmp(andor_i32* count);
    andor_code IsPreAmpGainAvailable(andor_i32 channel, andor_i32 amplifier, andor_i32 speedIndex,
                                     andor_i32 gainIndex, andor_i32* status);
    andor_code SetFrameTransferMode(andor_i32 mode);
    andor_code SetAccumulationCycleTime(float seconds);
    andor_code SetFastKineticsEx(andor_i32 exposedRows, andor_i32 seriesLength, float seconds, andor_i32 mode,
                                 andor_i32 hbin, andor_i32 vbin, andor_i32 offset);
    andor_code SetRandomTracks(andor_i32 count, const andor_i32* limits);
    andor_code SetMultiTrack(andor_i32 count, andor_i32 height, andor_i32 offset, andor_i32* bottom,
                             andor_i32* gap);
    andor_code SetSingleTrack(andor_i32 centre, andor_i32 height);
    andor_code GetNumberVSAmplitudes(andor_i32* count);
    andor_code GetFastestRecommendedVSSpeed(andor_i32* index, float* microseconds);
    andor_code GetEMGainRange(andor_i32* low, andor_i32* high);
    andor_code SetEMGainMode(andor_i32 mode);
    andor_code GetNumberFKVShiftSpeeds(andor_i32* count);
    andor_code GetFKVShiftSpeedF(andor_i32 index, float* microseconds);
    andor_code SetFKVShiftSpeed(andor_i32 index);
    andor_code SetPhotonCounting(andor_i32 state);
    andor_code SetPhotonCountingThreshold(andor_i32 minimum, andor_i32 maximum);
    andor_code SetFastExtTrigger(andor_i32 mode);
    andor_code SetImageFlip(andor_i32 horizontal, andor_i32 vertical);
    andor_code GetSizeOfCircularBuffer(andor_i32* images);
    andor_code PrepareAcquisition();

  private:
    using Track = std::pair<int32_t, int32_t>;  // first and last row, 1-based

    // What Initialize sets and the Set calls change.
    struct Settings {
        int32_t acquisitionMode = ANDOR_ACQUISITION_SINGLE_SCAN;
        int32_t readMode = ANDOR_READ_IMAGE;
        int32_t triggerMode = ANDOR_TRIGGER_INTERNAL;
        float exposure = 0, accumulateCycle = 0, kineticCycle = 0;
        int32_t accumulations = 1, kinetics = 1;
        int32_t hbin = 1, vbin = 1, hstart = 1, hend = 1, vstart = 1, vend = 1;
        int32_t channel = 0, amplifier = 0, horizontalSpeed[2] = {0, 0}, verticalSpeed = 0, preAmpGain = 0;
        int32_t verticalAmplitude = 0, frameTransfer = 0, baselineClamp = 0, fan = 0;
        int32_t emGain = 0, emGainMode = 0, mcpGain = 0;
        int32_t shutterTtl = ANDOR_SHUTTER_TTL_HIGH, shutterMode = ANDOR_SHUTTER_AUTO, closingMs = 0,
                openingMs = 0;
        int32_t fkRows = 1, fkSeries = 1, fkMode = ANDOR_READ_IMAGE, fkHbin = 1, fkVbin = 1, fkOffset = 0;
        float fkExposure = 0;
        int32_t fkSpeed = 0;
        int32_t photonCounting = 0, photonMinimum = 1, photonMaximum = 65355;
        int32_t fastExtTrigger = 0, flipHorizontal = 0, flipVertical = 0;
        Track singleTrack{1, 1};
        std::vector<Track> multiTracks, randomTracks;
    };

    // The output of one image: the sensor column of each output column and
    // the sensor row of each output row, both 0-based, flips applied.
    struct Geometry {
        std::vector<int32_t> columns, rows;
        int64_t Pixels() const {
            return static_cast<int64_t>(columns.size()) * static_cast<int64_t>(rows.size());
        }
    };

    // Seconds; what GetAcquisitionTimings reports and frames are paced by.
    struct Timing {
        double exposure, accumulate, kinetic, readout, firstImage, scanOverhead;
        int32_t accumulations;
    };

    // The running acquisition, or the last one, whose images stay readable.
    struct Run {
        bool started = false, active = false;
        int32_t fault = 0;
        int32_t mode = 0, trigger = 0, series = 0;  // series 0: until aborted
        Geometry geometry;
        Timing timing{};
        // Row y of image n is `width` values from position
        // Window((7n + rowBase[y]) mod 4096) of `values`.
        struct Rows {
            std::vector<int32_t> values;   // lanes × (period + width), lanes = 1 << laneBits
            std::vector<int32_t> rowBase;  // (3 · sensor row + first column) mod 4096
            int32_t laneBits = 0;
            int32_t inverse = 1;  // of the column step over the lanes, modulo the period
            size_t width = 0;
            const int32_t* Window(int32_t sum) const;
        } rows;
        int32_t buffer = 0;  // images the circular buffer holds
        int64_t firstImageUs = 0, cycleUs = 1;
        bool clocked = false;  // images paced from firstImageUs, else by trigger pulses
        int64_t busyUntilUs = 0;
        int32_t scansInImage = 0;
        std::vector<int64_t> readyUs;  // triggered images: when each is read out
        int32_t produced = 0;          // images read out so far
        int32_t retrieved = 0;         // the newest image handed out
        int32_t Oldest() const { return produced - buffer + 1 > 1 ? produced - buffer + 1 : 1; }
    };

    andor_code Refusal(bool needIdle) const;
    // A setting of one value: refused before Initialize (and while acquiring
    // unless it may change then), DRV_NOT_SUPPORTED on a camera without it,
    // DRV_P1INVALID for a value it does not take.
    andor_code Version(const uint32_t (&values)[6], const std::array<andor_u32*, 6>& words) const;
    // A reading of one number; DRV_NOT_AVAILABLE when the camera has none.
    andor_code Report(andor_i32* output, andor_i32 value, bool available = true) const;
    template <typename Value>
    andor_code StoreWhen(bool needIdle, Value& field, Value value, bool valid, bool supported);
    template <typename Value>
    andor_code Store(Value& field, Value value, bool valid, bool supported = true) {
        return StoreWhen(true, field, value, valid, supported);
    }
    template <typename Value>
    andor_code StoreWhileRunning(Value& field, Value value, bool valid, bool supported) {
        return StoreWhen(false, field, value, valid, supported);
    }
    bool Capable(uint32_t word, uint32_t bits) const { return (word & bits) != 0; }
    const AndorCapabilities& Caps() const { return model_->capabilities; }
    const HorizontalSpeed& CurrentSpeed() const;
    bool FrameTransferActive() const;
    bool FixedTemperature() const { return model_->fixedTemperature; }
    std::pair<int32_t, int32_t> EmGainLimits(int32_t mode) const;

    Geometry CurrentGeometry() const;
    Timing TimingCompute(const Geometry& geometry) const;
    int32_t BufferImages(const Geometry& geometry) const;
    andor_code Validate() const;
    int32_t ImagesReadyAt(int64_t nowUs) const;
    static Run::Rows RowsPrepare(const Geometry& geometry, int32_t accumulations);
    void Fill(int32_t image, andor_i32* pixels) const;

    void CoolTo(int64_t nowUs);
    double CoolingTarget() const { return cooler_ ? setpoint_ : kAmbient; }
    void StabilityLost();
    andor_code TemperatureState() const;

    static constexpr double kAmbient = 20.0;

    const CameraModel* model_;
    uint32_t cameraCount_ = 1;
    bool initialised_ = false;
    Settings settings_;
    Run run_;
    int32_t bufferOverride_ = 0;
    int64_t nowUs_ = 0;

    // Cooling outlives Initialize and ShutDown: the sensor stays as warm as it is.
    double sensor_ = kAmbient;
    bool cooler_ = false;
    int32_t setpoint_ = -20;
    int64_t reachedUs_ = -1;  // when the sensor arrived at the setpoint
    bool wasStable_ = false;
    int64_t cooledUs_ = 0;
};

}  // namespace zyra::simulators::andor
