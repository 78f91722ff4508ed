/*
 * Builds and drives the main practice window. A private constructor sets up the bare window:
 * caption, size, raw keys and focus. buildContents then creates the controls and every subsystem
 * in dependency order, handing each only the controls and services it uses, and connects the menu
 * items. After that it loads saved state and makes three tickers and, when timers are live, an
 * application-wide input watcher. Timer2 and Timer3 rest after quiet ticks outside a run and wake
 * on any input or on Timer5's tick. Mouse events on named controls are caught here and dispatched
 * by name. Keys go to the engine unless the Chinese drills take a paste, and those drills are
 * opened at most once, on first demand.
 */
#include "app/form1.h"

#include "app/windowicon.h"
#include "platform/files.h"
#include "platform/keymapping.h"
#include "window/version.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResource>
#include <algorithm>

namespace kelvane {
namespace {

// Calls `onInput` for every input event the application receives, whatever
// window or menu it is for.
class InputWatcher final : public QObject {
public:
    // Installed on the application object, the filter sees events for every object, popup menus
    // included, before they reach their targets; a QCoreApplication must already exist.
    explicit InputWatcher(std::function<void()> onInput) : m_onInput(std::move(onInput))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        // Keys that could be shortcuts arrive first as ShortcutOverride, so counting it wakes the
        // timers even when a menu shortcut then takes the key.
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::Close:
            m_onInput();
            break;
        default:
            break;
        }
        // Always false: the watcher only observes, and every event still reaches its target.
        return false;
    }

private:
    std::function<void()> m_onInput;
};

// Quiet ticks of Timer3 before the two display timers rest: by then every
// caption and colour they keep has been brought up to date.
constexpr int kQuietTicksBeforeRest = 3;

} // namespace

// Delegates to the bare-window constructor, then fills it; withoutContents stops before
// buildContents so the start-up can show the empty window first.
Form1::Form1(Services services, QWidget* parent) : Form1(std::move(services), Empty{}, parent)
{
    buildContents();
}

std::unique_ptr<Form1> Form1::withoutContents(Services services)
{
    // Plain new, because std::make_unique cannot reach the private constructor.
    return std::unique_ptr<Form1>(new Form1(std::move(services), Empty{}));
}

Form1::Form1(Services services, Empty, QWidget* parent)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromStdString(windowCaption()));
    resize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));
    // Practice keys must arrive raw: an input method in Chinese mode would
    // swallow or rewrite them.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // StrongFocus lets the form itself take key presses; focusNextPrevChild keeps Tab from moving
    // that focus away.
    setFocusPolicy(Qt::StrongFocus);
}

