/*
 * Exercises the help menu of the main window through the fixture's fakes: each test triggers an
 * entry of bangzhu1 by index, then reads what reached the fake shell, the fake dialogs, the news
 * window or the v.sz file in the program folder. The window is built lazily on first use, so a
 * test that changes programFolderPath calls rebuild() first and sets the path before the next
 * choose(). Indices 0, 1, 5, 7, 8 and 11 have effects; the last test checks that the others do
 * nothing.
 */
#include "fakes.h"
#include "window/addresses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include <sys/stat.h>

namespace kelvane::test {
namespace {

class Help : public WindowTest {
protected:
    // Triggers the action itself, the same signal a menu click emits; it builds the window if none
    // exists yet.
    void choose(int index) { controls().bangzhu1[index]->trigger(); }

    // What was handed to the desktop, one entry per argument: a document
    // path must arrive whole, never as part of a command line.
    QStringList opened() const
    {
        QStringList all(shell.urls.begin(), shell.urls.end());
        for (const auto& [program, arguments] : shell.programs) {
            all += arguments;
        }
        return all;
    }

    QByteArray switchFile() const
    {
        QFile file(folder.filePath(QStringLiteral("v.sz")));
        // A marker that no written switch value can equal stands for a file that cannot be opened.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

TEST_F(Help, FeatureDescriptionOpensTheRightFileInAnyFolder)
{
    // The empty name keeps the temporary folder itself; the others put blanks, quotes, a
    // semicolon, an ampersand and a trailing blank into the folder name, any of which would change
    // the path if it were split or parsed as a command line.
    const QString names[] = {
        QString(),
        QStringLiteral("a b"),
        QStringLiteral("程序 \"quoted\"; rm -rf x & 'y'"),
        QStringLiteral("ends with blank "),
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        rebuild();
        shell.programs.clear();
        shell.urls.clear();
        QString programFolder = folder.path() + QLatin1Char('/');
        if (!name.isEmpty()) {
            ASSERT_TRUE(QDir(folder.path()).mkpath(name));
            programFolder += name + QLatin1Char('/');
        }
        programFolderPath = programFolder;
        choose(0);
        const QString expected = programFolder + QStringLiteral("《Kelvane》功能介绍.txt");
        // Exactly one entry means the path arrived as a single argument or URL.
        EXPECT_EQ(opened(), QStringList{QDir::toNativeSeparators(expected)});
        for (const auto& program : shell.programs) {
            EXPECT_EQ(program.first, QStringLiteral("notepad.exe"));
        }
    }
}

// A missing feature description is still handed over, for the editor to
// report; a FIFO or a folder in its place is not (an editor would wait on
// the FIFO for ever).
TEST_F(Help, FeatureDescriptionThatIsNoFileIsNotHandedOver)
{
    const QString path = folder.filePath(QStringLiteral("《Kelvane》功能介绍.txt"));
    struct Case {
        const char* name;
        std::function<bool()> make;
        bool handedOver;
    };
    // The missing case creates nothing and reports success, so asserting make() only catches a
    // failed mkfifo or mkpath.
    const std::vector<Case> cases = {
        {"missing", [] { return true; }, true},
        {"a FIFO", [&] { return mkfifo(QFile::encodeName(path).constData(), 0644) == 0; }, false},
        {"a folder", [&] { return QDir().mkpath(path); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        shell.urls.clear();
        shell.programs.clear();
        // Clears whatever the previous case left at the path, be it a file, a FIFO or a folder.
        QFile::remove(path);
        QDir(path).removeRecursively();
        ASSERT_TRUE(c.make());
        choose(0);
        EXPECT_EQ(opened().size(), c.handedOver ? 1 : 0);
    }
}

TEST_F(Help, HomePageItemsAndTheTrayShareOneAddress)
{
    choose(1);
    choose(7);
    controls().qel_tuopan1[2]->trigger();
    const QString home = QString::fromLatin1(kHomePage);
    EXPECT_EQ(shell.urls, (std::vector<QString>{home, home, home}));
    EXPECT_TRUE(shell.programs.empty());
}

TEST_F(Help, NewsSwitchFlipsAndIsWrittenEachTime)
{
    ASSERT_FALSE(controls().bangzhu1[5]->isChecked());
    choose(5);
    EXPECT_TRUE(controls().bangzhu1[5]->isChecked());
    EXPECT_EQ(switchFile(), QByteArray("True\r\n"));
    rebuild();
    EXPECT_TRUE(controls().bangzhu1[5]->isChecked()) << "restored at the next start";

    choose(5);
    EXPECT_FALSE(controls().bangzhu1[5]->isChecked());
    EXPECT_EQ(switchFile(), QByteArray("False\r\n"));
    // A file written by way of a temporary beside it would match this pattern if the temporary
    // were left over.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("v.sz*")}, QDir::Files),
              QStringList{QStringLiteral("v.sz")})
        << "no temporary file left behind";
}

TEST_F(Help, NewsSwitchFlipsEvenWhenTheFileCannotBeWritten)
{
    // A folder named v.sz makes the write fail; the check mark still flips, and the folder is left
    // as it was.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("v.sz")));
    choose(5);
    EXPECT_TRUE(controls().bangzhu1[5]->isChecked());
    choose(5);
    EXPECT_FALSE(controls().bangzhu1[5]->isChecked());
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("v.sz"))).isDir());
}

TEST_F(Help, NewsItemShowsTheNewsWindow)
{
    choose(8);
    ASSERT_NE(window().news().window(), nullptr);
    EXPECT_TRUE(window().news().window()->isVisible());
    window().news().window()->hide();
    controls().qel_tuopan1[3]->trigger();
    EXPECT_TRUE(window().news().window()->isVisible());
}

TEST_F(Help, AboutBoxShowsTheVersion)
{
    choose(11);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].first, QStringLiteral("关于Kelvane..."));
    EXPECT_EQ(dialogs.messages[0].second, QStringLiteral("  Kelvane\r\r  版本号: 8.00\r"));
}

TEST_F(Help, OtherIndicesDoNothing)
{
    Form1& form = window();
    // Calls the handler directly because -1 and 99 have no action to trigger.
    for (const int index : {-1, 2, 3, 4, 6, 9, 10, 12, 99}) {
        form.help().bangzhu1_Click(index);
    }
    EXPECT_TRUE(shell.urls.empty());
    EXPECT_TRUE(shell.programs.empty());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(form.news().window(), nullptr);
    EXPECT_FALSE(controls().bangzhu1[5]->isChecked());
    EXPECT_EQ(switchFile(), QByteArray("<missing>"));
}

} // namespace
} // namespace kelvane::test
