// The Chinese drills' data on the Qt side: an imported text decoded or
// refused, the installed table and poems read (and their messages when
// missing or damaged), and the read done once, off the window's thread.
#include "chinese/chinesedata.h"
#include "chinese/cleantext.h"
#include "chinese/importtext.h"
#include "window/windowdescription.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kelvane {
namespace {

// Appends whole copies of `piece` until the size reaches `bytes`, so it never cuts a piece and may
// overshoot by less than one piece. For example, "中" is three UTF-8 bytes, so a request for 10
// bytes gives four copies, 12 bytes.
QByteArray repeated(const QByteArray& piece, qsizetype bytes)
{
    QByteArray out;
    while (out.size() < bytes) {
        out += piece;
    }
    return out;
}

// An encoding is taken only where the bytes are valid in it and read as
// Chinese text in it; GB18030 and Big5 share most of their bytes.
TEST(ImportText, TakesAnEncodingOnlyWhereTheTextReadsAsTextInIt)
{
    // A refused case leaves `text` as {} and `encoding` at its default. Such a case expects empty
    // text and no encoding name back.
    struct Case {
        const char* name;
        QByteArray bytes;
        ImportProblem problem;
        QString text;
        const char* encoding = "";
    };
    // Byte strings that hold a NUL are built with an explicit length, since a QByteArray made from
    // a bare literal stops at the first NUL. That is why the UTF-16, UTF-32, NUL and picture cases
    // pass 12, 5, 8 or 16.
    const std::vector<Case> cases = {
        {"UTF-8", "床前明月光\n", ImportProblem::None, QStringLiteral("床前明月光\n"), "UTF-8"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF床前", ImportProblem::None, QStringLiteral("床前"),
         "UTF-8"},
        {"UTF-16 with its mark, little end first",
         QByteArray("\xFF\xFE\x8A\x5E\x4D\x52\x0E\x66\x08\x67\x49\x51", 12), ImportProblem::None,
         QStringLiteral("床前明月光"), "UTF-16"},
        {"UTF-16 with its mark, big end first",
         QByteArray("\xFE\xFF\x5E\x8A\x52\x4D\x66\x0E\x67\x08\x51\x49", 12), ImportProblem::None,
         QStringLiteral("床前明月光"), "UTF-16"},
        {"UTF-16 cut in a character",
         QByteArray("\xFF\xFE\x8A\x5E\x4D", 5),
         ImportProblem::Encoding,
         {}},
        {"UTF-32", QByteArray("\xFF\xFE\x00\x00\x8A\x5E\x00\x00", 8), ImportProblem::Encoding, {}},
        {"GBK", "\xB4\xB2\xC7\xB0\xC3\xF7\xD4\xC2", ImportProblem::None, QStringLiteral("床前明月"),
         "GB18030"},
        {"GB18030",
         "\xB4\xBA\xC3\xDF\xB2\xBB\xBE\xF5\xCF\xFE\xA3\xAC\xB4\xA6\xB4\xA6\xCE\xC5\xCC\xE4"
         "\xC4\xF1\xA1\xA3",
         ImportProblem::None, QStringLiteral("春眠不觉晓，处处闻啼鸟。"), "GB18030"},
        {"Big5",
         "\xA7\xC9\xAB\x65\xA9\xFA\xA4\xEB\xA5\xFA\xA1\x41\xBA\xC3\xAC\x4F\xA6\x61\xA4\x57"
         "\xC1\xF7\xA1\x43",
         ImportProblem::None, QStringLiteral("床前明月光，疑是地上霜。"), "Big5"},
        {"Big5 again",
         "\xAC\x4B\xAF\x76\xA4\xA3\xC4\xB1\xBE\xE5\xA1\x41\xB3\x42\xB3\x42\xBB\x44"
         "\xB3\xDA\xB3\xBE\xA1\x43",
         ImportProblem::None, QStringLiteral("春眠不覺曉，處處聞啼鳥。"), "Big5"},
        {"ASCII", "hello", ImportProblem::None, QStringLiteral("hello"), "UTF-8"},
        {"nothing", "", ImportProblem::Empty, {}},
        {"only white space", " \r\n\t", ImportProblem::Empty, {}},
        {"only the mark", "\xEF\xBB\xBF", ImportProblem::Empty, {}},
        {"only what no input method commits", "\x1B[32m\x1A", ImportProblem::Empty, {}},
        {"a NUL byte", QByteArray("ab\0cd", 5), ImportProblem::Binary, {}},
        {"a picture", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), ImportProblem::Binary, {}},
        {"Latin-1", "caf\xE9 au lait", ImportProblem::Encoding, {}},
        {"Latin-1 that GB18030 decodes",
         "\x47\x72\xFC\xDF\x65\x20\x61\x75\x73\x20\x4B\xF6\x6C\x6E\x2C\x20\x73\x63\x68\xF6\x6E",
         ImportProblem::Encoding,
         {}},
        {"GB18030's four bytes alone: no Chinese",
         "\x81\x30\x81\x30\x81\x30\x81\x31",
         ImportProblem::Encoding,
         {}},
        {"bytes neither decodes", "\xA4\x40\xFF", ImportProblem::Encoding, {}},
        {"a UTF-8 mark over GBK", "\xEF\xBB\xBF\xB4\xB2", ImportProblem::Encoding, {}},
    };
    // SCOPED_TRACE puts the case's name on every failure inside this turn of the loop, so a miss
    // can be traced to its row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportedText imported = decodeImport(c.bytes);
        EXPECT_EQ(imported.problem, c.problem);
        EXPECT_EQ(imported.text, c.text);
        EXPECT_EQ(imported.encoding, QString::fromLatin1(c.encoding));
        // None of these inputs comes near the import limit, so `cut` must stay false for every
        // row, refused ones included.
        EXPECT_FALSE(imported.cut);
    }
}

