#pragma once
// Which installed face the system draws a character with, where it can tell.

#include <QString>

namespace kelvane {

// The family of the face the system's font matching picks for `character`
// in `family` (fontconfig), or an empty string where that is unknown.
QString systemFaceFor(const QString& family, char32_t character);

// Adds the faces of a font file to the system's font configuration for this
// program alone; the toolkit lists them with the installed faces when it
// first lists those. False where the file is not a font or there is no such
// configuration.
bool addSystemFontFile(const QString& path);

} // namespace kelvane
