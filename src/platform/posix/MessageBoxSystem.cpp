#include "platform/common/MessageBoxSystem.h"

namespace zyra::platform {

// No desktop message box here: the text goes to standard error.
void MessageBoxSystem(const wchar_t* text, const wchar_t* caption, uint32_t flags, void* context) {
    MessageBoxToStandardError(text, caption, flags, context);
}

}  // namespace zyra::platform
