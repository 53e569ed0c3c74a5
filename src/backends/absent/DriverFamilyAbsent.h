#pragma once
// The wrapper of a family whose back-end this build does not contain. It
// finds the library path the real wrapper would load, through the same
// registry lookup, and fails to open with the family's load-failure text, so
// the catalogue and the report show the family as a user without its driver
// sees it. It never loads anything.
#include "drivers/Driver.h"
#include "drivers/DriverLibrary.h"

namespace zyra {

class DriverFamilyAbsent : public Driver {
public:
    // library: the family's library record, whose load-failure text names the
    // path; none for a family without a library, which fails with failureText.
    // access: the rights the real wrapper opens the driver key with.
    DriverFamilyAbsent(const ModuleResources* owner, const DriverLibrary* library, uint32_t access,
                              const wchar_t* failureText);
    ~DriverFamilyAbsent() override;

    // Always false, with the family's text.
    bool Open() override;
    bool Close() override;
    bool CameraNameGet(int index, wchar_t* buffer, int length) override;

private:
    const DriverLibrary* library_;
    uint32_t access_;
    const wchar_t* failureText_;
};

}  // namespace zyra
