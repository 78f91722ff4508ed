// 中文文章练习 on the real window: a passage typed through the input method
// on its typing line, only commits judged; the panel and the figures line;
// the choice remembered, the run recorded; a missing poem package and an
// imported text.
#include "chinese/messages.h"
#include "engine/textdrill.h"
#include "fakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QStringConverter>

namespace kelvane::test {
namespace {

// A poem as the reader gives it: its verse lines, what is typed of them and
// where each begins.
Poem poem(const char* title, const char* author, std::vector<const char8_t*> lines)
{
    Poem p;
    p.title = title;
    p.author = author;
    QString text;
    for (const char8_t* line : lines) {
        p.lines.emplace_back(reinterpret_cast<const char*>(line));
        text += QString::fromUtf8(reinterpret_cast<const char*>(line)) + QLatin1Char('\n');
    }
    TypedText typed = typedText(text.toStdU32String());
    p.typed = std::move(typed.characters);
    p.lineStarts = std::move(typed.lineStarts);
    return p;
}

class TextDrill : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("数据库")));
        readPoems = [] {
            return PoemsResult{std::make_shared<const std::vector<Poem>>(std::vector<Poem>{
                                   poem("《静夜思》", "李白", {u8"床前明月光", u8"疑是地上霜"})}),
                               QString()};
        };
    }
    void choose()
    {
        window().Timer5_Timer();
        controls().fengge1[kTextStyle]->trigger();
        QCoreApplication::sendPostedEvents(); // the poems, handed back
    }
    TextPractice& view() { return window().textPractice(); }
    // As the input method asks it.
    QVariant query(Qt::InputMethodQuery what)
    {
        const QWidget& line = view();
        return line.inputMethodQuery(what);
    }
    void imEvent(const QString& commit, const QString& preedit = QString())
    {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(&view(), &event);
    }
    void backspace()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QCoreApplication::sendEvent(&view(), &press);
    }
    QString panel(int value) { return controls().Label3[value]->text().trimmed(); }
    const TextJudge& judge() { return *engine().drill<kelvane::TextDrill>().judge(); }
    // Whether the passage's row shows pure red ink: a wrong character.
    bool showsRed()
    {
        const QImage image = view().grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == qRgb(255, 0, 0)) {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(TextDrill, OnlyCommitsAreJudgedWrongInRedBackspaceIsACorrection)
{
    choose();
    // The key practice takes raw keys; the typing line alone the input method.
    EXPECT_FALSE(window().testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(view().testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(view().isHidden());
    startRun();
    EXPECT_EQ(view().heading(), QStringLiteral("《静夜思》\n李白"));
    EXPECT_TRUE(view().isTyping());

    struct Step {
        const char* what;
        QString commit;
        QString preedit;
        bool backspace;
        int count, hits, corrections;
        bool red;
    };
    const Step steps[] = {
        {"a preedit alone", {}, QStringLiteral("chuang"), false, 0, 0, 0, false},
        {"one character", QStringLiteral("床"), {}, false, 1, 1, 0, false},
        {"two at once", QStringLiteral("前明"), {}, false, 3, 3, 0, false},
        {"a wrong one", QStringLiteral("日"), {}, false, 4, 3, 0, true},
        {"Backspace", {}, {}, true, 3, 3, 1, false},
        {"Backspace with nothing wrong", {}, {}, true, 2, 2, 2, false},
        {"typed again", QStringLiteral("明月"), {}, false, 4, 4, 2, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.backspace) {
            backspace();
        } else {
            imEvent(step.commit, step.preedit);
        }
        tick();
        EXPECT_EQ(judge().preedit(), step.preedit.toStdU32String());
        EXPECT_EQ(panel(kCountValue), QString::number(step.count));
        EXPECT_EQ(panel(kHitsValue), QString::number(step.hits));
        EXPECT_TRUE(view().figures().contains(QStringLiteral("回改 %1").arg(step.corrections)))
            << view().figures().toStdString();
        EXPECT_EQ(showsRed(), step.red);
    }
    // Keys the input method takes are not counted here: never a made-up figure.
    EXPECT_TRUE(view().figures().contains(QStringLiteral("击键 —  码长 —")));
    // A key practice press reaching the window is no attempt in this drill.
    engine().Form_KeyDown(KeyCode{65}, 0);
    tick();
    EXPECT_EQ(panel(kCountValue), QStringLiteral("4"));
}

// 击键 and 码长 come from the keys pressed during the run, the input
// method's included; where they cannot be counted they stay "—".
TEST_F(TextDrill, KeysPerSecondAndPerCharacterComeFromTheKeysCountedDuringTheRun)
{
    struct Case {
        const char* what;
        bool countable;
        QString shownAfterFourSeconds;
        std::optional<double> keysPerSecond, keysPerCharacter; // at the end, after 5 s
    };
    const Case cases[] = {
        {"counted", true, QStringLiteral("击键 3.00  码长 4.00"), 3.6, 9.0},
        {"not countable here", false, QStringLiteral("击键 —  码长 —"), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeKeyPresses keys;
        keys.countable = c.countable;
        keyPressesInUse = &keys;
        rebuild();
        choose();
        engine().jijiankaishi_Click();
        EXPECT_EQ(keys.starts, 0) << "counting before the run begins";
        clock.advance(5.01);
        engine().countdownTick();
        ASSERT_TRUE(engine().isRunning());
        EXPECT_EQ(keys.starts, 1);

        keys.press(5); // "chuang" and a choice
        imEvent(QStringLiteral("床"));
        keys.press(7);
        imEvent(QStringLiteral("前明"));
        clock.advance(3.9);
        tick();
        EXPECT_TRUE(view().figures().endsWith(c.shownAfterFourSeconds))
            << view().figures().toStdString();

        // A Backspace counts as a key, and removes a character.
        keys.press(6);
        backspace();
        clock.advance(0.9);
        tick();
        engine().jijiantingzhi_Click();
        EXPECT_FALSE(keys.counting);
        keys.press(10); // after the run: not its keys
        const TextFigures figures = judge().figures(5.0);
        EXPECT_EQ(figures.keysPerSecond, c.keysPerSecond);
        EXPECT_EQ(figures.keysPerCharacter, c.keysPerCharacter);
        rebuild(); // before `keys` goes
    }
}

TEST_F(TextDrill, KeysOfAnInputMethodSwitchedOffAreJudgedAsTheirText)
{
    choose();
    startRun();
    imEvent(QStringLiteral("床"), QStringLiteral("qi"));
    // Switched off mid-word: the preedit goes, plain keys bring their text.
    imEvent(QString());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QCoreApplication::sendEvent(&view(), &key);
    tick();
    EXPECT_TRUE(engine().isRunning());
    EXPECT_EQ(panel(kCountValue), QStringLiteral("2"));
    EXPECT_EQ(panel(kHitsValue), QStringLiteral("1"));
    EXPECT_TRUE(judge().preedit().empty());
    // Alt and Ctrl keys are the window's, never text.
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&view(), &alt);
    EXPECT_EQ(judge().position(), 2U);
}

TEST_F(TextDrill, TheCandidateWindowGoesToTheCaret)
{
    choose();
    startRun();
    const QRect before = query(Qt::ImCursorRectangle).toRect();
    imEvent(QStringLiteral("床前"));
    const QRect after = query(Qt::ImCursorRectangle).toRect();
    imEvent(QString(), QStringLiteral("ming"));
    const QRect composing = query(Qt::ImCursorRectangle).toRect();
    EXPECT_TRUE(view().rect().contains(before));
    EXPECT_EQ(after.top(), before.top());
    EXPECT_GT(after.left(), before.left());
    EXPECT_GT(composing.left(), after.left());
    EXPECT_TRUE(query(Qt::ImEnabled).toBool());
}

TEST_F(TextDrill, ACommitPastTheEndFinishesTheRunWhichIsRecorded)
{
    choose();
    controls().zongshu[3]->trigger(); // a total over the passage's ten
    startRun();
    imEvent(QStringLiteral("床前明月光"));
    tick();
    imEvent(QStringLiteral("疑是地上雪还有更多"));
    EXPECT_EQ(judge().droppedPastEnd(), 4);
    EXPECT_TRUE(engine().isRunning());
    tick();
    EXPECT_FALSE(engine().isRunning());
    EXPECT_FALSE(view().isTyping());
    ASSERT_EQ(history.runs.size(), 1U);
    const RunRecord& run = history.runs[0];
    EXPECT_EQ(run.endedBy, RunEnd::PassageEnd);
    EXPECT_EQ(run.panel.style, kTextStyle);
    EXPECT_EQ(run.panel.styleCaption, "中文文章练习");
    EXPECT_EQ(run.panel.count, 10);
    EXPECT_EQ(run.panel.hits, 9);
    EXPECT_EQ(run.panel.accuracy, 90);
    EXPECT_TRUE(run.targets.empty());
    // Its own figures, and the character typed wrong.
    ASSERT_TRUE(run.drill.text);
    const TextRunFigures& text = *run.drill.text;
    EXPECT_EQ(text.typed, 10);
    EXPECT_EQ(text.right, 9);
    EXPECT_EQ(text.accuracy, 90);
    EXPECT_EQ(text.corrections, 0);
    EXPECT_EQ(text.wrongCharacters, (std::vector<WrongCharacterCount>{{"霜", "雪", 1}}));
    // The title as the drill showed it, for 成绩记录's 标题.
    EXPECT_EQ(text.title, "《静夜思》 · 李白");
    EXPECT_TRUE(run.drill.items.empty());
    // Late commits after the end change nothing.
    imEvent(QStringLiteral("床"));
    EXPECT_EQ(judge().position(), 10U);
}

// A character left out is one 漏字, marked in the passage; what follows
// stays right, and the run ends at the passage's end with all hits but one.
TEST_F(TextDrill, ACharacterLeftOutIsMarkedAndWhatFollowsStaysRight)
{
    choose();
    startRun();
    imEvent(QStringLiteral("床前明"));
    imEvent(QStringLiteral("光疑是")); // 月 left out
    tick();
    EXPECT_EQ(judge().state(3), CharacterState::Skipped);
    EXPECT_EQ(panel(kCountValue), QStringLiteral("7"));
    EXPECT_EQ(panel(kHitsValue), QStringLiteral("6"));
    EXPECT_FALSE(showsRed()) << "no character is wrong";
    const QImage image = view().grab().toImage();
    EXPECT_TRUE([&] {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == qRgb(0xFF, 0xD0, 0xD0)) {
                    return true;
                }
            }
        }
        return false;
    }()) << "the character left out is marked";
    EXPECT_TRUE(view().figures().contains(QStringLiteral("漏字 1")))
        << view().figures().toStdString();

    imEvent(QStringLiteral("地上霜"));
    tick();
    EXPECT_FALSE(engine().isRunning());
    ASSERT_EQ(history.runs.size(), 1U);
    EXPECT_EQ(history.runs[0].endedBy, RunEnd::PassageEnd);
    EXPECT_EQ(history.runs[0].panel.count, 10);
    EXPECT_EQ(history.runs[0].panel.hits, 9);
    EXPECT_EQ(history.runs[0].panel.accuracy, 90);
    ASSERT_TRUE(history.runs[0].drill.text);
    EXPECT_TRUE(history.runs[0].drill.text->wrongCharacters.empty());
}

