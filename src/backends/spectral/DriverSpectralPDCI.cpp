/*
 * Finds and loads the interface library, resolves its entry points, and converts vacuum gauge
 * readings to pressures. Open runs its steps in order and stops at the first failure; Close, which
 * the destructor also calls, releases the library. The note methods are empty hooks that a derived
 * driver can override.
 */
#include "backends/spectral/DriverSpectralPDCI.h"

#include <iterator>

#include "backends/DriverPathValues.h"
#include "backends/spectral/FamilySpectral.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace zyra {
namespace {

// One calibration point. VacuumPressure searches the rows from low to high, so the readings must
// rise strictly: two equal neighbours would make its divisor 0.
struct VacuumPoint {
    int reading;
    double pressure;
};
// The gauge's calibration, in ascending reading order.
constexpr VacuumPoint kVacuumTable[] = {
    {169, 0.0},   {180, 0.001}, {197, 0.003}, {223, 0.005}, {241, 0.007}, {266, 0.01},
    {396, 0.03},  {481, 0.05},  {560, 0.07},  {654, 0.1},   {1048, 0.3},  {1281, 0.5},
    {1446, 0.7},  {1621, 1.0},  {2126, 3.0},  {2304, 5.0},  {2395, 7.0},  {2457, 10.0},
    {2573, 30.0}, {2597, 50.0}, {2608, 70.0}, {2615, 100.0},
};

}  // namespace

DriverSpectralPDCI::~DriverSpectralPDCI() { DriverSpectralPDCI::Close(); }

bool DriverSpectralPDCI::Open() {
    // A path still held means an earlier Open, which is closed before the library is looked up
    // again.
    if (LibraryPath() != nullptr) Close();
    if (!PathValuesMigrate(kDriverPathValuesMigrated)) return false;
    if (!LibraryPathFind(kLibrarySpectralPDCI.value, kLibrarySpectralPDCI.file, platform::kKeyQueryValue)) {
        return false;
    }
    if (!LibraryLoad(library_, kLibrarySpectralPDCI.loadFailed)) return false;
    if (!EntryPointsResolve(library_, kTextEntryPointMissing, kEntryPointNames, entryPoints_)) return false;
    StatusTextSet(L"Working!");
    return true;
}

bool DriverSpectralPDCI::Close() { return CloseCommon(library_); }

bool DriverSpectralPDCI::IsDriverSpectralPDCI() const { return true; }

// The index is ignored. A null buffer or a length of 0 or less gets no text, yet the answer is
// still true and the status text is cleared.
bool DriverSpectralPDCI::CameraNameGet(int, wchar_t* buffer, int length) {
    if (buffer != nullptr && length > 0) {
        platform::FormatWide(buffer, static_cast<size_t>(length), L"%s", kFamilyKeySpectralPDCI);
    }
    StatusTextSet(L"");
    return true;
}

void DriverSpectralPDCI::ConfigurationNote(const uint32_t (&)[kBlockWords]) {}
void DriverSpectralPDCI::FormatNote(const uint32_t (&)[kBlockWords]) {}
void DriverSpectralPDCI::ReadoutNote(int32_t, const Camera*, int32_t) {}

// Interpolates linearly between the two neighbouring points and clamps outside the table: 169 or
// less gives 0.0, 2615 or more gives 100.0. A reading of 210 lies halfway between 197 (0.003) and
// 223 (0.005), so the result is 0.003 + 0.002 * 13 / 26 = 0.004.
double DriverSpectralPDCI::VacuumPressure(int reading) {
    const VacuumPoint* first = std::begin(kVacuumTable);
    const VacuumPoint* last = std::end(kVacuumTable) - 1;
    if (reading <= first->reading) return first->pressure;
    if (reading >= last->reading) return last->pressure;
    // The clamps above guarantee a reading strictly between the first and last rows, so the search
    // can start at the second row and needs no end check.
    const VacuumPoint* above = first + 1;
    while (above->reading < reading) ++above;
    const VacuumPoint* below = above - 1;
    if (above->reading == reading) return above->pressure;
    return below->pressure + (above->pressure - below->pressure) * (reading - below->reading) /
                                 static_cast<double>(above->reading - below->reading);
}

}  // namespace zyra
