#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace kelvane {

// Every picture the program ships is a PNG, which Qt reads itself. Asked
// for a file without being told so, Qt first loads every image-format
// plugin it has (GIF, ICO, JPEG and their libraries) to let each look at
// the file: a quarter of a megabyte for nothing.
QImage readPng(const QString& file);
QSize pngSize(const QString& file);

} // namespace kelvane