// The run ends exactly at 字符总数: a phrase committed across it is cut
// there, and the panel never counts past it.
TEST_F(TextDrill, APhraseCommittedAcrossTheTotalIsCutThere)
{
    readPoems = [] {
        return PoemsResult{
            std::make_shared<const std::vector<Poem>>(std::vector<Poem>{
                poem("《春晓》", "孟浩然",
                     {u8"春眠不觉晓，", u8"处处闻啼鸟。", u8"夜来风雨声，", u8"花落知多少。"})}),
            QString()};
    };
    choose();
    controls().zongshu[0]->trigger(); // 10
    startRun();
    imEvent(QStringLiteral("春眠不觉晓，处处"));
    imEvent(QStringLiteral("闻啼鸟。"));
    EXPECT_EQ(judge().droppedPastEnd(), 2);
    tick();
    EXPECT_FALSE(engine().isRunning());
    EXPECT_EQ(panel(kCountValue), QStringLiteral("10"));
    EXPECT_EQ(panel(kHitsValue), QStringLiteral("10"));
    EXPECT_EQ(panel(kAccuracyValue), QStringLiteral("100"));
    ASSERT_EQ(history.runs.size(), 1U);
    EXPECT_EQ(history.runs[0].endedBy, RunEnd::Total);
    EXPECT_EQ(history.runs[0].panel.count, 10);
    EXPECT_EQ(history.runs[0].panel.hits, 10);
    ASSERT_TRUE(history.runs[0].drill.text);
    EXPECT_EQ(history.runs[0].drill.text->typed, 10);
    EXPECT_EQ(history.runs[0].drill.text->right, 10);
}

