/*
 * Tests the sound menus of the real window against recording fake players. Each test triggers menu
 * actions through controls() and then checks three things: the exact call sequence each player
 * channel recorded, the menu state, and the settings file as decoded by saved(). SetUp clears the
 * recorded calls after start-up, so a test sees only the calls its own actions caused. Background
 * music and the recital share the music channel, and a run ends the recital.
 */
#include "fakes.h"
#include "settings/settingsfile.h"

#include <QDir>
#include <QFile>

namespace kelvane::test {
namespace {

// Stop and play calls carry no path; open calls are built by open() with the path they expect.
const PlayerCall kStop{PlayerCall::Stop, {}};
const PlayerCall kPlay{PlayerCall::Play, {}};

class SoundsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("数据库")));
        // The timer step runs before clearCalls so that anything start-up does to the players is
        // dropped from what the tests compare.
        window().Timer5_Timer();
        clearCalls();
    }
    void clearCalls()
    {
        for (auto& player : players) {
            player.calls.clear();
        }
    }
    QString sound(const QString& relative) const
    {
        return folder.path() + QStringLiteral("/声音/") + relative;
    }
    SettingsValues saved() const
    {
        // The file is read afresh on each call, so each check sees what the latest action wrote.
        QFile file(folder.path() + QStringLiteral("/数据库/Kelvane"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return decode(file.readAll().toStdString());
    }
    static PlayerCall open(const QString& path) { return {PlayerCall::Open, path}; }
};

struct KeySoundCase {
    int index;
    QString file; // empty: no preview, the key channel is only stopped
};

TEST_F(SoundsTest, KeystrokeSoundChoicePreviewsItsFile)
{
    // Index 4 is listed twice to show that choosing the already checked item previews again. Index
    // 0 comes last, so lastFile then holds the previous case's path, which "无" must leave in
    // place.
    const std::vector<KeySoundCase> cases = {
        {2, QStringLiteral("音效1")}, {3, QStringLiteral("音效2")},  {4, QStringLiteral("音效3")},
        {4, QStringLiteral("音效3")}, // the same item again previews again
        {5, QStringLiteral("音效4")}, {6, QStringLiteral("音效5")},  {7, QStringLiteral("音效6")},
        {8, QStringLiteral("音效7")}, {1, QStringLiteral("语音报")}, {0, {}},
    };
    QString lastFile;
    for (const KeySoundCase& c : cases) {
        SCOPED_TRACE(c.index);
        clearCalls();
        controls().shengyin1[c.index]->trigger();
        EXPECT_EQ(checkedIndex(controls().shengyin1), c.index);
        EXPECT_EQ(saved().keySound, c.index);
        if (c.file.isEmpty()) {
            EXPECT_EQ(players[kKeyChannel].calls, std::vector<PlayerCall>{kStop});
            // "无" leaves the files as they were.
            EXPECT_EQ(window().sounds().keystrokeSoundFile(), lastFile);
        } else {
            const QString path = sound(QStringLiteral("音效/") + c.file);
            EXPECT_EQ(players[kKeyChannel].calls,
                      (std::vector<PlayerCall>{kStop, open(path), kPlay}));
            EXPECT_EQ(window().sounds().keystrokeSoundFile(), path);
            EXPECT_EQ(window().sounds().errorSoundFile(), sound(QStringLiteral("音效/击键错误")));
            lastFile = path;
        }
        // A key sound preview touches only the key channel.
        for (int other : {1, 2, 3}) {
            EXPECT_TRUE(players[other].calls.empty());
        }
    }
}

TEST_F(SoundsTest, ASuppressedPreviewIsSkippedOnce)
{
    // The suppression swallows only the play part of one preview. The stop is still sent, and the
    // file and the saved choice still change; the next click plays normally.
    window().sounds().suppressNextPreview();
    window().sounds().shengyin1_Click(6);
    EXPECT_EQ(players[kKeyChannel].calls, std::vector<PlayerCall>{kStop});
    EXPECT_EQ(window().sounds().keystrokeSoundFile(), sound(QStringLiteral("音效/音效5")));
    EXPECT_EQ(saved().keySound, 6);

    window().sounds().shengyin1_Click(6);
    EXPECT_EQ(players[kKeyChannel].played(),
              std::vector<QString>{sound(QStringLiteral("音效/音效5"))});
}

TEST_F(SoundsTest, ErrorSoundSwitch)
{
    QAction* item = controls().cuowushengyin;
    ASSERT_TRUE(item->isChecked());
    // Each trigger flips the tick and writes errorSound to the file at once.
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(saved().errorSound);
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(saved().errorSound);
}

struct MusicStep {
    const char* what;
    std::function<void(Controls&)> act;
    std::vector<PlayerCall> musicCalls; // on Mp3Play4 during the step
    bool recitalOn;
    bool musicTicked;
    bool savedMusic; // line 7 of the file afterwards
};

// Background music and the recital share the music channel.
TEST_F(SoundsTest, MusicAndRecital)
{
    const QString music = sound(QStringLiteral("五笔口诀/五笔口诀音乐"));
    const QString recital86 = sound(QStringLiteral("五笔口诀/五笔口诀86版/配乐五笔口诀86版"));
    const QString recital98 = sound(QStringLiteral("五笔口诀/五笔口诀98版/配乐五笔口诀98版"));
    // The saved music flag trails the tick across recital toggles and changes only when a step
    // saves. For example, "recital off" leaves it true with the tick false, and the "edition 86"
    // step then saves false. Likewise the "edition 98" step saves true while the recital holds the
    // tick on.
    const std::vector<MusicStep> steps = {
        {"music on",
         [](Controls& c) { c.beijingyinyue->trigger(); },
         {kStop, open(music), kPlay},
         false,
         true,
         true},
        {"recital replaces the music",
         [](Controls& c) { c.bofangwubi->trigger(); },
         {kStop, open(recital98), kPlay},
         true,
         true,
         true},
        {"the greyed music item cannot be chosen",
         [](Controls& c) { c.beijingyinyue->trigger(); },
         {},
         true,
         true,
         true},
        {"recital off: silence, no music again",
         [](Controls& c) { c.bofangwubi->trigger(); },
         {kStop},
         false,
         false,
         true},
        {"edition 86, saved with the music off",
         [](Controls& c) { c.banci1[0]->trigger(); },
         {},
         false,
         false,
         false},
        {"recital in edition 86",
         [](Controls& c) { c.bofangwubi->trigger(); },
         {kStop, open(recital86), kPlay},
         true,
         true,
         false},
        {"edition 98 while it plays: the recital goes on",
         [](Controls& c) { c.banci1[1]->trigger(); },
         {},
         true,
         true,
         true},
        {"recital off", [](Controls& c) { c.bofangwubi->trigger(); }, {kStop}, false, false, true},
        {"next recital in edition 98",
         [](Controls& c) { c.bofangwubi->trigger(); },
         {kStop, open(recital98), kPlay},
         true,
         true,
         true},
        {"a missing recording changes the menus all the same",
         [this](Controls& c) {
             c.bofangwubi->trigger();
             // With openResult set to 1 the recorded open fails, so no play follows. The recital
             // still counts as on and the menus change. The value is reset so that later steps
             // open normally.
             players[kMusicChannel].openResult = 1;
             c.bofangwubi->trigger();
             players[kMusicChannel].openResult = 0;
         },
         {kStop, kStop, open(recital98)},
         true,
         true,
         true},
        {"recital off", [](Controls& c) { c.bofangwubi->trigger(); }, {kStop}, false, false, true},
        {"music on again",
         [](Controls& c) { c.beijingyinyue->trigger(); },
         {kStop, open(music), kPlay},
         false,
         true,
         true},
        {"music off",
         [](Controls& c) { c.beijingyinyue->trigger(); },
         {kStop},
         false,
         false,
         false},
    };
    Controls& c = controls();
    for (const MusicStep& step : steps) {
        SCOPED_TRACE(step.what);
        clearCalls();
        step.act(c);
        EXPECT_EQ(players[kMusicChannel].calls, step.musicCalls);
        EXPECT_EQ(window().sounds().isRecitalOn(), step.recitalOn);
        EXPECT_EQ(c.bofangwubi->text(), step.recitalOn ? QStringLiteral("停止五笔口诀(&W)")
                                                       : QStringLiteral("播放五笔口诀(&W)"));
        EXPECT_EQ(c.beijingyinyue->isChecked(), step.musicTicked);
        // The music item is enabled exactly when no recital is on.
        EXPECT_EQ(c.beijingyinyue->isEnabled(), !step.recitalOn);
        EXPECT_EQ(saved().music, step.savedMusic);
        for (int other : {0, 1, 2}) {
            EXPECT_TRUE(players[other].calls.empty());
        }
    }
}

TEST_F(SoundsTest, NoRecitalDuringARun)
{
    startRun();
    clearCalls();
    // During a run the recital item changes nothing and sends nothing to any channel.
    controls().bofangwubi->trigger();
    EXPECT_FALSE(window().sounds().isRecitalOn());
    EXPECT_TRUE(players[kMusicChannel].calls.empty());
    EXPECT_FALSE(controls().beijingyinyue->isChecked());
}

TEST_F(SoundsTest, StartingARunEndsTheRecital)
{
    controls().bofangwubi->trigger();
    ASSERT_TRUE(window().sounds().isRecitalOn());
    clearCalls();
    startRun();
    EXPECT_FALSE(window().sounds().isRecitalOn());
    // Starting the run sends a single stop to the music channel and leaves the music item unticked
    // but enabled again.
    EXPECT_EQ(players[kMusicChannel].calls, std::vector<PlayerCall>{kStop});
    EXPECT_FALSE(controls().beijingyinyue->isChecked());
    EXPECT_TRUE(controls().beijingyinyue->isEnabled());
}

} // namespace
} // namespace kelvane::test
