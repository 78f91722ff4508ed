#include "window/widgets.h"

#include "platform/files.h"
#include "platform/qtservices.h"
#include "platform/systemfonts.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <cstring>

#include <qdrawutil.h>

namespace kelvane {
namespace {

// The families of the cut faces, as scripts/make-fonts names them.
constexpr char kCutSong[] = "Kelvane Song";
// "Kelvane Sans SC" is cut from "Noto Sans CJK SC", and so on; the files
// are named as scripts/make-fonts writes them.
constexpr char kCutSans[] = "Kelvane Sans";
constexpr char kSystemSans[] = "Noto Sans CJK";
// "Kelvane Sans Latin" is cut from the face the menus' Latin letters come from.
constexpr char kCutLatin[] = "Kelvane Sans Latin";
constexpr char kSystemLatin[] = "DejaVu Sans";

// Whether the cut Song faces are registered: songFont() then names them
// directly.
bool g_cutSongRegistered = false;

// The cut faces the windows use with a default family: the Song faces, and
// the cut copies of the faces the system picks for the default family's
// Latin letters and its Chinese.
struct CutFaces {
    struct Face {
        QString family;
        QString file;
        // The system's font configuration took the file.
        bool added = false;
    };
    // The face the system resolves the default family to; the family
    // itself where the system cannot tell.
    QString resolved;
    Face songRegular;
    Face songBold;
    std::optional<Face> chinese;
    std::optional<Face> latin;
};

} // namespace

QColor toQColor(VbColor color, const QPalette& palette)
{
    switch (color) {
    case kSystemWindowText:
        return palette.color(QPalette::WindowText);
    case kSystemWindow:
        return palette.color(QPalette::Base);
    case kSystemButtonFace:
        return palette.color(QPalette::Button);
    default:
        return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                      static_cast<int>((color >> 16) & 0xFF));
    }
}

QFont songFont(double points, bool bold)
{
    // The cut faces are named by their own family: through "宋体" and its
    // list of substitutes, each font would first ask the system for the
    // fallbacks of a family it does not have and then for those of the cut
    // face, two sorts of every installed font per size and script. Named
    // directly, the system is asked only for a character the cut faces lack.
    QFont font(g_cutSongRegistered ? QString::fromLatin1(kCutSong) : QStringLiteral("宋体"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setStyleHint(QFont::Serif);
    return font;
}

namespace {

// Chooses the cut faces for `defaultFamily` and adds their files to the
// system's font configuration.
CutFaces prepareCutFaces(const QString& dataFolder, const QString& defaultFamily)
{
    // The build cuts the faces down to the characters the windows show
    // (字体 in the program's data folder): a few hundred glyphs load and map in a
    // fraction of the whole faces' time and memory. Any other character, or
    // a missing folder, falls back to the installed faces. Adding a face
    // reads it through, so only the faces in use are added.
    const QDir folder(inFolder(dataFolder, QStringLiteral("字体")));
    const auto face = [&folder](const QString& family, const QString& file) {
        const QString path = folder.filePath(file);
        return CutFaces::Face{family, path, addSystemFontFile(path)};
    };
    CutFaces faces;
    faces.songRegular = face(QLatin1String(kCutSong), QStringLiteral("KelvaneSong-Regular.otf"));
    faces.songBold = face(QLatin1String(kCutSong), QStringLiteral("KelvaneSong-Bold.otf"));

    // The default family is an alias such as "Sans Serif" that only the
    // system resolves, to a face with no Chinese: the system takes that from
    // a CJK face that depends on the locale (the Japanese or the Simplified
    // Chinese forms). Where these faces were cut too, the default font names
    // the cut copies, the Latin one first, and the faces themselves follow
    // for any character the copies lack. Named directly, the font needs no
    // resolving of the alias by the toolkit: that loaded a face never drawn
    // and sorted every installed face twice.
    // Where the system cannot tell, the family is taken as it is named.
    const QString matched = systemFaceFor(defaultFamily, U'A');
    faces.resolved = matched.isEmpty() ? defaultFamily : matched;
    const QString cjk = systemFaceFor(faces.resolved, U'文');
    if (cjk.startsWith(QLatin1String(kSystemSans))) {
        const QString region = cjk.mid(static_cast<int>(std::strlen(kSystemSans))).trimmed();
        if (!region.isEmpty()) {
            faces.chinese = face(QLatin1String(kCutSans) + QLatin1Char(' ') + region,
                                 QStringLiteral("KelvaneSans%1-Regular.otf").arg(region));
        }
    }
    if (faces.resolved != defaultFamily && faces.resolved == QLatin1String(kSystemLatin)) {
        faces.latin = face(QLatin1String(kCutLatin), QStringLiteral("KelvaneSansLatin-Book.ttf"));
    }
    return faces;
}

} // namespace

void useCutFaces(const QString& dataFolder)
{
    const QFont general = QGuiApplication::font();
    const CutFaces faces = prepareCutFaces(dataFolder, general.family());
    // The toolkit lists the faces the system's configuration holds when it
    // first lists any; one added after that it is told about itself.
    const QStringList listed = QFontDatabase::families();
    const auto usable = [&listed](const CutFaces::Face& face) {
        if (face.added && listed.contains(face.family)) {
            return true;
        }
        if (!isRegularFile(face.file)) {
            return false; // a FIFO would be waited on for good
        }
        const int id = QFontDatabase::addApplicationFont(face.file);
        return id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty();
    };
    QStringList song;
    const bool songRegular = usable(faces.songRegular);
    g_cutSongRegistered = usable(faces.songBold) && songRegular;
    if (g_cutSongRegistered) {
        song.append(QLatin1String(kCutSong));
    }
    song << QStringLiteral("Noto Serif CJK SC") << QStringLiteral("AR PL UMing CN")
         << QStringLiteral("Noto Sans CJK SC");
    QFont::insertSubstitutions(QStringLiteral("宋体"), song);

    const QString cutCjk =
        faces.chinese && usable(*faces.chinese) ? faces.chinese->family : QString();
    const bool cutLatin = faces.latin && usable(*faces.latin);
    if (cutCjk.isEmpty() && !cutLatin) {
        return;
    }
    QStringList families{cutLatin ? QString::fromLatin1(kCutLatin) : faces.resolved};
    if (!cutCjk.isEmpty()) {
        families << cutCjk;
    }
    if (cutLatin) {
        families << faces.resolved;
    }
    // A font naming the default family itself (a desktop theme's font for
    // menus may) reaches the same faces by substitution.
    QStringList substitutes = families;
    substitutes.removeAll(general.family());
    QFont::insertSubstitutions(general.family(), substitutes);
    // The default font names them itself. Set as the toolkit's default
    // only: a theme's fonts for particular kinds of widget stay theirs.
    QFont font = general;
    font.setFamilies(families);
    QGuiApplication::setFont(font);
}

Label::Label(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText); // keeps leading blanks such as "  3"
    setWordWrap(false);
    setMargin(0);
    setIndent(0);
}

void Label::setBackColor(VbColor color)
{
    if (color == m_backColor && autoFillBackground()) {
        return;
    }
    m_backColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(color, p));
    setPalette(p);
    setAutoFillBackground(true);
}

