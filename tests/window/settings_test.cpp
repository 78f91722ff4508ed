/*
 * Tests that the window keeps its menu choices in an eight-line CRLF file under the program
 * folder's 数据库 folder and restores them on its first Timer5 tick. Each test builds a window over a
 * temporary program folder, changes menus through the Controls actions, and then checks the file
 * bytes, the panel labels, the engine and the fake sound players. Restarts come from rebuild()
 * followed by one Timer5 tick. SettingsValues with encode/decode convert between expected choices
 * and file bytes. Other cases cover damaged, missing and non-regular files, temporary leftovers
 * and failed writes.
 */
#include "fakes.h"
#include "settings/settingsfile.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace kelvane::test {
namespace {

// The file written when nothing was remembered. Lines hold style 0, keystroke sound 1, level index
// 2 (panel "3"), total index 4 (panel "50"), then four ticks where -1 is on and 0 is off: finger
// hints on, error sound on, music off, edition 86 off. Non-negative numbers carry a leading space.
const QByteArray kDefaultsFile = " 0\r\n 1\r\n 2\r\n 4\r\n-1\r\n-1\r\n0\r\n0\r\n";

// Fixture whose settings file lives in 数据库 under the program folder; saves need that folder to
// exist.
class SettingsMemoryTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // One test removes this folder to show that a missing folder creates nothing and writes
        // nothing.
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("数据库")));
    }

    QString settingsFile() const { return folder.path() + QStringLiteral("/数据库/Kelvane"); }
    QByteArray fileBytes() const
    {
        QFile file(settingsFile());
        // "<missing>" is the marker for an absent or unreadable file, so "no file" compares equal
        // to value_or("<missing>") in the cases.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void writeFile(const QByteArray& bytes)
    {
        QFile file(settingsFile());
        // WriteOnly truncates, so each call replaces the whole file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString inProgram(const QString& relative) const { return folder.path() + '/' + relative; }

    // A fresh window on the same program folder, through its first Timer5 tick.
    void restart()
    {
        // Players are cleared so that played() reports only what this start plays, not what the
        // previous window played.
        rebuild();
        for (auto& player : players) {
            player.calls.clear();
        }
        window().Timer5_Timer();
    }

    // Counts ticked items in a menu group, treating null slots as unticked. expectShown needs
    // exactly one per group.
    template <std::size_t N> static int ticks(const std::array<QAction*, N>& items)
    {
        int n = 0;
        for (QAction* item : items) {
            n += item != nullptr && item->isChecked() ? 1 : 0;
        }
        return n;
    }

    // Every remembered choice as the window shows it.
    void expectShown(const SettingsValues& v)
    {
        // Checks each group's ticked index and that no second item in the group is also ticked.
        // Edition 86 is shown by a pair of actions, and exactly one of the two may be on.
        Controls& c = controls();
        EXPECT_EQ(checkedIndex(c.fengge1), v.style);
        EXPECT_EQ(checkedIndex(c.shengyin1), v.keySound);
        EXPECT_EQ(checkedIndex(c.jibie), v.level);
        EXPECT_EQ(checkedIndex(c.zongshu), v.total);
        EXPECT_EQ(ticks(c.fengge1), 1);
        EXPECT_EQ(ticks(c.shengyin1), 1);
        EXPECT_EQ(ticks(c.jibie), 1);
        EXPECT_EQ(ticks(c.zongshu), 1);
        EXPECT_EQ(c.zhifa->isChecked(), v.fingerHints);
        EXPECT_EQ(c.cuowushengyin->isChecked(), v.errorSound);
        EXPECT_EQ(c.beijingyinyue->isChecked(), v.music);
        EXPECT_EQ(c.banci1[0]->isChecked(), v.edition86);
        EXPECT_EQ(c.banci1[1]->isChecked(), !v.edition86);
    }
};

TEST_F(SettingsMemoryTest, ChoicesSurviveARestart)
{
    window().Timer5_Timer();
    Controls& c = controls();
    // setChecked does not trigger an action, so this alone saves nothing; the later triggers each
    // write all eight lines, this one included.
    c.zhifa->setChecked(false); // saved by the choices below
    c.fengge1[6]->trigger();
    c.shengyin1[4]->trigger(); // 音效3(&S)
    c.jibie[6]->trigger();     // 7
    c.zongshu[10]->trigger();  // 200
    c.cuowushengyin->trigger();
    c.beijingyinyue->trigger();
    c.banci1[0]->trigger();
    // Traced from the choices: style 6, sound 4, level 6, total 10, finger hints and error sound
    // off (0), music and edition 86 on (-1).
    const QByteArray expected = " 6\r\n 4\r\n 6\r\n 10\r\n0\r\n0\r\n-1\r\n-1\r\n";
    ASSERT_EQ(fileBytes(), expected);

    // Until Timer5 runs, the new window shows its built-in defaults and not the file.
    rebuild();
    EXPECT_EQ(controls().Label3[0]->text(), QStringLiteral("  3")); // defaults until Timer5
    EXPECT_TRUE(window().Timer5().isEnabled());
    restart();

    expectShown({6, 4, 6, 10, false, false, true, true});
    EXPECT_EQ(controls().Label3[0]->text(), QStringLiteral("7"));
    EXPECT_EQ(controls().Label3[1]->text(), QStringLiteral("200"));
    EXPECT_EQ(engine().level(), 7);
    EXPECT_EQ(engine().total(), 200);
    EXPECT_EQ(window().sounds().keystrokeSoundFile(), inProgram(QStringLiteral("声音/音效/音效3")));
    EXPECT_TRUE(players[kKeyChannel].played().empty()) << "no preview at start";
    // Music was remembered on, so the restore starts it, but it plays no keystroke preview.
    EXPECT_EQ(players[kMusicChannel].played(),
              std::vector<QString>{inProgram(QStringLiteral("声音/五笔口诀/五笔口诀音乐"))});
    EXPECT_EQ(fileBytes(), expected) << "loading leaves the file as it was";
    EXPECT_FALSE(window().Timer5().isEnabled());
    // Timer5 runs once: a further tick restores nothing again.
    controls().jibie[0]->trigger();
    // The timer is already off, so this tick does not reload level 7; the label keeps the newly
    // chosen "1".
    window().Timer5_Timer();
    EXPECT_EQ(controls().Label3[0]->text(), QStringLiteral("1"));
}

// The menus work before the start-up restore has read the file: a choice
// made then saves nothing (it would write the defaults over every
// remembered choice) and goes on top of the remembered ones when they are
// restored, which writes them all.
TEST_F(SettingsMemoryTest, ChoicesMadeBeforeTheRestoreGoOnTopOfTheRemembered)
{
    const QByteArray remembered = " 6\r\n 4\r\n 6\r\n 10\r\n0\r\n0\r\n-1\r\n-1\r\n";
    struct Case {
        const char* name;
        std::optional<QByteArray> file;
        std::function<void(Controls&)> choose;
        SettingsValues shown;
    };
    // Each expected view is the remembered file with the case's choice laid on top. Restoring the
    // defaults is itself a choice, so the remembered values do not return.
    const Case cases[] = {
        {"a level", remembered, [](Controls& c) { c.jibie[12]->trigger(); },
         {6, 4, 12, 10, false, false, true, true}},
        {"a tick and a style", remembered,
         [](Controls& c) {
             c.cuowushengyin->trigger(); // off
             c.fengge1[9]->trigger();
         },
         {9, 4, 6, 10, false, false, true, true}},
        {"a tick chosen twice", remembered,
         [](Controls& c) {
             c.zhifa->trigger();
             // Finger hints end up on even though the file says off, because the pre-restore
             // choice wins.
             c.zhifa->trigger(); // on again, as the defaults had it
         },
         {6, 4, 6, 10, true, false, true, true}},
        {"the defaults restored", remembered, [](Controls& c) { c.huifu->trigger(); },
         SettingsValues{}},
        {"a level on the first start", std::nullopt, [](Controls& c) { c.jibie[12]->trigger(); },
         {0, 1, 12, 4, true, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        QFile::remove(settingsFile());
        if (c.file) {
            writeFile(*c.file);
        }
        c.choose(controls());
        // A choice made before the restore leaves the file as it was, including leaving it absent.
        EXPECT_EQ(fileBytes(), c.file.value_or("<missing>")) << "saved before the restore";

        window().Timer5_Timer();
        expectShown(c.shown);
        // The restore writes the merged values back as all eight lines.
        EXPECT_EQ(fileBytes(), QByteArray::fromStdString(encode(c.shown)));
    }
}

// The file says music off, so no channel plays anything at start.
TEST_F(SettingsMemoryTest, RememberedMusicOffStaysSilent)
{
    writeFile(" 0\r\n 1\r\n 2\r\n 4\r\n-1\r\n-1\r\n0\r\n0\r\n");
    window().Timer5_Timer();
    for (auto& player : players) {
        EXPECT_TRUE(player.played().empty());
    }
}

// Read ahead of the restore so the sound module can load in time for it;
// the answer must be the restore's own.
TEST_F(SettingsMemoryTest, MusicRememberedIsReadAheadAsTheRestoreWouldRead)
{
    // "yes" is not a valid tick value, so that line loads as its default, music off.
    const std::vector<std::pair<const char*, std::optional<QByteArray>>> cases = {
        {"on", " 0\r\n 1\r\n 2\r\n 4\r\n-1\r\n-1\r\n-1\r\n0\r\n"},
        {"off", kDefaultsFile},
        {"no file: the default", std::nullopt},
        {"damaged line: its default", " 0\r\n 1\r\n 2\r\n 4\r\n-1\r\n-1\r\nyes\r\n0\r\n"},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        QFile::remove(settingsFile());
        if (bytes) {
            writeFile(*bytes);
        }
        rebuild();
        players[kMusicChannel].calls.clear();
        // Read before the restore; it must match both the restored tick and whether music actually
        // started.
        const bool ahead = window().settings().isMusicRemembered();
        window().Timer5_Timer();
        EXPECT_EQ(ahead, controls().beijingyinyue->isChecked());
        EXPECT_EQ(ahead, !players[kMusicChannel].played().empty());
    }
}

// The look ahead is no read in the file's record: its access time keeps
// marking the restore (the end-to-end tests wait on it).
TEST_F(SettingsMemoryTest, TheLookAheadLeavesTheAccessTimeToTheRestore)
{
    writeFile(kDefaultsFile);
    const QByteArray path = QFile::encodeName(settingsFile());
    const auto accessed = [&] {
        struct stat info {};
        return ::stat(path.constData(), &info) == 0 ? info.st_atime : time_t(-1);
    };
    const auto markUnread = [&] {
        // Sets the access time to 0 and leaves the modification time as it is.
        const timespec times[2] = {{0, 0}, {0, UTIME_OMIT}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    };
    markUnread();
    window().settings().isMusicRemembered();
    // The look-ahead must leave the access time at 0.
    EXPECT_EQ(accessed(), 0) << "the look ahead was recorded as a read";
    window().Timer5_Timer();
    // If the restore's read also leaves the access time at 0, the file system records no reads and
    // the check above proves nothing.
    if (accessed() == 0) {
        GTEST_SKIP() << "this file system records no reads";
    }
}

TEST_F(SettingsMemoryTest, CustomTotalComesBackAs99WithoutADialog)
{
    window().Timer5_Timer();
    dialogs.answers = {QStringLiteral("500")};
    // Index 17 is the custom total. Its first choice shows " 99" without asking; later choices
    // open the dialog.
    controls().zongshu[17]->trigger(); // first custom choice: no dialog
    EXPECT_TRUE(dialogs.inputs.empty());
    EXPECT_EQ(controls().Label3[1]->text(), QStringLiteral(" 99"));
    controls().zongshu[17]->trigger();
    EXPECT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_EQ(controls().Label3[1]->text(), QStringLiteral(" 500"));

    // The restored custom total shows " 99" again without asking, and this uses up the free first
    // choice.
    restart();
    EXPECT_EQ(dialogs.inputs.size(), 1u) << "the restart asks nothing";
    EXPECT_EQ(controls().Label3[1]->text(), QStringLiteral(" 99"));
    EXPECT_TRUE(controls().zongshu[17]->isChecked());
    // The restart used up the first custom choice: the user's next one asks.
    dialogs.answers = {QStringLiteral("1e3")};
    // "1e3" is read as 1000.
    controls().zongshu[17]->trigger();
    EXPECT_EQ(dialogs.inputs.size(), 2u);
    EXPECT_EQ(controls().Label3[1]->text(), QStringLiteral(" 1000"));
}

TEST_F(SettingsMemoryTest, MissingFileKeepsTheDefaultsAndWritesThem)
{
    window().Timer5_Timer();
    expectShown(SettingsValues{});
    EXPECT_EQ(controls().Label3[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(controls().Label3[1]->text(), QStringLiteral("50"));
    EXPECT_TRUE(players[kKeyChannel].played().empty());
    EXPECT_TRUE(players[kMusicChannel].played().empty());
    // With no file, the restore writes the defaults.
    EXPECT_EQ(fileBytes(), kDefaultsFile);
}

TEST_F(SettingsMemoryTest, WithoutTheFolderNothingIsWrittenAndChoicesStillWork)
{
    ASSERT_TRUE(QDir(folder.path()).rmdir(QStringLiteral("数据库")));
    window().Timer5_Timer();
    controls().jibie[6]->trigger();
    EXPECT_EQ(controls().Label3[0]->text(), QStringLiteral("7"));
    EXPECT_FALSE(QDir(folder.path()).exists(QStringLiteral("数据库")));
    // The program folder stays completely empty, so no other file was created in its place either.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

struct DamagedFileCase {
    const char* what;
    QByteArray bytes;
    SettingsValues shown;
};

TEST_F(SettingsMemoryTest, DamagedLinesLoadAsTheirDefaults)
{
    // Valid lines load and each bad line falls back to its default. Traced for the second case: "
    // 4", " 9", " 25", " 17x", " 5" and "abc" all load as defaults, "0" turns error sound off, and
    // "-1" turns edition 86 on.
    const std::vector<DamagedFileCase> cases = {
        {"short file", " 7\r\n 3\r\n", {7, 3, 2, 4, true, true, false, false}},
        {"separator, ranges, garbage",
         " 4\r\n 9\r\n 25\r\n 17x\r\n 5\r\n0\r\nabc\r\n-1\r\n",
         {0, 1, 2, 4, true, false, false, true}},
        {"binary", QByteArray("\x00\xff\xfe\x01\r\n\x00\x00", 8), SettingsValues{}},
    };
    for (const DamagedFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(c.bytes);
        restart();
        expectShown(c.shown);
        // Loading never rewrites the damaged bytes.
        EXPECT_EQ(fileBytes(), c.bytes) << "loading does not repair the file";
        // The next save writes all eight lines again.
        controls().cuowushengyin->trigger();
        // Triggering twice returns to the loaded value but saves twice, so the file now encodes
        // exactly what is shown.
        controls().cuowushengyin->trigger();
        EXPECT_EQ(decode(fileBytes().toStdString()), c.shown);
        EXPECT_EQ(fileBytes().count("\r\n"), 8);
    }
}

TEST_F(SettingsMemoryTest, ADirectoryInPlaceOfTheFileIsLeftAlone)
{
    // A folder with the settings file's name: the restore reads defaults and saves leave the
    // folder in place.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("数据库/Kelvane")));
    window().Timer5_Timer();
    expectShown(SettingsValues{});
    controls().jibie[6]->trigger();
    EXPECT_EQ(controls().Label3[0]->text(), QStringLiteral("7"));
    EXPECT_TRUE(QFileInfo(settingsFile()).isDir());
}

// A FIFO, a folder or a device at either configuration file reads as
// missing and is left alone; nothing waits on it. The alarm ends the test
// binary should a read or write block after all.
TEST_F(SettingsMemoryTest, FilesThatAreNotFilesReadAsMissingAndNeverBlock)
{
    struct Case {
        const char* name;
        const char* path;
        std::function<bool(const QByteArray&)> make;
    };
    // v.sz is the file behind the bangzhu1[5] tick; each case puts a non-regular file at one of
    // the two paths.
    const std::vector<Case> cases = {
        {"FIFO as the settings file", "数据库/Kelvane",
         [](const QByteArray& p) { return mkfifo(p.constData(), 0644) == 0; }},
        {"FIFO as the news switch", "v.sz",
         [](const QByteArray& p) { return mkfifo(p.constData(), 0644) == 0; }},
        {"folder as the news switch", "v.sz",
         [](const QByteArray& p) { return mkdir(p.constData(), 0755) == 0; }},
        {"a device as the settings file", "数据库/Kelvane",
         [](const QByteArray& p) {
             // The null device, made here (root only); elsewhere a link to it.
             return mknod(p.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0 ||
                    symlink("/dev/null", p.constData()) == 0;
         }},
    };
    // SIGALRM's default action ends the process, so a hanging open or read on a FIFO fails the run
    // instead of stalling it.
    alarm(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        // Clears what the previous case made at both paths.
        QFile::remove(inProgram(QStringLiteral("数据库/Kelvane")));
        QFile::remove(inProgram(QStringLiteral("v.sz")));
        QDir(inProgram(QStringLiteral("v.sz"))).removeRecursively();
        const QString path = inProgram(QString::fromUtf8(c.path));
        ASSERT_TRUE(c.make(QFile::encodeName(path)));
        const QFileInfo before(path);

        window().Timer5_Timer();
        expectShown(SettingsValues{});
        EXPECT_FALSE(controls().bangzhu1[5]->isChecked());
        controls().jibie[6]->trigger();
        controls().bangzhu1[5]->trigger();
        EXPECT_EQ(controls().Label3[0]->text(), QStringLiteral("7"));
        // The choices still take effect in the window even though neither path can be written.
        EXPECT_TRUE(controls().bangzhu1[5]->isChecked());

        const QFileInfo after(path);
        // A save must not unlink the FIFO, folder or device and put a regular file there.
        EXPECT_FALSE(after.isFile()) << "replaced by a file";
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
    }
    alarm(0);
    // The symlink fallback only tests a non-file because /dev/null is not a regular file.
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/null")).isFile());
}

// A save cut short by a kill leaves its temporary file beside the settings
// file (or the news switch); the next start removes exactly those.
TEST_F(SettingsMemoryTest, LeftoversOfCutSavesGoAtTheNextStart)
{
    // Leftovers are the file name plus a dot and exactly six letters or digits, in the same folder
    // as that file.
    const QStringList leftovers = {QStringLiteral("数据库/Kelvane.AbCdEf"),
                                   QStringLiteral("数据库/Kelvane.x1Y2z3"),
                                   QStringLiteral("v.sz.QwErTy")};
    // These differ in suffix length, base name or folder, so they must survive.
    const QStringList others = {
        QStringLiteral("数据库/Kelvane.bak"), QStringLiteral("数据库/Kelvane.AbCdE"),
        QStringLiteral("数据库/Kelvane.AbCdEfG"), QStringLiteral("数据库/Other.AbCdEf"),
        QStringLiteral("Kelvane.AbCdEf")};
    // Level index 6 in the file; a panel showing "7" proves the real file was still read after the
    // cleanup.
    writeFile(" 0\r\n 1\r\n 6\r\n 4\r\n-1\r\n-1\r\n0\r\n0\r\n");
    for (const QString& name : leftovers + others) {
        QFile file(inProgram(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(" 0\r\n");
    }
    // A folder matching the leftover pattern is not removed.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("数据库/Kelvane.XyZabc")));

    window().Timer5_Timer();
    for (const QString& name : leftovers) {
        EXPECT_FALSE(QFileInfo::exists(inProgram(name))) << name.toStdString();
    }
    for (const QString& name : others) {
        EXPECT_TRUE(QFileInfo::exists(inProgram(name))) << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(inProgram(QStringLiteral("数据库/Kelvane.XyZabc"))).isDir());
    EXPECT_EQ(controls().Label3[0]->text(), QStringLiteral("7")) << "the file itself was read";
}

TEST_F(SettingsMemoryTest, RestoreDefaults)
{
    window().Timer5_Timer();
    Controls& c = controls();
    c.fengge1[9]->trigger();
    c.shengyin1[0]->trigger();
    c.jibie[15]->trigger();
    c.zongshu[17]->trigger();
    c.zhifa->setChecked(false);
    c.cuowushengyin->trigger();
    c.banci1[0]->trigger();
    // Recital ticks music and greys it out; restoring the defaults must enable it again.
    c.bofangwubi->trigger(); // recital: music ticked and greyed
    ASSERT_FALSE(c.beijingyinyue->isEnabled());
    for (auto& player : players) {
        player.calls.clear();
    }

    c.huifu->trigger();

    expectShown(SettingsValues{});
    EXPECT_EQ(c.Label3[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(c.Label3[1]->text(), QStringLiteral("50"));
    EXPECT_TRUE(c.beijingyinyue->isEnabled());
    EXPECT_EQ(c.bofangwubi->text(), QStringLiteral("播放五笔口诀(&W)"));
    for (std::size_t i = 0; i < players.size(); ++i) {
        SCOPED_TRACE(i);
        // Restoring the defaults stops every channel.
        EXPECT_NE(std::find(players[i].calls.begin(), players[i].calls.end(),
                            PlayerCall{PlayerCall::Stop, {}}),
                  players[i].calls.end());
        EXPECT_TRUE(players[i].played().empty()) << "no preview, no music";
    }
    EXPECT_EQ(fileBytes(), kDefaultsFile);
    // The next keystroke-sound choice previews again.
    c.shengyin1[2]->trigger();
    EXPECT_EQ(players[kKeyChannel].played().size(), 1u);
    c.shengyin1[1]->trigger();

    restart();
    expectShown(SettingsValues{});
    EXPECT_TRUE(players[kMusicChannel].played().empty());
}

// The old settings stay whole when the new ones cannot be written out, here
// because the process may not write files longer than a few bytes (as on a
// full disk). Rewriting the file in place would have cut it short.
TEST_F(SettingsMemoryTest, AFailedWriteLeavesTheOldFileWhole)
{
    window().Timer5_Timer();
    controls().jibie[6]->trigger();
    const QByteArray old = fileBytes();
    ASSERT_EQ(old, " 0\r\n 1\r\n 6\r\n 4\r\n-1\r\n-1\r\n0\r\n0\r\n");

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that a write past the limit fails instead of ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Eight bytes is far less than an eight-line file, so every save fails in this window.
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    controls().jibie[12]->trigger();
    controls().huifu->trigger();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // The window still applies the choices in memory even though the save failed.
    EXPECT_EQ(controls().Label3[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(fileBytes(), old);
    // The failed saves leave no temporary file beside the settings file.
    EXPECT_EQ(QDir(folder.path() + QStringLiteral("/数据库")).entryList(QDir::Files),
              QStringList{QStringLiteral("Kelvane")})
        << "no temporary file left behind";
    // Once the limit is lifted, the next save writes normally, with level 12 stored as " 12".
    controls().jibie[12]->trigger();
    EXPECT_EQ(fileBytes(), QByteArray(" 0\r\n 1\r\n 12\r\n 4\r\n-1\r\n-1\r\n0\r\n0\r\n"));
}

// The level and total menus.
using LevelMenusTest = SettingsMemoryTest;

TEST_F(LevelMenusTest, LevelAndTotalGoToThePanel)
{
    window().Timer5_Timer();
    for (int i : {0, 19, 6}) {
        controls().jibie[i]->trigger();
        // The panel shows index + 1, for example index 19 shows "20".
        EXPECT_EQ(controls().Label3[0]->text(), QString::number(i + 1));
        EXPECT_EQ(checkedIndex(controls().jibie), i);
    }
    const char* totals[] = {"10",  "20",  "30",  "40",  "50",  "60",   "70",   "80",  "90",
                            "100", "200", "400", "600", "800", "1000", "1500", "2000"};
    for (int i = 0; i < 17; ++i) {
        controls().zongshu[i]->trigger();
        EXPECT_EQ(controls().Label3[1]->text(), QString::fromLatin1(totals[i]));
    }
    // The last choice, index 16 (2000), is what the file keeps.
    EXPECT_EQ(decode(fileBytes().toStdString()).total, 16);
}

// A std::nullopt answer stands for Cancel.
struct CustomEntryCase {
    std::optional<QString> answer;
    QString label; // empty: nothing changes
};

// Each case first picks 50 so that a rejected answer has a value to fall back to.
TEST_F(LevelMenusTest, LaterCustomChoicesAsk)
{
    window().Timer5_Timer();
    controls().zongshu[17]->trigger(); // the free first one
    // Leading digits are kept ("12abc" gives 12) and "&H10" is read as hex 16. Numbers out of
    // range or with no digits give "99" without the leading space. Cancel and an empty OK leave
    // everything as it was, file included.
    const std::vector<CustomEntryCase> cases = {
        {QStringLiteral("1e3"), QStringLiteral(" 1000")},
        {QStringLiteral("12abc"), QStringLiteral(" 12")},
        {QStringLiteral("&H10"), QStringLiteral(" 16")},
        {QStringLiteral("100000"), QStringLiteral("99")},
        {QStringLiteral("abc"), QStringLiteral("99")},
        {std::nullopt, {}}, // Cancel
        {QString(), {}},    // OK on an empty field
    };
    for (const CustomEntryCase& c : cases) {
        SCOPED_TRACE(c.answer.value_or(QStringLiteral("<cancel>")).toStdString());
        controls().zongshu[4]->trigger(); // 50
        const QByteArray before = fileBytes();
        dialogs.inputs.clear();
        dialogs.answers = {c.answer};
        controls().zongshu[17]->trigger();
        ASSERT_EQ(dialogs.inputs.size(), 1u);
        EXPECT_EQ(dialogs.inputs[0].first, QStringLiteral("Kelvane"));
        EXPECT_EQ(dialogs.inputs[0].second, QStringLiteral("请输入字符总数(10-99999之间)"));
        if (c.label.isEmpty()) {
            EXPECT_EQ(controls().Label3[1]->text(), QStringLiteral("50"));
            EXPECT_EQ(checkedIndex(controls().zongshu), 4);
            EXPECT_EQ(ticks(controls().zongshu), 1);
            EXPECT_EQ(fileBytes(), before);
        } else {
            EXPECT_EQ(controls().Label3[1]->text(), c.label);
            EXPECT_EQ(checkedIndex(controls().zongshu), 17);
            EXPECT_EQ(ticks(controls().zongshu), 1);
            EXPECT_EQ(decode(fileBytes().toStdString()).total, 17);
        }
    }
}

} // namespace
} // namespace kelvane::test
