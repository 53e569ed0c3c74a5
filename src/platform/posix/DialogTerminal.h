#pragma once
// Dialogs as forms on the terminal the host runs on (ncurses).
#include <cstdint>

#include "platform/DialogWindow.h"

namespace zyra::platform {

// Standard input and output are a terminal that can show a form.
bool TerminalAvailable();

// Shows the dialog until the code behind it ends it; DialogRun's answers.
uint32_t TerminalDialogRun(const DialogTemplate& dialogTemplate, DialogEvents& events, intptr_t* result);

}  // namespace zyra::platform
