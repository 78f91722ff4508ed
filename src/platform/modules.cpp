#include "platform/modules.h"

#include "platform/qtservices.h"

#include <QLibrary>

namespace kelvane {

QStringList moduleFolders()
{
    const QString exe = programFolder();
    return {exe, inFolder(exe, QStringLiteral(KELVANE_MODULES_FROM_BINDIR))};
}

void* moduleEntry(const QString& baseName, const char* symbol)
{
    return moduleEntry(moduleFolders(), baseName, symbol);
}

void* moduleEntry(const QStringList& folders, const QString& baseName, const char* symbol)
{
    for (const QString& folder : folders) {
        // Never unloaded: the module's threads and callbacks may outlive
        // every object the program still holds.
        auto* library = new QLibrary(inFolder(folder, baseName));
        if (library->load()) {
            if (void* entry = reinterpret_cast<void*>(library->resolve(symbol))) {
                return entry;
            }
        }
        delete library;
    }
    return nullptr;
}

} // namespace kelvane
