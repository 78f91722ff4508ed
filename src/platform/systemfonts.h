#pragma once
// The program's own font files, added to the system's font configuration.

#include <QString>

namespace kelvane {

// Adds the faces of a font file to the system's font configuration for this
// program alone; the toolkit lists them with the installed faces when it
// first lists those. False where the file is not a font or there is no such
// configuration.
bool addSystemFontFile(const QString& path);

} // namespace kelvane
