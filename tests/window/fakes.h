#pragma once
// Test doubles for the services of the main window, and a fixture that builds
// a fresh window on a fresh program folder for every test.

#include "app/form1.h"
#include "engine/stylesets.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane::test {

class ManualClock final : public Clock {
public:
    double now() const override { return m_now; }
    void advance(double seconds) { m_now += seconds; }
    void set(double seconds) { m_now = seconds; }

private:
    double m_now = 1000.0;
};

// Plays back scripted draws, then a fixed value.
class ScriptedRandom final : public Random {
public:
    double next() override
    {
        if (m_script.empty()) {
            return m_fallback;
        }
        const double value = m_script.front();
        m_script.pop_front();
        return value;
    }
    void script(std::initializer_list<double> values) { m_script.insert(m_script.end(), values); }
    void setFallback(double value) { m_fallback = value; }

private:
    std::deque<double> m_script;
    double m_fallback = 0.0;
};

// A draw that makes zifu pick `code` from the set of `style`.
inline double drawFor(int style, int code)
{
    const auto set = styleSet(style);
    const auto it = std::find(set.begin(), set.end(), TargetCode{code});
    return (static_cast<double>(it - set.begin()) + 0.5) / static_cast<double>(set.size());
}

struct PlayerCall {
    enum Kind { Stop, Open, Play } kind;
    QString path; // for Open
    friend bool operator==(const PlayerCall&, const PlayerCall&) = default;
};

// Records every call. Files under a missing path fail to open.
class RecordingMp3Play final : public Mp3Play {
public:
    void stop() override
    {
        calls.push_back({PlayerCall::Stop, {}});
        m_state = 0;
    }
    int state() override { return m_state; }
    int open(const QString& path) override
    {
        calls.push_back({PlayerCall::Open, path});
        return openResult;
    }
    void play() override
    {
        calls.push_back({PlayerCall::Play, {}});
        m_state = 2;
    }
    // Paths opened and then played, in order.
    std::vector<QString> played() const
    {
        std::vector<QString> paths;
        for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
            if (calls[i].kind == PlayerCall::Open && calls[i + 1].kind == PlayerCall::Play) {
                paths.push_back(calls[i].path);
            }
        }
        return paths;
    }

    std::vector<PlayerCall> calls;
    int openResult = 0;

private:
    int m_state = 0;
};

class FakeShell final : public Shell {
public:
    void openUrl(const QString& url) override { urls.push_back(url); }
    void startProgram(const QString& program, const QStringList& arguments) override
    {
        programs.push_back({program, arguments});
    }
    std::vector<QString> urls;
    std::vector<std::pair<QString, QStringList>> programs;
};

class FakeScreen final : public Screen {
public:
    QRect geometry() const override { return screen; }
    QRect workArea() const override { return work; }
    std::optional<QMargins> frameBeforeShowing(QWidget&) override
    {
        ++frameQuestions;
        return frame;
    }
    QRect screen{0, 0, 1280, 1024};
    QRect work{0, 0, 1280, 984};
    std::optional<QMargins> frame; // the window manager's answer, if any
    int frameQuestions = 0;
};

class FakeConnectivity final : public Connectivity {
public:
    bool isOnline() override { return online; }
    bool online = true;
};

// Key presses as the test makes them: counted only between start and stop,
// as the X server's raw events are.
class FakeKeyPresses final : public KeyPresses {
public:
    bool start() override
    {
        ++starts;
        counting = countable;
        pending = 0;
        return countable;
    }
    void stop() override { counting = false; }
    int take() override { return std::exchange(pending, 0); }
    void press(int keys)
    {
        if (counting) {
            pending += keys;
        }
    }
    bool countable = true; // false: as on a system that shows no raw keys
    bool counting = false;
    int pending = 0;
    int starts = 0;
};

struct PopupCall {
    QMenu* menu;
    QPoint position;
};

