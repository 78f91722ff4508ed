// 中文文章练习's texts from anywhere on the real window: the clipboard
// (载文, Ctrl+V), the list of poems, the common characters, the texts kept
// for the next start; 重打, 下一段 and 乱序; 编码提示 and 理论码长, remembered
// beside the settings file; the panel at zero at a new run; the passage and
// the typing line read as text by screen readers.
#include "chinese/kepttexts.h"
#include "chinese/messages.h"
#include "chinese/texts.h"
#include "engine/textdrill.h"
#include "fakes.h"

#include <QAccessible>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

namespace kelvane::test {
namespace {

Poem poem(const char* title, const char* author, std::u32string typed)
{
    Poem p;
    p.title = title;
    p.author = author;
    p.typed = std::move(typed);
    p.lines = {QString::fromStdU32String(p.typed).toStdString()};
    return p;
}

// A small Wubi 86 table: a code for every key a..y, as a whole table has;
// heaviest first.
constexpr std::string_view kTable =
    "---\nname: wubi86\ncolumns:\n  - text\n  - code\n  - weight\n...\n"
    "的\tr\t1000\n的\trqyy\t1000\n一\tg\t990\n一\tggll\t990\n"
    "是\tj\t980\n是\tjghu\t980\n了\tb\t970\n了\tbnh\t970\n"
    "在\td\t960\n在\tdhfd\t960\n人\tw\t950\n人\twwww\t950\n"
    "有\te\t940\n有\tdef\t940\n我\tq\t930\n我\ttrnt\t930\n"
    "上\th\t920\n上\thhgg\t920\n不\ti\t910\n不\tgii\t910\n"
    "为\to\t900\n为\tylyi\t900\n这\tp\t890\n这\typi\t890\n"
    "中\tk\t880\n中\tkhk\t880\n要\ts\t870\n工\ta\t860\n"
    "国\tl\t850\n同\tm\t840\n和\tt\t830\n产\tu\t820\n"
    "民\tn\t810\n发\tv\t800\n经\tx\t790\n以\tc\t780\n"
    "主\ty\t770\n地\tf\t760\n您\twqin\t750\n";
constexpr std::u32string_view kRanked = U"的一是了在人有我上不为这中要工国同和产民发经以主地您";

class TextSupplyTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("数据库")));
        readPoems = [] {
            return PoemsResult{std::make_shared<const std::vector<Poem>>(std::vector<Poem>{
                                   poem("《静夜思》", "李白", U"床前明月光疑是地上霜"),
                                   poem("《春晓》", "孟浩然", U"春眠不觉晓处处闻啼鸟"),
                                   poem("《登鹳雀楼》", "王之涣", U"白日依山尽黄河入海流"),
                               }),
                               QString()};
        };
        wubiTable = [this] {
            ++tableReaders;
            return std::make_unique<WubiTableOnDemand>(
                [] {
                    return WubiTableResult{std::make_shared<const WubiTable>(readWubiTable(kTable)),
                                           nullptr, QString()};
                },
                [](std::function<void()> job) { job(); });
        };
    }
    void choose()
    {
        window().Timer5_Timer();
        controls().fengge1[kTextStyle]->trigger();
        QCoreApplication::sendPostedEvents();
    }
    TextPractice& view() { return window().textPractice(); }
    TextRun& run() { return engine().drill<TextDrill>().run(); }
    const TextJudge& judge() { return *run().judge(); }
    std::u32string passage() { return judge().passage(); }
    void imEvent(const QString& commit, const QString& preedit = QString())
    {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(&view(), &event);
    }
    void ctrlV(QWidget* to)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        QCoreApplication::sendEvent(to, &press);
    }
    // Opens the 文章 menu and chooses the item captioned `caption` (in a
    // submenu too); false where there is none.
    bool chooseText(const QString& caption)
    {
        bool chosen = false;
        dialogs.onPopup = [&](QMenu* menu) {
            std::function<bool(QMenu*)> find = [&](QMenu* m) {
                for (QAction* action : m->actions()) {
                    if (action->menu() != nullptr && find(action->menu())) {
                        return true;
                    }
                    if (action->text() == caption) {
                        action->trigger();
                        return true;
                    }
                }
                return false;
            };
            chosen = find(menu);
        };
        view().sourceButtons().texts->click();
        dialogs.onPopup = nullptr;
        QCoreApplication::sendPostedEvents();
        return chosen;
    }
    QStringList menuCaptions()
    {
        QStringList captions;
        dialogs.onPopup = [&](QMenu* menu) {
            for (QAction* action : menu->actions()) {
                captions << action->text();
            }
        };
        view().sourceButtons().texts->click();
        dialogs.onPopup = nullptr;
        return captions;
    }
    QString panel(int value) { return controls().Label3[value]->text().trimmed(); }
    void setClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

    int tableReaders = 0;
};

