#include "platform/modules.h"

#include "platform/qtservices.h"

#include <QLibrary>
#include <memory>
#include <mutex>
#include <vector>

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
    // Never unloaded (destroying a QLibrary leaves its module loaded): the
    // module's threads and callbacks may outlive every object the program
    // still holds.
    static std::vector<std::unique_ptr<QLibrary>> loaded;
    // Modules are found on their own loading threads, maybe two at once.
    static std::mutex loading;
    const std::lock_guard lock(loading);
    for (const QString& folder : folders) {
        auto library = std::make_unique<QLibrary>(inFolder(folder, baseName));
        if (library->load()) {
            if (void* entry = reinterpret_cast<void*>(library->resolve(symbol))) {
                loaded.push_back(std::move(library));
                return entry;
            }
        }
    }
    return nullptr;
}

} // namespace kelvane
