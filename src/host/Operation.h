#pragma once
// One row of the operation table: the template the host parses, its block
// layout, the name its exit trace carries and what runs it.
//
// Most operations are mechanical: translate the handle, run the state check,
// call the library with the block's numbers, store what it answered. Those
// rows hold a check and a body; the runner does the rest. Rows with more to do
// hold a handler that gets the translated (and checked) object, or, for the
// few that treat a bad handle their own way, the bare call.
#include <cstdint>

#include "camera/Camera.h"
#include "core/Status.h"
#include "host/ParameterBlock.h"

namespace zyra {

class OperationCall;
class OperationResults;
class Session;

struct Operation {
    enum class Subject { Session, Camera, Own };

    using CameraCheck = Status (Camera::*)();
    using CameraBody = Status (*)(Camera&, const ParameterBlock&, OperationResults&);
    using SessionBody = Status (*)(Session&, const ParameterBlock&, OperationResults&);
    // Handlers answer the host: 0 or a host error.
    using CameraHandler = int32_t (*)(OperationCall&, Camera&);
    using SessionHandler = int32_t (*)(OperationCall&, Session&);
    using OwnHandler = int32_t (*)(OperationCall&);

    const char* form = nullptr;
    BlockMap map;
    // None: the operation's name. Empty: no exit trace.
    const char* traceName = nullptr;
    Subject subject = Subject::Own;
    CameraCheck check = nullptr;  // none: the handler checks for itself
    CameraBody cameraBody = nullptr;
    SessionBody sessionBody = nullptr;
    CameraHandler cameraHandler = nullptr;
    SessionHandler sessionHandler = nullptr;
    OwnHandler ownHandler = nullptr;

    static constexpr Operation Mechanical(const char* form, CameraCheck check, CameraBody body) {
        Operation row = Base(form, Subject::Camera);
        row.check = check;
        row.cameraBody = body;
        return row;
    }
    static constexpr Operation Mechanical(const char* form, SessionBody body) {
        Operation row = Base(form, Subject::Session);
        row.sessionBody = body;
        return row;
    }
    static constexpr Operation Handled(const char* form, CameraCheck check, CameraHandler handler) {
        Operation row = Base(form, Subject::Camera);
        row.check = check;
        row.cameraHandler = handler;
        return row;
    }
    static constexpr Operation Handled(const char* form, SessionHandler handler, const char* traceName = nullptr) {
        Operation row = Base(form, Subject::Session);
        row.sessionHandler = handler;
        row.traceName = traceName;
        return row;
    }
    static constexpr Operation Own(const char* form, OwnHandler handler, const char* traceName = nullptr) {
        Operation row = Base(form, Subject::Own);
        row.ownHandler = handler;
        row.traceName = traceName;
        return row;
    }
    constexpr Operation Traced(const char* name) const {
        Operation row = *this;
        row.traceName = name;
        return row;
    }

private:
    static constexpr Operation Base(const char* form, Subject subject) {
        Operation row;
        row.form = form;
        row.map = BlockMap::Of(form);
        row.subject = subject;
        return row;
    }
};

}  // namespace zyra