void Form1::buildContents()
{
    m_controls = std::make_unique<Controls>(this);
    Controls& c = *m_controls;
    // The highlight is only paint: the pointer acts on what lies beneath it.
    c.Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The `save` lambda reads m_settings only when called, and m_settings is made near the end of
    // this function, so the subsystems made before it must not save while they are being
    // constructed.
    const Services& sv = m_services;
    auto save = [this] { m_settings->jiyicaidan(); };

    // Each subsystem is handed the controls it touches, and no others.
    m_menuBar = std::make_unique<MenuBar>(MenuBarControls{.form = c.form,
                                                          .Lab_caidan = c.Lab_caidan,
                                                          .Shape1 = c.Shape1,
                                                          .wenjian = c.wenjian,
                                                          .xuanxiang = c.xuanxiang,
                                                          .bangzhu = c.bangzhu},
                                          *sv.dialogs);
    // isRunCounting likewise reads m_engine, which is made further down, so it may only be called
    // once construction is done.
    m_sounds = std::make_unique<Sounds>(Sounds::Context{
        .controls = {.shengyin1 = c.shengyin1,
                     .cuowushengyin = c.cuowushengyin,
                     .beijingyinyue = c.beijingyinyue,
                     .bofangwubi = c.bofangwubi,
                     .banci1 = c.banci1},
        .players = sv.players,
        .clock = *sv.clock,
        .programFolder = sv.locations.dataFolder,
        .save = save,
        .isRunCounting = [this] { return m_engine->isRunning(); },
    });
    m_choices = std::make_unique<MenuChoices>(ChoiceControls{.fengge1 = c.fengge1,
                                                             .level = c.Label3[kLevelValue],
                                                             .total = c.Label3[kTotalValue],
                                                             .banci1 = c.banci1});
    m_recorder = std::make_unique<RunRecorder>(RunRecorder::Context{
        .clock = *sv.clock,
        .panel =
            [this] {
                // The weak-key item may be absent; then the panel is taken as not ticked.
                return panelOf(*m_engine, m_controls->boruojian != nullptr &&
                                              m_controls->boruojian->isChecked());
            },
        .keep =
            [this](const RunRecord& run) {
                // With no history service, finished runs are simply dropped.
                if (m_services.history != nullptr) {
                    m_services.history->record(run);
                }
            },
    });
    // Made after choices, sounds and recorder, which it holds by reference; weak keys, keyboard,
    // mnemonics and settings come after it because they take the engine, directly or through the
    // keyboard.
    m_engine = std::make_unique<PracticeEngine>(EngineContext{
        .controls = {.xialuozifu = c.xialuozifu,
                     .daojishi = c.daojishi,
                     .Label3 = c.Label3,
                     .tenths = c.Label2[kTenthsLabel],
                     .zigen = c.zigen,
                     .bianma = c.bianma,
                     .shuoming = c.shuoming},
        .choices = *m_choices,
        .clock = *sv.clock,
        .random = *sv.random,
        .sounds = *m_sounds,
        .liveTimers = sv.liveTimers,
        .popupFileMenu = [this] { m_menuBar->popupFileMenu(); },
        .observer = m_recorder.get(),
        .makeDrill = [this](DrillKind kind, const DrillContext& context) -> std::unique_ptr<Drill> {
            // A drill kind that needs the Chinese drills opens them here on first use; when they
            // cannot be opened, the engine receives a null drill.
            ChineseDrills* drills = chineseDrills();
            return drills != nullptr ? drills->makeDrill(kind, context) : nullptr;
        },
    });
    m_weakKeys = std::make_unique<WeakKeyPractice>(WeakKeyPractice::Context{
        .item = c.boruojian,
        .engine = *m_engine,
        .history = sv.history,
        .locations = sv.locations,
    });
    m_keyboard =
        std::make_unique<KeyboardPanel>(KeyboardControls{.Frame2 = c.Frame2,
                                                         .Label1 = c.Label1,
                                                         .Label7 = c.Label7,
                                                         .zigen = c.zigen,
                                                         .bianma = c.bianma,
                                                         .shuoming = c.shuoming,
                                                         .Label8 = c.Label8,
                                                         .daojishi = c.daojishi,
                                                         .Command2 = c.Command2,
                                                         .Command3 = c.Command3,
                                                         .fengge1 = c.fengge1,
                                                         .zhifa = c.zhifa},
                                        *m_engine, save, [this] { m_menuBar->popupFileMenu(); });
    m_mnemonics = std::make_unique<MnemonicDisplay>(
        MnemonicControls{.Label8 = c.Label8, .bofangwubi = c.bofangwubi, .banci1 = c.banci1},
        *m_keyboard, *sv.players[kMnemonicChannel], *sv.clock, sv.locations.dataFolder);
    m_levels = std::make_unique<LevelMenus>(LevelControls{.form = c.form,
                                                          .jibie = c.jibie,
                                                          .zongshu = c.zongshu,
                                                          .level = c.Label3[kLevelValue],
                                                          .total = c.Label3[kTotalValue]},
                                            *sv.dialogs, save);
    m_settings = std::make_unique<SettingsMemory>(SettingsMemory::Context{
        .controls = {.shengyin1 = c.shengyin1,
                     .jibie = c.jibie,
                     .zongshu = c.zongshu,
                     .zhifa = c.zhifa,
                     .cuowushengyin = c.cuowushengyin,
                     .beijingyinyue = c.beijingyinyue,
                     .bofangwubi = c.bofangwubi,
                     .banci1 = c.banci1,
                     .bianmatishi = c.bianmatishi},
        .choices = *m_choices,
        .keyboard = *m_keyboard,
        .sounds = *m_sounds,
        .levels = *m_levels,
        .players = sv.players,
        .locations = sv.locations,
    });
    // The same news switch item goes to both the news popup and the help menu.
    QAction* newsSwitch = c.bangzhu1[kHelpNewsSwitch];
    m_news = std::make_unique<NewsPopup>(NewsPopup::Context{
        newsSwitch, *sv.clock, *sv.random, *sv.screen, *sv.connectivity, *sv.shell, sv.locations,
        sv.liveTimers, [this] { return m_engine->isRunning() || m_engine->isCountingDown(); }});
    m_help = std::make_unique<HelpMenu>(
        HelpMenu::Context{c.form, newsSwitch, *sv.shell, *sv.dialogs, *m_news, sv.locations});
    m_exit = std::make_unique<ExitSequence>(ExitSequence::Context{
        c.form,
        *sv.clock,
        sv.liveTimers,
        sv.terminate,
        [this](int index) { m_help->bangzhu1_Click(index); },
    });

    // Menus are connected before Form_Load so restored state goes through live connections.
    // watchControls must run after every control exists, because it scans the children present at
    // the call.
    connectMenus();
    watchControls();
    Form_Load();

    const bool live = m_services.liveTimers;
    // The tickers are made even when liveTimers is false; then, per the Services rule, tests call
    // the tick handlers themselves, and no input watcher is installed.
    m_timer2 = std::make_unique<Ticker>(100, true, live, [this] { Timer2_Timer(); });
    m_timer3 = std::make_unique<Ticker>(100, true, live, [this] {
        Timer3_Timer();
        // restIfQuiet runs after Timer3's work, so the tick that brings the display up to date is
        // counted before resting.
        restIfQuiet();
    });
    m_timer5 = std::make_unique<Ticker>(100, true, live, [this] {
        Timer5_Timer();
        // Waking after the start-up restore lets the resting timers show the restored settings.
        wakeTicks();
    });
    if (live) {
        m_inputWatcher = std::make_unique<InputWatcher>([this] { wakeTicks(); });
    }
}

