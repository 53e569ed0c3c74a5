#pragma once
// The entry points each traced family numbers in its records, with their
// record sizes: one table for the tracing wrappers, which take their call
// numbers from it and have their record layouts checked against it while
// compiling, and for the capture tool, which names what it prints.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "drivers/TraceRecord.h"

namespace zyra {

struct TraceSourceName {
    uint32_t source;
    const char* name;
};

inline constexpr TraceSourceName kTraceSourceNames[] = {
    {kTraceSourceLibrary, "Library"},
    {kTraceSourceAndor, "Andor"},
    {kTraceSourceCookePCOSensicam, "CookePCOSensicam"},
    {kTraceSourceSpectralPDCI, "SpectralPDCI"},
    {kTraceSourceRoperPVCAM, "RoperPVCAM"},
    {kTraceSourceDVC, "DVC"},
    {kTraceSourceEDTPCIDV, "EDTPCIDV"},
    {kTraceSourceHamamatsuDCAM, "HamamatsuDCAM"},
    {kTraceSourceCookePCOCamera, "CookePCOCamera"},
    {kTraceSourceQImaging, "QImaging"},
    {kTraceSourceCookePCOPixelFly, "CookePCOPixelFly"},
    {kTraceSourceTest, "Test"},
};

// Record sizes that are not one fixed number.
inline constexpr uint32_t kTraceSizeAny = 0;  // any size that holds the payload
inline constexpr uint32_t kTraceNotTraced = 0xFFFFFFFF;

struct TraceCall {
    uint32_t source;
    uint32_t call;
    const char* name;  // the entry point
    uint32_t size;     // of the record, header and reserved tail included
};

inline constexpr TraceCall kTraceCalls[] = {
    {kTraceSourceLibrary, 1, "Library", sizeof(TraceLibraryRecord)},

    {kTraceSourceAndor, 1, "Initialize", 288},
    {kTraceSourceAndor, 2, "GetDetector", 36},
    {kTraceSourceAndor, 3, "SetExposureTime", 40},
    {kTraceSourceAndor, 4, "SetNumberAccumulations", 32},
    {kTraceSourceAndor, 5, "SetNumberKinetics", 32},
    {kTraceSourceAndor, 6, "SetKineticCycleTime", 40},
    {kTraceSourceAndor, 7, "SetAcquisitionMode", 32},
    {kTraceSourceAndor, 8, "SetReadMode", 32},
    {kTraceSourceAndor, 9, "GetAcquisitionTimings", 56},
    {kTraceSourceAndor, 10, "StartAcquisition", 28},
    {kTraceSourceAndor, 11, "AbortAcquisition", 28},
    {kTraceSourceAndor, 12, "GetAcquiredData", 36},
    {kTraceSourceAndor, 13, "GetStatus", 32},
    {kTraceSourceAndor, 14, "SetTriggerMode", 32},
    {kTraceSourceAndor, 15, "ShutDown", 28},
    {kTraceSourceAndor, 16, "SetTemperature", 32},
    {kTraceSourceAndor, 17, "GetTemperature", 32},
    {kTraceSourceAndor, 18, "GetTemperatureRange", 36},
    {kTraceSourceAndor, 19, "CoolerON", 28},
    {kTraceSourceAndor, 20, "CoolerOFF", 28},
    {kTraceSourceAndor, 21, "SetShutter", 44},
    {kTraceSourceAndor, 22, "GetSoftwareVersion", 52},
    {kTraceSourceAndor, 23, "GetHardwareVersion", 52},
    {kTraceSourceAndor, 24, "SetImage", 52},
    {kTraceSourceAndor, 25, "SetGain", 32},
    {kTraceSourceAndor, 26, "GetAcquisitionProgress", 36},
    {kTraceSourceAndor, 27, "GetNumberADChannels", 32},
    {kTraceSourceAndor, 28, "SetADChannel", 32},
    {kTraceSourceAndor, 29, "GetNumberHSSpeeds", 40},
    {kTraceSourceAndor, 30, "GetHSSpeed", 48},
    {kTraceSourceAndor, 31, "SetHSSpeed", 36},
    {kTraceSourceAndor, 32, "GetNumberVSSpeeds", kTraceNotTraced},
    {kTraceSourceAndor, 33, "GetVSSpeed", 40},
    {kTraceSourceAndor, 34, "SetVSSpeed", 32},
    {kTraceSourceAndor, 35, "GetNumberPreAmpGains", 32},
    {kTraceSourceAndor, 36, "GetPreAmpGain", 40},
    {kTraceSourceAndor, 37, "SetPreAmpGain", 32},
    {kTraceSourceAndor, 38, "GetCapabilities", 80},
    {kTraceSourceAndor, 39, "SetFanMode", 32},
    {kTraceSourceAndor, 40, "SetVSAmplitude", 32},
    {kTraceSourceAndor, 41, "SetEMCCDGain", 32},
    {kTraceSourceAndor, 42, "GetMostRecentImage", 36},
    {kTraceSourceAndor, 43, "GetNumberNewImages", 36},
    {kTraceSourceAndor, 44, "GetImages", 52},
    {kTraceSourceAndor, 45, "GetBitDepth", 36},
    {kTraceSourceAndor, 46, "SetOutputAmplifier", 32},
    {kTraceSourceAndor, 47, "GetNumberAmp", 32},
    {kTraceSourceAndor, 48, "IsPreAmpGainAvailable", 48},
    {kTraceSourceAndor, 49, "SetFrameTransferMode", 32},
    {kTraceSourceAndor, 50, "SetAccumulationCycleTime", 40},
    {kTraceSourceAndor, 51, "SetFastKineticsEx", 64},
    {kTraceSourceAndor, 52, "SetRandomTracks", 36},
    {kTraceSourceAndor, 53, "SetMultiTrack", 48},
    {kTraceSourceAndor, 54, "SetSingleTrack", 36},
    {kTraceSourceAndor, 55, "GetNumberVSAmplitudes", 32},
    {kTraceSourceAndor, 56, "GetFastestRecommendedVSSpeed", 40},
    {kTraceSourceAndor, 57, "GetEMGainRange", 40},
    {kTraceSourceAndor, 58, "SetEMGainMode", 32},
    {kTraceSourceAndor, 59, "GetNumberFKVShiftSpeeds", 32},
    {kTraceSourceAndor, 60, "GetFKVShiftSpeedF", 40},
    {kTraceSourceAndor, 61, "SetFKVShiftSpeed", 32},
    {kTraceSourceAndor, 62, "SetPhotonCounting", 32},
    {kTraceSourceAndor, 63, "SetPhotonCountingThreshold", 40},
    {kTraceSourceAndor, 64, "SetFastExtTrigger", 32},
    {kTraceSourceAndor, 65, "SetBaselineClamp", 32},
    {kTraceSourceAndor, 66, "SetImageFlip", 40},
    {kTraceSourceAndor, 67, "GetSizeOfCircularBuffer", 32},
    {kTraceSourceAndor, 68, "PrepareAcquisition", 32},

    {kTraceSourceTest, 1, "TestVendorInitialize", 32},
    {kTraceSourceTest, 2, "TestVendorCameraCount", 28},
    {kTraceSourceTest, 3, "TestVendorVersion", 28},
    {kTraceSourceTest, 4, "TestVendorShutdown", 28},
};

// The table's index of a call; the table's length when it has none.
constexpr size_t TraceCallIndex(uint32_t source, uint32_t call) {
    size_t index = 0;
    while (index < std::size(kTraceCalls) && (kTraceCalls[index].source != source || kTraceCalls[index].call != call)) {
        ++index;
    }
    return index;
}

// None for a call no table gives.
constexpr const TraceCall* TraceCallFind(uint32_t source, uint32_t call) {
    const size_t index = TraceCallIndex(source, call);
    return index < std::size(kTraceCalls) ? &kTraceCalls[index] : nullptr;
}

// None for a source that no family uses.
constexpr const char* TraceSourceNameOf(uint32_t source) {
    for (const TraceSourceName& entry : kTraceSourceNames) {
        if (entry.source == source) return entry.name;
    }
    return nullptr;
}

// The call number of a family's entry point; a name the table lacks does not compile.
consteval uint32_t TraceCallNumber(uint32_t source, std::string_view name) {
    for (const TraceCall& entry : kTraceCalls) {
        if (entry.source == source && name == entry.name) return entry.call;
    }
    throw "the family's call table has no such entry point";
}

consteval bool TraceCallTraced(uint32_t source, uint32_t call) {
    const size_t index = TraceCallIndex(source, call);
    return index < std::size(kTraceCalls) && kTraceCalls[index].size != kTraceNotTraced;
}

// Whether a record of size bytes is what the table gives for the call.
consteval bool TraceCallSizeMatches(uint32_t source, uint32_t call, uint32_t size) {
    const size_t index = TraceCallIndex(source, call);
    return index < std::size(kTraceCalls) &&
           (kTraceCalls[index].size == kTraceSizeAny || kTraceCalls[index].size == size);
}

}  // namespace zyra
