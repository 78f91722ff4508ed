// The real sound channels on SDL's dummy driver, which consumes audio in real
// time without a sound card: a recording a few seconds long is still playing
// when the next line of a test asks.

#include "audio/restartandplay.h"
#include "audio/sdlaudio.h"
#include "engine/stylesets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <random>
#include <vector>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

#include <sys/stat.h>

namespace kelvane::test {
namespace {

// Paths point into the source tree's assets; the macro is a string literal joined to the prefix at
// compile time, so the result does not depend on the working directory.
QString recording(const QString& relative)
{
    return QStringLiteral(KELVANE_SOURCE_DIR "/assets/sounds/声音/") + relative;
}

// An unreadable file gives an empty array instead of failing, so callers that need real content
// assert on its size, as the bad-files test does.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Recordings of three to four seconds.
const QString kLongA = recording(QStringLiteral("五笔口诀/五笔口诀86版/35Q"));
const QString kLongB = recording(QStringLiteral("五笔口诀/五笔口诀86版/41Y"));
const QString kLongC = recording(QStringLiteral("五笔口诀/五笔口诀86版/51N"));
// kMusic and kRecital go to the music channel; kRecital is the long one that the streaming test
// expects to last over thirty seconds.
const QString kMusic = recording(QStringLiteral("五笔口诀/五笔口诀音乐"));
const QString kRecital = recording(QStringLiteral("五笔口诀/五笔口诀86版/配乐五笔口诀86版"));

// Each test gets a fresh SdlAudio and an empty temporary folder; `dir` is destroyed before
// `audio`, in reverse order of declaration.
class SdlPlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test here needs a working device; without one the channels stay silent, as
        // SdlPlayerWithoutDevice shows, and the state checks would prove nothing.
        ASSERT_TRUE(audio.isOpen());
        ASSERT_TRUE(dir.isValid());
    }

    // Parent folders are made first so nested paths work; the QFile closes when it leaves scope,
    // so the content is on disk before the returned path is used.
    QString write(const QString& relative, const QByteArray& content)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }

    Mp3Play& channel(int index) { return audio.channel(index); }
    // audio.cache() is null when no device opened, so this dereference relies on SetUp's
    // assertion.
    ChunkCache& cache() { return *audio.cache(); }

    SdlAudio audio;
    QTemporaryDir dir;
};

const int kAllChannels[] = {kKeyChannel, kErrorChannel, kMnemonicChannel, kMusicChannel};

TEST_F(SdlPlayer, EachChannelPlaysOnItsOwnAndStopsAtOnce)
{
    const std::pair<int, QString> cases[] = {{kKeyChannel, kLongA},
                                             {kErrorChannel, kLongB},
                                             {kMnemonicChannel, kLongC},
                                             {kMusicChannel, kMusic}};
    // Each channel starts silent, loads without sounding and sounds only after play, all while the
    // channels before it are still playing.
    for (const auto& [index, path] : cases) {
        SCOPED_TRACE(index);
        Mp3Play& c = channel(index);
        EXPECT_EQ(c.state(), 0);
        ASSERT_EQ(c.open(path), 0);
        EXPECT_EQ(c.state(), 0) << "opening alone must not sound";
        c.play();
        EXPECT_NE(c.state(), 0);
    }
    // All four sound together; stopping one leaves the others.
    channel(kErrorChannel).stop();
    EXPECT_EQ(channel(kErrorChannel).state(), 0);
    EXPECT_NE(channel(kKeyChannel).state(), 0);
    EXPECT_NE(channel(kMnemonicChannel).state(), 0);
    EXPECT_NE(channel(kMusicChannel).state(), 0);

    // A stopped channel keeps its file ready.
    channel(kErrorChannel).play();
    EXPECT_NE(channel(kErrorChannel).state(), 0);

    for (int index : kAllChannels) {
        channel(index).stop();
        EXPECT_EQ(channel(index).state(), 0) << index;
    }
}

TEST_F(SdlPlayer, RestartAndPlayReplacesWhatIsPlaying)
{
    const SteadyClock clock;
    Mp3Play& key = channel(kKeyChannel);
    restartAndPlay(key, kLongA, clock);
    EXPECT_NE(key.state(), 0);
    // A second restart onto a channel still playing kLongA leaves it playing; only the state is
    // checked, not which file sounds.
    restartAndPlay(key, kLongB, clock);
    EXPECT_NE(key.state(), 0);
    key.stop();
    EXPECT_EQ(key.state(), 0);
}

