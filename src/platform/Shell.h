#pragma once
// Opening a file or an address with the desktop's handler for it. The handler
// is started directly with an argument vector (on Windows a command line
// quoted so that the program reads the same single argument back), never
// through a shell or a command interpreter, so no character of the path can
// change what runs.
#include <cstddef>

namespace zyra::platform {

// The program that opens documents (xdg-open here, the handler of ".html"
// files on Windows). False when there is none; then nothing can be shown and
// the caller tells the user the path instead.
bool DocumentHandlerFind(char* buffer, size_t capacity);

// The program that shows plain-text files: notepad on Windows, the document
// handler here. ZYRA_OPEN_WITH chooses either, for users and tests.
bool TextViewerFind(char* buffer, size_t capacity);

// Starts `program` with the single argument `target` and does not wait for it.
// False with the last system error set when it cannot be started.
bool ProgramStart(const char* program, const char* target);

}  // namespace zyra::platform
