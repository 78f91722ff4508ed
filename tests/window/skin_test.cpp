#include "fakes.h"

#include <QPainter>
#include <QTest>
#include <algorithm>
#include <map>

namespace kelvane::test {
namespace {

using Skin = WindowTest;

// The skin is a fixed picture: resizing or maximising the window shows more
// or less of it and moves nothing.
TEST_F(Skin, ResizingMovesNoControl)
{
    Form1& form = window();
    form.show();
    std::map<QWidget*, QRect> before;
    for (QWidget* child : form.findChildren<QWidget*>()) {
        before[child] = child->geometry();
    }
    ASSERT_GT(before.size(), 40u);
    EXPECT_EQ(form.size(), QSize(792, 517));

    const auto expectUnmoved = [&](const char* step) {
        SCOPED_TRACE(step);
        for (const auto& [child, geometry] : before) {
            EXPECT_EQ(child->geometry(), geometry) << child->objectName().toStdString();
        }
    };
    form.resize(1200, 900);
    expectUnmoved("larger");
    form.resize(300, 200);
    expectUnmoved("smaller");
    form.showMaximized();
    expectUnmoved("maximised");
    form.showNormal();
}

// The background is drawn unscaled from the top-left corner: the grey strip
// behind the menu labels stays about 20 pixels high at any window size.
TEST_F(Skin, BackgroundIsDrawnUnscaledFromTheTopLeft)
{
    Form1& form = window();
    const QImage picture(QStringLiteral(":/images/background.png"));
    ASSERT_EQ(picture.size(), QSize(800, 600));
    for (const QSize size : {QSize(792, 517), QSize(1000, 700)}) {
        SCOPED_TRACE(size.width());
        form.resize(size);
        QImage drawn(size, QImage::Format_RGB32);
        drawn.fill(Qt::black);
        form.render(&drawn, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        for (const QPoint p : {QPoint(700, 10), QPoint(780, 505), QPoint(500, 30)}) {
            EXPECT_EQ(drawn.pixelColor(p), picture.pixelColor(p)) << p.x() << "," << p.y();
        }
    }
}

// The window icon is handed over once the first frame is drawn, with every
// size of the icon theme.
TEST_F(Skin, TheWindowIconComesAfterTheFirstFrameAtEverySize)
{
    Form1& form = window();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.windowIcon().availableSizes().isEmpty()) << "before any paint";
    QImage drawn(form.size(), QImage::Format_RGB32);
    form.render(&drawn);
    QCoreApplication::processEvents();
    const QList<QSize> sizes = form.windowIcon().availableSizes();
    QList<int> widths;
    for (const QSize& size : sizes) {
        EXPECT_EQ(size.width(), size.height());
        widths.append(size.width());
    }
    std::sort(widths.begin(), widths.end());
    EXPECT_EQ(widths, (QList<int>{16, 22, 24, 32, 48, 64, 128, 256}));
    EXPECT_EQ(form.windowIcon().pixmap(32).size(), QSize(32, 32));
}

// A menu label takes the pointer only in its box as the window lays it
// out. The highlight's edge and the rows the label reaches over for its
// caption's ink are the window background: the pointer there lights no
// label, and a right click there opens the File menu, as on the background.
TEST_F(Skin, AMenuLabelTakesThePointerOnlyInItsBox)
{
    Form1& form = window();
    form.show();
    Label* label = controls().Lab_caidan[0];
    const QRect box(180 / 15, 60 / 15, 855 / 15, 195 / 15); // Lab_caidan(0) laid out
    const QRect highlight(130 / 15, 30 / 15, 855 / 15, 250 / 15);
    ASSERT_GT(box.top(), label->geometry().top()) << "the label reaches over rows above its box";
    ASSERT_LT(box.bottom(), label->geometry().bottom()) << "and below it";
    struct Case {
        const char* where;
        QPoint at; // in the window
        bool onLabel;
    };
    const int across = box.center().x();
    const Case cases[] = {
        {"the highlight's left edge", {highlight.left(), box.center().y()}, false},
        {"the label's top row", {across, label->geometry().top()}, false},
        {"the row above the box", {across, box.top() - 1}, false},
        {"the label's bottom row, below the box", {across, label->geometry().bottom()}, false},
        {"the box's top row", {across, box.top()}, true},
        {"the box's bottom row", {across, box.bottom()}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        dialogs.popups.clear();
        controls().Shape1->hide();
        QTest::mouseMove(form.windowHandle(), c.at);
        EXPECT_EQ(controls().Shape1->isVisible(), c.onLabel) << "the highlight";
        QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, c.at);
        if (c.onLabel) {
            EXPECT_TRUE(dialogs.popups.empty()) << "a right click on a menu label does nothing";
            QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, c.at);
            ASSERT_EQ(dialogs.popups.size(), 1u);
            EXPECT_EQ(dialogs.popups[0].position, form.mapToGlobal(QPoint(120 / 15, 325 / 15)));
        } else {
            ASSERT_EQ(dialogs.popups.size(), 1u);
            QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, c.at);
            EXPECT_EQ(dialogs.popups.size(), 1u) << "a left click on the background does nothing";
        }
        EXPECT_EQ(dialogs.popups[0].menu, controls().wenjian);
    }
}

// The finger bar's controls are graphical push buttons: the raised edge of a
// push button (light at the top left, dark at the bottom right) around a
// face in the button's own colour, lit or not.
TEST_F(Skin, FingerButtonsAreRaisedButtonsShowingTheirColour)
{
    Controls& c = controls();
    c.Command2[3]->setBackColor(0x0080FF80); // lit
    for (ColorButton* button : {c.Command2[0], c.Command2[3], c.Command3[1]}) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QImage image = button->grab().toImage();
        const QColor face = toQColor(button->backColor(), button->palette());
        const QColor topLeft = image.pixelColor(0, 0);
        const QColor bottomRight = image.pixelColor(image.width() - 1, image.height() - 1);
        EXPECT_GT(topLeft.lightness(), face.lightness() + 40) << "no light upper edge";
        EXPECT_LT(bottomRight.lightness(), topLeft.lightness() - 80) << "no dark lower edge";
        EXPECT_EQ(image.pixelColor(4, image.height() / 2), face) << "face not in its colour";
    }
}

} // namespace
} // namespace kelvane::test
