#pragma once
// Optional back ends (sound, connection state) live in modules of our own,
// opened at run time, so that the executable maps none of their libraries
// before its window is on screen. A module that is missing or fails to load
// leaves its service silent.

#include <QString>
#include <QStringList>

namespace kelvane {

// Where modules are looked for, in order: beside the executable (the
// portable program folder), then the installed library folder as seen from
// the installed executable.
QStringList moduleFolders();

// The entry point `symbol` of the module `baseName` (a file name without
// "lib" and suffix, as the build names it), or null. The module stays loaded
// for the life of the process.
void* moduleEntry(const QString& baseName, const char* symbol);
// The same, looked for in `folders` only.
void* moduleEntry(const QStringList& folders, const QString& baseName, const char* symbol);

} // namespace kelvane