// Members are destroyed in reverse declaration order, so the engine, with the drills it holds,
// goes before m_chineseDrills.
Form1::~Form1() = default;

ChineseDrills* Form1::chineseDrills()
{
    // After the first attempt, success or failure, the stored result is returned; a failed open is
    // never retried.
    if (m_chineseDrillsTried) {
        return m_chineseDrills.get();
    }
    m_chineseDrillsTried = true;
    // With no finder in Services, or a finder that yields null, the drills stay unavailable.
    const OpenChineseDrills open = m_services.chineseDrills ? m_services.chineseDrills() : nullptr;
    if (open == nullptr) {
        return nullptr;
    }
    const Services& sv = m_services;
    // The drills take their callbacks into the mnemonics and the engine through `this`, so those
    // subsystems must exist by the first call.
    m_chineseDrills.reset(open(ChineseDrillsContext{
        .window = *this,
        .controls = *m_controls,
        .choices = *m_choices,
        .dialogs = *sv.dialogs,
        .locations = sv.locations,
        .rhymeTip = [this](int keyIndex) { m_mnemonics->showRhyme(keyIndex); },
        .drillOf = [this](DrillKind kind) -> Drill& { return m_engine->drillOf(kind); },
        .textInput = [this](const QString& commit,
                            const QString& preedit) { m_engine->textInput(commit, preedit); },
        .textBackspace = [this] { m_engine->textBackspace(); },
        .wubiTableRead = [this](const WubiTableResult& result) { m_engine->setWubiTable(result); },
        .wubiTable = sv.wubiTable,
        .readPoems = sv.readPoems,
        .keyPresses = sv.keyPresses,
    }));
    return m_chineseDrills.get();
}

void Form1::Form_Load()
{
    // The caption is set as the window is made: it is shown with it.
    m_engine->load();
    m_weakKeys->load();
    m_news->readSwitch();
    // The menu holding qel_tuopan1 is hidden from the menu bar; its items are still connected in
    // connectMenus.
    m_controls->qel_tuopan->menuAction()->setVisible(false);
}