// What no input method commits is taken out, and counted; a letter and its
// combining marks become one character.
TEST(CleanText, RemovesWhatNoInputMethodCommits)
{
    struct Case {
        const char* name;
        QString text;
        QString cleaned;
        int removed;
    };
    // `removed` counts characters, not bytes. In the colour-code row, "\x1B[32m" is five
    // characters and "\x1B[m" three, which makes 8. Separators turned into line breaks and marks
    // composed into one letter count as 0, since nothing is taken out.
    const std::vector<Case> cases = {
        {"nothing to take out", QStringLiteral("床前\t明月光\r\n疑是"),
         QStringLiteral("床前\t明月光\r\n疑是"), 0},
        {"terminal colour codes", QStringLiteral("\x1B[32m《静夜思》\x1B[m"),
         QStringLiteral("《静夜思》"), 8},
        {"the DOS end mark", QStringLiteral("床前\x1A"), QStringLiteral("床前"), 1},
        {"zero-width space and direction marks", QStringLiteral("床\u200B前\u200F明\u200E\u202E"),
         QStringLiteral("床前明"), 4},
        {"byte-order marks inside", QStringLiteral("\uFEFF床\uFEFF"), QStringLiteral("床"), 2},
        {"NEL and other controls", QStringLiteral("床\u0085前\u0007\u007F"), QStringLiteral("床前"),
         3},
        {"line and paragraph separators are line breaks", QStringLiteral("床\u2028前\u2029"),
         QStringLiteral("床\n前\n"), 0},
        {"combining marks composed", QStringLiteral("cafe\u0301 nu\u0308"),
         QStringLiteral("caf\u00E9 n\u00FC"), 0},
    };
    // Each row runs cleanText alone and checks both the cleaned text and the count of characters
    // taken out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CleanedText cleaned = cleanText(c.text);
        EXPECT_EQ(cleaned.text, c.cleaned);
        EXPECT_EQ(cleaned.removed, c.removed);
    }
    // decodeImport applies the same cleaning after decoding. These bytes are ESC[32m (five
    // characters), 床, a zero-width space, 前 and 0x1A. The count is 5 + 1 + 1 = 7, in characters,
    // although the zero-width space takes three bytes.
    const ImportedText imported = decodeImport("\x1B[32m\xE5\xBA\x8A\xE2\x80\x8B\xE5\x89\x8D\x1A");
    EXPECT_EQ(imported.text, QStringLiteral("床前"));
    EXPECT_EQ(imported.removed, 7);
}