TEST_F(SdlPlayer, BadFilesFailToOpenAndNothingSounds)
{
    const QByteArray good = contentOf(kLongA);
    ASSERT_GT(good.size(), 1000);
    // A fixed seed makes the 4000 noise bytes the same on every run, so a failure repeats.
    std::mt19937 generator(7);
    QByteArray noise(4000, '\0');
    for (char& byte : noise) {
        byte = static_cast<char>(generator() & 0xff);
    }
    QDir().mkpath(dir.filePath(QStringLiteral("声音/音效/击键错误")));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // mkfifo returns 0 on success; the pipe lives inside the temporary folder, so it goes away
    // with it.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString zeros = dir.filePath(QStringLiteral("zeros"));
    // QFile::link makes a symbolic link, so the path looks like an ordinary file name yet reads
    // zeros without end.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeros));

    const std::pair<const char*, QString> cases[] = {
        {"missing", dir.filePath(QStringLiteral("声音/音效/音效9"))},
        {"empty", write(QStringLiteral("empty"), {})},
        {"cut inside the first frame", write(QStringLiteral("head"), good.left(100))},
        {"cut halfway", write(QStringLiteral("half"), good.left(good.size() / 2))},
        {"cut by one byte", write(QStringLiteral("short"), good.chopped(1))},
        {"random bytes", write(QStringLiteral("noise"), noise)},
        {"a directory", dir.filePath(QStringLiteral("声音/音效/击键错误"))},
        {"a text file", write(QStringLiteral("text"), "这不是声音\r\nnot a sound\r\n")},
        {"a FIFO (its open would wait for a writer)", fifo},
        {"a link to an endless device", zeros},
    };
    // Every case runs on each of the four channels, 40 open attempts in all; the ASSERT on the
    // good open stops the test if even that fails.
    for (int index : kAllChannels) {
        Mp3Play& c = channel(index);
        for (const auto& [what, path] : cases) {
            SCOPED_TRACE(testing::Message() << "channel " << index << ": " << what);
            // A good file opened before must not sound after a failed open.
            ASSERT_EQ(c.open(kLongA), 0);
            EXPECT_NE(c.open(path), 0);
            c.play();
            EXPECT_EQ(c.state(), 0);
        }
    }
}

TEST_F(SdlPlayer, OpensNonAsciiPathsWithBlanks)
{
    const QString path = write(QStringLiteral("声音/字符声音/Caps Lock"), contentOf(kLongA));
    for (int index : kAllChannels) {
        EXPECT_EQ(channel(index).open(path), 0) << index;
    }
}

TEST_F(SdlPlayer, CacheReusesAnUnchangedFileAndReloadsAReplacedOne)
{
    const QString path =
        write(QStringLiteral("音效"), contentOf(recording(QStringLiteral("音效/音效1"))));
    // load returns a shared pointer; an equal get() on the second load shows the entry was reused,
    // and the channel's open draws on it too, since decodeCount stays at 1.
    const auto first = cache().load(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(cache().load(path).get(), first.get());
    EXPECT_EQ(channel(kKeyChannel).open(path), 0);
    EXPECT_EQ(cache().decodeCount(), 1);

    // Another recording of a different size.
    write(QStringLiteral("音效"), contentOf(recording(QStringLiteral("音效/击键错误"))));
    const auto second = cache().load(path);
    ASSERT_TRUE(second);
    EXPECT_NE(second.get(), first.get());
    // A differing alen shows the second decoding came from the new content, not from the old
    // entry.
    EXPECT_NE(second->alen, first->alen);
    EXPECT_EQ(cache().decodeCount(), 2);

    // The same size with a new modification time.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QFileInfo(path).lastModified().addSecs(60),
                                     QFileDevice::FileModificationTime));
    }
    const auto third = cache().load(path);
    EXPECT_NE(third.get(), second.get());
    EXPECT_EQ(cache().decodeCount(), 3);

    // A replacement that is broken is not covered up by the old decoding.
    write(QStringLiteral("音效"), "broken");
    EXPECT_FALSE(cache().load(path));
    EXPECT_NE(channel(kKeyChannel).open(path), 0);
}

TEST_F(SdlPlayer, CacheKeepsWithinItsBounds)
{
    const QString a = recording(QStringLiteral("音效/音效1"));
    const QString b = recording(QStringLiteral("音效/音效2"));
    const QString c = recording(QStringLiteral("音效/音效3"));

    // Trace: a and b fill both slots and loading c evicts a; c is then a hit (3 decodes), and a
    // must be decoded again (4).
    ChunkCache twoEntries(2, ChunkCache::kDefaultMaxBytes);
    for (const QString& path : {a, b, c}) {
        ASSERT_TRUE(twoEntries.load(path));
    }
    EXPECT_EQ(twoEntries.entries(), 2u);
    EXPECT_TRUE(twoEntries.load(c)); // still there
    EXPECT_EQ(twoEntries.decodeCount(), 3);
    EXPECT_TRUE(twoEntries.load(a)); // the least recently used went first
    EXPECT_EQ(twoEntries.decodeCount(), 4);

    // A one-byte limit holds no real sound, yet the last one loaded stays: loading b drops a,
    // leaving one entry whose size is the whole byte count.
    ChunkCache oneByte(128, 1);
    ASSERT_TRUE(oneByte.load(a));
    ASSERT_TRUE(oneByte.load(b));
    EXPECT_EQ(oneByte.entries(), 1u);
    EXPECT_EQ(oneByte.bytes(), static_cast<std::size_t>(oneByte.load(b)->alen));
}

