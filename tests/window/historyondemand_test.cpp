// The history module opened on first need: what is asked before it is there
// is held and handed over, nothing is lost at exit while it loads, and no
// module leaves the practice as it is.
#include "app/historyondemand.h"
#include "fakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kelvane::test {
namespace {

// What the module's entry point hands out, and how often it was found.
FakeHistory* g_opened = nullptr;
// Set by openFake to the path it was handed, so a test can check which file the wrapper asked the
// module to open.
std::string g_path;
// Counts lookups through findFake or findNothing; tests compare it with the number of loads they
// expect.
int g_found = 0;
// Counts close() calls that reach a wrapper, as ClosingHistory does not pass close on to the fake.
int g_closed = 0;

// Passes every call except close to the shared fake, so what was recorded or asked stays visible
// in g_module after the wrapper is gone.
class ClosingHistory final : public RunHistory {
public:
    explicit ClosingHistory(FakeHistory& fake) : m_fake(fake) {}
    void record(const RunRecord& run) override { m_fake.record(run); }
    void recentFigures(FiguresReady ready) override { m_fake.recentFigures(std::move(ready)); }
    void recentItemFigures(int style, ItemFiguresReady ready) override
    {
        m_fake.recentItemFigures(style, std::move(ready));
    }
    void showWindow(QWidget* parent, const HistoryWindowServices& services) override
    {
        m_fake.showWindow(parent, services);
    }
    void close() override { ++g_closed; }

private:
    FakeHistory& m_fake;
};

// The single fake behind every wrapper openFake returns; SetUp resets it by assignment before each
// test.
FakeHistory g_module;

// Ignores its bool argument, keeps the path and returns a new wrapper over g_module.
RunHistory* openFake(const char* path, bool)
{
    g_path = path;
    g_opened = &g_module;
    return new ClosingHistory(g_module);
}

// Each call counts as one load attempt, which is how the tests see that repeated needs trigger
// only one lookup.
OpenHistory findFake()
{
    ++g_found;
    return &openFake;
}

// A lookup that finds no entry point, so HistoryOnDemand has to answer requests without any
// module.
OpenHistory findNothing()
{
    ++g_found;
    return nullptr;
}

// Runs the job on the calling thread the moment it is handed over, so no worker thread takes part
// in these tests.
void runAtOnce(std::function<void()> job)
{
    job();
}

class HistoryOnDemandTest : public ::testing::Test {
protected:
    // The globals outlive each test, so counts and held runs would otherwise carry over between
    // tests.
    void SetUp() override
    {
        g_opened = nullptr;
        g_found = 0;
        g_closed = 0;
        g_path.clear();
        g_module = FakeHistory();
    }
    // One pass of the event loop, through which the loaded module is handed over.
    static void settle() { QCoreApplication::processEvents(); }
    // Only runMs is set, which is enough to tell runs apart and check their order.
    static RunRecord run(long long ms)
    {
        RunRecord record;
        record.runMs = ms;
        return record;
    }
};

TEST_F(HistoryOnDemandTest, NothingLoadsUntilARunIsRecordedThenHeldRunsArriveInOrder)
{
    HistoryOnDemand history(QStringLiteral("/tmp/数据库/history.sqlite"), false, &findFake,
                            &runAtOnce);
    settle();
    // Construction alone must not look for the module.
    EXPECT_EQ(g_found, 0) << "loaded before any need";
    history.record(run(1));
    // Both runs are held; the later check that g_found is 1 shows that the second need did not
    // start another lookup.
    history.record(run(2)); // asked again while loading: one load
    EXPECT_EQ(g_opened, nullptr) << "the module arrives through the event loop";
    settle();
    EXPECT_EQ(g_found, 1);
    EXPECT_EQ(g_path, "/tmp/数据库/history.sqlite");
    history.record(run(3));
    ASSERT_EQ(g_module.runs.size(), 3U);
    EXPECT_EQ(g_module.runs[0].runMs, 1);
    EXPECT_EQ(g_module.runs[2].runMs, 3);
    // close reaches the module once; after that, records are dropped rather than starting a new
    // load.
    history.close();
    EXPECT_EQ(g_closed, 1);
    history.record(run(4));
    EXPECT_EQ(g_module.runs.size(), 3U) << "nothing after close";
}

TEST_F(HistoryOnDemandTest, RunsWaitingInThePendingFileLoadTheModuleAtOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    struct Case {
        const char* what;
        std::function<void()> make;
        int loads;
    };
    const std::vector<Case> cases = {
        {"nothing waits", [] {}, 0},
        {"a link to a file of runs elsewhere",
         [&dir, &path] {
             QFile other(dir.filePath(QStringLiteral("elsewhere")));
             ASSERT_TRUE(other.open(QIODevice::WriteOnly));
             other.write(R"({"runs": []})");
             other.close();
             // Left in place on purpose: a link to a file elsewhere must not count as waiting
             // runs, so no load is expected.
             ASSERT_TRUE(QFile::link(other.fileName(), pendingRunsPath(path)));
         },
         0},
        {"runs wait",
         [&path] {
             // The cases share one path and run in order, so the previous case's link is removed
             // before a regular file is written there.
             QFile::remove(pendingRunsPath(path));
             QFile file(pendingRunsPath(path));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(R"({"runs": []})");
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_found = 0;
        c.make();
        // Each case builds a fresh HistoryOnDemand, and the check comes after settle() because
        // loading happens through the event loop.
        HistoryOnDemand history(path, false, &findFake, &runAtOnce);
        settle();
        EXPECT_EQ(g_found, c.loads);
    }
}

TEST_F(HistoryOnDemandTest, FiguresAndTheWindowWaitForTheModule)
{
    HistoryOnDemand history(QString(), false, &findFake, &runAtOnce);
    int answered = 0;
    history.recentFigures([&answered](std::vector<KeyFigures>) { ++answered; });
    FakeDialogs dialogs;
    HistoryWindowServices services;
    services.dialogs = &dialogs;
    history.showWindow(nullptr, services);
    settle();
    ASSERT_EQ(g_module.asked.size(), 1U);
    EXPECT_EQ(g_module.windowsShown, 1);
    EXPECT_EQ(g_module.windowServices.dialogs, &dialogs); // held while the module loaded
    g_module.answer({});
    EXPECT_EQ(answered, 1);
}

TEST_F(HistoryOnDemandTest, TheDrillsFiguresWaitForTheModuleThenGoStraightToIt)
{
    HistoryOnDemand history(QString(), false, &findFake, &runAtOnce);
    std::vector<std::vector<ItemFigures>> answers;
    auto keep = [&answers](std::vector<ItemFigures> read) { answers.push_back(read); };
    // A request for item figures is itself a need, so it starts the load with no run recorded.
    history.recentItemFigures(13, keep);
    settle();
    EXPECT_EQ(g_found, 1) << "asked before the module was there: it is loaded";
    g_module.answer({});
    ASSERT_EQ(g_module.askedItems.size(), 1U);
    EXPECT_EQ(g_module.askedItems[0].first, 13);
    g_module.askedItems[0].second({{"王", 1, 1, 0, 500, 1}});
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0], (std::vector<ItemFigures>{{"王", 1, 1, 0, 500, 1}}));
    // With the module loaded, the request reaches it without any settle().
    history.recentItemFigures(14, keep);
    ASSERT_EQ(g_module.askedItems.size(), 2U);
    EXPECT_EQ(g_module.askedItems[1].first, 14);
    EXPECT_TRUE(g_module.asked.empty()) << "no keys' figures asked on the way";
    // Without a module, none, at once.
    HistoryOnDemand none(QString(), false, &findNothing, &runAtOnce);
    none.record(run(1));
    settle();
    // Without a module, the callback runs at once with an empty list.
    none.recentItemFigures(13, keep);
    ASSERT_EQ(answers.size(), 2U);
    EXPECT_TRUE(answers[1].empty());
}

TEST_F(HistoryOnDemandTest, ARunRecordedAsTheProgramEndsIsWrittenBeforeTheEventLoopRuns)
{
    HistoryOnDemand history(QString(), false, &findFake, &runAtOnce);
    history.record(run(7));
    // With no event loop turn, close() itself must load the module and write the held run.
    history.close(); // no event loop turn in between, as at exit
    ASSERT_EQ(g_module.runs.size(), 1U);
    EXPECT_EQ(g_closed, 1);
}

TEST_F(HistoryOnDemandTest, WithoutTheModuleTheFiguresComeBackEmpty)
{
    HistoryOnDemand history(QString(), false, &findNothing, &runAtOnce);
    history.record(run(1));
    settle();
    std::optional<std::vector<KeyFigures>> figures;
    history.recentFigures([&figures](std::vector<KeyFigures> read) { figures = read; });
    ASSERT_TRUE(figures.has_value());
    EXPECT_TRUE(figures->empty());
    // The single failed lookup is not retried when the figures are asked for later.
    EXPECT_EQ(g_found, 1);
}

} // namespace
} // namespace kelvane::test
