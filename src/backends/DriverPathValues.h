#pragma once
// The driver-folder values of the older registry layout, in the order they
// are copied into the driver key by the wrappers that migrate it first. The
// list names the older products' values, some of no family of today, so it
// is one list the migrating families share.
namespace zyra {

inline constexpr const char* kDriverPathValuesMigrated[] = {
    "EDT_PDV_Driver_Path", "Roper_Driver_Path",     "RoperPI_Driver_Path", "PCO_Driver_Path",
    "SI_Driver_Path",      "Hamamatsu_Driver_Path", "Andor_Driver_Path",
};

}  // namespace zyra
