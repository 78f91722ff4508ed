#pragma once
// Opening a plain-text document the way the desktop expects.

#include "platform/services.h"

namespace kelvane {

// Hands `path` to the system's text editor ("notepad.exe" on Windows, the
// desktop's default handler for the file elsewhere). The path travels as one
// argument of its own, never through a command interpreter, so blanks, quotes
// and semicolons in folder names are just characters of the name.
void openTextDocument(Shell& shell, const QString& path);

} // namespace kelvane
