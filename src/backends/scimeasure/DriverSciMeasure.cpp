/*
 * Runs one grabber wrapper on behalf of the cameras and keeps a table of the units they hold. Open
 * creates the wrapper through a virtual method, so the tracing variant changes only that step, and
 * Close destroys it. The camera count comes from the wrapper, so without one no index is valid.
 * Naming a camera opens and closes it on its unit, unless the claim table shows that unit in use.
 */
#include "backends/scimeasure/DriverSciMeasure.h"

#include "backends/scimeasure/CameraSciMeasureLittleJoe.h"
#include "backends/scimeasure/DriverEDTPCIDVDebug.h"
#include "platform/Text.h"

namespace zyra {

// The qualified call names the version that runs, since a destructor does not dispatch to a
// derived class. After an earlier Close it finds no grabber and does nothing.
DriverSciMeasure::~DriverSciMeasure() { DriverSciMeasure::Close(); }

DriverEDTPCIDV* DriverSciMeasure::GrabberCreate() { return new DriverEDTPCIDV(owner_); }

bool DriverSciMeasure::Open() {
    if (grabber_ == nullptr) {
        grabber_ = GrabberCreate();
        if (grabber_ == nullptr) {
            StatusTextSet(L"Insufficient memory");
            return false;
        }
    }
    if (!grabber_->Open()) {
        // The failure text is copied out first because it is read through the grabber, which the
        // next line destroys.
        grabber_->MessageGet(statusText_, kStatusTextCapacity);
        delete grabber_;
        grabber_ = nullptr;
        return false;
    }
    cameraCount_ = grabber_->CameraCountGet();
    StatusTextSet(L"Working");
    return true;
}

bool DriverSciMeasure::Close() {
    cameraCount_ = 0;
    if (grabber_ == nullptr) return true;
    const bool closed = grabber_->Close();
    delete grabber_;
    grabber_ = nullptr;
    return closed;
}

int DriverSciMeasure::CameraCountGet() { return grabber_ != nullptr ? grabber_->CameraCountGet() : 0; }

bool DriverSciMeasure::UnitClaim(int unit) {
    // A unit outside 0 to 63 has no entry in the table: the claim answers true but leaves no mark,
    // so UnitClaimed(64) stays false.
    if (unit < 0 || unit >= DriverEDTPCIDV::kUnitMaximum) return true;
    if (claimed_[unit]) return false;
    claimed_[unit] = true;
    return true;
}

void DriverSciMeasure::UnitRelease(int unit) {
    if (unit >= 0 && unit < DriverEDTPCIDV::kUnitMaximum) claimed_[unit] = false;
}

bool DriverSciMeasure::UnitClaimed(int unit) const {
    return unit >= 0 && unit < DriverEDTPCIDV::kUnitMaximum && claimed_[unit];
}

bool DriverSciMeasure::CameraNameGet(int index, wchar_t* buffer, int length) {
    if (index < 0 || index >= CameraCountGet()) {
        StatusTextSet(L"The requested camera is not available.");
        return false;
    }
    if (buffer != nullptr && length > 0) {
        platform::FormatWide(buffer, static_cast<size_t>(length), L"%s,%d", L"SciMeasure/RedShirtImaging", index);
    }
    // A unit in use is known to work; probing it would reconfigure its grabber under a running camera.
    if (UnitClaimed(index)) {
        StatusTextSet(L"");
        return true;
    }
    wchar_t identifier[16];
    platform::FormatWide(identifier, 16, L"%d", index);
    auto* camera = new CameraSciMeasureLittleJoe(owner_, this, identifier);
    if (camera == nullptr) {
        StatusTextSet(L"Cannot communicate to the camera due to insufficient memory!");
        return false;
    }
    const Status status = camera->CameraOpen();
    if (status == STATUS_NO_ERROR) {
        // The probe holds the use its close gives back, as the session does for its cameras.
        ReferenceIncrement();
        camera->CameraClose();
        delete camera;
        StatusTextSet(L"");
        return true;
    }
    wchar_t reason[kStatusTextCapacity];
    // The reason is fetched while the camera still exists, then built into this driver's own
    // status text.
    camera->GetStatusText(status, reason, kStatusTextCapacity);
    StatusTextFormat(L"Cannot comminucate to the camera. %s", reason);
    delete camera;
    return false;
}

// Closes the grabber here, so the base destructor's Close finds a null pointer.
DriverSciMeasureDebug::~DriverSciMeasureDebug() { DriverSciMeasure::Close(); }

DriverEDTPCIDV* DriverSciMeasureDebug::GrabberCreate() { return new DriverEDTPCIDVDebug(owner_); }

}  // namespace zyra
