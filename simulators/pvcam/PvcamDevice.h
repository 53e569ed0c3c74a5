#pragma once
// The simulated PVCAM cameras behind "Pvcam32.dll" and "pv_icl32.dll": one
// member per entry point, answering PVCAM's error codes (0: accepted; the
// exports turn them into PVCAM's boolean and keep the last refusal for
// pl_error_code). Time comes in through Advance(); frames are written into
// the caller's buffers as they complete, as the camera's transfers would.
//
// Frame content: pixel (0, 0) of the n-th frame since the start (n from 1)
// holds n mod 65536, every other pixel (7n + x + 3y) mod 4096, (x, y) the
// pixel's first sensor column and row. A kinetics window is a frame; its rows
// count from the window's top, the rows that were exposed.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "backends/pvcam/PvcamApi.h"

namespace zyra::simulators::pvcam {

struct Parameter {
    pvc_i32 access = ACC_READ_WRITE;
    pvc_i32 current = 0;
    pvc_i32 defaultValue = 0;
    pvc_i32 minimum = 0;
    pvc_i32 maximum = 0;
    pvc_i32 increment = 1;
    // Named values of an enumeration, in order; empty for a number.
    std::vector<std::pair<pvc_i32, std::string>> names;
};

struct SpeedEntry {
    pvc_i32 bitDepth;
    pvc_i32 pixelTimeNs;
    pvc_i32 gainMaximum;
};

struct Port {
    pvc_i32 value;
    std::string name;
    std::vector<SpeedEntry> speeds;
};

struct CameraModel {
    std::string name;
    std::string chip;
    std::vector<Port> ports;
    std::map<pvc_u32, Parameter> parameters;
};

// The models the library knows by name; the default camera list has them all.
const std::vector<CameraModel>& Catalogue();

class PvcamDevice {
  public:
    PvcamDevice();

    void Reset();
    void Advance(int64_t nowMicroseconds);

    // ---- control ----
    // The attached cameras by model name, comma-separated; false (nothing
    // changed) for an unknown name or while PVCAM is initialised.
    bool CamerasSet(const std::string& names);
    bool ChipNameSet(int camera, const std::string& chip);
    // Changes one attribute of a parameter; ATTR_AVAIL 0 removes it, 1 adds
    // a read-write number. False for an unknown camera or attribute.
    bool ParameterSet(int camera, pvc_u32 id, pvc_i16 attribute, pvc_i32 value);
    // The named values of an enumeration ("Value n" names).
    bool ParameterEnumerate(int camera, pvc_u32 id, const pvc_i32* values, int count);
    void VersionSet(pvc_u16 version) { version_ = version; }
    // The running acquisition fails: the status calls report READOUT_FAILED.
    bool ReadoutFault();

    // ---- Pvcam32.dll ----
    pvc_i16 pl_pvcam_init();
    pvc_i16 pl_pvcam_uninit();
    pvc_i16 pl_pvcam_get_ver(pvc_u16* version);
    pvc_i16 pl_cam_get_diags(pvc_i16 hcam);
    pvc_i16 pl_cam_open(const char* name, pvc_i16* hcam, pvc_i16 mode);
    pvc_i16 pl_cam_close(pvc_i16 hcam);
    pvc_i16 pl_exp_init_seq();
    pvc_i16 pl_exp_setup_seq(pvc_i16 hcam, pvc_u16 exposures, pvc_u16 regionCount, const PvcamRegion* regions,
                             pvc_i16 mode, pvc_u32 exposure, pvc_u32* streamBytes);
    pvc_i16 pl_exp_setup_cont(pvc_i16 hcam, pvc_u16 regionCount, const PvcamRegion* regions, pvc_i16 mode,
                              pvc_u32 exposure, pvc_u32* frameBytes, pvc_i16 bufferMode);
    pvc_i16 pl_exp_check_cont_status(pvc_i16 hcam, pvc_i16* status, pvc_u32* bytes, pvc_u32* buffers);
    pvc_i16 pl_exp_stop_cont(pvc_i16 hcam, pvc_i16 state);
    pvc_i16 pl_exp_get_oldest_frame(pvc_i16 hcam, void** frame);
    pvc_i16 pl_exp_get_latest_frame(pvc_i16 hcam, void** frame);
    pvc_i16 pl_exp_unlock_oldest_frame(pvc_i16 hcam);
    pvc_i16 pl_set_param(pvc_i16 hcam, pvc_u32 id, void* value);
    pvc_i16 pl_get_param(pvc_i16 hcam, pvc_u32 id, pvc_i16 attribute, void* value);
    pvc_i16 pl_get_enum_param(pvc_i16 hcam, pvc_u32 id, pvc_u32 index, pvc_i32* value, char* text,
                              pvc_u32 length);
    pvc_i16 pl_enum_str_length(pvc_i16 hcam, pvc_u32 id, pvc_u32 index, pvc_u32* length);
    pvc_i16 pl_exp_uninit_seq();
    pvc_i16 pl_exp_start_seq(pvc_i16 hcam, void* stream);
    pvc_i16 pl_exp_start_cont(pvc_i16 hcam, void* stream, pvc_u32 bytes);
    pvc_i16 pl_exp_finish_seq(pvc_i16 hcam, void* stream, pvc_i16 buffer);
    pvc_i16 pl_exp_abort(pvc_i16 hcam, pvc_i16 state);
    pvc_i16 pl_exp_check_status(pvc_i16 hcam, pvc_i16* status, pvc_u32* bytes);
    pvc_i16 pl_cam_get_name(pvc_i16 number, char* name);
    pvc_i16 pl_ccd_get_chip_name(pvc_i16 hcam, char* name);
    pvc_i16 pl_cam_get_total(pvc_i16* total);

