/*
 * Opens a text file in Notepad on Windows, and through the shell's URL opener elsewhere, with
 * native separators.
 */
#include "platform/documents.h"

#include <QDir>

namespace kelvane {

void openTextDocument(Shell& shell, const QString& path)
{
#ifdef Q_OS_WIN
    shell.startProgram(QStringLiteral("notepad.exe"), {QDir::toNativeSeparators(path)});
#else
    shell.openUrl(QDir::toNativeSeparators(path));
#endif
}

} // namespace kelvane
