// The pop-up menu service of the real dialogs: items are chosen with the
// left button only, in the menu and in its submenus.
#include "platform/qtservices.h"

#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

namespace kelvane::test {
namespace {

// Runs `whileOpen` once the menu is up, inside QtDialogs::popupMenu; closes
// the menu afterwards if the steps left it open, so the call always returns.
void withOpenMenu(QMenu& menu, const std::function<void()>& whileOpen)
{
    // The zero-delay timer is queued before popupMenu starts, so it fires on the first pass of the
    // loop that keeps the menu open; with `menu` as its context the callback is dropped if the
    // menu is destroyed first. Capturing by reference is sound because this function waits for
    // popupMenu to return.
    QTimer::singleShot(0, &menu, [&] {
        whileOpen();
        // Closing here ends popupMenu even when a step stopped early, for example an ASSERT that
        // returned from `whileOpen`.
        if (menu.isVisible()) {
            menu.close();
        }
    });
    QtDialogs dialogs;
    dialogs.popupMenu(&menu, QPoint(100, 100));
}

TEST(PopupMenu, OnlyTheLeftButtonChoosesAnItem)
{
    QMenu menu;
    QAction* start = menu.addAction(QStringLiteral("开始(&S)"));
    QAction* exit = menu.addAction(QStringLiteral("退出(&X)"));
    int starts = 0;
    int exits = 0;
    QObject::connect(start, &QAction::triggered, [&] { ++starts; });
    QObject::connect(exit, &QAction::triggered, [&] { ++exits; });

    bool openAfterOtherButtons = false;
    withOpenMenu(menu, [&] {
        ASSERT_TRUE(menu.isVisible());
        const QPoint onExit = menu.actionGeometry(exit).center();
        QTest::mouseMove(&menu, onExit);
        QTest::mouseClick(&menu, Qt::RightButton, {}, onExit);
        QTest::mouseClick(&menu, Qt::MiddleButton, {}, onExit);
        // A left press followed by a right release checks that releasing another button does not
        // complete the left button's choice.
        QTest::mousePress(&menu, Qt::LeftButton, {}, onExit);
        QTest::mouseRelease(&menu, Qt::RightButton, {}, onExit);
        // Read inside the menu's loop: after the left release below, the menu is closed, so this
        // is the only moment to see what the other buttons left behind.
        openAfterOtherButtons = menu.isVisible() && exits == 0;
        QTest::mouseRelease(&menu, Qt::LeftButton, {}, onExit);
    });
    EXPECT_TRUE(openAfterOtherButtons) << "another button chose Exit or closed the menu";
    EXPECT_EQ(exits, 1) << "the left button chooses, and its handler has run on return";
    EXPECT_EQ(starts, 0);
}

TEST(PopupMenu, SubmenuItemsAlsoWaitForTheLeftButton)
{
    QMenu menu;
    QMenu* levels = menu.addMenu(QStringLiteral("练习级别(&J)"));
    QAction* seven = levels->addAction(QStringLiteral("7"));
    int sevens = 0;
    QObject::connect(seven, &QAction::triggered, [&] { ++sevens; });

    bool openAfterRightClick = false;
    withOpenMenu(menu, [&] {
        menu.setActiveAction(levels->menuAction());
        // The submenu is popped up directly at the top-right corner of its item, in global
        // coordinates, instead of waiting for hover to open it.
        levels->popup(menu.mapToGlobal(menu.actionGeometry(levels->menuAction()).topRight()));
        ASSERT_TRUE(levels->isVisible());
        const QPoint onSeven = levels->actionGeometry(seven).center();
        QTest::mouseMove(levels, onSeven);
        QTest::mouseClick(levels, Qt::RightButton, {}, onSeven);
        openAfterRightClick = levels->isVisible() && sevens == 0;
        QTest::mouseClick(levels, Qt::LeftButton, {}, onSeven);
    });
    EXPECT_TRUE(openAfterRightClick);
    EXPECT_EQ(sevens, 1);
}

} // namespace
} // namespace kelvane::test