Qt::WindowState Form1::initialWindowState() const
{
    return m_services.screen->geometry().width() > 800 ? Qt::WindowNoState : Qt::WindowMaximized;
}

void Form1::chengjijilu_Click()
{
    // Without history there is nowhere to keep scores, so the user gets a message instead of the
    // window.
    if (m_services.history == nullptr) {
        m_services.dialogs->message(this, QStringLiteral("成绩记录"),
                                    QStringLiteral("没有能保存成绩记录的文件夹，成绩记录不可用。"));
        return;
    }
    HistoryWindowServices services;
    services.dialogs = m_services.dialogs;
    services.saveFile = [](const QString& path, const QByteArray& bytes) {
        return saveFile(path, bytes);
    };
    services.weakKeysItem = controls().boruojian;
    m_services.history->showWindow(this, services);
}

void Form1::connectMenus()
{
    Controls& c = *m_controls;
    // Starting a run also tells the weak-key practice; stopping tells the news popup a run may
    // have ended.
    c.onChosen(c.jijiankaishi, [this] {
        m_engine->jijiankaishi_Click();
        m_weakKeys->runStarting();
    });
    c.onChosen(c.jijiantingzhi, [this] {
        m_engine->jijiantingzhi_Click();
        m_news->runMayHaveEnded();
    });
    c.onChosen(c.chengjijilu, [this] { chengjijilu_Click(); });
    c.onChosen(c.tuichu, [this] { m_exit->tuichu_Click(); });
    // Each lambda captures its own index, so item i reports i to the handler.
    for (int i = 0; i < static_cast<int>(c.fengge1.size()); ++i) {
        c.onChosen(c.fengge1[i], [this, i] { m_keyboard->fengge1_Click(i); });
    }
    for (int i = 0; i < static_cast<int>(c.shengyin1.size()); ++i) {
        c.onChosen(c.shengyin1[i], [this, i] { m_sounds->shengyin1_Click(i); });
    }
    for (int i = 0; i < static_cast<int>(c.jibie.size()); ++i) {
        c.onChosen(c.jibie[i], [this, i] { m_levels->jibie_Click(i); });
    }
    for (int i = 0; i < static_cast<int>(c.zongshu.size()); ++i) {
        c.onChosen(c.zongshu[i], [this, i] { m_levels->zongshu_Click(i); });
    }
    for (int i = 0; i < static_cast<int>(c.banci1.size()); ++i) {
        c.onChosen(c.banci1[i], [this, i] {
            m_sounds->banci1_Click(i);
            // A new edition can change which drills apply, so the engine is told after the sound
            // settings take it.
            m_engine->drillChoicesChanged();
        });
    }
    c.onChosen(c.zhifa, [this] { m_keyboard->zhifa_Click(); });
    c.onChosen(c.cuowushengyin, [this] { m_sounds->cuowushengyin_Click(); });
    c.onChosen(c.beijingyinyue, [this] { m_sounds->beijingyinyue_Click(); });
    c.onChosen(c.bofangwubi, [this] { m_sounds->bofangwubi_Click(); });
    c.onChosen(c.boruojian, [this] { m_weakKeys->itemChosen(); });
    c.onChosen(c.bianmatishi, [this] {
        // The tick is flipped by hand and then saved; its toggled signal, connected below, passes
        // the change to the drills.
        m_controls->bianmatishi->setChecked(!m_controls->bianmatishi->isChecked());
        m_settings->jiyicaidan();
    });
    // The hint follows its tick and the edition however they change (a
    // click, the start-up restore, the defaults).
    // Nothing to follow before the drills are opened.
    auto hintsChanged = [this] {
        if (m_chineseDrills) {
            m_chineseDrills->hintsChanged();
        }
    };
    connect(c.bianmatishi, &QAction::toggled, this, hintsChanged);
    for (QAction* edition : c.banci1) {
        // Both: the list's ticks change one after the other.
        connect(edition, &QAction::toggled, this, hintsChanged);
    }
    c.onChosen(c.huifu, [this] {
        m_settings->huifu_Click();
        // Restoring defaults resets the saved settings first, then the weak-key choice.
        m_weakKeys->restoreDefault();
    });
    for (int i = 0; i < static_cast<int>(c.bangzhu1.size()); ++i) {
        c.onChosen(c.bangzhu1[i], [this, i] { m_help->bangzhu1_Click(i); });
    }
    // Starts at 1: index 0 of qel_tuopan1 gets no handler.
    for (int i = 1; i < static_cast<int>(c.qel_tuopan1.size()); ++i) {
        c.onChosen(c.qel_tuopan1[i], [this, i] { m_exit->qel_tuopan1_Click(i); });
    }
}

