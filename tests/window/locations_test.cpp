// The two layouts: a portable program folder keeps its files beside the
// executable; an installed copy reads from its data folder and writes to the
// user's configuration folder, starting from a read-only program folder's files.
#include "fakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace kelvane::test {
namespace {

// Returns the literal marker "<missing>" when the file cannot be opened, so an absent file never
// compares equal to an expected empty or default content.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Creates every parent folder first; a failing ASSERT_TRUE here returns only from this helper, not
// from the calling test.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every file below `folder`, relative to it.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    const QDir root(folder);
    // Hidden entries are listed so dot-files count as written files; NoDotAndDotDot keeps the
    // recursion from descending into the folder itself or its parent. A folder adds only the files
    // under it, so an empty folder adds nothing.
    const QFileInfoList entries =
        root.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            for (const QString& below : filesBelow(entry.filePath())) {
                files += entry.fileName() + QLatin1Char('/') + below;
            }
        } else {
            files += entry.fileName();
        }
    }
    return files;
}

TEST(Locations, TheProgramFolderDecidesTheLayout)
{
    struct Case {
        const char* name;
        bool hasSounds;
        bool readOnly;
        bool portable;
        bool dataInProgramFolder;
    };
    // A 声音 folder beside the executable keeps the data in the program folder. It is portable only
    // if that folder is also writable. Without 声音, data comes from "../share/kelvane" resolved
    // against the program folder.
    const Case cases[] = {
        {"a writable folder with 声音 is portable", true, false, true, true},
        {"an installed bin folder reads share/kelvane", false, false, false, false},
        {"a read-only folder with 声音 keeps its recordings", true, true, false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Permission bits do not stop root from writing, so the read-only case would not be
        // read-only here.
        if (test.readOnly && geteuid() == 0) {
            continue; // root writes anyway; the end-to-end tests mount the folder read-only
        }
        QTemporaryDir root;
        // The spaces and non-ASCII names check that every derived path keeps Unicode and spaces
        // intact.
        const QString program = root.filePath(QStringLiteral("前缀 dir/bin"));
        ASSERT_TRUE(QDir().mkpath(program));
        if (test.hasSounds) {
            ASSERT_TRUE(QDir(program).mkdir(QStringLiteral("声音")));
        }
        if (test.readOnly) {
            // Drops owner write permission only, so findLocations sees a folder it can read and
            // enter but not write to.
            QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        const QString config = root.filePath(QStringLiteral("配置 home/.config/Kelvane"));

        const QString data = root.filePath(QStringLiteral("数据 home/.local/share/Kelvane"));
        const Locations found =
            findLocations(program, QStringLiteral("../share/kelvane"), config, data);

        // Owner write permission is given back so QTemporaryDir can remove the folder's contents
        // on cleanup.
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
        const QString programSlash = program + QLatin1Char('/');
        // For the installed case, "前缀 dir/bin" plus "../share/kelvane" gives "前缀
        // dir/share/kelvane/". Every expected folder ends in a slash.
        EXPECT_EQ(found.dataFolder, test.dataInProgramFolder
                                        ? programSlash
                                        : root.filePath(QStringLiteral("前缀 dir/share/kelvane/")));
        EXPECT_EQ(found.userFolder, test.portable ? programSlash : config + QLatin1Char('/'));
        // A portable layout has no starting folder: the user folder already is the program folder.
        EXPECT_EQ(found.startingFolder, test.portable ? QString() : programSlash);
        EXPECT_EQ(found.makesFolders, !test.portable);
        // The run history beside the settings file, or in the user's data folder.
        EXPECT_EQ(found.historyPath, test.portable
                                         ? programSlash + QStringLiteral("数据库/history.sqlite")
                                         : data + QStringLiteral("/history.sqlite"));
    }
}

// An installed copy: the program folder has no 声音 and is never written.
class InstalledCopy : public WindowTest {
protected:
    // Only usr/share/kelvane has 声音, so findLocations picks the installed layout. The user folder
    // is not created here; the tests check that the first save makes it.
    void SetUp() override
    {
        WindowTest::SetUp();
        program = folder.filePath(QStringLiteral("usr/bin"));
        ASSERT_TRUE(QDir().mkpath(program));
        ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("usr/share/kelvane/声音"))));
        user = folder.filePath(QStringLiteral("home/张 三/.config/Kelvane"));
        locations = findLocations(program, QStringLiteral("../share/kelvane"), user);
    }

    QString inUser(const QString& relative) const { return user + QLatin1Char('/') + relative; }
    QString inProgram(const QString& relative) const
    {
        return program + QLatin1Char('/') + relative;
    }
    // Builds a fresh window and runs the start-up tick that loads the saved choices, as a relaunch
    // would.
    void restart()
    {
        rebuild();
        window().Timer5_Timer();
    }

    QString program;
    QString user;
};

