#pragma once
// The faces the windows draw their captions with: the Song face, and the
// copies of the faces the build cut down to the characters shown.

#include <QFont>
#include <QString>

namespace kelvane {

// The Song face of the captions, found on this system by substitution.
QFont songFont(double points, bool bold);
// Has the window's fonts use the faces the build cut (`dataFolder`'s 字体):
// "宋体" maps to the cut Song face, then to those installed here; the
// default font names the cut Simplified Chinese sans-serif face, then the
// installed one, whatever the locale. A face the toolkit does not list
// (its list was made before the face was added) is registered with the
// toolkit itself. Without the cut faces, the installed ones. Call before
// the window's controls are built.
void useCutFaces(const QString& dataFolder);

} // namespace kelvane
