/*
 * Reads the shipped PNG pictures with the format fixed and autodetection off, so Qt goes straight
 * to its built-in PNG reader. readPngFile first reads the whole file into memory, at most 16 MiB,
 * then decodes from that buffer.
 */
#include "platform/pictures.h"

#include "platform/files.h"

#include <QBuffer>
#include <QImageReader>

namespace kelvane {

QImage readPng(const QString& file)
{
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QSize pngSize(const QString& file)
{
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.size();
}

QImage readPngFile(const QString& path)
{
    constexpr qint64 kMaxPictureBytes = 16 << 20; // far beyond any poster
    std::optional<QByteArray> bytes = readRegularFile(path, kMaxPictureBytes);
    // Nothing read gives a null image, the same as a broken PNG.
    if (!bytes) {
        return {};
    }
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace kelvane
