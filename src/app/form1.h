#pragma once
// The main window: the composition root. It builds the controls from the
// window description, hands each subsystem the controls it reads and writes,
// runs the timers and routes mouse and key events to the handlers.

#include "audio/mnemonicdisplay.h"
#include "audio/sounds.h"
#include "drills/chinesedrills.h"
#include "engine/practiceengine.h"
#include "history/runhistory.h"
#include "historyclient/runrecorder.h"
#include "historyclient/weakkeypractice.h"
#include "keyboard/keyboardpanel.h"
#include "news/newspopup.h"
#include "platform/keypresses.h"
#include "platform/locations.h"
#include "platform/services.h"
#include "settings/levelmenus.h"
#include "settings/menuchoices.h"
#include "settings/settingsmemory.h"
#include "shell/exitsequence.h"
#include "shell/helpmenu.h"
#include "shell/menubar.h"
#include "window/controls.h"
#include "window/repeatedrows.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

namespace kelvane {

struct Services {
    Locations locations; // where the files are read and written
    const Clock* clock = nullptr;
    Random* random = nullptr;
    Channels players{}; // Mp3Play1..Mp3Play4
    Shell* shell = nullptr;
    Screen* screen = nullptr;
    Connectivity* connectivity = nullptr;
    Dialogs* dialogs = nullptr;
    // Tests leave the timers off and call the tick handlers themselves.
    bool liveTimers = true;
    // Ends the process at once, without closing handlers.
    std::function<void()> terminate;
    // Keeps the finished runs; null: nothing is recorded.
    RunHistory* history = nullptr;
    // Finds the Chinese drills' entry point, the first time one of their
    // styles is shown; null, or none found: their styles refuse to start.
    std::function<OpenChineseDrills()> chineseDrills;
    // Makes the reader of the Wubi table, when a drill first needs it; null:
    // the installed table, ordered by the program folder's ranking of
    // ordinary text.
    std::function<std::unique_ptr<WubiTableOnDemand>()> wubiTable;
    // Reads the poems of the text drill; null: the installed ones, off the
    // window's thread.
    std::function<PoemsResult()> readPoems;
    // Counts the keys pressed during a text run; null: the X server's raw
    // key events (rawKeyPresses).
    KeyPresses* keyPresses = nullptr;
};

class Form1 : public QWidget {
public:
    // The whole window, built and not shown.
    explicit Form1(Services services, QWidget* parent = nullptr);
    ~Form1() override;

    Controls& controls() { return *m_controls; }
    PracticeEngine& engine() { return *m_engine; }
    MenuBar& menuBar() { return *m_menuBar; }
    ExitSequence& exitSequence() { return *m_exit; }
    KeyboardPanel& keyboard() { return *m_keyboard; }
    Sounds& sounds() { return *m_sounds; }
    MnemonicDisplay& mnemonics() { return *m_mnemonics; }
    LevelMenus& levels() { return *m_levels; }
    SettingsMemory& settings() { return *m_settings; }
    HelpMenu& help() { return *m_help; }
    NewsPopup& news() { return *m_news; }
    WeakKeyPractice& weakKeys() { return *m_weakKeys; }
    // 中文文章练习's practice area, made the first time it is asked for.
    TextPractice& textPractice() { return chineseDrills()->textPractice(); }
    // The Chinese drills, opened the first time they are asked for; null
    // when their module cannot be opened.
    ChineseDrills* chineseDrills();
    Ticker& Timer5() { return *m_timer5; }

    void Timer2_Timer();
    void Timer3_Timer();
    void Timer5_Timer();

    // The window alone: its caption, size and focus, with no contents, for
    // the start-up to show before it builds them (app/startup.h).
    static std::unique_ptr<Form1> withoutContents(Services services);
    // The controls, the subsystems handling them and the timers; once.
    void buildContents();
    // Normal above 800 pixels of screen width, maximised at 800 or less.
    Qt::WindowState initialWindowState() const;
    // Once the window manager has framed the window, centres it by its
    // outer frame.
    void centreWhenFramed() { m_centreByFrame = true; }

    // Mouse buttons as the handlers number them: 1 left, 2 right, 4 middle.
    static int buttonNumber(Qt::MouseButton button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Empty {};
    // The window alone: its caption, size and focus, with no contents.
    Form1(Services services, Empty, QWidget* parent = nullptr);
    void Form_Load();
    // Outside a run and its countdown, Timer2 and Timer3 rest after a few
    // ticks that found nothing to do; any input wakes them.
    void restIfQuiet();
    void wakeTicks();
    void connectMenus();
    void chengjijilu_Click(); // "score record": shows the 成绩记录 window
    void watchControls();
    // `at`: the pointer in the control's own pixels.
    bool mouseMove(const QString& name, int index, QPoint at);
    // `clicked`: the release ends a left click on the same control.
    bool mouseUp(const QString& name, int index, int button, bool clicked, QPoint at);

    Services m_services;
    std::unique_ptr<Controls> m_controls;
    std::unique_ptr<MenuChoices> m_choices;
    std::unique_ptr<RunRecorder> m_recorder;
    // Declared before the engine, which holds drills they made.
    std::unique_ptr<ChineseDrills> m_chineseDrills;
    bool m_chineseDrillsTried = false;
    std::unique_ptr<PracticeEngine> m_engine;
    std::unique_ptr<WeakKeyPractice> m_weakKeys;
    std::unique_ptr<MenuBar> m_menuBar;
    std::unique_ptr<ExitSequence> m_exit;
    std::unique_ptr<KeyboardPanel> m_keyboard;
    std::unique_ptr<Sounds> m_sounds;
    std::unique_ptr<MnemonicDisplay> m_mnemonics;
    std::unique_ptr<LevelMenus> m_levels;
    std::unique_ptr<SettingsMemory> m_settings;
    std::unique_ptr<NewsPopup> m_news;
    std::unique_ptr<HelpMenu> m_help;
    std::unique_ptr<Ticker> m_timer2;
    std::unique_ptr<Ticker> m_timer3;
    std::unique_ptr<Ticker> m_timer5;
    std::unique_ptr<QObject> m_inputWatcher;
    int m_quietTicks = 0;
    // Its 38 distinct rows, repeated: a sixteenth of a pixmap.
    RepeatedRowsPicture m_background;
    bool m_painted = false;
    QPointer<QObject> m_leftPressed; // the control the left button went down on
    bool m_centreByFrame = false;    // until the window manager has framed it
};

} // namespace kelvane