TEST_F(TextSupplyTest, TheClipboardIsThePassageByCtrlVOrTheButtonOutsideARunOnly)
{
    choose();
    // Ctrl+V wherever the focus is in the window: white space is no part of
    // what is typed.
    setClipboard(QStringLiteral("白日依山尽，\n  黄河入海流。\n"));
    ctrlV(&window());
    EXPECT_EQ(passage(), U"白日依山尽，黄河入海流。");
    EXPECT_TRUE(view().heading().startsWith(QStringLiteral("载文：白日依山尽，黄河…")))
        << view().heading().toStdString();
    EXPECT_EQ(view().message(), QString());
    startRun();
    EXPECT_EQ(passage(), U"白日依山尽，黄河入海流。");

    // In a run the typing line has the keys: a paste changes nothing.
    imEvent(QStringLiteral("白日"));
    setClipboard(QStringLiteral("欲穷千里目"));
    ctrlV(&view());
    ctrlV(&window());
    view().sourceButtons().paste->click();
    EXPECT_TRUE(engine().isRunning());
    EXPECT_EQ(passage(), U"白日依山尽，黄河入海流。");
    EXPECT_EQ(judge().typed(), U"白日");
    EXPECT_FALSE(view().sourceButtons().paste->isEnabled());
    EXPECT_FALSE(view().importButton()->isEnabled()) << "导入文章… would change the run's passage";
    engine().jijiantingzhi_Click();

    // 载文 after the run; the focus on the typing line's area serves too.
    EXPECT_TRUE(view().sourceButtons().paste->isEnabled());
    EXPECT_TRUE(view().importButton()->isEnabled());
    view().sourceButtons().paste->click();
    EXPECT_EQ(passage(), U"欲穷千里目");
    ctrlV(&view());
    EXPECT_EQ(passage(), U"欲穷千里目");

    // What no input method commits is taken out, and the learner told.
    setClipboard(QStringLiteral("\u200B明月\u001A光"));
    view().sourceButtons().paste->click();
    EXPECT_EQ(passage(), U"明月光");
    EXPECT_EQ(view().message(), QString::fromStdString(removedCharactersMessage(2)));
    setClipboard(QStringLiteral("欲穷千里目"));
    view().sourceButtons().paste->click();

    // Nothing to type: one line, the text stays.
    const struct {
        const char* what;
        QString clipboard;
        QString said;
    } refused[] = {
        {"empty", QString(), QStringLiteral("剪贴板里没有可练习的文字。")},
        {"white space", QStringLiteral(" \n\t　"), QStringLiteral("剪贴板里没有可练习的文字。")},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        setClipboard(r.clipboard);
        view().sourceButtons().paste->click();
        EXPECT_EQ(view().message(), r.said);
        EXPECT_EQ(passage(), U"欲穷千里目");
    }
}