void Form1::Timer2_Timer()
{
    // Timer2 refreshes the statistics and the finger hints.
    m_engine->refreshStatistics();
    m_keyboard->fingerHintsTick();
}

void Form1::Timer3_Timer()
{
    // Timer3 moves the key highlight, checks whether the run has ended and lets the news popup
    // react.
    m_keyboard->highlightTick();
    m_engine->endOfRunTest();
    m_news->runMayHaveEnded();
}

void Form1::Timer5_Timer()
{
    m_settings->restoreAtStart();
    m_timer5->setEnabled(false); // runs once
}

void Form1::restIfQuiet()
{
    // A run or its countdown holds the count at zero, so the timers never rest then.
    if (m_engine->isRunning() || m_engine->isCountingDown()) {
        m_quietTicks = 0;
        return;
    }
    // With kQuietTicksBeforeRest at 3, the third quiet tick after a run ends sets both timers
    // resting.
    if (++m_quietTicks >= kQuietTicksBeforeRest) {
        m_timer2->setResting(true);
        m_timer3->setResting(true);
    }
}

void Form1::wakeTicks()
{
    m_quietTicks = 0;
    m_timer2->setResting(false);
    m_timer3->setResting(false);
}

void Form1::watchControls()
{
    // Only widgets carrying a vbName property when this runs are filtered; controls made later are
    // not watched.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->property("vbName").isValid()) {
            child->installEventFilter(this);
        }
    }
    // Tracking lets the form receive its own mouse moves without a button held.
    setMouseTracking(true);
}

