#include "app/windowicon.h"

#include "platform/memory.h"
#include "platform/pictures.h"

#include <QDirIterator>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace kelvane {
namespace {

// The window icon, drawn from its files at every size they come in. A
// size is read from its file when asked for (the window system asks once,
// when the icon is set) rather than kept decoded at every size for the
// life of the window: a third of a megabyte.
class IconFiles final : public QIconEngine {
public:
    void add(const QString& file)
    {
        const QSize size = pngSize(file);
        if (size.isValid()) {
            m_files[{size.width(), size.height()}] = file;
        }
    }
    bool isEmpty() const { return m_files.empty(); }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        if (m_files.empty()) {
            return {};
        }
        // The smallest file as large as asked, else the largest.
        auto file = std::find_if(m_files.begin(), m_files.end(), [&](const auto& entry) {
            return entry.first.first >= size.width() && entry.first.second >= size.height();
        });
        if (file == m_files.end()) {
            file = std::prev(m_files.end());
        }
        QImage image = readPng(file->second);
        if (!image.isNull() && image.size() != size) {
            image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        return QPixmap::fromImage(std::move(image));
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const auto& entry : m_files) {
            sizes.append(QSize(entry.first.first, entry.first.second));
        }
        return sizes;
    }
    QIconEngine* clone() const override { return new IconFiles(*this); }

private:
    std::map<std::pair<int, int>, QString> m_files; // by width and height
};

// Every size of the installed icon theme, so the icon is sharp at every scale.
QIcon programIcon()
{
    auto iconFiles = std::make_unique<IconFiles>();
    // (No name filter: Qt would compile it to a regular expression, which
    // maps and fills half a megabyte of its engine for this one walk.)
    QDirIterator icons(QStringLiteral(":/icons"), QDir::Files, QDirIterator::Subdirectories);
    while (icons.hasNext()) {
        const QString file = icons.next();
        if (file.endsWith(QLatin1String(".png"))) {
            iconFiles->add(file);
        }
    }
    if (iconFiles->isEmpty()) {
        return {};
    }
    return QIcon(iconFiles.release()); // the icon owns its engine
}

} // namespace

void setIconAfterThisFrame(QWidget& window)
{
    // The icon is no part of the first frame: the window system reads
    // every size of it at once (2 ms of decoding, most of it the
    // largest), so it is handed over once that frame is drawn.
    QTimer::singleShot(0, &window, [&window] {
        const QIcon icon = programIcon();
        if (!icon.isNull()) {
            window.setWindowIcon(icon);
            returnFreedMemory();
        }
    });
}

} // namespace kelvane
