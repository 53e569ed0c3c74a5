#pragma once
// Where a camera family's vendor library is recorded and what it is called;
// each family's folder holds its own record. The 64-bit names belong to a
// Windows 64-bit build; the POSIX build loads the 32-bit names, which the
// simulated vendor libraries carry.
namespace zyra {

struct DriverLibrary {
    const char* value;         // string value of the driver key naming the folder; none: no registry value
    const char* file;          // library file
    const char* file64;        // library file of a 64-bit Windows build
    const wchar_t* loadFailed; // status text when loading fails; %s: the path
    bool migrationFirst;       // Open starts with the path-value migration
};

}  // namespace zyra