// The limit counts bytes, and the text is cut back to the last whole character before it, never
// into a replacement character.
TEST(ImportText, OverTheLimitTheFirstPartCutAtACharactersEnd)
{
    // `repeatedText` holds the character that fills the input, so the last character kept can be
    // compared with it.
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* encoding;
        QString repeatedText;
    };
    // One ASCII byte first, so that the limit falls inside a character.
    const std::vector<Case> cases = {
        {"UTF-8", "a" + repeated("中", kImportLimit + 10), "UTF-8", QStringLiteral("中")},
        {"GB18030", "a" + repeated("\xD6\xD0", kImportLimit + 10), "GB18030", QStringLiteral("中")},
    };
    // Each encoding is checked for the cut flag, the encoding it was read as, the length kept and
    // the last character.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportedText imported = decodeImport(c.bytes);
        ASSERT_EQ(imported.problem, ImportProblem::None);
        EXPECT_TRUE(imported.cut);
        EXPECT_EQ(imported.encoding, QString::fromLatin1(c.encoding));
        // 中 takes three bytes in UTF-8 and two in GB18030 (D6 D0), which gives how many whole
        // characters fit.
        const qsizetype characterBytes = c.encoding == std::string_view("UTF-8") ? 3 : 2;
        // One character for the leading "a", then as many whole characters as fit in the remaining
        // limit − 1 bytes. With a limit of 10 in UTF-8, that is 1 + 9/3 = 4.
        EXPECT_EQ(imported.text.size(), 1 + (kImportLimit - 1) / characterBytes);
        // A character split at the limit would decode as U+FFFD. Its absence shows the cut fell on
        // a character boundary.
        EXPECT_FALSE(imported.text.contains(QChar::ReplacementCharacter));
        // The text ends on a full repeated character, not a fragment of one.
        EXPECT_EQ(imported.text.back(), c.repeatedText.front());
    }
    // The file's end exactly at the limit is no cut; the caller's word that
    // it goes on is.
    EXPECT_FALSE(decodeImport(repeated("a", kImportLimit)).cut);
    // The second argument says more bytes follow, so even a two-byte input is marked cut.
    EXPECT_TRUE(decodeImport("ab", true).cut);
}

// readImport decodes a file without changing it, and reports Unreadable for a path that is missing
// or is a folder.
TEST(ImportText, AFileIsOnlyRead)
{
    // The temporary folder and the file in it are removed when `folder` goes out of scope at the
    // end of the test.
    QTemporaryDir folder;
    // The non-ASCII file name makes the read go through the conversion of the path to the file
    // system's encoding.
    const QString path = folder.filePath(QStringLiteral("文章.txt"));
    // These are the GBK bytes of 床前, the same as the start of the GBK case above.
    const QByteArray bytes = "\xB4\xB2\xC7\xB0";
    {
        // The inner block closes the file before readImport runs, so the bytes are on disk when it
        // reads them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const ImportedText imported = readImport(path);
    EXPECT_EQ(imported.text, QStringLiteral("床前"));
    // Reading the bytes back shows the import did not rewrite the file, for instance as UTF-8.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_EQ(readImport(folder.filePath(QStringLiteral("none.txt"))).problem,
              ImportProblem::Unreadable);
    // A folder opens as a path but cannot be read as a text, so it is refused like a missing file.
    EXPECT_EQ(readImport(folder.path()).problem, ImportProblem::Unreadable);
}

TEST(CommonSimplified, IsTheCharactersOfGb2312)
{
    // Each of these is expected in the common simplified set, 您 included.
    for (const char32_t c : std::u32string(U"的一是了中国上为您齄")) {
        EXPECT_TRUE(isCommonSimplified(c)) << static_cast<unsigned>(c);
    }
    // Traditional and Japanese forms, a symbol, a letter, 〇 (GB2312's
    // symbols), a character beyond the basic plane.
    for (const char32_t c : std::u32string(U"們鶏時為a〇，\U00020000")) {
        // The character's code point goes into the failure message, since a char32_t would not
        // print as text.
        EXPECT_FALSE(isCommonSimplified(c)) << static_cast<unsigned>(c);
    }
}

