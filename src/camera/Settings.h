#pragma once
// Base of the settings tables: the table's own detail message and the
// standard message formatters every table refusal uses. The message follows
// the device convention: written with the capacity 256, last character forced
// to 0; an empty message means no detail.
#include <cstddef>

#include "core/ModuleObject.h"
#include "core/Status.h"

namespace zyra {

// Types answered by SettingGetType of the name-and-handle interface.
enum SettingType : int {
    SETTING_TYPE_NONE = 0,
    SETTING_TYPE_REAL = 2,
    SETTING_TYPE_BOOLEAN = 4,
    SETTING_TYPE_CHOICE = 5,
};

class Settings : public ModuleObject {
public:
    // Quantity names of the standard messages.
    static constexpr const wchar_t* kQuantityExposureTime = L"exposure time";
    static constexpr const wchar_t* kQuantityAnalogGain = L"analog gain";
    static constexpr const wchar_t* kQuantityAnalogGainIndex = L"analog gain index";
    static constexpr const wchar_t* kQuantityIntensifierGain = L"intensifier gain";
    static constexpr const wchar_t* kQuantityBinningValueX = L"X binning value";
    static constexpr const wchar_t* kQuantityBinningValueY = L"Y binning value";
    static constexpr const wchar_t* kQuantityBinningX = L"x binning";
    static constexpr const wchar_t* kQuantityBinningY = L"y binning";
    static constexpr const wchar_t* kQuantityTriggerMode = L"trigger mode";
    static constexpr const wchar_t* kQuantityTemperature = L"temperature value";
    static constexpr const wchar_t* kQuantityRoiX1 = L"x1 coordinate for the ROI";
    static constexpr const wchar_t* kQuantityRoiX2 = L"x2 coordinate for the ROI";
    static constexpr const wchar_t* kQuantityRoiY1 = L"y1 coordinate for the ROI";
    static constexpr const wchar_t* kQuantityRoiY2 = L"y2 coordinate for the ROI";
    static constexpr const wchar_t* kQuantitySettingIndex = L"setting index";

    Settings();
    virtual ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The detail message as it stands (never none).
    const wchar_t* Message() const { return message_; }
    unsigned MessageCapacity() const { return messageCapacity_; }
    void MessageClear() { message_[0] = 0; }
    // Copies the detail message, cut to capacity - 1 characters and terminated.
    // Always 0; nothing is written when text is none or capacity is 0.
    Status MessageGet(wchar_t* text, size_t capacity) const;

    // Standard formatters; each overwrites the detail message.
    // "Invalid %s: %d."
    void MessageInvalidValue(const wchar_t* quantity, int value);
    // "Invalid %s: %d. The valid range is [%d, %d]."
    void MessageInvalidRange(const wchar_t* quantity, int value, int low, int high);
    // "Invalid %s: %.6f. The valid range is [%.6f, %.6f]."
    void MessageInvalidRealRange(const wchar_t* quantity, double value, double low, double high);
    // The unknown settings/action handle message with the handle.
    void MessageUnknownHandle(int handle);
    // "Unknown setting/action name: %s."
    void MessageUnknownName(const wchar_t* name);
    // The text itself, cut to 255 characters; none empties the message.
    void MessageSet(const wchar_t* text);
    // Any other message, in the module's format convention.
    void MessageFormat(const wchar_t* format, ...);

    // The plain-text refusal most operations end with: writes text, answers code.
    Status Refuse(Status code, const wchar_t* text);

private:
    wchar_t message_[kDetailCapacity];
    const unsigned messageCapacity_ = kDetailCapacity;
};

}  // namespace zyra