int Form1::buttonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // Only the pointer's events are the controls' own; the rest (paints,
    // moves, polish) pass untouched, without looking up the control's name.
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    // Events that were caught but come from an object without a vbName go on to the default
    // handling.
    const QVariant name = watched->property("vbName");
    if (!name.isValid()) {
        return QWidget::eventFilter(watched, event);
    }
    // A control without vbIndex reads as index 0, since an invalid QVariant converts to 0.
    const int index = watched->property("vbIndex").toInt();
    // Position in the watched control's own coordinates, not the form's.
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseMove:
        mouseMove(name.toString(), index, at);
        return true; // each control handles its own pointer, as on the skin
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // Only a left press is remembered; m_leftPressed is a QPointer, so a destroyed control
            // leaves it null and no click is reported.
            m_leftPressed = watched;
        }
        return true;
    case QEvent::MouseButtonDblClick:
        // The release that ends a double click is no second click.
        m_leftPressed = nullptr;
        return true;
    case QEvent::MouseButtonRelease: {
        // A click is a left press and release on the same control, as the
        // toolkit counts it; the release goes to the pressed control even
        // when the pointer has left it.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        bool clicked = false;
        if (mouse->button() == Qt::LeftButton) {
            const auto* widget = qobject_cast<QWidget*>(watched);
            // Example: a left press on Label4 index 2, dragged off and released, arrives at Label4
            // with a point outside its rect, so `clicked` stays false.
            clicked = m_leftPressed == watched && widget != nullptr &&
                      widget->rect().contains(mouse->position().toPoint());
            m_leftPressed = nullptr;
        }
        // Every button's release is passed on; only the left button can make `clicked` true.
        mouseUp(name.toString(), index, buttonNumber(mouse->button()), clicked, at);
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

bool Form1::mouseMove(const QString& name, int index, QPoint at)
{
    if (name == QLatin1String("Lab_caidan")) {
        m_menuBar->Lab_caidan_MouseMove(index, at);
    } else if (name == QLatin1String("Label1") || name == QLatin1String("Frame1")) {
        m_menuBar->hideHighlight();
    } else if (name == QLatin1String("Frame2")) {
        m_mnemonics->hideTip();
        m_menuBar->hideHighlight();
    } else if (name == QLatin1String("Label4")) {
        m_mnemonics->Label4_MouseMove(index);
    } else {
        return false;
    }
    return true;
}

bool Form1::mouseUp(const QString& name, int index, int button, bool clicked, QPoint at)
{
    // Releases on these controls open the shortcut menu, with the button number passed on for the
    // menu bar to judge.
    static const QStringList shortcutOwners = {
        QStringLiteral("Frame1"), QStringLiteral("Frame2"),   QStringLiteral("Label1"),
        QStringLiteral("Label2"), QStringLiteral("Label3"),   QStringLiteral("Label5"),
        QStringLiteral("Label7"), QStringLiteral("Picture1"),
    };
    if (name == QLatin1String("Lab_caidan")) {
        m_menuBar->Lab_caidan_MouseUp(index, button, at);
    } else if (name == QLatin1String("Label4")) {
        m_keyboard->Label4_MouseUp(index, button);
        if (clicked) {
            m_mnemonics->Label4_Click(index);
        }
    } else if (shortcutOwners.contains(name)) {
        m_menuBar->shortcutMenu(button);
    } else {
        return false;
    }
    return true;
}

void Form1::mouseReleaseEvent(QMouseEvent* event)
{
    // Reached only by releases on the form itself: releases on watched controls are consumed by
    // eventFilter.
    m_menuBar->shortcutMenu(buttonNumber(event->button())); // Form_MouseUp
}

void Form1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    const QRect frame = frameGeometry();
    // Matching frame and client sizes mean no decorations have been added yet, so the move is
    // ignored until one arrives with a frame.
    if (!m_centreByFrame || frame.size() == size()) {
        return; // no frame yet (or none at all, without a window manager)
    }
    // The flag is cleared before move(), so the move event that move() raises returns at once; the
    // centring happens once.
    m_centreByFrame = false;
    QRect centred = frame;
    // Example: a 1000×700 frame on a 1920×1080 screen at origin is centred with its top-left at
    // (460, 190).
    centred.moveCenter(m_services.screen->geometry().center());
    if (centred.topLeft() != frame.topLeft()) {
        move(centred.topLeft()); // a window's position is its frame's
    }
}

void Form1::keyPressEvent(QKeyEvent* event)
{
    if (m_chineseDrills && m_chineseDrills->pasteKey(*event)) {
        return; // Ctrl+V in the text drill, outside a run: the clipboard's text
    }
    // The Qt key, modifiers and native key are translated to the engine's key code and modifier
    // pair.
    const KeyPress press = keyPressFromQt(event->key(), static_cast<quint32>(event->modifiers()),
                                          event->nativeVirtualKey());
    m_engine->Form_KeyDown(press.keyCode, press.modifiers);
}

bool Form1::focusNextPrevChild(bool)
{
    return false; // Tab is a practice key, not focus navigation
}

void Form1::closeEvent(QCloseEvent* event)
{
    // A run still counting ends here: by 退出 when the exit routine asked
    // for this close, by the close box otherwise.
    m_engine->endRun(m_exit->closingFlag().isEmpty() ? RunEnd::Close : RunEnd::Exit);
    // The exit sequence decides whether the window may close; when it returns true the close is
    // refused.
    if (m_exit->Form_Unload()) {
        event->ignore();
    }
}

void Form1::paintEvent(QPaintEvent* event)
{
    if (!m_painted) {
        m_painted = true;
        // Read on the first paint, not while the window is being built.
        const QResource rows(QStringLiteral(":/images/background.rows"));
        // The picture is rebuilt from the resource once, on the first paint; later paints only
        // redraw.
        m_background = RepeatedRowsPicture::fromBytes(rows.uncompressedData());
        setIconAfterThisFrame(*this);
    }
    QPainter painter(this);
    // Only the exposed rectangle is drawn, to keep repaints cheap.
    m_background.draw(painter, event->rect()); // unscaled, from the top-left
}

} // namespace kelvane