    // ---- pv_icl32.dll ----
    pvc_i16 pl_exp_init_script();
    pvc_i16 pl_exp_listerr_script(pvc_i16 hcam, pvc_u16* line, pvc_u16* column, char* text, pvc_u32 length);
    pvc_i16 pl_exp_uninit_script();
    // The script: frames separated by ';' or line ends, each "x1 y1 x2 y2"
    // in sensor pixels with an optional "bx by" binning; '#' starts a comment.
    pvc_i16 pl_exp_setup_script(pvc_i16 hcam, const char* script, pvc_u16* frames, pvc_u32* streamBytes);
    pvc_i16 pl_exp_display_script(pvc_i16 hcam, pvc_u16* frames, PvcamScriptFrame* table);

  private:
    struct Camera {
        CameraModel model;
        bool open = false;
        pvc_i32 port = 0;   // index into model.ports
        pvc_i32 speed = 0;  // index into the port's speeds
        double temperature = 20.0;
    };

    enum class Kind { None, Sequence, Continuous, Script };

    struct Frame {  // one region of one exposure, or one script frame
        PvcamRegion region;
        uint32_t offset;  // in the stream, bytes
        uint32_t width, height;
    };

    Camera* CameraOf(pvc_i16 hcam);
    Parameter* Find(Camera& camera, pvc_u32 id);
    bool Settable(const Parameter& p) const { return p.access == ACC_READ_WRITE || p.access == ACC_WRITE_ONLY; }
    pvc_i32 Current(Camera& camera, pvc_u32 id);
    void SpeedApply(Camera& camera);
    pvc_i16 RegionsCheck(Camera& camera, pvc_u16 count, const PvcamRegion* regions) const;
    double ExposureSeconds(Camera& camera, pvc_u32 exposure);
    double ReadoutSeconds(Camera& camera, uint32_t pixels);
    // Writes frame `n` (from 1) of the given layout at `at`.
    static void FrameWrite(uint16_t* at, const PvcamRegion& region, uint32_t n, uint32_t rowOffset);
    void AcquisitionClear();
    void SequenceAdvance(int64_t now);
    void ContinuousAdvance(int64_t now);

    std::vector<Camera> cameras_;
    bool initialised_ = false;
    pvc_u16 version_ = 0x0300;
    int64_t now_ = 0;
    int64_t temperatureTime_ = 0;

    // The sequence PVCAM was set up for.
    bool sequenceInitialised_ = false;
    Kind kind_ = Kind::None;
    pvc_i16 hcam_ = -1;
    bool setUp_ = false;
    bool running_ = false;
    bool failed_ = false;
    bool kinetics_ = false;
    uint32_t kineticsWindow_ = 0;
    uint32_t exposures_ = 0;
    std::vector<Frame> layout_;  // one exposure (sequence, continuous) or all script frames
    uint32_t exposureBytes_ = 0;
    double exposureSeconds_ = 0;
    double frameSeconds_ = 0;  // exposure plus readout
    // Running.
    uint8_t* stream_ = nullptr;
    uint32_t streamBytes_ = 0;
    int64_t startTime_ = 0;
    uint32_t framesDone_ = 0;  // exposures (or script frames) written
    // Continuous: the circular buffer.
    pvc_i16 bufferMode_ = CIRC_NO_OVERWRITE;
    uint32_t slots_ = 0;
    uint32_t oldest_ = 0;  // number of frames unlocked so far (next oldest: oldest_ + 1)
    // Scripts.
    bool scriptInitialised_ = false;
    bool scriptSetUp_ = false;
    std::vector<Frame> script_;
    uint32_t scriptBytes_ = 0;
    pvc_u16 errorLine_ = 0, errorColumn_ = 0;
    std::string errorText_;
};

}  // namespace zyra::simulators::pvcam