// The two files differ only in the third line, the stored level item. jibie[6] stores 6 and shows
// "7". The default 2 shows "3".
const QByteArray kDefaults = " 0\r\n 1\r\n 2\r\n 4\r\n-1\r\n-1\r\n0\r\n0\r\n";
const QByteArray kLevel7 = " 0\r\n 1\r\n 6\r\n 4\r\n-1\r\n-1\r\n0\r\n0\r\n";

TEST_F(InstalledCopy, ChoicesLiveInTheUserFolderMadeByTheFirstSave)
{
    ASSERT_FALSE(QFileInfo::exists(user));
    window().Timer5_Timer();
    EXPECT_EQ(readBytes(inUser(QStringLiteral("数据库/Kelvane"))), kDefaults);
    controls().jibie[6]->trigger();    // 7
    controls().bangzhu1[5]->trigger(); // news off
    EXPECT_EQ(readBytes(inUser(QStringLiteral("数据库/Kelvane"))), kLevel7);
    // Turning news off writes "True" to v.sz in the user folder, never beside the executable.
    EXPECT_EQ(readBytes(inUser(QStringLiteral("v.sz"))), QByteArray("True\r\n"));

    restart();
    EXPECT_EQ(controls().Label3[0]->text(), QStringLiteral("7"));
    EXPECT_TRUE(controls().bangzhu1[5]->isChecked());
    EXPECT_TRUE(window().sounds().keystrokeSoundFile().startsWith(
        folder.filePath(QStringLiteral("usr/share/kelvane/声音/"))))
        << window().sounds().keystrokeSoundFile().toStdString();
    // Both loading and saving leave the read-only program folder untouched.
    EXPECT_TRUE(filesBelow(program).isEmpty()) << filesBelow(program).join(u' ').toStdString();
    EXPECT_EQ(filesBelow(user),
              (QStringList{QStringLiteral("v.sz"), QStringLiteral("数据库/Kelvane")}));
}

// With no user file yet, the program folder's files are read as the starting choices.
TEST_F(InstalledCopy, AReadOnlyProgramFolderGivesTheStartingPoint)
{
    writeBytes(inProgram(QStringLiteral("数据库/Kelvane")), kLevel7);
    writeBytes(inProgram(QStringLiteral("v.sz")), "True\r\n");
    window().Timer5_Timer();
    EXPECT_EQ(controls().Label3[0]->text(), QStringLiteral("7"));
    EXPECT_TRUE(controls().bangzhu1[5]->isChecked());
    EXPECT_FALSE(QFileInfo::exists(user)) << "reading writes nothing";

    controls().jibie[0]->trigger(); // 1
    // The first change writes the whole file to the user folder: level item 0, with the other
    // lines taken from the starting file. The program folder's copy keeps level 7.
    EXPECT_EQ(readBytes(inUser(QStringLiteral("数据库/Kelvane"))),
              QByteArray(" 0\r\n 1\r\n 0\r\n 4\r\n-1\r\n-1\r\n0\r\n0\r\n"));
    EXPECT_EQ(readBytes(inProgram(QStringLiteral("数据库/Kelvane"))), kLevel7);

    // From now on the user's own file counts, even a damaged one.
    writeBytes(inUser(QStringLiteral("数据库/Kelvane")), "garbage\r\n\xff\xfe");
    restart();
    // A damaged user file falls back to the defaults ("3"), not to the program folder's level 7.
    EXPECT_EQ(controls().Label3[0]->text(), QStringLiteral("3"));
}

// A plain file where .config should be makes mkpath fail whatever the permissions, so choices live
// only in memory and no file is written anywhere.
TEST_F(InstalledCopy, AUserFolderThatCannotBeMadeKeepsChoicesInMemory)
{
    // A file where the configuration folder would go: even root cannot make it.
    writeBytes(folder.filePath(QStringLiteral("home/张 三/.config")), "not a folder");
    window().Timer5_Timer();
    controls().jibie[6]->trigger();
    controls().bangzhu1[5]->trigger();
    EXPECT_EQ(controls().Label3[0]->text(), QStringLiteral("7"));
    EXPECT_TRUE(controls().bangzhu1[5]->isChecked());
    EXPECT_TRUE(filesBelow(program).isEmpty());
    EXPECT_EQ(readBytes(folder.filePath(QStringLiteral("home/张 三/.config"))),
              QByteArray("not a folder"));
}

} // namespace
} // namespace kelvane::test