class FakeDialogs final : public Dialogs {
public:
    std::optional<QString> textInput(QWidget*, const QString& title, const QString& prompt) override
    {
        inputs.push_back({title, prompt});
        return nextAnswer(answers);
    }
    void message(QWidget*, const QString& title, const QString& text) override
    {
        messages.push_back({title, text});
    }
    bool question(QWidget*, const QString& title, const QString& text) override
    {
        questions.push_back({title, text});
        const bool yes = !questionAnswers.empty() && questionAnswers.front();
        if (!questionAnswers.empty()) {
            questionAnswers.pop_front();
        }
        return yes;
    }
    std::optional<QString> saveFileName(QWidget*, const QString& title, const QString& suggested,
                                        const QString&) override
    {
        fileQuestions.push_back({title, suggested});
        return nextAnswer(fileAnswers);
    }
    std::optional<QString> openFileName(QWidget*, const QString& title, const QString&) override
    {
        fileQuestions.push_back({title, QString()});
        return nextAnswer(fileAnswers);
    }
    void popupMenu(QMenu* menu, QPoint globalPos) override
    {
        popups.push_back({menu, globalPos});
        if (onPopup) {
            onPopup(menu);
        }
    }

    // The next scripted answer, taken off the list; 取消 when none is left.
    static std::optional<QString> nextAnswer(std::deque<std::optional<QString>>& list)
    {
        if (list.empty()) {
            return std::nullopt;
        }
        // Swapped out, not moved: GCC warns of a moved-from optional QString.
        std::optional<QString> answer;
        answer.swap(list.front());
        list.pop_front();
        return answer;
    }

    std::deque<std::optional<QString>> answers;
    std::vector<std::pair<QString, QString>> inputs;
    std::vector<std::pair<QString, QString>> messages;
    std::deque<bool> questionAnswers; // 确定 or 取消, in turn; 取消 when none is left
    std::vector<std::pair<QString, QString>> questions;
    std::deque<std::optional<QString>> fileAnswers;         // nullopt: 取消
    std::vector<std::pair<QString, QString>> fileQuestions; // title, suggested path
    std::vector<PopupCall> popups;
    // Lets a test choose an item while the menu is "open".
    std::function<void(QMenu*)> onPopup;
};

// A FIFO that counts how often the program opens it for reading, without
// ever letting such an open wait for good: a writer keeps opening it and
// closes at once, so a reader meets the end of the file.
class WatchedFifo {
public:
    explicit WatchedFifo(const QString& path) : m_path(QFile::encodeName(path))
    {
        m_made = ::mkfifo(m_path.constData(), 0644) == 0;
        if (m_made) {
            m_writer = std::thread([this] {
                for (;;) {
                    const int fd = ::open(m_path.constData(), O_WRONLY | O_CLOEXEC);
                    if (m_stopping) {
                        if (fd >= 0) {
                            ::close(fd);
                        }
                        return;
                    }
                    if (fd >= 0) {
                        ++m_opened;
                        ::close(fd);
                    }
                }
            });
        }
    }
    ~WatchedFifo()
    {
        if (!m_made) {
            return;
        }
        // The writer waits for a reader: this one lets it see the stop.
        m_stopping = true;
        const int fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_writer.join();
        if (fd >= 0) {
            ::close(fd);
        }
    }
    WatchedFifo(const WatchedFifo&) = delete;
    WatchedFifo& operator=(const WatchedFifo&) = delete;

    bool made() const { return m_made; }
    // Opens for reading so far.
    int opened() const { return m_opened; }

private:
    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_opened{0};
    std::thread m_writer;
};

// Keeps the runs handed over; figures are asked for and answered by the test.
class FakeHistory final : public RunHistory {
public:
    void record(const RunRecord& run) override { runs.push_back(run); }
    void recentFigures(FiguresReady ready) override { asked.push_back(std::move(ready)); }
    void recentItemFigures(int style, ItemFiguresReady ready) override
    {
        askedItems.emplace_back(style, std::move(ready));
    }
    void showWindow(QWidget* parent, const HistoryWindowServices& services) override
    {
        ++windowsShown;
        windowParent = parent;
        windowServices = services;
    }
    void close() override {}
    // Answers every request so far with `figures`.
    void answer(const std::vector<KeyFigures>& figures)
    {
        std::vector<FiguresReady> waiting = std::move(asked);
        asked.clear();
        for (FiguresReady& ready : waiting) {
            ready(figures);
        }
    }

