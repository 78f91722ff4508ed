#pragma once
// Which installed face the system draws a character with, where it can tell.

#include <QString>

namespace kelvane {

// The family of the face the system's font matching picks for `character`
// in `family` (fontconfig), or an empty string where that is unknown.
QString systemFaceFor(const QString& family, char32_t character);

} // namespace kelvane
