#include "engine/judging.h"
#include "fakes.h"
#include "window/addresses.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>

namespace kelvane::test {
namespace {

class News : public WindowTest {
protected:
    NewsPopup& news() { return window().news(); }
    QAction* noPopup() { return controls().bangzhu1[5]; }

    // One second of Timer_tan.
    void second(bool online)
    {
        connectivity.online = online;
        clock.advance(1.0);
        news().Timer_tan_Timer();
    }
    void seconds(int count, bool online)
    {
        for (int i = 0; i < count; ++i) {
            second(online);
        }
    }

    void writeSwitchFile(const QByteArray& contents)
    {
        QFile file(folder.filePath(QStringLiteral("v.sz")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    // The news window shown by Help item 8, fully revealed.
    form_tan* shownWindow()
    {
        controls().bangzhu1[8]->trigger();
        form_tan* tan = news().window();
        if (tan != nullptr) {
            while (tan->Timer1().isEnabled()) {
                tan->Timer1_Timer();
            }
        }
        return tan;
    }

    static int alpha(const QWidget* w) { return qRound(w->windowOpacity() * 255); }
};

TEST_F(News, SwitchFileChecksTheItemAtStartUp)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> contents;
        bool checked;
    };
    const Case cases[] = {
        {"missing", std::nullopt, false},
        {"True", QByteArray("True\r\n"), true},
        {"False", QByteArray("False\r\n"), false},
        {"blank line, then 1", QByteArray("  \r\n1\r\n"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        QFile::remove(folder.filePath(QStringLiteral("v.sz")));
        if (c.contents) {
            writeSwitchFile(*c.contents);
        }
        EXPECT_EQ(noPopup()->isChecked(), c.checked);
    }
}

// Only online seconds with the switch off count towards D + 10 (load) and
// D + 12 (show); D is drawn once.
TEST_F(News, PopsUpAfterCountingOnlineSecondsOnly)
{
    random.script({0.5, 0.35}); // D = 240, then poster 3
    const int d = 240;

    noPopup()->setChecked(true);
    seconds(5, true);
    EXPECT_EQ(news().tan_yanchi(), 0) << "nothing is drawn while switched off";

    noPopup()->setChecked(false);
    seconds(100, true);
    seconds(50, false);
    EXPECT_EQ(news().tan_yanchi(), d);
    EXPECT_EQ(news().tan_jishu(), 100);

    noPopup()->setChecked(true);
    seconds(30, true);
    EXPECT_EQ(news().tan_jishu(), 100) << "switching off pauses the count";
    noPopup()->setChecked(false);

    seconds(d + 9 - 100, true);
    EXPECT_EQ(news().window(), nullptr);
    second(false);
    EXPECT_EQ(news().window(), nullptr);

    second(true); // D + 10
    form_tan* tan = news().window();
    ASSERT_NE(tan, nullptr);
    EXPECT_FALSE(tan->isVisible());
    EXPECT_EQ(tan->posterIndex(), 3);

    second(true);
    EXPECT_FALSE(tan->isVisible());
    EXPECT_TRUE(news().Timer_tan().isEnabled());
    second(true); // D + 12
    EXPECT_EQ(news().window(), tan);
    EXPECT_TRUE(tan->isVisible());
    EXPECT_FALSE(news().Timer_tan().isEnabled());
    EXPECT_EQ(news().tan_yanchi(), d);
}

// The pop-up never takes a run's keys: due at D + 12 while a run or its
// countdown is in progress, it waits and every key typed into the active
// window still counts; it comes, activated, as soon as the run is stopped
// or ends at its total.
TEST_F(News, WaitsForTheRunInProgressAndShowsWhenItEnds)
{
    struct Case {
        const char* name;
        bool dueInCountdown; // Start chosen a second before D + 12
        bool byStop;         // else the run ends at its total
    };
    const Case cases[] = {
        {"stopped", false, true},
        {"ended at its total", false, false},
        {"due during the countdown, then stopped", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        random.script({0.0});    // D = 180
        random.setFallback(0.0); // then every target the first of its set
        Form1& form = window();
        controls().Label3[kTotalValue]->setText("10");
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // A key as the keyboard sends it: to the active window.
        const auto typeTarget = [&] {
            QCoreApplication::processEvents(); // a window shown takes the keyboard
            QWidget* active = QApplication::activeWindow();
            ASSERT_NE(active, nullptr);
            QTest::keyClick(active, static_cast<Qt::Key>(expectedKey(engine().state().targetCode)));
        };

        seconds(180 + 11, true);
        if (c.dueInCountdown) {
            engine().jijiankaishi_Click();
            second(true); // D + 12, a second into the countdown
            clock.advance(4.01);
            engine().countdownTick();
            ASSERT_TRUE(engine().isRunning());
        } else {
            startRun();
            second(true); // D + 12
        }
        EXPECT_FALSE(news().Timer_tan().isEnabled());
        for (int i = 0; i < 9; ++i) {
            EXPECT_TRUE(news().window() == nullptr || !news().window()->isVisible());
            typeTarget();
            tick();
        }
        EXPECT_EQ(engine().state().hits, 9) << "every key reached the run";
        EXPECT_TRUE(engine().isRunning());
        EXPECT_TRUE(news().window() == nullptr || !news().window()->isVisible());

        if (c.byStop) {
            controls().jijiantingzhi->trigger();
        } else {
            typeTarget();
            EXPECT_EQ(engine().state().hits, 10);
            tick(); // the run ends at its total
            EXPECT_FALSE(engine().isRunning());
        }
        form_tan* tan = news().window();
        ASSERT_NE(tan, nullptr);
        EXPECT_TRUE(tan->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(tan));
        tick();
        EXPECT_EQ(news().window(), tan) << "shown once";
        delete tan;
    }
}

// 新闻资讯 is the user's own choice: it shows the window at once, even
// during a run.
TEST_F(News, HelpShowsTheWindowDuringARun)
{
    startRun();
    controls().bangzhu1[kHelpNews]->trigger();
    ASSERT_NE(news().window(), nullptr);
    EXPECT_TRUE(news().window()->isVisible());
}

TEST_F(News, DelayIsDrawnFrom180To299)
{
    const std::pair<double, int> draws[] = {{0.0, 180}, {0.5, 240}, {0.9999999, 299}, {1.0, 299}};
    for (const auto& [draw, delay] : draws) {
        SCOPED_TRACE(draw);
        rebuild();
        random.script({draw});
        second(false);
        EXPECT_EQ(news().tan_yanchi(), delay);
    }
}

// Offline seconds never count: 400 of them, longer than any delay, pop
// nothing up; once online, the window comes after exactly D + 12 seconds,
// as if the offline time had not been. Help shows it offline all the same.
TEST_F(News, OfflineSecondsNeverCount)
{
    random.script({0.0}); // D = 180, the shortest delay
    seconds(400, false);
    EXPECT_EQ(news().window(), nullptr);
    EXPECT_EQ(news().tan_jishu(), 0);
    EXPECT_TRUE(news().Timer_tan().isEnabled());

    seconds(180 + 9, true);
    EXPECT_EQ(news().window(), nullptr);
    seconds(2, true); // loaded at D + 10, not yet shown
    ASSERT_NE(news().window(), nullptr);
    EXPECT_FALSE(news().window()->isVisible());
    second(true);
    EXPECT_TRUE(news().window()->isVisible());
}

TEST_F(News, HelpShowsTheWindowOffline)
{
    seconds(10, false);
    controls().bangzhu1[8]->trigger();
    ASSERT_NE(news().window(), nullptr);
    EXPECT_TRUE(news().window()->isVisible());
    EXPECT_TRUE(news().Timer_tan().isEnabled()) << "Help does not stop the pop-up timer";
}

// Right edge on the work area's right edge, bottom on its bottom, wherever
// the task bar is and whichever screen it is.
TEST_F(News, SitsInTheBottomRightCornerOfTheWorkArea)
{
    struct Case {
        const char* name;
        QRect screen;
        QRect work;
        QPoint topLeft;
    };
    const Case cases[] = {
        {"task bar at the bottom", {0, 0, 1280, 1024}, {0, 0, 1280, 984}, {1022, 723}},
        {"task bar at the right", {0, 0, 1280, 1024}, {0, 0, 1220, 1024}, {962, 763}},
        {"task bar at the left", {0, 0, 1280, 1024}, {60, 0, 1220, 1024}, {1022, 763}},
        {"task bar at the top", {0, 0, 1280, 1024}, {0, 40, 1280, 984}, {1022, 763}},
        {"second screen", {1280, 0, 1920, 1080}, {1280, 0, 1920, 1040}, {2942, 779}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        screen.screen = c.screen;
        screen.work = c.work;
        form_tan* tan = news().load();
        ASSERT_NE(tan, nullptr);
        EXPECT_EQ(tan->geometry(), QRect(c.topLeft, QSize(258, 261)));
    }
}

TEST_F(News, WindowIsABorderlessTopmostSkin)
{
    form_tan* tan = shownWindow();
    ASSERT_NE(tan, nullptr);
    EXPECT_TRUE(tan->isWindow());
    EXPECT_EQ(tan->parentWidget(), nullptr);
    EXPECT_TRUE(tan->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(tan->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(tan->size(), QSize(258, 261));
    EXPECT_EQ(tan->Picture2->geometry(), QRect(0, 0, 257, 261));
    EXPECT_EQ(tan->Label2->geometry(), QRect(4, 4, 229, 17));
    EXPECT_EQ(tan->Label1->geometry(), QRect(236, 0, 17, 17));
    EXPECT_EQ(tan->Picture1->geometry(), QRect(4, 24, 245, 229));
    EXPECT_EQ(tan->Label2->text(), QStringLiteral("  新闻资讯"));
    EXPECT_EQ(tan->Label2->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(tan->Picture1->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(tan->Picture2->pixmap().size(), QSize(256, 259));
    for (const QWidget* hot :
         {static_cast<QWidget*>(tan->Label1), static_cast<QWidget*>(tan->Picture1)}) {
        EXPECT_EQ(hot->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(hot->cursor().hotSpot(), QPoint(12, 3));
    }
}

TEST_F(News, EveryLoadingPicksAPosterAtRandom)
{
    // The posters are read from the program folder's 图片.
    const QDir built(QStringLiteral(KELVANE_PROGRAM_DIR "/图片"));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("图片")));
    for (const QString& name : built.entryList(QDir::Files)) {
        ASSERT_TRUE(
            QFile::copy(built.filePath(name), folder.filePath(QStringLiteral("图片/") + name)));
    }
    for (int k = 0; k < form_tan::kPosterCount; ++k) {
        SCOPED_TRACE(k);
        random.script({(k + 0.5) / form_tan::kPosterCount});
        form_tan* tan = news().load();
        ASSERT_NE(tan, nullptr);
        EXPECT_EQ(tan->posterIndex(), k);
        const QPixmap poster = tan->Picture1->pixmap();
        EXPECT_FALSE(poster.isNull());
        EXPECT_GE(poster.width(), 250);
        delete tan; // the next load builds a new window
    }
}

TEST_F(News, WithoutItsPostersTheWindowStillLoadsAndShowsWhite)
{
    random.script({0.25});
    form_tan* tan = news().load();
    ASSERT_NE(tan, nullptr);
    EXPECT_TRUE(tan->Picture1->pixmap().isNull());
    EXPECT_TRUE(tan->Picture1->autoFillBackground());
    EXPECT_EQ(tan->Picture1->palette().color(QPalette::Window), QColor(Qt::white));
    delete tan;
}

// Only regular files are read from 图片: a FIFO in a poster's place is
// never opened (the news window would wait for it for good) and the poster
// stays white.
TEST_F(News, APosterThatIsAFifoIsNeverOpened)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("图片")));
    random.script({0.0}); // poster 0
    WatchedFifo poster(folder.filePath(QStringLiteral("图片/poster0.png")));
    ASSERT_TRUE(poster.made());
    form_tan* tan = news().load();
    ASSERT_NE(tan, nullptr);
    EXPECT_EQ(tan->posterIndex(), 0);
    EXPECT_EQ(poster.opened(), 0);
    EXPECT_TRUE(tan->Picture1->pixmap().isNull());
    delete tan;
}

// The visible part grows from the bottom row upward, 100 rows a tick.
TEST_F(News, RevealGrowsFromTheBottomRow)
{
    form_tan* tan = news().load();
    ASSERT_NE(tan, nullptr);
    EXPECT_TRUE(tan->Timer1().isEnabled());
    EXPECT_EQ(tan->Timer1().interval(), 10);
    const QRect steps[] = {{0, 260, 258, 1}, {0, 160, 258, 101}, {0, 60, 258, 201}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tan->mask(), QRegion(steps[i]));
        EXPECT_TRUE(tan->Timer1().isEnabled());
        tan->Timer1_Timer();
    }
    EXPECT_TRUE(tan->mask().isEmpty()) << "the whole window shows";
    EXPECT_FALSE(tan->Timer1().isEnabled());
}

TEST_F(News, ShowingAnOpenWindowOnlyBringsItForward)
{
    form_tan* tan = shownWindow();
    ASSERT_NE(tan, nullptr);
    controls().bangzhu1[8]->trigger();
    EXPECT_EQ(news().window(), tan);
    EXPECT_TRUE(tan->mask().isEmpty());
    EXPECT_FALSE(tan->Timer1().isEnabled());
}

TEST_F(News, PosterOpensThePageAndStaysOpen)
{
    form_tan* tan = shownWindow();
    ASSERT_NE(tan, nullptr);
    QTest::mouseClick(tan->Picture1, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseClick(tan->Picture1, Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_EQ(shell.urls, std::vector<QString>{QString::fromLatin1(kPosterPage)});
    EXPECT_EQ(news().window(), tan);
    EXPECT_TRUE(tan->isVisible());
    EXPECT_FALSE(tan->isUnloading());
}

// 25 opacity steps on a timer, then the window is gone; nothing blocks.
TEST_F(News, CloseHotSpotFadesOutThenUnloads)
{
    form_tan* tan = shownWindow();
    ASSERT_NE(tan, nullptr);
    QPointer<form_tan> watch(tan);
    QTest::mouseClick(tan->Label1, Qt::LeftButton, {}, QPoint(8, 8));

    EXPECT_EQ(news().window(), nullptr) << "a fading window is unloaded already";
    EXPECT_TRUE(tan->fadeTimer().isEnabled());
    EXPECT_LE(tan->fadeTimer().interval(), 20);
    std::vector<int> alphas{alpha(tan)};
    while (tan->isVisible() && alphas.size() < 40) {
        tan->fadeTick();
        if (tan->isVisible()) {
            alphas.push_back(alpha(tan));
        }
    }
    std::vector<int> expected;
    for (int a = 255; a >= 10; a -= 10) {
        expected.push_back(a);
    }
    EXPECT_EQ(alphas, expected);
    EXPECT_EQ(expected.size(), 25u);
    EXPECT_FALSE(tan->fadeTimer().isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());

    // The next loading starts afresh.
    random.script({0.95});
    controls().bangzhu1[8]->trigger();
    ASSERT_NE(news().window(), nullptr);
    EXPECT_EQ(news().window()->posterIndex(), 9);
    EXPECT_TRUE(news().window()->Timer1().isEnabled());
}

TEST_F(News, ClosingTheWindowAnyWayFades)
{
    form_tan* tan = shownWindow();
    ASSERT_NE(tan, nullptr);
    tan->close();
    EXPECT_TRUE(tan->isVisible());
    EXPECT_TRUE(tan->isUnloading());
    EXPECT_EQ(news().window(), nullptr);
}

TEST_F(News, TitleDragsTheWindowWithTheLeftButton)
{
    form_tan* tan = shownWindow();
    ASSERT_NE(tan, nullptr);
    const QPoint start = tan->pos();
    QTest::mousePress(tan->Label2, Qt::RightButton, {}, QPoint(20, 8));
    QTest::mouseMove(tan->Label2, QPoint(70, 28));
    QTest::mouseRelease(tan->Label2, Qt::RightButton, {}, QPoint(70, 28));
    EXPECT_EQ(tan->pos(), start);

    QTest::mousePress(tan->Label2, Qt::LeftButton, {}, QPoint(20, 8));
    QTest::mouseMove(tan->Label2, QPoint(70, 28));
    QTest::mouseRelease(tan->Label2, Qt::LeftButton, {}, QPoint(70, 28));
    EXPECT_EQ(tan->pos(), start + QPoint(50, 20));
    EXPECT_TRUE(tan->isVisible());
}

TEST_F(News, GoesWithTheMainWindowWithoutFading)
{
    QPointer<form_tan> shown(shownWindow());
    ASSERT_FALSE(shown.isNull());
    QTest::mouseClick(shown->Label1, Qt::LeftButton, {}, QPoint(8, 8));
    QPointer<form_tan> another(shownWindow());
    ASSERT_FALSE(another.isNull());
    rebuild();
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(another.isNull());
}

} // namespace
} // namespace kelvane::test