void Label::setColors(VbColor fore, std::optional<VbColor> back)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, toQColor(fore, p));
    if (back) {
        m_backColor = *back;
        p.setColor(QPalette::Window, toQColor(*back, p));
    }
    setPalette(p);
    if (back) {
        setAutoFillBackground(true);
    }
}

void Label::setCaption(const QString& caption)
{
    if (text() != caption) {
        setText(caption);
    }
}

void Label::showAccessKey()
{
    m_accessKey = true;
    // A screen reader reads the caption as it is shown, without the "&".
    setAccessibleName(QString(text()).remove(QLatin1Char('&')));
    update();
}

void Label::paintEvent(QPaintEvent* event)
{
    if (!m_accessKey) {
        QLabel::paintEvent(event);
        return;
    }
    // As the label draws a plain caption, with the access key shown.
    QPainter painter(this);
    drawFrame(&painter);
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(align) | Qt::TextShowMnemonic,
                          palette(), isEnabled(), text(), foregroundRole());
}

void Label::moveTwips(int left, int top)
{
    move(twipsToPixels(left), twipsToPixels(top));
}

ColorButton::ColorButton(QWidget* parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
}

void ColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The edge in the desktop's 3D colours, the face in the button's own.
    const QPalette edge = QApplication::palette(this);
    const QBrush face(toQColor(m_backColor, palette()));
    qDrawWinButton(&painter, rect(), edge, isDown(), &face);
    if (!text().isEmpty()) {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect().adjusted(2, 2, -2, -2), Qt::AlignCenter, text());
    }
}

void ColorButton::setBackColor(VbColor color)
{
    if (color == m_backColor && autoFillBackground()) {
        return;
    }
    m_backColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Button, toQColor(color, p));
    p.setColor(QPalette::Window, toQColor(color, p));
    setPalette(p);
}

Shape::Shape(QWidget* parent) : QWidget(parent) {}

void Shape::setFillColor(VbColor color)
{
    if (color != m_fillColor) {
        m_fillColor = color;
        update();
    }
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(m_fillColor, palette()));
}

void applyDescription(QWidget* widget, const ControlDescription& row)
{
    widget->setGeometry(twipsToPixels(row.left), twipsToPixels(row.top), twipsToPixels(row.width),
                        twipsToPixels(row.height));
    if (row.font.points > 0) {
        if (row.font.song) {
            widget->setFont(songFont(row.font.points, row.font.bold));
        } else {
            QFont font = widget->font();
            font.setPointSizeF(row.font.points);
            font.setBold(row.font.bold);
            widget->setFont(font);
        }
    }
    widget->setVisible(row.visible);

    if (auto* label = dynamic_cast<Label*>(widget)) {
        label->setText(QString::fromUtf8(row.caption.data(), static_cast<int>(row.caption.size())));
        label->setColors(row.foreColor,
                         row.opaque ? std::optional<VbColor>(row.backColor) : std::nullopt);
        Qt::Alignment alignment = Qt::AlignTop;
        switch (row.align) {
        case Align::Left:
            alignment |= Qt::AlignLeft;
            break;
        case Align::Right:
            alignment |= Qt::AlignRight;
            break;
        case Align::Center:
            alignment |= Qt::AlignHCenter;
            break;
        }
        label->setAlignment(alignment);
        if (row.border) {
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
            label->setLineWidth(1);
        }
    } else if (auto* button = dynamic_cast<ColorButton*>(widget)) {
        button->setText(
            QString::fromUtf8(row.caption.data(), static_cast<int>(row.caption.size())));
        button->setBackColor(row.backColor);
    } else if (auto* shape = dynamic_cast<Shape*>(widget)) {
        shape->setFillColor(row.backColor);
    } else {
        QPalette p = widget->palette();
        p.setColor(QPalette::Window, toQColor(row.backColor, p));
        widget->setPalette(p);
        widget->setAutoFillBackground(true);
    }
}

} // namespace kelvane