TEST_F(SdlPlayer, ASoundDroppedFromTheCacheIsNeverFreedWhilePlaying)
{
    Mp3Play& key = channel(kKeyChannel);
    ASSERT_EQ(key.open(kLongA), 0);
    key.play();
    cache().clear();
    // The channel still holds the samples the mixer reads.
    EXPECT_NE(key.state(), 0);
    // Once the channel lets go of them they are halted before being freed.
    EXPECT_NE(key.open(dir.filePath(QStringLiteral("missing"))), 0);
    EXPECT_EQ(key.state(), 0);
}

TEST_F(SdlPlayer, MusicStreamsALongFile)
{
    Mp3Play& music = channel(kMusicChannel);
    ASSERT_EQ(music.open(kRecital), 0);
    music.play();
    EXPECT_NE(music.state(), 0);
    // With a null argument SDL_mixer reports the length of the current music, in seconds.
    EXPECT_GT(Mix_MusicDuration(nullptr), 30.0);
    EXPECT_EQ(cache().decodeCount(), 0) << "nothing is decoded up front";
    // The next file replaces it.
    ASSERT_EQ(music.open(kMusic), 0);
    EXPECT_EQ(music.state(), 0);
    music.play();
    EXPECT_NE(music.state(), 0);
    music.stop();
    EXPECT_EQ(music.state(), 0);
}

TEST_F(SdlPlayer, EveryRecordingTheProgramNamesIsInTheProgramFolderAndOpens)
{
    const QString folder = QStringLiteral(KELVANE_PROGRAM_DIR "/声音/");
    std::vector<std::pair<int, QString>> files;
    // Each code the drill can draw must have a spoken name; an empty one would turn the path into
    // the folder itself.
    for (TargetCode code : drawableCodes()) {
        const std::string name = spokenName(code);
        EXPECT_FALSE(name.empty()) << number(code);
        files.emplace_back(kKeyChannel, QStringLiteral("字符声音/") + QString::fromStdString(name));
    }
    for (const char* name :
         {"1", "语音报", "音效1", "音效2", "音效3", "音效4", "音效5", "音效6", "音效7"}) {
        files.emplace_back(kKeyChannel, QStringLiteral("音效/") + QString::fromUtf8(name));
    }
    files.emplace_back(kErrorChannel, QStringLiteral("音效/击键错误"));
    files.emplace_back(kMusicChannel, QStringLiteral("五笔口诀/五笔口诀音乐"));
    const char* const keys[] = {"11G", "12F", "13D", "14S", "15A", "21H", "22J", "23K", "24L",
                                "25M", "31T", "32R", "33E", "34W", "35Q", "41Y", "42U", "43I",
                                "44O", "45P", "51N", "52B", "53V", "54C", "55X"};
    // Both editions share the 25 key names, each with its own folder and recital, adding 52 files
    // to the list.
    for (const QString& edition : {QStringLiteral("86"), QStringLiteral("98")}) {
        const QString edFolder = QStringLiteral("五笔口诀/五笔口诀%1版/").arg(edition);
        for (const char* key : keys) {
            files.emplace_back(kMnemonicChannel, edFolder + QLatin1String(key));
        }
        files.emplace_back(kMusicChannel,
                           edFolder + QStringLiteral("配乐五笔口诀%1版").arg(edition));
    }

    // Each path must be a regular file and open on the channel that plays it, so a file that
    // exists but fails to decode is caught too.
    for (const auto& [index, relative] : files) {
        const QString path = folder + relative;
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(QFileInfo(path).isFile());
        EXPECT_EQ(channel(index).open(path), 0);
    }
}

