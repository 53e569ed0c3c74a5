#pragma once
// Opens a help page of the installed product in the desktop's handler for web
// pages. What goes wrong is collected in one message for one message box.
#include <cstddef>
#include <cstdint>

#include "core/ModuleObject.h"

namespace zyra::kelpfin {

class ResourceContext;

class HelpLauncher : public ModuleObject {
public:
    static constexpr size_t kMessageCapacity = 1024;
    static constexpr size_t kPathCapacity = 260;

    explicit HelpLauncher(const ResourceContext& resources);

    // The page named by string pageString below the installation path of the
    // product named by string productString. False with the reasons in the
    // message.
    bool Open(uint32_t pageString, uint32_t productString);

    // Adds text to the message: after the first addition each is preceded by
    // "\r\n"; an addition is cut to the room left, and dropped when two
    // characters or fewer remain.
    void MessageAdd(const wchar_t* text);
    // The system's text for error, or the module's "A system error, %d, has
    // occurred." when the system has none.
    void SystemErrorAdd(uint32_t error);
    const wchar_t* Message() const { return message_; }
    // The message in a message box with the error icon, over the owner window.
    void MessageShow() const;

private:
    // String id formatted with one wide text.
    void StringAdd(uint32_t id, const wchar_t* text);

    const ResourceContext& resources_;
    wchar_t message_[kMessageCapacity] = {};
    size_t length_ = 0;
    unsigned additions_ = 0;
};

}  // namespace zyra::kelpfin
