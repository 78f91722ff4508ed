/*
 * Takes the main window from construction to exit through the WindowTest fixture. The built window
 * is compared with its control description table and its menu defaults, and the start path
 * showAtStart is checked for showing before building, for centring by the window frame, and for
 * choosing a state from the screen width. Mouse events sent by a small helper drive the menu-bar
 * highlight and the right-click menus, which the fake dialogs record rather than show. Close
 * requests, the exit pump and the tray commands run through the exit sequence, and explicit ticks
 * with a fake clock drive runs so that results can be compared across a Stop.
 */
#include "app/startup.h"
#include "engine/judging.h"
#include "fakes.h"
#include "window/addresses.h"
#include "window/windowdescription.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>

namespace kelvane::test {
namespace {

using Lifecycle = WindowTest;

// Builds the event at local point (2,2) and delivers it with sendEvent, so it is handled before
// the call returns and an assertion can follow at once. A move lists no held button; any other
// event lists the given button as both the cause and the held state.
void mouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button = Qt::NoButton)
{
    const QPointF at(2, 2);
    QMouseEvent event(type, at, widget->mapToGlobal(at), button,
                      type == QEvent::MouseMove ? Qt::NoButton : button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

TEST_F(Lifecycle, WindowOpensWithItsCaptionAndDefaults)
{
    Form1& form = window();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kelvane 8.00"));
    // The window size is given in pixels, not twips.
    EXPECT_EQ(form.size(), QSize(792, 517));
    EXPECT_EQ(controls().Label1->text(), QStringLiteral("K e l v a n e"));
    EXPECT_EQ(controls().Label3[0]->text(), QStringLiteral("  3"));
    EXPECT_EQ(controls().Label3[1]->text(), QStringLiteral("50"));
    EXPECT_EQ(controls().xialuozifu->text(), QString());
    EXPECT_EQ(controls().xialuozifu->y(), 0);
    EXPECT_FALSE(engine().isRunning());
    // Sound paths are resolved under the temporary program folder, so they name files that need
    // not exist.
    EXPECT_EQ(window().sounds().keystrokeSoundFile(), folder.path() + "/声音/音效/1");
    EXPECT_EQ(window().sounds().errorSoundFile(), folder.path() + "/声音/音效/击键错误");
}

TEST_F(Lifecycle, EveryControlFollowsTheWindowDescription)
{
    window();
    for (const ControlDescription& row : mainWindowControls()) {
        SCOPED_TRACE(testing::Message() << std::string(row.name) << "(" << row.index << ")");
        // Each row names a widget by control name and array index, and the lookup must find it.
        QWidget* widget = controls().widget(std::string(row.name), row.index);
        ASSERT_NE(widget, nullptr);
        // Twips become pixels by integer division, which truncates: a height of 250 twips at 15
        // twips a pixel becomes 16 pixels.
        QRect pixels(row.left / kTwipsPerPixel, row.top / kTwipsPerPixel,
                     row.width / kTwipsPerPixel, row.height / kTwipsPerPixel);
        if (row.name == "Lab_caidan") {
            // A menu label reaches over its highlight's rows (30 twips
            // higher, 55 taller), so that its caption's ink fits.
            pixels.setTop((row.top - 30) / kTwipsPerPixel);
            pixels.setHeight((row.height + 55) / kTwipsPerPixel);
        }
        EXPECT_EQ(widget->geometry(), pixels);
        // Only label rows have their caption compared; the caption is decoded as UTF-8 using its
        // explicit size, so it needs no terminating null.
        if (row.kind == ControlKind::Label) {
            EXPECT_EQ(static_cast<QLabel*>(widget)->text(),
                      QString::fromUtf8(row.caption.data(), row.caption.size()));
        }
    }
    // Values magenta and right-aligned on white, captions black.
    const auto* value = controls().Label3[4];
    EXPECT_EQ(value->palette().color(QPalette::WindowText), QColor(255, 0, 255));
    EXPECT_EQ(value->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_TRUE(value->alignment() & Qt::AlignRight);
    EXPECT_TRUE(value->font().bold());
    EXPECT_EQ(value->font().pointSizeF(), 12);
    EXPECT_EQ(controls().Label2[3]->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_EQ(controls().Label2[3]->font().pointSizeF(), 10.5);
}

TEST_F(Lifecycle, MenuTreeExistsWithItsDesignTimeMarks)
{
    window();
    // The key practice keeps its indices; the drills follow a separator.
    EXPECT_EQ(controls().fengge1.size(), 18u);
    EXPECT_TRUE(controls().fengge1[4]->isSeparator());
    EXPECT_EQ(controls().fengge1[11]->text(), QStringLiteral("下落字符-全部字符(&K)"));
    EXPECT_TRUE(controls().fengge1[12]->isSeparator());
    EXPECT_EQ(controls().fengge1[13]->text(), QStringLiteral("五笔字根练习(&Z)"));
    EXPECT_EQ(controls().fengge1[14]->text(), QStringLiteral("五笔单字练习(&V)"));
    EXPECT_EQ(controls().fengge1[15]->text(), QStringLiteral("中文文章练习(&W)"));
    EXPECT_EQ(controls().fengge1[16]->text(), QStringLiteral("五笔简码练习(&M)"));
    EXPECT_EQ(controls().fengge1[17]->text(), QStringLiteral("五笔词组练习(&U)"));
    // The phrase drill must be the last item.
    EXPECT_EQ(kPhraseStyle, kStyleItems - 1);
    EXPECT_EQ(controls().zongshu[17]->text(), QStringLiteral("自定义"));
    EXPECT_EQ(controls().jibie[19]->text(), QStringLiteral("20"));
    EXPECT_EQ(controls().bangzhu1[11]->text(), QStringLiteral("关于...(&C)"));
    // Help item 2 is left as an empty slot in the indexed array.
    EXPECT_EQ(controls().bangzhu1[2], nullptr);
    EXPECT_EQ(controls().qel_tuopan1[6]->text(), QStringLiteral("退出(&F)"));
    // The tray menu exists but its action stays hidden.
    EXPECT_FALSE(controls().qel_tuopan->menuAction()->isVisible());

    // Each radio list starts with the mark at its design-time index.
    EXPECT_EQ(checkedIndex(controls().fengge1), 0);
    EXPECT_EQ(checkedIndex(controls().shengyin1), 1);
    EXPECT_EQ(checkedIndex(controls().jibie), 2);
    EXPECT_EQ(checkedIndex(controls().zongshu), 4);
    EXPECT_EQ(checkedIndex(controls().banci1), 1);
    EXPECT_TRUE(controls().zhifa->isChecked());
    EXPECT_TRUE(controls().cuowushengyin->isChecked());
    EXPECT_FALSE(controls().beijingyinyue->isChecked());
    EXPECT_FALSE(controls().bangzhu1[5]->isChecked());
    EXPECT_EQ(controls().bofangwubi->text(), QStringLiteral("播放五笔口诀(&W)"));

    // Radio lists keep exactly one tick through their handlers.
    window().levels().jibie_Click(7);
    int checked = 0;
    for (QAction* item : controls().jibie) {
        checked += item->isChecked() ? 1 : 0;
    }
    EXPECT_EQ(checked, 1);
}

TEST_F(Lifecycle, ACheckItemsHandlerSeesTheMarkAsItWasBeforeTheClick)
{
    // Handlers such as "invert the tick" would undo themselves if the click
    // had already flipped the mark.
    window();
    // Qt toggles a checkable action before it emits triggered, so onChosen has to show the handler
    // the mark as it was and leave it there. The first trigger starts unchecked and is seen as
    // false; the second starts checked and is seen as true, and the item still ends checked even
    // though Qt's toggle would have cleared it.
    QAction item(QStringLiteral("probe"));
    item.setCheckable(true);
    std::vector<bool> seen;
    controls().onChosen(&item, [&] { seen.push_back(item.isChecked()); });
    item.trigger();
    item.setChecked(true);
    item.trigger();
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(item.isChecked()) << "the mark is the handler's to change";
}

// At start the window is shown first and built after; it must show the
// same controls as a window built first and then shown.
TEST_F(Lifecycle, WindowShownBeforeBuildingShowsWhatItWouldBuiltFirst)
{
    // The fixture's window is built first and then shown, to serve as the reference.
    window().show();
    bool shownEmpty = false;
    // The program sets its default font once the window is shown.
    const QFont before = QGuiApplication::font();
    QFont changed = before;
    changed.setFamilies({QStringLiteral("Kelvane Test Face"), before.family()});
    // The callback runs during the start: it records whether a visible Form1 with no children
    // exists at that moment, then changes the application font, so controls built later must carry
    // the new families.
    std::unique_ptr<Form1> started = showAtStart(services(), [&] {
        // Only the window being started can match, because the fixture's window already has
        // children.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("Form1") &&
                top->findChildren<QWidget*>().isEmpty()) {
                shownEmpty = top->isVisible();
            }
        }
        QGuiApplication::setFont(changed);
    });
    QGuiApplication::setFont(before);
    EXPECT_TRUE(shownEmpty) << "the window is shown before anything is built into it";
    EXPECT_EQ(started->windowTitle(), window().windowTitle());
    const auto families = [](const QWidget* widget) {
        return widget->font().families().join(QStringLiteral(", ")).toStdString();
    };
    const std::string expected = changed.families().join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(families(started.get()), expected);
    EXPECT_EQ(families(started->controls().Lab_caidan[0]), expected)
        << "the controls take the default font set after the window was made";

    // findChildren returns children in creation order, so equal counts and equal names at each
    // index mean both windows were built in the same order.
    const QList<QWidget*> built = window().findChildren<QWidget*>();
    const QList<QWidget*> shownFirst = started->findChildren<QWidget*>();
    ASSERT_EQ(built.size(), shownFirst.size());
    int visible = 0;
    for (qsizetype i = 0; i < built.size(); ++i) {
        SCOPED_TRACE(built[i]->objectName().toStdString());
        ASSERT_EQ(shownFirst[i]->objectName(), built[i]->objectName());
        EXPECT_EQ(shownFirst[i]->isVisible(), built[i]->isVisible());
        visible += built[i]->isVisible() ? 1 : 0;
    }
    EXPECT_GT(visible, 100) << "the keyboard, the panel and the menu labels";
}

// The window is placed by its outer frame before it is first shown, so it
// never jumps once framed (without an answer it is centred by its client
// area, then by its frame once framed: test_frame.sh).
TEST_F(Lifecycle, StartingWindowIsCentredByTheFrameTheWindowManagerAnnounces)
{
    // frame is the window manager's answer about its border, with nullopt for no answer; asked
    // says whether showAtStart should put the question at all.
    struct Case {
        const char* what;
        QRect screen;
        std::optional<QMargins> frame; // the window manager's answer
        bool asked;
    };
    const std::vector<Case> cases = {
        {"a title bar and thin borders", {0, 0, 1280, 1024}, QMargins(1, 21, 1, 5), true},
        {"a lopsided frame", {0, 0, 1024, 768}, QMargins(0, 40, 10, 0), true},
        {"a second screen's origin", {1280, 0, 1920, 1080}, QMargins(2, 30, 2, 2), true},
        {"no answer: the client area for now", {0, 0, 1280, 1024}, std::nullopt, true},
        {"maximised on a small screen: nothing to ask",
         {0, 0, 800, 600},
         QMargins(1, 21, 1, 5),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen.screen = c.screen;
        screen.frame = c.frame;
        // The question counter is reset so each case counts only its own start.
        screen.frameQuestions = 0;
        std::unique_ptr<Form1> started = showAtStart(services(), {});
        EXPECT_EQ(screen.frameQuestions, c.asked ? 1 : 0);
        if (!c.asked) {
            continue;
        }
        // The outer rectangle is the client geometry grown by the frame; with no answer the
        // margins are zero, so the client area itself must be centred.
        const QRect outer = started->geometry().marginsAdded(c.frame.value_or(QMargins()));
        const auto where = [&] {
            return testing::Message() << outer.x() << "," << outer.y() << " " << outer.width()
                                      << "x" << outer.height();
        };
        // The left and right gaps may differ by one pixel when the leftover space is odd. For a
        // 792 x 517 client in a (1,21,1,5) frame on a 1280 x 1024 screen, the outer size is 794 x
        // 543, which leaves gaps of 243 on both sides and 240 and 241 above and below.
        EXPECT_LE(std::abs((outer.left() - c.screen.left()) - (c.screen.right() - outer.right())),
                  1)
            << where();
        EXPECT_LE(std::abs((outer.top() - c.screen.top()) - (c.screen.bottom() - outer.bottom())),
                  1)
            << where();
    }
}

TEST_F(Lifecycle, WindowStateFollowsTheScreenWidth)
{
    // 800 is the widest of these screens to give a maximised window, and 801 the narrowest to give
    // a normal one.
    const std::vector<std::pair<int, Qt::WindowState>> cases = {{800, Qt::WindowMaximized},
                                                                {801, Qt::WindowNoState},
                                                                {640, Qt::WindowMaximized},
                                                                {1920, Qt::WindowNoState}};
    for (const auto& [width, state] : cases) {
        SCOPED_TRACE(width);
        screen.screen = QRect(0, 0, width, 600);
        // The window is rebuilt so that it reads the new screen size.
        rebuild();
        EXPECT_EQ(window().initialWindowState(), state);
    }
}

TEST_F(Lifecycle, MenuBarHighlightFollowsThePointer)
{
    window();
    Shape* shape = controls().Shape1;
    EXPECT_FALSE(shape->isVisible());
    mouse(controls().Lab_caidan[0], QEvent::MouseMove);
    EXPECT_TRUE(shape->isVisibleTo(&window()));
    EXPECT_EQ(shape->fillColor(), MenuBar::kHoverColor);
    // Label 0 at 180,60 (855 x 195): shape at 130,30, 855 x 250 twips.
    EXPECT_EQ(shape->geometry(), QRect(8, 2, 57, 16));

    mouse(controls().Lab_caidan[0], QEvent::MouseButtonRelease, Qt::LeftButton);
    ASSERT_EQ(dialogs.popups.size(), 1u);
    EXPECT_EQ(dialogs.popups[0].menu, controls().wenjian);
    // The popup opens at 120,325 twips within the window, converted to pixels and mapped to screen
    // coordinates.
    EXPECT_EQ(dialogs.popups[0].position, window().mapToGlobal(QPoint(120 / 15, 325 / 15)));
    EXPECT_EQ(shape->fillColor(), MenuBar::kPressedColor);
    mouse(controls().Lab_caidan[0], QEvent::MouseMove);
    EXPECT_EQ(shape->fillColor(), MenuBar::kPressedColor) << "moving within the label keeps it";

    mouse(controls().Lab_caidan[1], QEvent::MouseMove);
    EXPECT_EQ(shape->fillColor(), MenuBar::kHoverColor);
    // Label 1 starts at 1020 twips, and the highlight again sits 50 twips left of it.
    EXPECT_EQ(shape->x(), (1020 - 50) / 15);
    mouse(controls().Lab_caidan[2], QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(dialogs.popups.back().menu, controls().bangzhu);
    // A right release on a menu label adds no popup, so the count stays at two.
    mouse(controls().Lab_caidan[2], QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_EQ(dialogs.popups.size(), 2u) << "only the left button opens a menu";

    // The window background keeps it; the title and the panels hide it.
    mouse(controls().Picture1, QEvent::MouseMove);
    EXPECT_TRUE(shape->isVisibleTo(&window()));
    // Each pass hovers a menu label first, so every hider starts from a visible highlight.
    for (QWidget* hider :
         {static_cast<QWidget*>(controls().Label1), controls().Frame1, controls().Frame2}) {
        mouse(controls().Lab_caidan[0], QEvent::MouseMove);
        ASSERT_TRUE(shape->isVisibleTo(&window()));
        mouse(hider, QEvent::MouseMove);
        EXPECT_FALSE(shape->isVisibleTo(&window())) << hider->objectName().toStdString();
    }
}

TEST_F(Lifecycle, RightClickOpensTheFileMenuAtThePointer)
{
    window();
    // A right release on each of these widgets opens the File menu; left and middle releases open
    // nothing.
    const std::vector<QWidget*> owners = {
        controls().Frame1,    controls().Frame2, controls().Label1,  controls().Label2[0],
        controls().Label3[5], controls().Label7, controls().Picture1};
    for (QWidget* owner : owners) {
        SCOPED_TRACE(owner->objectName().toStdString());
        dialogs.popups.clear();
        mouse(owner, QEvent::MouseButtonRelease, Qt::LeftButton);
        mouse(owner, QEvent::MouseButtonRelease, Qt::MiddleButton);
        EXPECT_TRUE(dialogs.popups.empty());
        mouse(owner, QEvent::MouseButtonRelease, Qt::RightButton);
        ASSERT_EQ(dialogs.popups.size(), 1u);
        EXPECT_EQ(dialogs.popups[0].menu, controls().wenjian);
    }
    dialogs.popups.clear();
    // Menu labels and finger buttons do not open the File menu on a right release.
    mouse(controls().Lab_caidan[1], QEvent::MouseButtonRelease, Qt::RightButton);
    mouse(controls().Command2[0], QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_TRUE(dialogs.popups.empty());
}

TEST_F(Lifecycle, EveryCloseRequestEndsOnTheExitTimer)
{
    Form1& form = window();
    form.show();
    // The close event is refused; the request only sets the closing flag and enables Timer_end,
    // and nothing ends until that timer fires.
    EXPECT_FALSE(form.close()) << "the close request itself is refused";
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.exitSequence().closingFlag(), QStringLiteral("关闭"));
    EXPECT_TRUE(form.exitSequence().Timer_end().isEnabled());
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(form.close()) << "a second request is refused like the first";
    // Calling the timer handler directly stands in for the timeout, and it must end the program
    // exactly once.
    form.exitSequence().Timer_end_Timer();
    EXPECT_EQ(terminations, 1);
}

TEST_F(Lifecycle, ExitPumpsATenthOfASecondThenCloses)
{
    Form1& form = window();
    form.show();
    // The Exit item pumps for a while before it enables Timer_end, unlike a plain close request.
    controls().tuichu->trigger();
    EXPECT_EQ(form.exitSequence().closingFlag(), QStringLiteral("关闭"));
    EXPECT_TRUE(form.exitSequence().isPumping());
    EXPECT_FALSE(form.exitSequence().Timer_end().isEnabled());
    // After 0.05 seconds the pump is not done; another 0.06 brings the total to 0.11, past the
    // tenth of a second that ends it.
    clock.advance(0.05);
    form.exitSequence().exitPumpTick();
    EXPECT_FALSE(form.exitSequence().Timer_end().isEnabled()) << "still pumping";
    // Timers keep running during the pump.
    startRun();
    clock.advance(0.06);
    form.exitSequence().exitPumpTick();
    EXPECT_TRUE(form.exitSequence().Timer_end().isEnabled());
    EXPECT_TRUE(form.isVisible());
    form.exitSequence().Timer_end_Timer();
    EXPECT_EQ(terminations, 1);
}

// The tray menu's items reach the Help menu (2 the home page as Help item 7,
// 3 the news window as Help item 8); 5 does nothing; 6 is the exit routine.
TEST_F(Lifecycle, TrayCommandsDispatchByIndex)
{
    // urls is what the item should open through the shell, newsShown whether the news window
    // should appear, and closing whether the closing flag should be set.
    struct Case {
        int index;
        std::vector<QString> urls;
        bool newsShown;
        bool closing;
    };
    const std::vector<Case> cases = {
        {2, {QString::fromLatin1(kHomePage)}, false, false},
        {3, {}, true, false},
        {5, {}, false, false},
        {1, {}, false, false},
        {4, {}, false, false},
        {6, {}, false, true},
    };
    for (const Case& c : cases) {
        for (bool fromMenu : {true, false}) {
            SCOPED_TRACE(QStringLiteral("item %1 %2")
                             .arg(c.index)
                             .arg(fromMenu ? "chosen" : "called")
                             .toStdString());
            // A fresh window for each pass keeps one item's news window or closing flag from
            // carrying into the next.
            rebuild();
            shell.urls.clear();
            Form1& form = window();
            if (fromMenu) {
                // Each item runs once through its menu action and once through the handler, and
                // both paths must agree.
                controls().qel_tuopan1[c.index]->trigger();
            } else {
                form.exitSequence().qel_tuopan1_Click(c.index);
            }
            EXPECT_EQ(shell.urls, c.urls);
            // The news window stays null until it is first opened.
            const form_tan* news = form.news().window();
            EXPECT_EQ(news != nullptr && news->isVisible(), c.newsShown);
            EXPECT_EQ(form.exitSequence().closingFlag() == QStringLiteral("关闭"), c.closing);
        }
    }
}

// After a run, a Stop while idle keeps the result: count, hits, target, the
// panel, the clock and the falling label's place; no sound is touched.
TEST_F(Lifecycle, StopWhileIdleChangesNothing)
{
    window();
    startRun();
    for (int i = 0; i < 3; ++i) {
        // Three correct keys, taken from the current target, followed by one miss leave three hits
        // to protect.
        engine().Form_KeyDown(expectedKey(engine().state().targetCode), 0);
        tick();
    }
    engine().Form_KeyDown(KeyCode{'~'}, 0); // no letter or digit: a miss
    for (int i = 0; i < 7; ++i) {
        tick();
    }
    engine().jijiantingzhi_Click();
    tick();
    // The snapshot holds the panel values, the hint label, the falling label's text and height,
    // and the count, hits and target.
    auto snapshot = [this] {
        QStringList shown;
        for (int i : {2, 3, 4, 5, 6, 7}) {
            shown << controls().Label3[i]->text();
        }
        shown << controls().Label2[14]->text() << controls().xialuozifu->text()
              << QString::number(controls().xialuozifu->y());
        const PracticeState& st = engine().state();
        shown << QString::number(st.count) << QString::number(st.hits)
              << QString::number(number(st.targetCode));
        return shown;
    };
    const QStringList before = snapshot();
    ASSERT_EQ(engine().state().hits, 3);
    // The call logs are cleared so that only the second Stop is observed.
    for (auto& player : players) {
        player.calls.clear();
    }

    // The second Stop comes while idle and must change none of the snapshot.
    engine().jijiantingzhi_Click();
    tick();
    tick();
    EXPECT_FALSE(engine().isRunning());
    EXPECT_EQ(snapshot(), before);
    for (const auto& player : players) {
        EXPECT_TRUE(player.calls.empty());
    }
}

TEST_F(Lifecycle, MissingProgramFilesLeaveTheWindowRunning)
{
    // The temporary program folder has no 声音, no 数据库 and no switch file.
    window();
    startRun();
    for (int i = 0; i < 30; ++i) {
        tick();
    }
    // Timer5's handler is called directly so it also runs without its files; no message box may be
    // recorded.
    window().Timer5_Timer();
    EXPECT_TRUE(engine().isRunning());
    EXPECT_TRUE(dialogs.messages.empty());
}

} // namespace
} // namespace kelvane::test
