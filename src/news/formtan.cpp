#include "news/formtan.h"

#include "platform/pictures.h"
#include "platform/qtservices.h"
#include "platform/windowkind.h"
#include "window/addresses.h"
#include "window/windowdescription.h"

#include <QCloseEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>
#include <QRegion>
#include <QWindow>
#include <algorithm>

namespace kelvane {
namespace {

// Geometry in twips, as the window was drawn.
constexpr QRect twips(int left, int top, int width, int height)
{
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
            height / kTwipsPerPixel};
}

constexpr QSize kClientSize(3870 / kTwipsPerPixel, 3915 / kTwipsPerPixel); // 258 x 261
constexpr int kFadeStepMs = 10;
constexpr int kAlphaStep = 10;
constexpr int kAlphaFloor = 10;

QCursor handCursor()
{
    const QPixmap hand = QPixmap::fromImage(readPng(QStringLiteral(":/images/hand.png")));
    return hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand, 12, 3);
}

} // namespace

form_tan::form_tan(Context context)
    // An ordinary window, not a tool window: on X11 the toolkit restacks a
    // tool window before mapping it, and weston's X window manager, asked to
    // restack a window it has not mapped yet, may map it at the top-left
    // corner of the screen instead of where it asks to be.
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_context(std::move(context)),
      m_timer1(10, false, m_context.liveTimers, [this] { Timer1_Timer(); }),
      m_fadeTimer(kFadeStepMs, false, m_context.liveTimers, [this] { fadeTick(); })
{
    setObjectName(QStringLiteral("form_tan"));
    setWindowTitle(QStringLiteral("Form5"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(kClientSize);
    buildControls();
    Form_Load();
}

form_tan::~form_tan() = default;

void form_tan::buildControls()
{
    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(twips(0, 0, 3855, 3915));
    Picture2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture2->setPixmap(QPixmap::fromImage(readPng(QStringLiteral(":/images/news_skin.png"))));
    Picture2->setAutoFillBackground(true);

    Label2 = new QLabel(QStringLiteral("  新闻资讯"), Picture2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twips(60, 60, 3435, 255));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette titlePalette = Label2->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    Label2->setPalette(titlePalette);

    Label1 = new QLabel(Picture2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(3540, 0, 255, 255));

    Picture1 = new QLabel(Picture2);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twips(60, 360, 3675, 3435));
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette posterPalette = Picture1->palette();
    posterPalette.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(posterPalette);
    Picture1->setAutoFillBackground(true);

    const QCursor hand = handCursor();
    Label1->setCursor(hand);
    Picture1->setCursor(hand);
    for (QWidget* control : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                             static_cast<QWidget*>(Picture1)}) {
        control->installEventFilter(this);
    }
}

void form_tan::Form_Load()
{
    m_buchang = 100;
    m_timer1.setInterval(10);

    // Bottom-right corner of the work area, so a task bar on any edge leaves
    // the whole window in sight.
    const QRect work = m_context.screen.workArea();
    move(work.x() + work.width() - width(), work.y() + work.height() - height());

    // Only the bottom row is visible at first; Timer1 grows it upward.
    m_quyu_x1 = 0;
    m_quyu_y1 = height();
    m_quyu_x2 = width();
    m_quyu_y2 = height() - 1;
    applyRegion();
    m_timer1.setEnabled(true);

    const int k = static_cast<int>(m_context.random.next() * kPosterCount);
    m_posterIndex = std::clamp(k, 0, kPosterCount - 1);
    // Read from the program folder when shown, the posters take no room in
    // the running program until then; without them the poster stays white.
    Picture1->setPixmap(QPixmap::fromImage(readPngFile(
        inFolder(m_context.dataFolder, QStringLiteral("图片/poster%1.png").arg(m_posterIndex)))));
}

void form_tan::applyRegion()
{
    // The corners may come in either order: the region spans from the
    // smaller to the larger value, right and bottom excluded.
    const int left = std::min(m_quyu_x1, m_quyu_x2);
    const int right = std::max(m_quyu_x1, m_quyu_x2);
    const int top = std::min(m_quyu_y1, m_quyu_y2);
    const int bottom = std::max(m_quyu_y1, m_quyu_y2);
    const QRegion region = QRegion(left, top, right - left, bottom - top) & QRegion(rect());
    if (region.isEmpty()) {
        return; // keeps the previous shape
    }
    if (region == QRegion(rect())) {
        clearMask();
    } else {
        setMask(region);
    }
}

void form_tan::Timer1_Timer()
{
    m_quyu_y2 -= m_buchang;
    if (m_quyu_y2 <= 0) {
        m_timer1.setEnabled(false);
    }
    applyRegion();
}

void form_tan::showNews()
{
    if (m_unloading) {
        return;
    }
    // Out of task bars, and placed where it asks by every window manager.
    describeAsOrdinaryWindow(*this);
    show();
    raise();
    activateWindow();
}

void form_tan::Label1_Click()
{
    unload();
}

void form_tan::Picture1_Click()
{
    m_context.shell.openUrl(QString::fromLatin1(kPosterPage));
}

void form_tan::Label2_MouseDown(int button, QPointF globalPos)
{
    if (button != 1) {
        return;
    }
    if (QWindow* window = windowHandle(); window != nullptr && window->startSystemMove()) {
        return;
    }
    // No window manager to move it: follow the pointer ourselves.
    m_dragging = true;
    m_dragOffset = globalPos - QPointF(pos());
}

void form_tan::unload()
{
    if (m_unloading) {
        return;
    }
    m_unloading = true;
    m_timer1.setEnabled(false);
    if (m_context.unloading) {
        m_context.unloading(this);
    }
    // Fades in steps driven by a timer, so the main window's clock and
    // sounds go on while it fades.
    m_alpha = 255;
    setWindowOpacity(m_alpha / 255.0);
    m_fadeTimer.setEnabled(true);
}

void form_tan::fadeTick()
{
    if (!m_unloading) {
        return;
    }
    m_alpha -= kAlphaStep;
    if (m_alpha < kAlphaFloor) {
        m_fadeTimer.setEnabled(false);
        hide();
        deleteLater();
        return;
    }
    setWindowOpacity(m_alpha / 255.0);
}

void form_tan::closeEvent(QCloseEvent* event)
{
    // Any close (Alt+F4 included) fades out like the close hot spot.
    event->ignore();
    unload();
}

bool form_tan::eventFilter(QObject* watched, QEvent* event)
{
    auto* control = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = control;
        }
        if (control == Label2) {
            Label2_MouseDown(mouse->button() == Qt::LeftButton ? 1 : 0, mouse->globalPosition());
        }
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragging && control == Label2) {
            const QPointF target =
                static_cast<QMouseEvent*>(event)->globalPosition() - m_dragOffset;
            move(target.toPoint());
        }
        return true;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) {
            return true;
        }
        m_dragging = false;
        const bool clicked = m_pressed == control && control != nullptr &&
                             control->rect().contains(mouse->position().toPoint());
        m_pressed = nullptr;
        if (clicked && control == Label1) {
            Label1_Click();
        } else if (clicked && control == Picture1) {
            Picture1_Click();
        }
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace kelvane
