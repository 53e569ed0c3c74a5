/*
 * Ties each operation's host syntax to the code behind it in one table and runs the host's calls
 * through that table. RegisterAll gives the host a row's template, its block size and a small
 * handler that knows just its row index. A call goes from that handler to Run, which checks that
 * the parameters are present and then, unless the row does everything itself, translates the
 * leading handle, tests the camera's state, runs the row and stores the results. Static assertions
 * compare the rows with the declared names, the count and the parameter layout, so a mismatch
 * stops the build.
 */
#include "host/OperationTable.h"

#include <array>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <utility>

#include "camera/Camera.h"
#include "camera/SettingsFile.h"
#include "core/HandleRegistry.h"
#include "session/Session.h"
#include "host/CameraOperations.h"
#include "host/FrameTransfer.h"
#include "host/HostLink.h"
#include "host/MechanicalCall.h"
#include "host/OperationNames.h"
#include "host/OperationCall.h"
#include "host/OperationResults.h"
#include "host/SessionOperations.h"

namespace zyra {

namespace {

using P = const ParameterBlock&;
using R = OperationResults&;
using Row = Operation;

// Names the Run function generated for one method, so that a row can hold it as a plain function
// pointer. TextCapacity matters to methods that answer text and has to agree with the buffer size
// the method expects.
template <auto Method, size_t TextCapacity = OperationResults::kTextCapacity>
constexpr auto Call = &MechanicalCall<Method, TextCapacity>::Run;

// State tests that Run calls on the camera before the row's body. A row picks the one its
// operation needs: cooling control and the service information ask just for kOpen, while settings
// such as gain, binning and exposure ask for kIdle.
constexpr Operation::CameraCheck kOpen = &Camera::RequireOpen;
constexpr Operation::CameraCheck kIdle = &Camera::RequireIdle;
// The rows that begin an acquisition use kUnlocked; the size query and the start that follow use
// kLocked. The expected order of calls is therefore begin, start, then the kRunning query for
// available frames.
constexpr Operation::CameraCheck kUnlocked = &Camera::RequireUnlocked;
constexpr Operation::CameraCheck kLocked = &Camera::RequireLocked;
constexpr Operation::CameraCheck kRunning = &Camera::RequireRunning;

// Names are read into 260 characters; every other text into 520.
constexpr size_t kNameCapacity = 260;
// The capacity is repeated here as a template argument for the name rows. If the session's own
// constant changes alone, the build stops instead of the two sizes drifting apart.
static_assert(kNameCapacity == Session::kNameCapacity);

// The templates are the host language's syntax of these operations: users'
// procedures are written against them, letter for letter.
constexpr Operation kOperations[] = {
    Row::Own("ZYRAOpen varName:handle,varName:status", SessionOperations::Open, ""),
    Row::Own("ZYRAClose number:handle", SessionOperations::Close),
    Row::Handled("ZYRASettingsOpenCamera number:zyra_handle,varName:settings,varName:camera_handle_name,"
                 "varName:status",
                 SessionOperations::SettingsOpenCamera, "ZYRAConfigureCamera"),
    Row::Handled("ZYRACameraOpen number:zyra_handle,string:settings,varName:camera_handle_name,varName:status",
                 SessionOperations::CameraOpen),
    Row::Own("ZYRAGetStatusText number:zyra_handle,number:error,varName:message_name",
             SessionOperations::GetStatusText, ""),
    Row::Handled("ZYRADialogCameraSelector number:zyra_handle,varName:canceled_name,varName:camera_handle_name,"
                 "varName:status",
                 SessionOperations::DialogCameraSelector),
    Row::Mechanical("ZYRAGetCameraCount number:zyra_handle,varName:count_name,varName:status",
                    Call<&Session::CameraCount>),
    Row::Mechanical("ZYRAGetCameraName number:zyra_handle,number:index,varName:camera_name,varName:status",
                    Call<&Session::CameraName, kNameCapacity>),
    Row::Handled("ZYRASettingsRestoreCamera number:zyra_handle,varName:camera_handle_name,varName:status",
                 SessionOperations::SettingsRestoreCamera),
    Row::Own("ZYRACameraClose number:camera_handle", CameraOperations::CameraClose),
    Row::Mechanical("ZYRASettingsSaveCamera number:camera_handle,varName:status", kIdle,
                    [](Camera& c, P, R) -> Status { return SettingsFileSave(c); }),
    Row::Mechanical("ZYRACameraIsVendor number:camera_handle,number:vendor,varName:is_vendor_name,varName:status",
                    kOpen, Call<&Camera::CameraIsVendor>),
    Row::Mechanical("ZYRACameraGetName number:camera_handle,varName:value_name,varName:status", kOpen,
                    Call<&Camera::CameraGetName, kNameCapacity>),
    Row::Mechanical("ZYRADialogCamera number:camera_handle,varName:canceled_name,varName:status", kIdle,
                    Call<&Camera::DialogCamera>),
    Row::Mechanical("ZYRADialogImage number:camera_handle,varName:canceled_name,varName:status", kIdle,
                    Call<&Camera::DialogImage>),
    // The empty-argument check comes before the state check here, after it
    // in ZYRASettingGet.
    Row::Handled("ZYRASettingSet number:camera_handle,string:tag,string:value,varName:status", nullptr,
                 CameraOperations::SettingSet),
    Row::Handled("ZYRASettingGet number:camera_handle,string:tag,varName:value,varName:status", kIdle,
                 CameraOperations::SettingGet),
    Row::Handled("ZYRASettingsGet number:camera_handle,varName:settings_name,varName:status", kIdle,
                 CameraOperations::SettingsGet),
    Row::Mechanical("ZYRATemperaturePowerOnCooling number:camera_handle,varName:status", kOpen,
                    Call<&Camera::TemperaturePowerOnCooling>),
    Row::Mechanical("ZYRATemperaturePowerOffCooling number:camera_handle,varName:status", kOpen,
                    Call<&Camera::TemperaturePowerOffCooling>),
    Row::Mechanical("ZYRATemperatureGet number:camera_handle,varName:temperature_name,varName:lock_name,"
                    "varName:hardware_name,varName:status",
                    kOpen, Call<&Camera::TemperatureGet>),
    Row::Mechanical("ZYRATemperatureSetSetpoint number:camera_handle,number:value,varName:status", kIdle,
                    Call<&Camera::TemperatureSetSetpoint>),
    Row::Mechanical("ZYRATemperatureGetSetpoint number:camera_handle,varName:setpoint_name,varName:minimum_name,"
                    "varName:maximum_name,varName:range_name,varName:status",
                    kIdle, Call<&Camera::TemperatureGetSetpoint>),
    Row::Mechanical("ZYRAShutterGet number:camera_handle,varName:mode_name,varName:status", kIdle,
                    Call<&Camera::ShutterGet>),
    Row::Mechanical("ZYRAShutterSet number:camera_handle,number:mode,varName:status", kIdle,
                    Call<&Camera::ShutterSet>),
    Row::Mechanical("ZYRAShutterModeAvailable number:camera_handle,number:mode,varName:available_name,"
                    "varName:status",
                    kIdle, Call<&Camera::ShutterModeAvailable>),
    Row::Mechanical("ZYRAROIClear number:camera_handle,varName:status", kIdle, Call<&Camera::ROIClear>),
    Row::Mechanical("ZYRASensorGetParameters number:camera_handle,varName:x_name,varName:y_name,"
                    "varName:pixel_depth_name,varName:status",
                    kIdle, Call<&Camera::SensorGetParameters>),
    Row::Mechanical("ZYRABinningXAvailable number:camera_handle,number:binning_x,varName:valid_name,varName:status",
                    kIdle, Call<&Camera::BinningXAvailable>),
    Row::Mechanical("ZYRABinningYAvailable number:camera_handle,number:binning_y,varName:valid_name,varName:status",
                    kIdle, Call<&Camera::BinningYAvailable>),
    Row::Mechanical("ZYRABinningSet number:camera_handle,number:binning_x,number:binningY,varName:status", kIdle,
                    Call<&Camera::BinningSet>),
    Row::Mechanical("ZYRAROISet number:camera_handle,number:x1,number:y1,number:x2,number:y2,varName:status", kIdle,
                    Call<&Camera::ROISet>),
    Row::Mechanical("ZYRAGainGetCount number:camera_handle,varName:count_name,varName:status", kIdle,
                    Call<&Camera::GainGetCount>),
    Row::Mechanical("ZYRAGainGet number:camera_handle,number:index,varName:gain_name,varName:status", kIdle,
                    Call<&Camera::GainGet>),
    Row::Mechanical("ZYRAGainSet number:camera_handle,number:index,varName:status", kIdle, Call<&Camera::GainSet>),
    Row::Mechanical("ZYRAGainGetCurrent number:camera_handle,varName:gain_name,varName:status", kIdle,
                    [](Camera& c, P, R r) -> Status {
                        // GainIndex returns the value itself and no Status, so a lambda stands in
                        // for Call. The value becomes result 0 and goes to the first varName
                        // parameter, gain_name; the status variable comes after it.
                        r.Put(c.GainIndex());
                        return STATUS_NO_ERROR;
                    }),
    Row::Mechanical("ZYRAModeGetCount number:camera_handle,varName:count_name,varName:status", kIdle,
                    Call<&Camera::ModeGetCount>),
    Row::Mechanical("ZYRAModeGet number:camera_handle,number:index,varName:mode_name,varName:status", kIdle,
                    Call<&Camera::ModeGet>),
    Row::Mechanical("ZYRAModeSet number:camera_handle,number:index,varName:status", kIdle, Call<&Camera::ModeSet>),
    Row::Mechanical("ZYRAModeGetCurrent number:camera_handle,varName:mode_name,varName:status", kIdle,
                    Call<&Camera::ModeGetCurrent>),
    Row::Mechanical("ZYRAExposureTimeGetRange number:camera_handle,varName:minimum,varName:maximu,"
                    "varName:resolution,varName:status",
                    kIdle, Call<&Camera::ExposureTimeGetRange>),
    Row::Mechanical("ZYRAExposureTimeSet number:camera_handle,number:value,varName:status", kIdle,
                    Call<&Camera::ExposureTimeSet>),
    Row::Mechanical("ZYRAExposureTimeGet number:camera_handle,varName:exposure,varName:status", kIdle,
                    Call<&Camera::ExposureTimeGet>),
    Row::Mechanical("ZYRATriggerGet number:camera_handle,varName:mode,varName:status", kIdle,
                    Call<&Camera::TriggerGet>),
    Row::Mechanical("ZYRATriggerSet number:camera_handle,number:mode,varName:status", kIdle,
                    Call<&Camera::TriggerSet>),
    Row::Mechanical("ZYRATriggerModeAvailable number:camera_handle,number:mode,varName:available,varName:status",
                    kIdle, Call<&Camera::TriggerModeAvailable>),
    Row::Own("ZYRAAcquisitionAbort number:camera_handle", CameraOperations::AcquisitionAbort),
    Row::Mechanical("ZYRAAcquisitionBeginContinuous number:camera_handle,varName:status", kUnlocked,
                    Call<&Camera::AcquisitionBeginContinuous>),
    Row::Mechanical("ZYRAAcquisitionBeginFocus number:camera_handle,varName:status", kUnlocked,
                    Call<&Camera::AcquisitionBeginFocus>),
    Row::Mechanical("ZYRAAcquisitionBeginSequence number:camera_handle,number:frames,varName:status", kUnlocked,
                    Call<&Camera::AcquisitionBeginSequence>),
    Row::Own("ZYRAAcquisitionEnd number:camera_handle", CameraOperations::AcquisitionEnd),
    Row::Own("ZYRAAcquisitionStop number:camera_handle", CameraOperations::AcquisitionStop),
    Row::Mechanical("ZYRAAcquisitionFramesAvailable number:camera_handle,varName:frames,varName:status", kRunning,
                    Call<&Camera::AcquisitionFramesAvailable>),
    Row::Own("ZYRAAcquisitionGetFrames number:camera_handle,number:frames,number:roi,"
             "dataFolderAndName:new_data_folder,varName:time_name,varName:status",
             FrameTransfer::GetFrames),
    Row::Mechanical("ZYRAAcquisitionGetSize number:camera_handle,number:roi,varName:bytes,varName:x_pixels,"
                    "varName:y_pixels,varName:status",
                    kLocked, Call<&Camera::AcquisitionGetSize>),
    Row::Mechanical("ZYRAAcquisitionStart number:camera_handle,varName:status", kLocked,
                    Call<&Camera::AcquisitionStart>),
    Row::Own("ZYRACameraGetStatusText number:camera_handle,number:error,varName:status",
             CameraOperations::GetStatusText),
    Row::Mechanical("ZYRACameraServiceGet number:camera_handle,varName:information,varName:status", kOpen,
                    Call<&Camera::CameraServiceGet>)
        .Traced("ZYRAServiceGet"),
    Row::Mechanical("ZYRARotateReset number:camera_handle,varName:status", kIdle, Call<&Camera::RotateReset>),
    Row::Mechanical("ZYRARotateSet number:camera_handle,number:count,varName:status", kIdle,
                    Call<&Camera::RotateSet>),
    Row::Mechanical("ZYRARotateMirrorX number:camera_handle,varName:status", kIdle, Call<&Camera::RotateMirrorX>),
    Row::Mechanical("ZYRARotateMirrorY number:camera_handle,varName:status", kIdle, Call<&Camera::RotateMirrorY>),
    Row::Mechanical("ZYRACameraServiceIntervalGet number:camera_handle,varName:interval,varName:status", kIdle,
                    Call<&Camera::CameraServiceIntervalGet>),
    Row::Mechanical("ZYRACameraServiceIntervalSet number:camera_handle,number:value,varName:status", kIdle,
                    Call<&Camera::CameraServiceIntervalSet>),
    Row::Mechanical("ZYRATestSet number:zyra_handle,number:index,number:value,varName:status",
                    Call<&Session::TestSet>),
};
// Handlers are generated from kCount and index this array, so the two sizes must agree. Adding an
// operation means changing the declared name list, this table and kCount together.
static_assert(std::size(kOperations) == OperationTable::kCount);

// Every template parses, rows that translate a handle take it first, and
// rows that store a status name it last. (The builders give each row exactly
// one way to run.)
constexpr bool WellFormed(const Operation& row) {
    // BlockMap::Of answers an empty map for a template that does not parse or has more than eight
    // parameters, so size 0 catches both. The count test also has to come before kinds[map.count -
    // 1], which would wrap around at a count of 0.
    const BlockMap& map = row.map;
    if (map.size == 0 || map.count == 0) return false;
    // These rows read their own parameters and need not end in a status: ZYRAClose has just a
    // handle, and ZYRAOpen begins with a varName because there is no handle yet.
    if (row.subject == Operation::Subject::Own) return true;
    // Run reads parameter 0 as the handle without looking at its kind, so it must be a Number
    // here. ZYRACameraIsVendor has four parameters: kinds[0] is the handle's Number and kinds[3]
    // is the VarName for the status.
    return map.kinds[0] == xop::ParameterKind::Number && map.kinds[map.count - 1] == xop::ParameterKind::VarName;
}
constexpr bool AllWellFormed() {
    for (const Operation& row : kOperations)
        if (!WellFormed(row)) return false;
    return true;
}
// Checked while compiling, so a mistyped template never reaches the host.
static_assert(AllWellFormed());

// The module's resources declare the registered operations to the host by
// these names, in this order; a row whose template begins with another name
// fails here with its index.
#define ZYRA_NAME_TEXT(name) #name,
// The macro turns each declared name into a string in list order, so entry i here belongs to
// kOperations[i].
constexpr std::string_view kDeclaredNames[] = {ZYRA_REGISTERED_OPERATIONS(ZYRA_NAME_TEXT)};
#undef ZYRA_NAME_TEXT
// Without equal lengths the row by row comparison below would run past the end of the names or
// leave the last ones unchecked.
static_assert(std::size(kDeclaredNames) == OperationTable::kCount);

// Tells whether a template starts with exactly this name. The character after the name must be a
// space or the end: a template beginning ZYRAGainGetCount does not match ZYRAGainGet, because
// position 11 holds C. A template shorter than the name already fails the first comparison, so the
// index after it stays in range.
constexpr bool Names(std::string_view form, std::string_view name) {
    return form.substr(0, name.size()) == name && (form.size() == name.size() || form[name.size()] == ' ');
}
template <size_t Row>
constexpr bool RowDeclared() {
    // The assertion sits in a template on the row number, so that the compiler's message names the
    // instantiation, and with it the row, that failed.
    static_assert(Names(kOperations[Row].form, kDeclaredNames[Row]), "the template's name is not the declared one");
    return true;
}
template <size_t... Row>
constexpr bool AllDeclared(std::index_sequence<Row...>) {
    // The fold instantiates RowDeclared for every index in the sequence. The result is true
    // whenever it compiles; the checking is done by the assertions inside.
    return (RowDeclared<Row>() && ...);
}
static_assert(AllDeclared(std::make_index_sequence<OperationTable::kCount>{}));

// The operations declared without a handler are named after camera slots.
#define ZYRA_CAMERA_SLOT(slot) static_assert(std::is_member_function_pointer_v<decltype(&Camera::slot)>);
// Expands to one assertion for each of the 31 slot names. Taking the member's address already
// fails to compile if Camera has no member of that name, so renaming a slot there forces the
// declared list to follow.
ZYRA_UNHANDLED_CAMERA_OPERATIONS(ZYRA_CAMERA_SLOT)
#undef ZYRA_CAMERA_SLOT

template <size_t Index>
int32_t Handler(void* block) {
    // The host passes a handler nothing but the parameter block, so the row number has to be part
    // of the function itself. Each index gives a separate function with its own address.
    return OperationTable::Run(Index, block);
}

// Builds the array of handler addresses from an index sequence, so that entry i runs row i without
// a second list to keep in step with the table.
template <size_t... Index>
constexpr std::array<xop::OperationHandler, sizeof...(Index)> Handlers(std::index_sequence<Index...>) {
    return {&Handler<Index>...};
}
constexpr auto kHandlers = Handlers(std::make_index_sequence<OperationTable::kCount>{});

}  // namespace

// The index must be below kCount; it is not checked here.
const Operation& OperationTable::At(size_t index) { return kOperations[index]; }

// Template, block size and handler are taken from the same index, which is what keeps a host call
// tied to the right row. Rows accepted before a refusal are not withdrawn here.
int32_t OperationTable::RegisterAll() {
    for (size_t i = 0; i < kCount; ++i) {
        const int32_t error = HostLink::Register(kOperations[i].form, kOperations[i].map.size, kHandlers[i]);
        if (error != xop::kErrorNone) return error;
    }
    return xop::kErrorNone;
}

// Takes one host call through its steps: presence of the parameters, handle, camera state, body,
// results. The order matters, since each step relies on the one before, and the step passed to
// Fail records where a call stopped.
int32_t OperationTable::Run(size_t index, void* block) {
    const Operation& row = kOperations[index];
    // The call is given a number counted from one: ZYRAOpen in row 0 gets 1, and ZYRATestSet in
    // row 64 gets 65.
    OperationCall call(row, static_cast<int>(index + 1), block);
    // This comes before anything reads the block. The missing parameter may be the status variable
    // itself, so the answer is a host error and not a Status through Fail.
    if (!call.Parameters().AllPresent()) return xop::kErrorMissingParameter;
    HandleRegistry& registry = HandleRegistry::Instance();
    OperationResults results;
    Status status = STATUS_NO_ERROR;
    switch (row.subject) {
        case Operation::Subject::Own:
            // The handler does its own translating, checking and storing, and its answer goes to
            // the host as it is. That lets ZYRAClose, for one, run without the refusals below.
            return row.ownHandler(call);
        case Operation::Subject::Session: {
            Session* session = registry.TranslateSession(call.Integer(0));
            // Covers a handle that the registry does not know as a session's, so nothing below
            // sees a null session.
            if (session == nullptr)
                return call.Fail(STATUS_XOP_INVALID_SESSION_HANDLE, OperationCall::kStepTranslate);
            // A row has either a handler or a body. A handler stores its own outputs and returns
            // the final answer; a body just fills results and leaves the rest to the lines after
            // the switch.
            if (row.sessionHandler != nullptr) return row.sessionHandler(call, *session);
            status = row.sessionBody(*session, call.Parameters(), results);
            break;
        }
        case Operation::Subject::Camera: {
            Camera* camera = registry.TranslateCamera(call.Integer(0));
            if (camera == nullptr) return call.Fail(STATUS_XOP_INVALID_CAMERA_HANDLE, OperationCall::kStepTranslate);
            // A null check means that the handler looks at the state itself. ZYRASettingSet needs
            // this because its arguments are examined first.
            if (row.check != nullptr) {
                // A refusal ends the call with the camera's own status, before the body or handler
                // has touched anything.
                if (const Status refusal = (camera->*row.check)(); refusal != STATUS_NO_ERROR)
                    return call.Fail(refusal, OperationCall::kStepCheck);
            }
            if (row.cameraHandler != nullptr) return row.cameraHandler(call, *camera);
            // The body reads its arguments from the block and puts its outputs in results. The
            // caller's variables are not written until its status is known.
            status = row.cameraBody(*camera, call.Parameters(), results);
            break;
        }
    }
    // On failure the gathered results are dropped, so the caller never gets values from a body
    // that reported an error halfway.
    if (status != STATUS_NO_ERROR) return call.Fail(status, OperationCall::kStepCall);
    // Reached only by session and camera bodies that succeeded; rows with handlers have returned
    // above.
    return call.Finish(results);
}

}  // namespace zyra