TEST_F(TextSupplyTest, PastedAndImportedTextsAreKeptForTheNextStartTheLearnersFileUnchanged)
{
    const QString file = folder.path() + QStringLiteral("/我的文章.txt");
    const QByteArray bytes = QStringLiteral("春风又绿江南岸\n").toUtf8();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    choose();
    setClipboard(QStringLiteral("明月何时照我还"));
    view().sourceButtons().paste->click();
    dialogs.fileAnswers = {file};
    view().importButton()->click();
    EXPECT_EQ(passage(), U"春风又绿江南岸");

    // The next start: both in the menu, the latest first; either is typed.
    rebuild();
    choose();
    const QStringList captions = menuCaptions();
    const QStringList expected{QStringLiteral("导入的文章：我的文章.txt"),
                               QStringLiteral("载文：明月何时照我还")};
    const qsizetype at = captions.indexOf(expected[0]);
    ASSERT_GE(at, 0) << captions.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(captions.mid(at, 2), expected);
    ASSERT_TRUE(chooseText(expected[1]));
    EXPECT_EQ(passage(), U"明月何时照我还");
    startRun();
    EXPECT_EQ(passage(), U"明月何时照我还");
    engine().jijiantingzhi_Click();
    // Chosen again, it is the latest.
    EXPECT_EQ(menuCaptions().mid(at, 2), (QStringList{expected[1], expected[0]}));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

TEST_F(TextSupplyTest, OnlyTheLatestTextsAreKeptTheOthersFilesGo)
{
    choose();
    for (int i = 0; i < KeptTexts::kRecentTexts + 2; ++i) {
        setClipboard(QStringLiteral("第%1篇文章").arg(QChar(0x4E00 + i)));
        view().sourceButtons().paste->click();
    }
    const QStringList kept =
        QDir(folder.path() + QStringLiteral("/数据库")).entryList({QStringLiteral("文章-*")});
    EXPECT_EQ(kept.size(), KeptTexts::kRecentTexts);
    const QStringList captions = menuCaptions();
    EXPECT_TRUE(captions.contains(QStringLiteral("载文：第%1篇文章").arg(QChar(0x4E00 + 9))));
    EXPECT_FALSE(captions.contains(QStringLiteral("载文：第%1篇文章").arg(QChar(0x4E00 + 1))));
}

// A text longer than 字符总数 is typed a part at a time: 下一段 goes on,
// 重打 types the same part again, 乱序 the part's characters in a new order.
TEST_F(TextSupplyTest, NextPartRetypeAndShuffleOfATextLongerThanTheTotal)
{
    choose();
    controls().zongshu[0]->trigger(); // 10 characters
    setClipboard(QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑寅卯辰"));
    view().sourceButtons().paste->click();
    EXPECT_EQ(passage(), U"一二三四五六七八九十");
    EXPECT_TRUE(view().heading().endsWith(QStringLiteral("（第 1/3 段）")))
        << view().heading().toStdString();

    view().sourceButtons().next->click();
    EXPECT_EQ(passage(), U"甲乙丙丁戊己庚辛壬癸");
    startRun();
    EXPECT_EQ(passage(), U"甲乙丙丁戊己庚辛壬癸");
    imEvent(QStringLiteral("甲乙丙丁戊己庚辛壬癸"));
    tick();
    tick();
    EXPECT_FALSE(engine().isRunning()); // the total typed
    view().sourceButtons().retype->click();
    startRun();
    EXPECT_EQ(passage(), U"甲乙丙丁戊己庚辛壬癸");
    EXPECT_EQ(judge().position(), 0U);
    // Not during a run.
    view().sourceButtons().next->click();
    EXPECT_EQ(passage(), U"甲乙丙丁戊己庚辛壬癸");
    engine().jijiantingzhi_Click();

    view().sourceButtons().next->click();
    EXPECT_EQ(passage(), U"子丑寅卯辰");
    EXPECT_TRUE(view().heading().endsWith(QStringLiteral("（第 3/3 段）")));
    view().sourceButtons().next->click();
    EXPECT_EQ(view().message(), QStringLiteral("这篇文章没有下一段了。"));
    EXPECT_EQ(passage(), U"子丑寅卯辰");

    // 乱序: the same characters, drawn into a new order by the program's
    // Random (every draw 0: each swaps with the first).
    random.setFallback(0.0);
    view().sourceButtons().shuffle->click();
    std::u32string shuffled = passage();
    EXPECT_EQ(shuffled, U"丑寅卯辰子");
    std::u32string sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    std::u32string original = U"子丑寅卯辰";
    std::sort(original.begin(), original.end());
    EXPECT_EQ(sorted, original);
    EXPECT_TRUE(view().heading().endsWith(QStringLiteral("（乱序）")));
    // 重打 keeps the drawn order.
    view().sourceButtons().retype->click();
    startRun();
    EXPECT_EQ(passage(), shuffled);
}

TEST_F(TextSupplyTest, RetypeAndNextPartOfThePoemDrawnByTheLevel)
{
    const PoemsResult three = readPoems();
    readPoems = [three] {
        std::vector<Poem> poems = *three.poems;
        poems.push_back(poem("《长诗》", "无名氏", U"一二三四五六七八九十甲乙丙丁戊"));
        return PoemsResult{std::make_shared<const std::vector<Poem>>(std::move(poems)), QString()};
    };
    choose();
    view().sourceButtons().retype->click();
    EXPECT_EQ(view().message(), QStringLiteral("还没有打过的文章可以重打。"));
    startRun(); // level 3 of 20, three poems: the shortest band's
    const std::u32string drawn = passage();
    EXPECT_EQ(drawn, U"床前明月光疑是地上霜");
    engine().jijiantingzhi_Click();
    controls().jibie[19]->trigger(); // a level that draws another poem
    view().sourceButtons().retype->click();
    startRun();
    EXPECT_EQ(passage(), drawn);
    engine().jijiantingzhi_Click();

    // Back to a poem drawn by the level at every Start.
    ASSERT_TRUE(chooseText(QStringLiteral("随机诗词（按练习级别）")));
    EXPECT_TRUE(run().choice().isEmpty());
    startRun(); // the longest, at level 20
    EXPECT_EQ(passage(), U"一二三四五六七八九十甲乙丙丁戊");
    engine().jijiantingzhi_Click();

    // Not longer than the total (50): no next part.
    view().sourceButtons().next->click();
    EXPECT_EQ(view().message(), QStringLiteral("这篇文章没有下一段了。"));
    // Longer than a total of 10: 下一段 goes on in the poem drawn.
    controls().zongshu[0]->trigger();
    view().sourceButtons().next->click();
    EXPECT_EQ(passage(), U"甲乙丙丁戊");
    EXPECT_EQ(view().heading(), QStringLiteral("《长诗》\n无名氏（第 2/2 段）"));
}

TEST_F(TextSupplyTest, APoemIsChosenFromTheListFilteredByTitleOrAuthor)
{
    choose();
    ASSERT_TRUE(chooseText(QStringLiteral("选择诗词…")));
    PoemPicker* picker = view().poemPicker();
    EXPECT_FALSE(picker->isHidden());
    EXPECT_EQ(picker->list()->count(), 3);
    const struct {
        QString filter;
        QStringList rows;
    } cases[] = {
        {QStringLiteral("孟"), {QStringLiteral("《春晓》  孟浩然")}},
        {QStringLiteral("楼"), {QStringLiteral("《登鹳雀楼》  王之涣")}},
        {QStringLiteral("春"), {QStringLiteral("《春晓》  孟浩然")}},
        {QStringLiteral("杜甫"), {}},
        {QString(),
         {QStringLiteral("《静夜思》  李白"), QStringLiteral("《春晓》  孟浩然"),
          QStringLiteral("《登鹳雀楼》  王之涣")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        picker->filter()->setText(c.filter);
        QStringList rows;
        for (int i = 0; i < picker->list()->count(); ++i) {
            rows << picker->list()->item(i)->text();
        }
        EXPECT_EQ(rows, c.rows);
    }
    picker->filter()->setText(QStringLiteral("王之涣"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(picker->filter(), &enter);
    EXPECT_TRUE(picker->isHidden());
    EXPECT_EQ(passage(), U"白日依山尽黄河入海流");
    EXPECT_EQ(view().heading(), QStringLiteral("《登鹳雀楼》\n王之涣"));
    startRun();
    EXPECT_EQ(passage(), U"白日依山尽黄河入海流");
}

TEST_F(TextSupplyTest, TheCommonCharactersInBandsOfFiveHundred)
{
    choose();
    ASSERT_TRUE(chooseText(QStringLiteral("前500")));
    // The table here holds fewer than 500: all of them, most common first.
    EXPECT_EQ(passage(), kRanked);
    EXPECT_TRUE(view().heading().startsWith(QStringLiteral("常用字：前500")));
    ASSERT_TRUE(chooseText(QStringLiteral("中500")));
    EXPECT_EQ(passage(), kRanked); // none beyond: the text stays
    EXPECT_FALSE(view().message().isEmpty());
    EXPECT_EQ(tableReaders, 1);
}

TEST_F(TextSupplyTest, CodeHintsShowTheNextCharactersCodesAndTheShortestKeysPerCharacter)
{
    FakeKeyPresses keys;
    keyPressesInUse = &keys;
    choose();
    EXPECT_EQ(view().codeHint(), QString());
    controls().banci1[kEdition86]->trigger();
    controls().bianmatishi->trigger();
    EXPECT_TRUE(controls().bianmatishi->isChecked());
    QCoreApplication::sendPostedEvents();
    setClipboard(QStringLiteral("的一上，您"));
    view().sourceButtons().paste->click();
    EXPECT_EQ(view().codeHint(), QStringLiteral("编码提示：的  r  rqyy"));
    startRun();
    const struct {
        QString commit;
        QString hint;
        QString theoretical; // the shortest keys per character typed
    } steps[] = {
        {QStringLiteral("的"), QStringLiteral("编码提示：一  g  ggll"), QStringLiteral("2.00")},
        {QStringLiteral("一"), QStringLiteral("编码提示：上  h  hhgg"), QStringLiteral("2.00")},
        // A character without a code: shown alone, one key.
        {QStringLiteral("上"), QStringLiteral("编码提示：，"), QStringLiteral("2.00")},
        {QStringLiteral("，"), QStringLiteral("编码提示：您  wqin"), QStringLiteral("1.75")},
        {QStringLiteral("您"), QStringLiteral("编码提示："), QStringLiteral("2.20")},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.commit.toStdString());
        keys.press(3);
        imEvent(step.commit);
        tick();
        EXPECT_EQ(view().codeHint(), step.hint);
        EXPECT_TRUE(view().figures().endsWith(QStringLiteral("理论码长 ") + step.theoretical))
            << view().figures().toStdString();
    }

    // Under edition 98 there is no table to hint from.
    controls().banci1[kEdition98]->trigger();
    EXPECT_EQ(view().codeHint(), QString::fromStdString(codeHint98Message()));
    tick();
    EXPECT_TRUE(view().figures().endsWith(QStringLiteral("理论码长 —")));
    // Unticked: no hint, no 理论码长.
    controls().bianmatishi->trigger();
    EXPECT_EQ(view().codeHint(), QString());
    tick();
    EXPECT_FALSE(view().figures().contains(QStringLiteral("理论码长")));
    rebuild();
}

// 编码提示 is remembered in a file of its own beside the settings file,
// whose eight lines stay exactly as they are.
TEST_F(TextSupplyTest, TheCodeHintTickIsRememberedBesideTheEightLines)
{
    const QString settings = folder.path() + QStringLiteral("/数据库/Kelvane");
    const QString more = folder.path() + QStringLiteral("/数据库/Kelvane.more");
    const auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    choose();
    EXPECT_FALSE(QFile::exists(more)) << "written before anything of it was chosen";
    controls().bianmatishi->trigger();
    EXPECT_EQ(read(more), QByteArray("-1\r\n"));
    EXPECT_EQ(read(settings).count("\r\n"), 8);

    rebuild();
    choose();
    EXPECT_TRUE(controls().bianmatishi->isChecked());
    EXPECT_FALSE(view().codeHint().isEmpty());
    controls().huifu->trigger();
    EXPECT_FALSE(controls().bianmatishi->isChecked());
    EXPECT_EQ(read(more), QByteArray("0\r\n"));
    EXPECT_EQ(read(settings).count("\r\n"), 8);

    // Chosen before the start-up restore read the file, it stands.
    rebuild();
    window();
    controls().bianmatishi->trigger();
    window().Timer5_Timer();
    EXPECT_TRUE(controls().bianmatishi->isChecked());
    EXPECT_EQ(read(more), QByteArray("-1\r\n"));
}

TEST_F(TextSupplyTest, ANewTextRunStartsWithThePanelAtZero)
{
    choose();
    startRun();
    imEvent(QStringLiteral("床错"));
    clock.advance(30);
    tick();
    EXPECT_EQ(panel(kAccuracyValue), QStringLiteral("50"));
    EXPECT_NE(panel(kSpeedValue), QStringLiteral("0"));
    engine().jijiantingzhi_Click();
    engine().jijiankaishi_Click();
    tick(); // in the countdown
    for (const int value : {kCountValue, kHitsValue, kAccuracyValue, kSpeedValue}) {
        EXPECT_EQ(panel(value), QStringLiteral("0")) << value;
    }
    clock.advance(5.01);
    engine().countdownTick();
    tick();
    for (const int value : {kCountValue, kHitsValue, kAccuracyValue, kSpeedValue}) {
        EXPECT_EQ(panel(value), QStringLiteral("0")) << value;
    }
}

// The passage and the typing line are drawn: screen readers get them as two
// parts of the area with their text, like the labels around them.
TEST_F(TextSupplyTest, ThePassageAndTheTypingLineAreReadAsText)
{
    choose();
    setClipboard(QStringLiteral("白日依山尽"));
    view().sourceButtons().paste->click();
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(&view());
    ASSERT_NE(area, nullptr);
    ASSERT_GE(area->childCount(), 2);
    QAccessibleInterface* shown = area->child(0);
    QAccessibleInterface* line = area->child(1);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(shown->role(), QAccessible::StaticText);
    EXPECT_EQ(line->role(), QAccessible::EditableText);
    EXPECT_EQ(shown->parent(), area);
    EXPECT_EQ(area->indexOfChild(line), 1);
    EXPECT_EQ(shown->text(QAccessible::Name), QStringLiteral("白日依山尽"));
    ASSERT_NE(shown->textInterface(), nullptr);
    EXPECT_EQ(shown->textInterface()->text(0, -1), QStringLiteral("白日依山尽"));
    EXPECT_EQ(shown->textInterface()->characterCount(), 5);

    startRun();
    imEvent(QStringLiteral("白日"), QStringLiteral("yi"));
    EXPECT_EQ(line->text(QAccessible::Name), QStringLiteral("白日yi"));
    EXPECT_EQ(shown->textInterface()->cursorPosition(), 2);
    EXPECT_TRUE(view().rect().contains(view().mapFromGlobal(line->rect().center())));
    // The figures line and the title are labels among the area's children.
    QStringList names;
    for (int i = 2; i < area->childCount(); ++i) {
        names << area->child(i)->text(QAccessible::Name);
    }
    EXPECT_TRUE(names.contains(view().figures())) << names.join(QLatin1Char('|')).toStdString();

    // A long passage: the name is its beginning, the text all.
    engine().jijiantingzhi_Click();
    controls().zongshu[16]->trigger(); // 2000
    setClipboard(QString(kImportLimit / 3, QChar(0x6C38)));
    view().sourceButtons().paste->click();
    EXPECT_EQ(shown->text(QAccessible::Name).size(), kPassageNameLimit + 1);
    EXPECT_EQ(shown->textInterface()->characterCount(), 2000);
}

} // namespace
} // namespace kelvane::test
