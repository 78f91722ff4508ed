#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace kelvane {

// Every picture the program ships is a PNG, which Qt reads itself. Asked
// for a file by name alone, Qt first loads every image-format plugin it has
// (GIF, ICO, JPEG and their libraries) to let each look at the file: the
// window icon would load them while the window is being built.
QImage readPng(const QString& file);
QSize pngSize(const QString& file);
// A PNG from the program's folders: only a regular file is read (a FIFO
// there would be waited on for good); anything else gives a null image.
QImage readPngFile(const QString& path);

} // namespace kelvane