// A poem is laid out a verse line a row, as the file gives it.
TEST_F(TextDrill, APoemIsLaidOutAVerseLineARow)
{
    choose();
    startRun();
    EXPECT_EQ(view().rowStarts(), (std::vector<std::size_t>{0, 5}));
}

TEST_F(TextDrill, ARunStoppedByHandIsRecordedWithWhatWasTyped)
{
    choose();
    startRun();
    imEvent(QStringLiteral("床前明月光疑是地上"));
    tick();
    EXPECT_TRUE(engine().isRunning());
    engine().jijiantingzhi_Click();
    ASSERT_EQ(history.runs.size(), 1U);
    EXPECT_EQ(history.runs[0].endedBy, RunEnd::Stop);
    EXPECT_EQ(history.runs[0].panel.count, 9);
    ASSERT_TRUE(history.runs[0].drill.text);
    EXPECT_EQ(history.runs[0].drill.text->typed, 9);
}

TEST_F(TextDrill, TheChoiceIsRememberedAcrossARestartAndLeavingItHidesTheArea)
{
    choose();
    QFile file(folder.path() + QStringLiteral("/数据库/Kelvane"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith(QByteArray(" ") + QByteArray::number(kTextStyle)));
    file.close();

    rebuild();
    window().Timer5_Timer();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(controls().fengge1[kTextStyle]->isChecked());
    EXPECT_EQ(controls().Label1->text(), QStringLiteral("Kelvane-中文文章练习"));
    EXPECT_FALSE(view().isHidden());
    EXPECT_TRUE(controls().Frame2->isHidden());
    // No single key is the target: the finger bar goes too.
    const auto fingersShown = [this] {
        std::vector<bool> shown;
        for (const ColorButton* button : controls().Command2) {
            shown.push_back(!button->isHidden());
        }
        for (const ColorButton* button : controls().Command3) {
            shown.push_back(!button->isHidden());
        }
        return shown;
    };
    EXPECT_EQ(fingersShown(), std::vector<bool>(10, false));
    startRun();

    // Another style during a text run: the typing line goes, the keyboard
    // and the finger bar come back, and the run goes on with keys.
    controls().fengge1[0]->trigger();
    EXPECT_TRUE(engine().isRunning());
    EXPECT_FALSE(view().isTyping());
    EXPECT_TRUE(view().isHidden());
    EXPECT_FALSE(controls().Frame2->isHidden());
    EXPECT_EQ(fingersShown(), std::vector<bool>(10, true));
}

TEST_F(TextDrill, TheAreaIsMadeTheFirstTimeTheStyleIsChosenNotWithTheWindow)
{
    // The window starts without the drill's widgets: they cost memory at
    // every start, for a drill most starts never show.
    window().show();
    window().Timer5_Timer();
    const auto areas = [this] {
        QList<TextPractice*> found; // no Q_OBJECT: findChildren cannot tell it
        for (QWidget* child : window().findChildren<QWidget*>()) {
            if (auto* area = dynamic_cast<TextPractice*>(child)) {
                found << area;
            }
        }
        return found;
    };
    EXPECT_TRUE(areas().isEmpty()) << "made at start";
    controls().fengge1[kRadicalStyle]->trigger();
    EXPECT_TRUE(areas().isEmpty()) << "made for another style";

    choose();
    ASSERT_EQ(areas().size(), 1);
    TextPractice* made = areas().front();
    EXPECT_EQ(made->parentWidget(), controls().Picture1);
    EXPECT_EQ(made->geometry(), controls().Picture1->rect());
    // Made into a window already shown, its own parts show with it.
    EXPECT_TRUE(made->isVisible());
    EXPECT_TRUE(made->importButton()->isVisible());

    // Leaving the style hides it; coming back shows the same one, and it is
    // the one whose commits are judged.
    controls().fengge1[0]->trigger();
    EXPECT_TRUE(made->isHidden());
    choose();
    EXPECT_EQ(areas(), QList<TextPractice*>{made});
    EXPECT_TRUE(made->isVisible());
    startRun();
    QInputMethodEvent event(QString(), {});
    event.setCommitString(QStringLiteral("床"));
    QCoreApplication::sendEvent(made, &event);
    EXPECT_EQ(judge().typed(), U"床");
}

TEST_F(TextDrill, WithoutThePoemPackageItSaysWhatToInstallAndDoesNotStart)
{
    readPoems = [] { return readPoemFiles({}); };
    choose();
    engine().jijiankaishi_Click();
    EXPECT_FALSE(engine().isCountingDown());
    clock.advance(6);
    engine().countdownTick();
    EXPECT_FALSE(engine().isRunning());
    const QString said = view().message();
    EXPECT_EQ(said, QString::fromStdString(packageMissingMessage(kTextDrill, kPoemPackage)));
    EXPECT_FALSE(said.contains(QLatin1Char('\n')));
}

TEST_F(TextDrill, AnImportedTextIsPractisedAndAFileThatIsNoTextIsRefusedInOneLine)
{
    const QString gb = folder.path() + QStringLiteral("/文章.txt");
    const QString binary = folder.path() + QStringLiteral("/图.png");
    {
        QFile f(gb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        auto encode = QStringEncoder("GB18030");
        f.write(encode(QStringLiteral("白日依山尽，\n黄河入海流。\n")));
        QFile b(binary);
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
        b.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    }
    const QByteArray gbBytes = [&] {
        QFile f(gb);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    choose();
    dialogs.fileAnswers = {gb, binary, std::nullopt};
    view().importButton()->click();
    EXPECT_EQ(view().message(), QString());
    startRun();
    EXPECT_EQ(judge().passage(), U"白日依山尽，黄河入海流。");
    imEvent(QStringLiteral("白日"));
    tick();
    EXPECT_EQ(panel(kHitsValue), QStringLiteral("2"));
    engine().jijiantingzhi_Click();
    ASSERT_EQ(history.runs.size(), 1U);
    ASSERT_TRUE(history.runs[0].drill.text);
    EXPECT_EQ(history.runs[0].drill.text->title, "导入的文章：文章.txt") << "recorded as shown";

    // A file that is no text: one line, and the imported text stays.
    view().importButton()->click();
    EXPECT_EQ(view().message(),
              QString::fromStdString(importMessage(ImportProblem::Binary, "图.png")));
    view().importButton()->click(); // cancelled: nothing changes
    startRun();
    EXPECT_EQ(judge().passage(), U"白日依山尽，黄河入海流。");
    EXPECT_EQ(dialogs.fileQuestions.size(), 3U);
    // Nothing of the learner's file is changed.
    QFile f(gb);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), gbBytes);
}

// An imported text is cleaned of what no input method commits, and the
// learner is told in one line how many characters went; the spaces between
// Latin words are typed like any character.
TEST_F(TextDrill, AnImportedTextIsCleanedAndItsLatinSpacesAreTyped)
{
    const QString path = folder.path() + QStringLiteral("/带色.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x1B[32m\xE5\xBA\x8A\xE2\x80\x8B\xE5\x89\x8D Hello,   world\n\x1A");
    }
    choose();
    dialogs.fileAnswers = {path};
    view().importButton()->click();
    EXPECT_EQ(view().message(), QString::fromStdString(removedCharactersMessage(7)));
    startRun();
    EXPECT_EQ(judge().passage(), U"床前Hello, world");
    imEvent(QStringLiteral("床前Hello, world"));
    tick();
    EXPECT_EQ(panel(kHitsValue), QStringLiteral("14"));
    EXPECT_EQ(history.runs.size(), 1U) << "typed to its end";
}

} // namespace
} // namespace kelvane::test
