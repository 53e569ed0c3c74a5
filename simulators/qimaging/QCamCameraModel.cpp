#include "QCamCameraModel.h"

namespace zyra::simulators::qimaging {

const std::vector<uint32_t>* QCamCameraModel::SpeedList(uint32_t port) const {
    if (port == 1 && !emPortSpeeds.empty()) return &emPortSpeeds;
    auto found = lists.find(qprmReadoutSpeed);
    return found != lists.end() ? &found->second : nullptr;
}

const std::vector<uint32_t>* QCamCameraModel::List(uint32_t key, uint32_t port) const {
    if (key == qprmReadoutSpeed) return SpeedList(port);
    auto found = lists.find(key);
    return found != lists.end() ? &found->second : nullptr;
}

bool QCamModelKnown(uint32_t kind) { return kind >= kModelCooledMono && kind <= kModelUncooled; }

QCamCameraModel QCamModelMake(uint32_t kind) {
    QCamCameraModel m;
    m.kind = kind;
    // The cooled monochrome camera offers everything the back-end reads.
    m.info = {{qinfCooled, 1},          {qinfNormGainDecimals, 3}, {qinfIntensifierDecimals, 2},
              {qinfRegulatedCooling, 1}, {qinfFanControl, 1},      {qinfHighSensitivityMode, 1},
              {qinfBlackoutMode, 1},     {qinfAsymmetricalBinning, 0}, {qinfEMGain, 1},
              {qinfOpenDelay, 1},        {qinfCloseDelay, 1}};
    m.lists = {{qprmBinning, {1, 2, 4, 8}},    {qprmReadoutSpeed, {0, 1, 2}}, {qprmTriggerType, {0, 1, 2, 3, 4}},
               {qprmCoolerActive, {0, 1}},     {qprmImageFormat, {2, 3}},     {qprmShutterState, {0, 1, 2}},
               {qprmSyncb, {0, 1}},            {qprmCameraMode, {0, 1}},      {qprmFan, {1, 2, 3, 4}},
               {qprmReadoutPort, {0}},         {qprmClearingMode, {0, 1}}};
    m.ranges = {{qprmTriggerDelay, {0, 1000000}}, {qprmNormalizedGain, {500000, 10000000}},
                {qprmEMGain, {1, 255}},           {qprmOpenDelay, {0, 100000}},
                {qprmCloseDelay, {0, 100000}}};
    m.rangesS32 = {{qprmS32AbsoluteOffset, {-100, 100}}};
    m.ranges64 = {{qprm64Exposure, {10000, 10000000000000LL}}, {qprm64IntensifierGain, {1000000, 50000000}}};
    switch (kind) {
        case kModelRoleraMGi:
            m.cameraType = QCAM_CAMERA_MODEL_ROLERA_MGI;
            m.width = 512;
            m.height = 512;
            m.info.erase(qinfFanControl);
            m.info[qinfEMGain] = 0;
            m.lists.erase(qprmFan);
            m.lists.erase(qprmShutterState);
            m.lists[qprmNormalizedGain] = {1, 2, 3, 4, 6, 8, 12, 16};
            m.lists[qprmTriggerType] = {0, 1, 3};
            m.ranges.erase(qprmNormalizedGain);
            m.ranges64.erase(qprm64IntensifierGain);
            break;
        case kModelEM:
            m.cameraType = 18;
            m.width = 1004;
            m.height = 1002;
            m.info[qinfAsymmetricalBinning] = 1;
            m.lists[qprmReadoutPort] = {0, 1};
            m.lists[qprmReadoutSpeed] = {1, 2, 3};
            m.emPortSpeeds = {0, 1};
            m.ranges[qprmEMGain] = {1, 1000};
            m.ranges64.erase(qprm64IntensifierGain);
            break;
        case kModelColour:
            m.cameraType = 11;
            m.ccdType = 1;
            break;
        case kModelMono8:
            m.lists[qprmImageFormat] = {QCAM_FORMAT_MONO8};
            break;
        case kModelUncooled:
            m.info.erase(qinfCooled);
            m.info.erase(qinfRegulatedCooling);
            m.lists.erase(qprmCoolerActive);
            break;
        default:
            break;
    }
    return m;
}

}  // namespace zyra::simulators::qimaging
