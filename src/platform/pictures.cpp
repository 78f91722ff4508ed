#include "platform/pictures.h"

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

} // namespace kelvane