    std::vector<RunRecord> runs;
    std::vector<FiguresReady> asked;
    std::vector<std::pair<int, ItemFiguresReady>> askedItems; // with the style asked for
    int windowsShown = 0;
    QWidget* windowParent = nullptr;
    HistoryWindowServices windowServices;
};

// A main window with fake services on a temporary program folder.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Builds the window; call after preparing the program folder.
    Form1& window()
    {
        if (!m_form) {
            m_form = std::make_unique<Form1>(services());
        }
        return *m_form;
    }
    // The fakes, for a window built here or by the test.
    Services services()
    {
        Services services;
        services.locations = locations.value_or(Locations::portable(
            programFolderPath.isEmpty() ? folder.path() + QLatin1Char('/') : programFolderPath));
        services.clock = &clock;
        services.random = &random;
        for (int i = 0; i < kChannelCount; ++i) {
            services.players[static_cast<std::size_t>(i)] = &players[static_cast<std::size_t>(i)];
        }
        services.shell = &shell;
        services.screen = &screen;
        services.connectivity = connectivityInUse != nullptr ? connectivityInUse : &connectivity;
        services.dialogs = realDialogs != nullptr ? realDialogs : &dialogs;
        services.liveTimers = false;
        services.terminate = [this] { ++terminations; };
        services.history = &history;
        services.chineseDrills = chineseDrills;
        services.wubiTable = wubiTable;
        services.readPoems = readPoems;
        services.keyPresses = keyPressesInUse;
        return services;
    }
    Controls& controls() { return window().controls(); }
    PracticeEngine& engine() { return window().engine(); }

    // Starts a run and lets the countdown finish.
    void startRun()
    {
        engine().jijiankaishi_Click();
        clock.advance(5.01);
        engine().countdownTick();
        ASSERT_TRUE(engine().isRunning());
    }

    // One 100 ms step of every running timer, in the window's order.
    void tick()
    {
        clock.advance(0.1);
        if (engine().isRunning()) {
            engine().Timer1_Timer();
        }
        window().Timer2_Timer();
        window().Timer3_Timer();
    }

    void rebuild() { m_form.reset(); }

    QTemporaryDir folder;
    // The Chinese drills, linked in; null: none, as where the module is
    // missing.
    std::function<OpenChineseDrills()> chineseDrills = [] { return &openChineseDrills; };
    // The character drill's table reader; null: the installed table.
    std::function<std::unique_ptr<WubiTableOnDemand>()> wubiTable;
    // Another program folder (ending in '/'), e.g. one below `folder`; set
    // before window().
    QString programFolderPath;
    // Other locations than a portable program folder; set before window().
    std::optional<Locations> locations;
    ManualClock clock;
    ScriptedRandom random;
    std::array<RecordingMp3Play, kChannelCount> players;
    FakeShell shell;
    FakeScreen screen;
    FakeConnectivity connectivity;
    // Another connection check for the window, when set before window().
    Connectivity* connectivityInUse = nullptr;
    FakeDialogs dialogs;
    // The real dialogs instead of the fake, for a test that looks at them.
    Dialogs* realDialogs = nullptr;
    int terminations = 0;
    FakeHistory history;
    // The text drill's poems, read at once; null: the installed ones.
    std::function<PoemsResult()> readPoems;
    // The text drill's key counter, when set before window(); null: the
    // X server's raw keys, which the offscreen platform never shows.
    KeyPresses* keyPressesInUse = nullptr;

private:
    std::unique_ptr<Form1> m_form;
};

} // namespace kelvane::test