// An ASSERT failure here returns only from this helper. The calling test goes on, with the file
// left unwritten.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Each missing or damaged source must give no data and a message that fits on one line and names
// the package or the problem.
TEST(InstalledData, AMissingOrDamagedFileGivesOneLineAndNoData)
{
    QTemporaryDir folder;
    // A table with its header and a single entry line, which the reader is expected to report as
    // damaged.
    const QString damaged = folder.filePath(QStringLiteral("wubi86.dict.yaml"));
    write(damaged, "---\nname: wubi86\ncolumns:\n  - text\n  - code\n  - weight\n...\n工\ta\t1\n");
    const QString poems = folder.filePath(QStringLiteral("tang300"));
    // The poem file holds bytes that are not text at all.
    write(poems, "\x7f"
                 "ELF\x02\x01\x01\0\0");
    struct Case {
        const char* name;
        QString message;
        bool hasData;
        const char* says;
    };
    // An empty path stands for a table that is not installed. The message must then name the
    // package to install.
    const WubiTableResult missingTable = readWubiTableFile(QString());
    const WubiTableResult cut = readWubiTableFile(damaged);
    // A folder where the table should be must be reported as unreadable, not as missing.
    const WubiTableResult unreadable = readWubiTableFile(folder.path());
    // An empty list of poem files stands for the poems not being installed.
    const PoemsResult missingPoems = readPoemFiles({});
    const PoemsResult damagedPoems = readPoemFiles({poems});
    const std::vector<Case> cases = {
        {"no table", missingTable.message, missingTable.table != nullptr, "rime-data-wubi"},
        {"a table cut short", cut.message, cut.table != nullptr, "已损坏"},
        {"a folder for a table", unreadable.message, unreadable.table != nullptr, "无法读取"},
        {"no poems", missingPoems.message, missingPoems.poems != nullptr, "fortunes-zh"},
        {"damaged poems", damagedPoems.message, damagedPoems.poems != nullptr, "已损坏"},
    };
    // Every case must give no data and a one-line message containing its expected phrase.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.hasData);
        EXPECT_TRUE(c.message.contains(QString::fromUtf8(c.says))) << c.message.toStdString();
        EXPECT_FALSE(c.message.contains(u'\n'));
    }
}

