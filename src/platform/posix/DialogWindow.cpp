/*
 * Runs a dialog on a system without a desktop: scripted answers are tried first, then a form on
 * the terminal, and with neither the caller gets an error number. Failures leave as errno values,
 * which DialogErrorText turns back into text.
 */
#include "platform/DialogWindow.h"

#include <cerrno>

#include "platform/Text.h"
#include "platform/common/DialogScript.h"
#include "platform/posix/DialogTerminal.h"

namespace zyra::platform {
namespace {

constexpr const wchar_t* kNoUserInterface =
    L"there is no terminal to show it on, and no dialog answers are given (ZYRA_DIALOGS, zyrash --dialogs)";

}  // namespace

uint32_t DialogErrorNumber(DialogError error) {
    switch (error) {
        case DialogError::NoTemplate: return ENOENT;
        case DialogError::NoControl: return EINVAL;
        case DialogError::NoUserInterface: return ENOTTY;
        case DialogError::NoAnswers: return ENODATA;
    }
    return EINVAL;
}

size_t DialogErrorText(uint32_t error, wchar_t* buffer, size_t capacity) {
    if (error == DialogErrorNumber(DialogError::NoUserInterface)) return CopyWide(buffer, capacity, kNoUserInterface);
    return ScriptedErrorText(error, buffer, capacity);
}

uint32_t DialogRun(const DialogTemplate& dialogTemplate, void*, DialogEvents& events, intptr_t* result) {
    *result = 0;
    uint32_t error = 0;
    // True means the script took the dialog, so its error number, 0 included, is the answer and
    // the terminal is not tried as well.
    if (ScriptedDialogRun(dialogTemplate, events, result, &error)) return error;
    if (TerminalAvailable()) return TerminalDialogRun(dialogTemplate, events, result);
    return DialogErrorNumber(DialogError::NoUserInterface);
}

}  // namespace zyra::platform
