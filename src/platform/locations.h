#pragma once
// Where the program's files live. A portable program folder keeps everything
// beside the executable; an installed copy reads its recordings and the
// feature description from the installed data folder and writes the
// settings file and the news switch file to the user's configuration folder.

#include <QString>

namespace kelvane {

struct Locations {
    // 声音, the feature description and the cut faces (字体); ends with a
    // separator.
    QString dataFolder;
    // Where 数据库/Kelvane and v.sz are written; ends with a separator.
    // Empty when there is no such folder: nothing is then written.
    QString userFolder;
    // A program folder that cannot be written: its 数据库/Kelvane and v.sz are
    // the starting point while the user's folder holds none. Empty when
    // portable.
    QString startingFolder;
    // Installed: the user's folder and its 数据库 are made by the first save.
    // Portable: no folder is ever made.
    bool makesFolders = false;
    // The run history's file: 数据库/history.sqlite beside the settings file
    // when portable, history.sqlite in the user's data folder when
    // installed. Empty when nothing can be written.
    QString historyPath;
    // Where the texts the learner pasted or imported are kept for the next
    // start: 数据库/ beside the settings file when portable, the user's data
    // folder when installed (made by the first text kept); ends with a
    // separator, empty when nothing can be written.
    QString textsFolder;

    // Everything in `programFolder`, as the build lays it out.
    static Locations portable(const QString& programFolder);

    // The file `relative` to read: the user's, else the starting one.
    QString readPath(const QString& relative) const;
    // The file `relative` to write, its folder made first where the layout
    // makes folders; empty when nothing can be written.
    QString savePath(const QString& relative) const;
};

// The layout of the executable in `programFolder`: portable when that folder
// holds 声音 and can be written, installed otherwise. `installedData` is the
// installed data folder relative to the executable's folder, `configFolder`
// the user's configuration folder for the program and `dataFolder` the
// user's data folder for it (empty when unknown).
Locations findLocations(const QString& programFolder, const QString& installedData,
                        const QString& configFolder, const QString& dataFolder = {});

// The layout of this executable; the application name must be set.
Locations programLocations();

} // namespace kelvane