// A poem file that cannot be read stops the drill with its own line: it is
// never passed by for the other file alone.
TEST(InstalledData, APoemFileThatIsNoFileStopsTheDrill)
{
    // A temporary tree stands in for the system's data folders. It holds one readable poem file,
    // while the other is replaced in each case.
    QTemporaryDir data;
    const QString fortunes = data.filePath(QStringLiteral("games/fortunes"));
    ASSERT_TRUE(QDir().mkpath(fortunes));
    // song100 is present and readable, so the failure must come from tang300 alone.
    write(fortunes + QStringLiteral("/song100"), "《一》\n作者：某\n床前明月光\n");
    // The variables are saved here and put back at the end, so that later tests see the system's
    // data folders again.
    const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    // Both data variables point into the temporary tree, so that installedPoemPaths resolves
    // there.
    qputenv("XDG_DATA_DIRS", data.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", data.filePath(QStringLiteral("home")).toLocal8Bit());
    const QString tang = fortunes + QStringLiteral("/tang300");
    struct Case {
        const char* name;
        std::function<bool()> make;
    };
    // A FIFO would block an ordinary open or read, and a folder cannot be read as a file. Both
    // must be reported rather than waited on or skipped.
    const std::vector<Case> cases = {
        {"a FIFO", [&] { return mkfifo(QFile::encodeName(tang).constData(), 0600) == 0; }},
        {"a folder", [&] { return QDir().mkpath(tang); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        const PoemsResult result = readPoemFiles(installedPoemPaths());
        EXPECT_FALSE(result.poems);
        EXPECT_TRUE(result.message.contains(QStringLiteral("无法读取")))
            << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(QStringLiteral("tang300")));
        // Both removals run because only one applies: remove for the FIFO, rmdir for the folder.
        // This leaves the path free for the next case.
        QFile::remove(tang);
        QDir().rmdir(tang);
    }
    // qgetenv gives a null array for a variable that was not set, so such a variable is unset
    // again rather than set to empty.
    const auto restore = [](const char* name, const QByteArray& value) {
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    };
    restore("XDG_DATA_DIRS", oldDirs);
    restore("XDG_DATA_HOME", oldHome);
}

// Reads the distribution's table itself, and is skipped when it is not installed.
TEST(InstalledData, TheRealTable)
{
    const QString path = installedWubiTablePath();
    if (path.isEmpty()) {
        GTEST_SKIP() << "rime-data-wubi is not installed";
    }
    const WubiTableResult result = readWubiTableFile(path);
    ASSERT_TRUE(result.table) << result.message.toStdString();
    const WubiTable& table = *result.table;
    // Every line of the real table must parse; any skipped line shows a format change.
    EXPECT_EQ(table.skippedLines, 0);
    // The table keeps exactly kTopLevelCharacters characters, ordered by frequency.
    ASSERT_EQ(table.byFrequency.size(), static_cast<std::size_t>(kTopLevelCharacters));
    std::u32string first;
    // Only the ten most frequent characters are gathered, to check that 的 and 上 are among them.
    for (std::size_t i = 0; i < 10; ++i) {
        first += table.byFrequency[i].character;
    }
    EXPECT_NE(first.find(U'的'), std::u32string::npos);
    EXPECT_NE(first.find(U'上'), std::u32string::npos);
    for (const WubiCharacter& c : table.byFrequency) {
        ASSERT_TRUE(isCommonSimplified(c.character)) << static_cast<unsigned>(c.character);
        ASSERT_FALSE(c.codes.empty());
        for (const std::string& code : c.codes) {
            // Each code has one to four letters and none uses 'z'.
            ASSERT_TRUE(code.size() >= 1 && code.size() <= 4);
            ASSERT_EQ(code.find('z'), std::string::npos);
        }
    }
    // Dereferences the find_if result, so the character looked for must be in the table.
    const auto find = [&](char32_t wanted) {
        return *std::find_if(table.byFrequency.begin(), table.byFrequency.end(),
                             [&](const WubiCharacter& c) { return c.character == wanted; });
    };
    EXPECT_EQ(find(U'的').fullCode(), "rqyy");
    EXPECT_EQ(find(U'您').codes, (std::vector<std::string>{"wqin"}));
    // 为 keeps both its one-letter short code and its full four-letter code.
    const auto wei = find(U'为').codes;
    EXPECT_NE(std::find(wei.begin(), wei.end(), "o"), wei.end());
    EXPECT_NE(std::find(wei.begin(), wei.end(), "ylyi"), wei.end());
}

// 五笔词组练习's two-character phrases come by the ranking of ordinary text
// too: its first fifty hold the everyday words, not the web's.
TEST(InstalledData, TheFirstPhrasesAreTheEverydayWordsOfOrdinaryText)
{
    const QString table = installedWubiTablePath();
    // The macro's path and "/" join into one literal at compile time.
    const QString ranking = textFrequencyPath(QStringLiteral(KELVANE_PROGRAM_DIR "/"));
    if (table.isEmpty() || !QFileInfo::exists(ranking)) {
        GTEST_SKIP() << "rime-data-wubi is not installed or the build made no ranking "
                        "(rime-essay, opencc)";
    }
    // With a ranking given, the reader also builds the code drills, ordering phrases by the
    // ranking.
    const WubiTableResult result = readWubiTableFile(table, ranking);
    ASSERT_TRUE(result.codeDrills) << result.message.toStdString();
    // The first list of phrases holds the two-character ones.
    const std::vector<DrillPhrase>& twos = result.codeDrills->phrases.front();
    ASSERT_GE(twos.size(), 50u);
    std::vector<std::string> first;
    for (std::size_t i = 0; i < 50; ++i) {
        first.push_back(twos[i].text);
    }
    // The fifty phrases are joined with spaces only to show them in a failure message.
    std::string shown;
    for (const std::string& phrase : first) {
        shown += phrase + " ";
    }
    for (const char* everyday : {"我们", "没有", "什么", "一个"}) {
        EXPECT_NE(std::find(first.begin(), first.end(), everyday), first.end())
            << everyday << " not among " << shown;
    }
    for (const char* web : {"网站", "首页", "本站"}) {
        EXPECT_EQ(std::find(first.begin(), first.end(), web), first.end())
            << web << " in " << shown;
    }
}

// Level 1 of the character drill: the hundred most common characters of
// ordinary text, by the ranking the build made, not the table's weights
// (which come from web pages).
TEST(InstalledData, LevelOneHoldsTheTwentyMostCommonCharactersOfOrdinaryText)
{
    const QString table = installedWubiTablePath();
    const QString ranking = textFrequencyPath(QStringLiteral(KELVANE_PROGRAM_DIR "/"));
    if (table.isEmpty() || !QFileInfo::exists(ranking)) {
        GTEST_SKIP() << "rime-data-wubi is not installed or the build made no ranking "
                        "(rime-essay, opencc)";
    }
    const WubiTableResult result = readWubiTableFile(table, ranking);
    ASSERT_TRUE(result.table) << result.message.toStdString();
    ASSERT_TRUE(result.frequency);
    EXPECT_TRUE(result.table->byTextFrequency);
    std::u32string levelOne;
    // Level 1's characters come from the table ranked by text frequency, kLevelItems at a time.
    for (const WubiCharacter& c : levelCharacters(*result.table, 1, kLevelItems)) {
        levelOne += c.character;
    }
    // The test's name speaks of twenty, but level 1 holds 100 characters. The twenty listed below
    // must be among them.
    ASSERT_EQ(levelOne.size(), 100u);
    EXPECT_EQ(levelOne.front(), U'的');
    // The twenty most common characters of modern Chinese text, as frequency
    // lists of it give them.
    for (const char32_t common : U"的一是不了在人有我他这个们中来上大为和国") {
        if (common != 0) {
            EXPECT_NE(levelOne.find(common), std::u32string::npos) << static_cast<unsigned>(common);
        }
    }
    // The web's words the table's weights put there.
    for (const char32_t web : U"您网页站版客") {
        if (web != 0) {
            EXPECT_EQ(levelOne.find(web), std::u32string::npos) << static_cast<unsigned>(web);
        }
    }
    // A smaller rank means more common. A known phrase gets a positive rank, and 我们 ranks ahead of
    // 乘法.
    EXPECT_GT(result.frequency->phraseRank("我们"), 0);
    EXPECT_LT(result.frequency->phraseRank("我们"), result.frequency->phraseRank("乘法"));
}

// Whatever takes a data file's place is named, never taken for a missing
// package, and never waited on: a FIFO, a folder, a broken link.
TEST(InstalledData, AFifoAFolderOrALinkInAFilesPlaceIsNamed)
{
    QTemporaryDir data;
    // The table is looked for under rime-data in the temporary data folder.
    ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("rime-data")));
    const QString table = data.filePath(QStringLiteral("rime-data/wubi86.dict.yaml"));
    // The system's data folders, given back at the end as they were.
    struct Restore {
        const char* name;
        bool set = qEnvironmentVariableIsSet(name);
        QByteArray value = qgetenv(name);
        ~Restore() { set ? qputenv(name, value) : qunsetenv(name); }
    } home{"XDG_DATA_HOME"}, dirs{"XDG_DATA_DIRS"};
    qputenv("XDG_DATA_HOME", data.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_DATA_DIRS", data.path().toUtf8());
    struct Case {
        const char* name;
        std::function<bool()> make;
    };
    // Each case puts something other than a readable file at the table's path: a FIFO, a folder or
    // a link to a missing file.
    const std::vector<Case> cases = {
        {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(table).constData(), 0644) == 0; }},
        {"a folder", [&] { return QDir().mkdir(table); }},
        {"a broken link",
         [&] { return QFile::link(data.filePath(QStringLiteral("gone")), table); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whatever the previous case made is cleared first. Only one of these two calls applies
        // each time.
        QFile::remove(table);
        QDir().rmdir(table);
        ASSERT_TRUE(c.make());
        // The path is still reported as installed, so the reader's message names it instead of
        // asking for the package.
        EXPECT_EQ(installedWubiTablePath(), table);
        const WubiTableResult result = readWubiTableFile(installedWubiTablePath());
        EXPECT_FALSE(result.table);
        EXPECT_TRUE(result.message.contains(table)) << result.message.toStdString();
        EXPECT_FALSE(result.message.contains(QStringLiteral("apt install")));
        // The ranking in a FIFO's place: passed by, the table's weights serve.
        EXPECT_EQ(sharedTextFrequency(table), nullptr);
    }
}

// Reads the installed poems. The test needs both poem files and is skipped without them.
TEST(InstalledData, TheRealPoems)
{
    const QStringList paths = installedPoemPaths();
    if (paths.size() < 2) {
        GTEST_SKIP() << "fortunes-zh is not installed";
    }
    const PoemsResult result = readPoemFiles(paths);
    ASSERT_TRUE(result.poems) << result.message.toStdString();
    const std::vector<Poem>& poems = *result.poems;
    EXPECT_GT(poems.size(), 400u);
    EXPECT_EQ(poems.front().title, "《感遇・其一》");
    EXPECT_EQ(poems.front().author, "张九龄");
    for (const Poem& poem : poems) {
        // Neither title nor author may keep a terminal escape character.
        ASSERT_EQ(poem.title.find('\x1b'), std::string::npos);
        ASSERT_EQ(poem.author.find('\x1b'), std::string::npos);
        ASSERT_FALSE(poem.typed.empty());
        // Each poem has something to type, and no '%' remains in it.
        ASSERT_EQ(poem.typed.find(U'%'), std::u32string::npos);
    }
}

// The runner passed second only stores the job, so the test decides when the read happens.
TEST(ReadOnDemand, ReadsOnceWhenFirstAskedAndHandsTheResultToAll)
{
    int reads = 0;
    std::vector<std::function<void()>> jobs;
    ReadOnDemand<int> data([&reads] { return ++reads * 10; },
                           [&jobs](std::function<void()> job) { jobs.push_back(std::move(job)); });
    // Nothing is read until the first request.
    EXPECT_EQ(reads, 0) << "read before it was asked for";
    std::vector<int> answers;
    data.request([&answers](const int& value) { answers.push_back(value); });
    // A second request while the read is pending waits for the same result instead of starting
    // another read.
    data.request([&answers](const int& value) { answers.push_back(value + 1); });
    ASSERT_EQ(jobs.size(), 1u) << "asked again while reading: one read";
    // The stored job runs here, on this thread.
    jobs.front()();
    // The result is posted to the event loop. Callers get it only when events are processed.
    EXPECT_TRUE(answers.empty()) << "the result arrives through the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, (std::vector<int>{10, 11}));
    // Once the result is held, a request is answered at once, without a new read.
    data.request([&answers](const int& value) { answers.push_back(value + 2); });
    EXPECT_EQ(answers, (std::vector<int>{10, 11, 12})) << "later: at once";
    EXPECT_EQ(reads, 1);
}

// The drill left (its reader gone) while the read was under way: the result
// posted for it is dropped, never handed to what is gone.
TEST(ReadOnDemand, AReaderGoneBeforeTheResultArrivesIsNotCalledBack)
{
    bool called = false;
    {
        // The runner calls the job at once, so the result is posted before `data` is destroyed at
        // the closing brace.
        ReadOnDemand<int> data([] { return 1; }, [](std::function<void()> job) { job(); });
        data.request([&called](const int&) { called = true; });
    }
    // The posted result is processed only after its ReadOnDemand is gone, so the callback must be
    // dropped.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST(ReadOnDemand, ReadsOffTheWindowsThread)
{
    const std::thread::id window = std::this_thread::get_id();
    // Atomic because it is written on the reading thread and read here.
    std::atomic<bool> offThread = false;
    // With no runner given, ReadOnDemand uses its default one, which this test expects to read off
    // this thread.
    ReadOnDemand<int> data([&] {
        offThread = std::this_thread::get_id() != window;
        return 1;
    });
    bool delivered = false;
    bool onWindowThread = false;
    data.request([&](const int&) {
        delivered = true;
        onWindowThread = std::this_thread::get_id() == window;
    });
    // The loop processes events for up to 10 ms per turn until the result arrives, with at most
    // 100000 turns.
    for (int turn = 0; turn < 100000 && !delivered; ++turn) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_TRUE(delivered);
    EXPECT_TRUE(offThread);
    EXPECT_TRUE(onWindowThread);
}

} // namespace
} // namespace kelvane
