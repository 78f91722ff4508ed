/*
 * Works out where the program's files are read and written. findLocations chooses the portable
 * layout when the program folder holds 声音 and can be written; otherwise it builds an installed
 * layout that reads recordings from the installed data folder and writes into the user's
 * configuration folder. readPath prefers the user's copy and falls back to the starting folder,
 * while savePath only ever points into the user's folder. Folder strings are kept ending in '/',
 * so "a/b" becomes "a/b/".
 */
#include "platform/locations.h"

#include "platform/qtservices.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kelvane {
namespace {

QString withSeparator(QString folder)
{
    // An empty folder stays empty, because elsewhere empty means there is no such folder.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

} // namespace

Locations Locations::portable(const QString& programFolder)
{
    Locations locations;
    locations.dataFolder = withSeparator(programFolder);
    locations.userFolder = locations.dataFolder;
    locations.historyPath = inFolder(locations.userFolder, QStringLiteral("数据库/history.sqlite"));
    locations.textsFolder = inFolder(locations.userFolder, QStringLiteral("数据库/"));
    return locations;
}

QString Locations::readPath(const QString& relative) const
{
    if (!userFolder.isEmpty()) {
        const QString own = inFolder(userFolder, relative);
        // With no starting folder (portable) the user's path is returned even if the file is
        // missing; when installed, a missing user file falls through to the program folder's copy.
        if (startingFolder.isEmpty() || QFileInfo::exists(own)) {
            return own;
        }
    }
    if (!startingFolder.isEmpty()) {
        return inFolder(startingFolder, relative);
    }
    // No folder is known at all, so the result is an empty path.
    return {};
}

QString Locations::savePath(const QString& relative) const
{
    if (userFolder.isEmpty()) {
        return {};
    }
    const QString path = inFolder(userFolder, relative);
    // Only installed layouts create folders; a portable one expects the build's layout to be
    // present.
    if (makesFolders) {
        // A failure shows when the file cannot be opened.
        QDir().mkpath(QFileInfo(path).absolutePath());
    }
    return path;
}

Locations findLocations(const QString& programFolder, const QString& installedData,
                        const QString& configFolder, const QString& dataFolder)
{
    const QString program = withSeparator(programFolder);
    const bool hasSounds = QFileInfo(inFolder(program, QStringLiteral("声音"))).isDir();
    // isWritable asks the system (access), so a read-only mount counts too.
    if (hasSounds && QFileInfo(program).isWritable()) {
        return Locations::portable(program);
    }
    Locations locations;
    // A program folder made read-only keeps its own recordings.
    locations.dataFolder =
        hasSounds ? program : withSeparator(QDir::cleanPath(inFolder(program, installedData)));
    locations.userFolder = withSeparator(configFolder);
    // Settings not yet saved to the user's folder are read from here.
    locations.startingFolder = program;
    locations.makesFolders = true;
    // An unknown user data folder leaves historyPath and textsFolder empty, so no history or texts
    // are written.
    if (!dataFolder.isEmpty()) {
        locations.historyPath = inFolder(dataFolder, QStringLiteral("history.sqlite"));
        locations.textsFolder = withSeparator(dataFolder);
    }
    return locations;
}

Locations programLocations()
{
    return findLocations(programFolder(), QStringLiteral(KELVANE_INSTALLED_DATA),
                         QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                         QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

} // namespace kelvane
