/*
 * Copies acquired frames from a camera into a wave named by the caller. GetFrames checks the
 * parameters and the camera's state, asks the camera for the frame size, and has FrameWave keep a
 * wave that Fits accepts or make a new one. The camera then fills the locked wave directly, and
 * the elapsed time goes into a host variable.
 */
#include "host/FrameTransfer.h"

#include "camera/Camera.h"
#include "core/HandleRegistry.h"
#include "host/HostLink.h"
#include "host/OperationCall.h"

namespace zyra {

namespace {
// Parameters of ZYRAAcquisitionGetFrames.
constexpr size_t kHandle = 0, kFrames = 1, kROI = 2, kWave = 3, kTime = 4;
}  // namespace

int32_t FrameTransfer::GetFrames(OperationCall& call) {
    const int32_t frames = call.Integer(kFrames);
    // Numbers arrive as doubles, so the integer forms mean nothing until both values are known to
    // be finite.
    if (frames < 1 || !call.Parameters().IsFinite(kFrames) || !call.Parameters().IsFinite(kROI))
        return call.Fail(STATUS_XOP_INVALID_PARAMETER, OperationCall::kStepArgument);
    Camera* camera = HandleRegistry::Instance().TranslateCamera(call.Integer(kHandle));
    if (camera == nullptr) return call.Fail(STATUS_XOP_INVALID_CAMERA_HANDLE, OperationCall::kStepTranslate);
    if (const Status status = camera->RequireFramesReadable(); status != STATUS_NO_ERROR)
        return call.Fail(status, OperationCall::kStepCheck);
    const int32_t roi = call.Integer(kROI);
    int bytes = 0, x = 0, y = 0;
    if (const Status status = camera->AcquisitionGetSize(roi, &bytes, &x, &y); status != STATUS_NO_ERROR)
        return call.Fail(status, OperationCall::kStepCall);

    xop::WaveHandle wave = nullptr;
    if (const int32_t error = FrameWave(call.Parameters().FolderAndName(kWave), x, y, frames, &wave);
        error != xop::kErrorNone)
        return error;

    // Locked, the block cannot move while the camera writes into it.
    const xop::HandleState state = xop::HGetState(wave);
    // Moved before locking, since a locked block stays where it is; the data address is taken only
    // after the lock.
    xop::MoveHHi(wave);
    xop::HLock(wave);
    auto* data = static_cast<uint16_t*>(HostLink::WaveData(wave));
    uint32_t elapsed = 0;
    int copied = 0;
    const Status status = camera->AcquisitionGetFrames(frames, roi, data, &elapsed, &copied);
    // Restored before the status is examined, so a failed copy does not leave the wave locked, and
    // a wave locked beforehand stays locked.
    xop::HSetState(wave, state);
    if (status != STATUS_NO_ERROR) return call.Fail(status, OperationCall::kStepCopy);

    HostLink::WaveModified(wave);
    if (const int32_t error = call.StoreNumber(kTime, static_cast<double>(elapsed)); error != xop::kErrorNone)
        return error;
    HostLink::Update();
    return call.Succeed();
}

bool FrameTransfer::Fits(xop::WaveHandle wave, int32_t x, int32_t y, int32_t frames, int32_t* error) {
    *error = xop::kErrorNone;
    // False with no error means the wave is to be made; false with an error makes FrameWave give
    // up.
    if (wave == nullptr || HostLink::WaveType(wave) != kFrameType) return false;
    int32_t dimensions = 0;
    xop::HostCount sizes[xop::kMaxDimensions + 1] = {};
    *error = HostLink::WaveDimensions(wave, &dimensions, sizes);
    if (*error != xop::kErrorNone) return false;
    // Extra layers are accepted: a wave with 20 layers serves a request for 10 frames. A single
    // frame needs exactly two dimensions, so even a one-layer wave is replaced.
    if (frames == 1 ? dimensions != 2 : (dimensions != 3 || sizes[2] < frames)) return false;
    return sizes[0] == x && sizes[1] == y;
}

int32_t FrameTransfer::FrameWave(const xop::DataFolderAndName& target, int32_t x, int32_t y, int32_t frames,
                                 xop::WaveHandle* wave) {
    *wave = HostLink::WaveFind(target.dataFolder, target.name);
    int32_t error = xop::kErrorNone;
    if (Fits(*wave, x, y, frames, &error)) return xop::kErrorNone;
    if (error != xop::kErrorNone) return error;
    // The first 0 ends the list: 10 frames of 640 × 480 give {640, 480, 10, 0, 0}, one frame {640,
    // 480, 0, 0, 0}.
    const xop::HostCount sizes[xop::kMaxDimensions + 1] = {x, y, frames > 1 ? frames : 0, 0, 0};
    return HostLink::WaveMake(wave, target.dataFolder, target.name, sizes, kFrameType);
}

}  // namespace zyra