TEST(SdlPlayerWithoutDevice, EveryChannelStaysSilent)
{
    {
        // An unknown driver name makes the device fail to open, leaving no cache.
        SdlAudio audio("kelvane-no-such-driver");
        EXPECT_FALSE(audio.isOpen());
        EXPECT_EQ(audio.cache(), nullptr);
        // -1 and 4 lie outside the four channels yet still yield a channel that stays silent
        // through open, play and stop.
        for (int index : {0, 1, 2, 3, -1, 4}) {
            SCOPED_TRACE(index);
            Mp3Play& c = audio.channel(index);
            EXPECT_NE(c.open(kLongA), 0);
            c.play();
            EXPECT_EQ(c.state(), 0);
            c.stop();
            EXPECT_EQ(c.state(), 0);
        }
    }
    // The driver was chosen for that instance only.
    SdlAudio audio;
    EXPECT_TRUE(audio.isOpen());
}

// The device rests only in silence, and every channel wakes it: a key sound
// from the cache without decoding again, music from the file it had opened.
TEST_F(SdlPlayer, ARestingDeviceOpensAgainOnTheNextSound)
{
    Mp3Play& key = channel(kKeyChannel);
    Mp3Play& music = channel(kMusicChannel);
    ASSERT_EQ(key.open(kLongA), 0);
    key.play();
    EXPECT_FALSE(audio.closeIfIdle()) << "a channel plays";
    EXPECT_TRUE(audio.isActive());
    key.stop();
    ASSERT_EQ(music.open(kMusic), 0);
    // Music opened but not playing does not keep the device awake: closeIfIdle closes it and
    // reports true.
    EXPECT_TRUE(audio.closeIfIdle());
    EXPECT_FALSE(audio.isActive());
    for (int index : kAllChannels) {
        EXPECT_EQ(channel(index).state(), 0) << index;
        channel(index).stop(); // nothing to stop, and nothing breaks
    }

    const int decodes = cache().decodeCount();
    // Opening alone wakes the device, before play; the count taken first shows the cached decoding
    // served it.
    ASSERT_EQ(key.open(kLongA), 0);
    EXPECT_TRUE(audio.isActive());
    key.play();
    EXPECT_NE(key.state(), 0);
    EXPECT_EQ(cache().decodeCount(), decodes) << "the decoded sound was kept";

    key.stop();
    ASSERT_TRUE(audio.closeIfIdle());
    music.play(); // opened before the rest
    EXPECT_TRUE(audio.isActive());
    EXPECT_NE(music.state(), 0);
    music.stop();

    // A rest with a cache entry dropped meanwhile: freed without the mixer.
    ASSERT_TRUE(audio.closeIfIdle());
    // The entry is dropped while the mixer is closed; the error channel must still open and play a
    // fresh load afterwards.
    cache().clear();
    ASSERT_EQ(channel(kErrorChannel).open(kLongB), 0);
    channel(kErrorChannel).play();
    EXPECT_NE(channel(kErrorChannel).state(), 0);
}

// Handed to the window's thread at the first need, the device stays open for
// the sound about to start: resting at once would make that sound open it
// again (tens of milliseconds on a sound server).
TEST_F(SdlPlayer, HandedToTheWindowTheDeviceStaysOpenForTheComingSound)
{
    audio.startOnWindowThread();
    EXPECT_TRUE(audio.isActive());
    ASSERT_EQ(channel(kMusicChannel).open(kMusic), 0);
    channel(kMusicChannel).play();
    EXPECT_NE(channel(kMusicChannel).state(), 0);
    channel(kMusicChannel).stop();
}

TEST(SdlPlayerWithoutDevice, ASecondInstanceStaysSilentAndLeavesTheFirstPlaying)
{
    SdlAudio first;
    ASSERT_TRUE(first.isOpen());
    {
        // While `first` holds the device, a second instance fails to open and every open on it
        // fails; its destruction at the brace must not disturb `first`.
        SdlAudio second;
        EXPECT_FALSE(second.isOpen());
        EXPECT_NE(second.channel(kKeyChannel).open(kLongA), 0);
    }
    Mp3Play& key = first.channel(kKeyChannel);
    ASSERT_EQ(key.open(kLongA), 0);
    key.play();
    EXPECT_NE(key.state(), 0);
}

#ifdef Q_OS_UNIX
TEST(SdlPlayerSignals, InterruptAndTerminateStillEndTheProgram)
{
    const auto handlerOf = [](int signal) {
        struct sigaction action = {};
        sigaction(signal, nullptr, &action);
        return action.sa_handler;
    };
    const auto interrupt = handlerOf(SIGINT);
    const auto terminate = handlerOf(SIGTERM);
    // Constructing the audio must leave both handlers as they were, so interrupt and terminate
    // keep their earlier effect.
    SdlAudio audio;
    EXPECT_EQ(handlerOf(SIGINT), interrupt);
    EXPECT_EQ(handlerOf(SIGTERM), terminate);
}
#endif

} // namespace
} // namespace kelvane::test
