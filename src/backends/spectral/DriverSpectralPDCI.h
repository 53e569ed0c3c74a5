#pragma once
// The Spectral Instruments interface library wrapper. Open loads the library
// and resolves its entry points; no controller is contacted. Each vendor
// operation is named after its entry point and answers the library's result
// unchanged. The three notes are no library calls: the tracing wrapper sends
// them as records, this one does nothing.
#include <cstdint>

#include "backends/spectral/SpecInstApi.h"
#include "drivers/Driver.h"
#include "drivers/EntryPoints.h"
#include "platform/DynamicLibrary.h"

namespace zyra {

class Camera;

class DriverSpectralPDCI : public Driver {
public:
    static constexpr int kBlockWords = 32;

    explicit DriverSpectralPDCI(const ModuleResources* owner) : Driver(owner) {}
    ~DriverSpectralPDCI() override;

    bool Open() override;
    bool Close() override;
    bool IsDriverSpectralPDCI() const override;
    // "SpectralInstrumentsPDCI" for any index.
    bool CameraNameGet(int index, wchar_t* buffer, int length) override;

    ZYRA_ENTRY_POINT_OPERATIONS(ZYRA_SPECINST_ENTRY_POINTS)

    // The configuration block, and the readout and format block, just sent.
    virtual void ConfigurationNote(const uint32_t (&block)[kBlockWords]);
    virtual void FormatNote(const uint32_t (&block)[kBlockWords]);
    // A readout that failed or stopped making progress.
    virtual void ReadoutNote(int32_t status, const Camera* camera, int32_t bytes);

    // The vacuum gauge's raw reading as a pressure.
    static double VacuumPressure(int reading);

private:
    platform::DynamicLibrary library_;
    ZYRA_ENTRY_POINT_STORAGE(ZYRA_SPECINST_ENTRY_POINTS);
};

}  // namespace zyra
