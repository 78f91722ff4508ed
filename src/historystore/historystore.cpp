#include "historystore/historystore.h"

#include "historystore/drillstore.h"
#include "history/runcolumns.h"
#include "platform/files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <QVariant>
#include <array>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcHistory, "kelvane.history")

namespace kelvane {
namespace {

// Each step takes the file from the version `step` to the next one. A step
// is never changed once released; a new version adds a step. The runs
// table's own statements come from its declared columns (runcolumns.h).
std::vector<QString> migrationStep(int step)
{
    std::vector<QString> statements;
    for (const std::string& statement : runsTableStep(step)) {
        statements.push_back(QString::fromStdString(statement));
    }
    switch (step) {
    case 0: // the first schema
        statements.insert(statements.end(),
                          {
                              QStringLiteral("CREATE INDEX runs_by_start ON runs (started_at)"),
                              QStringLiteral("CREATE TABLE key_stats ("
                                             " run_id INTEGER NOT NULL REFERENCES runs (id)"
                                             " ON DELETE CASCADE,"
                                             " target INTEGER NOT NULL,"
                                             " shown INTEGER NOT NULL,"
                                             " hits INTEGER NOT NULL,"
                                             " misses INTEGER NOT NULL,"
                                             " reaction_ms_sum INTEGER NOT NULL,"
                                             " reaction_count INTEGER NOT NULL,"
                                             " PRIMARY KEY (run_id, target))"),
                              QStringLiteral("CREATE TABLE wrong_keys ("
                                             " run_id INTEGER NOT NULL REFERENCES runs (id)"
                                             " ON DELETE CASCADE,"
                                             " target INTEGER NOT NULL,"
                                             " pressed INTEGER NOT NULL,"
                                             " times INTEGER NOT NULL,"
                                             " PRIMARY KEY (run_id, target, pressed))"),
                          });
        break;
    case 1:
        // Runs gain weak_keys (whether drawn with 按薄弱键出题); the per-key
        // sums over every run read in the order of these indexes, with no
        // sorting of every row (100,000 runs: 2 million rows of key_stats).
        statements.insert(statements.end(),
                          {
                              QStringLiteral("CREATE INDEX key_stats_by_target ON key_stats"
                                             " (target, shown, hits, misses, reaction_ms_sum,"
                                             " reaction_count)"),
                              QStringLiteral("CREATE INDEX wrong_keys_by_target ON wrong_keys"
                                             " (target, pressed, times)"),
                          });
        break;
    case 2:
        // The Chinese drills' own figures (historystore/drillstore.h).
        statements.insert(statements.end(),
                          {
                              QStringLiteral("CREATE TABLE item_stats ("
                                             " run_id INTEGER NOT NULL REFERENCES runs (id) ON DELETE CASCADE,"
                                             " item TEXT NOT NULL,"
                                             " shown INTEGER NOT NULL,"
                                             " right INTEGER NOT NULL,"
                                             " wrong INTEGER NOT NULL,"
                                             " answer_ms_sum INTEGER NOT NULL,"
                                             " answer_count INTEGER NOT NULL,"
                                             " PRIMARY KEY (run_id, item))"),
                              QStringLiteral("CREATE TABLE text_runs ("
                                             " run_id INTEGER PRIMARY KEY REFERENCES runs (id) ON DELETE CASCADE,"
                                             " speed NUMERIC,"
                                             " accuracy NUMERIC,"
                                             " keys_per_second NUMERIC,"
                                             " keys_per_character NUMERIC,"
                                             " corrections INTEGER NOT NULL,"
                                             " typed INTEGER NOT NULL,"
                                             " right INTEGER NOT NULL)"),
                              QStringLiteral("CREATE TABLE wrong_characters ("
                                             " run_id INTEGER NOT NULL REFERENCES runs (id) ON DELETE CASCADE,"
                                             " expected TEXT NOT NULL,"
                                             " typed TEXT NOT NULL,"
                                             " times INTEGER NOT NULL,"
                                             " PRIMARY KEY (run_id, expected, typed))"),
                          });
        break;
    default:
        break;
    }
    return statements;
}
static_assert(HistoryStore::kSchemaVersion == 3);

constexpr char kSqliteHeader[] = "SQLite format 3";
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteNotADatabase = 26;
constexpr int kSqliteReadOnlyDirectory = kSqliteReadOnly | (6 << 8);

// The files SQLite keeps beside the history while it is open.
constexpr std::array<const char*, 3> kJournals = {"-wal", "-shm", "-journal"};

// Less room than this on the disk counts as full: a run takes a few pages.
constexpr unsigned long long kRoomNeeded = 64 * 1024;

// The pending file is read up to this size; a few thousand runs.
constexpr qint64 kMaxPendingBytes = 64 * 1024 * 1024;

int sqliteCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code : -1;
}

bool isDamageError(const QSqlError& error)
{
    const int code = sqliteCode(error) & 0xff;
    return code == kSqliteCorrupt || code == kSqliteNotADatabase;
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

enum class Kind { Missing, Regular, Other };

// What stands at `path`, a link counted as itself, never as its target.
Kind kindOf(const QString& path)
{
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0) {
        return Kind::Missing; // not there, or in a folder that cannot be looked into
    }
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

// Whether this thread may write `path`: checked as the file system would
// (the effective and file-system identity), not the real user's.
bool mayWrite(const QString& path, int how = W_OK)
{
    return ::faccessat(AT_FDCWD, native(path).constData(), how, AT_EACCESS) == 0;
}

// A journal file beside the history that is no regular file: a link could
// lead a write out of the data folder.
bool strangeJournal(const QString& path)
{
    for (const char* suffix : kJournals) {
        if (kindOf(path + QLatin1String(suffix)) == Kind::Other) {
            return true;
        }
    }
    return false;
}

// A regular file with something in it.
bool hasContent(const QString& path)
{
    return kindOf(path) == Kind::Regular && QFileInfo(path).size() > 0;
}

// A regular file, not empty, that does not start as SQLite's files do.
bool isForeignFile(const QString& path)
{
    const std::optional<QByteArray> head = readRegularFile(path, sizeof kSqliteHeader);
    return head && !head->isEmpty() && *head != QByteArray(kSqliteHeader, sizeof kSqliteHeader);
}

QString stampNow()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

// `base` + ".damaged-<stamp>", numbered where that is taken.
QString freeDamagedName(const QString& base)
{
    const QString stamp = stampNow();
    QString aside = base + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; kindOf(aside) != Kind::Missing; ++n) {
        aside = base + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    }
    return aside;
}

bool renameFile(const QString& from, const QString& to)
{
    // Never Qt's rename, which copies where renaming fails.
    return ::rename(native(from).constData(), native(to).constData()) == 0;
}

QJsonValue jsonOf(const ColumnValue& value)
{
    if (const auto* whole = std::get_if<long long>(&value)) {
        return static_cast<double>(*whole);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return *real;
    }
    return QString::fromStdString(std::get<std::string>(value));
}

ColumnValue valueOf(const QJsonValue& value, ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Text:
        return value.toString().toStdString();
    case ColumnKind::Number:
        return value.toDouble();
    default:
        return static_cast<long long>(value.toInteger());
    }
}

// The value bound for SQLite: whole numbers as integers, so the sqlite3
// shell shows 50, not 50.0.
QVariant sqlOf(const ColumnValue& value)
{
    if (const auto* whole = std::get_if<long long>(&value)) {
        return QVariant(*whole);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        const auto whole = static_cast<long long>(*real);
        return static_cast<double>(whole) == *real ? QVariant(whole) : QVariant(*real);
    }
    return QString::fromStdString(std::get<std::string>(value));
}

// The pending file: {"runs": [run, ...]}, each run with the runs table's
// columns and its targets (docs/history.md).
QJsonObject runToJson(const RunRecord& run)
{
    QJsonArray targets;
    for (const TargetFigures& target : run.targets) {
        QJsonArray wrong;
        for (const auto& [pressed, times] : target.wrongKeys) {
            wrong.append(QJsonArray{number(pressed), static_cast<double>(times)});
        }
        targets.append(QJsonObject{
            {QStringLiteral("target"), number(target.target)},
            {QStringLiteral("shown"), static_cast<double>(target.shown)},
            {QStringLiteral("hits"), static_cast<double>(target.hits)},
            {QStringLiteral("misses"), static_cast<double>(target.misses)},
            {QStringLiteral("reaction_ms_sum"), static_cast<double>(target.reactionMsSum)},
            {QStringLiteral("reaction_count"), static_cast<double>(target.reactionCount)},
            {QStringLiteral("wrong_keys"), wrong},
        });
    }
    QJsonObject object{{QStringLiteral("targets"), targets}};
    for (const RunColumn& column : kRunColumns) {
        if (column.get != nullptr) {
            object.insert(QLatin1String(column.name), jsonOf(column.get(run)));
        }
    }
    object.insert(QStringLiteral("drill"), drillToJson(run.drill));
    return object;
}

std::optional<RunRecord> runFromJson(const QJsonValue& value)
{
    if (!value.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    const std::optional<RunEnd> end =
        runEndFromName(object.value(QStringLiteral("ended_by")).toString().toStdString());
    if (!end || !object.value(QStringLiteral("started_at")).isString() ||
        !object.value(QStringLiteral("targets")).isArray()) {
        return std::nullopt;
    }
    RunRecord run;
    for (const RunColumn& column : kRunColumns) {
        const QJsonValue field = object.value(QLatin1String(column.name));
        if (column.set != nullptr &&
            !field.isUndefined()) { // an older file's run lacks the later ones
            column.set(run, valueOf(field, column.kind));
        }
    }
    for (const QJsonValue& item : object.value(QStringLiteral("targets")).toArray()) {
        const QJsonObject t = item.toObject();
        TargetFigures target;
        target.target = TargetCode{t.value(QStringLiteral("target")).toInt()};
        target.shown = t.value(QStringLiteral("shown")).toInteger();
        target.hits = t.value(QStringLiteral("hits")).toInteger();
        target.misses = t.value(QStringLiteral("misses")).toInteger();
        target.reactionMsSum = t.value(QStringLiteral("reaction_ms_sum")).toInteger();
        target.reactionCount = t.value(QStringLiteral("reaction_count")).toInteger();
        for (const QJsonValue& pair : t.value(QStringLiteral("wrong_keys")).toArray()) {
            const QJsonArray wrong = pair.toArray();
            target.wrongKeys[KeyCode{wrong.at(0).toInt()}] = wrong.at(1).toInteger();
        }
        run.targets.push_back(std::move(target));
    }
    run.drill = drillFromJson(object.value(QStringLiteral("drill")));
    return run;
}

} // namespace

bool insertRunRows(QSqlDatabase& db, const RunRecord& run, QSqlError* error)
{
    QStringList names;
    QStringList marks;
    for (const RunColumn& column : kRunColumns) {
        if (column.get != nullptr) {
            names << QLatin1String(column.name);
            marks << QStringLiteral("?");
        }
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO runs (%1) VALUES (%2)")
                      .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (const RunColumn& column : kRunColumns) {
        if (column.get != nullptr) {
            query.addBindValue(sqlOf(column.get(run)));
        }
    }
    if (!query.exec()) {
        *error = query.lastError();
        return false;
    }
    const QVariant id = query.lastInsertId();
    QSqlQuery key(db);
    key.prepare(QStringLiteral("INSERT INTO key_stats (run_id, target, shown, hits, misses,"
                               " reaction_ms_sum, reaction_count) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery wrong(db);
    wrong.prepare(QStringLiteral(
        "INSERT INTO wrong_keys (run_id, target, pressed, times) VALUES (?, ?, ?, ?)"));
    for (const TargetFigures& target : run.targets) {
        for (const QVariant& value :
             {id, QVariant(number(target.target)), QVariant(target.shown), QVariant(target.hits),
              QVariant(target.misses), QVariant(target.reactionMsSum),
              QVariant(target.reactionCount)}) {
            key.addBindValue(value);
        }
        if (!key.exec()) {
            *error = key.lastError();
            return false;
        }
        for (const auto& [pressed, times] : target.wrongKeys) {
            for (const QVariant& value : {id, QVariant(number(target.target)),
                                          QVariant(number(pressed)), QVariant(times)}) {
                wrong.addBindValue(value);
            }
            if (!wrong.exec()) {
                *error = wrong.lastError();
                return false;
            }
        }
    }
    return insertDrillFigures(db, id, run.drill, error);
}

QString healthDescription(HistoryStore::Health health)
{
    switch (health) {
    case HistoryStore::Health::Ok:
        return {};
    case HistoryStore::Health::DamagedMovedAside:
        return QStringLiteral("成绩记录文件已损坏，已移到一旁保留，并新建了一个空的记录文件。");
    case HistoryStore::Health::NewerReadOnly:
        return QStringLiteral("成绩记录文件由较新版本的程序写入，只能查看，不能写入。");
    case HistoryStore::Health::NotSaving:
        return QStringLiteral("成绩记录文件无法写入。");
    case HistoryStore::Health::ReadOnlyFile:
        return QStringLiteral("成绩记录文件是只读的，无法写入。");
    case HistoryStore::Health::ReadOnlyFolder:
        return QStringLiteral("成绩记录所在的文件夹无法写入。");
    case HistoryStore::Health::Locked:
        return QStringLiteral("成绩记录文件正被另一个程序占用，暂时无法写入。");
    case HistoryStore::Health::DiskFull:
        return QStringLiteral("磁盘已满，成绩记录无法写入。");
    case HistoryStore::Health::NotRegularFile:
        return QStringLiteral(
            "成绩记录文件的位置上不是普通文件（或是一个链接），程序不读也不写它。");
    }
    return {};
}

bool openHistoryForReading(const QString& connection, const QString& path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    // Opening a FIFO would wait for good; a link may lead anywhere.
    if (kindOf(path) != Kind::Regular || strangeJournal(path)) {
        return false;
    }
    QString options = QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000");
    if (mayWrite(path) || hasContent(path + QStringLiteral("-wal"))) {
        // The -wal and -shm this may make take the file's owner and mode, so
        // whoever may write the file may write them. Runs still in a -wal
        // left by a kill are read from it.
        db.setDatabaseName(path);
    } else {
        // Read as it stands: no -wal or -shm made read-only like the file,
        // which would keep the file from being written once it may be.
        db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?immutable=1"));
        options += QStringLiteral(";QSQLITE_OPEN_URI");
    }
    db.setConnectOptions(options);
    return db.open();
}

// Everything that touches the file; lives and runs on the store's thread.
class HistoryWriter {
public:
    HistoryWriter(HistoryStore& store, QString path)
        : m_store(store), m_path(std::move(path)), m_pending(m_store.pendingPath()),
          m_connection(
              QStringLiteral("kelvane-history-%1").arg(reinterpret_cast<quintptr>(this), 0, 16))
    {
    }
    ~HistoryWriter() { closeFile(); }
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    void open()
    {
        openFile();
        loadPending();
        writeHeld();
    }

    void record(RunRecord run)
    {
        m_held.push_back({std::move(run), false});
        m_heldChanged = true;
        writeHeld();
    }

    void writeHeld()
    {
        if (!m_held.empty() && !m_newer) {
            if (!m_writable) {
                openFile();
            }
            bool wrote = false;
            while (m_writable && !m_held.empty()) {
                QSqlError error;
                if (!writeRun(m_held.front(), &error)) {
                    m_failure = failed(error);
                    // Opened afresh at the next try: a folder or file made
                    // writable again is then written.
                    closeFile();
                    break;
                }
                m_held.pop_front();
                m_heldChanged = true;
                wrote = true;
            }
            if (wrote) {
                notify(&HistoryStore::recorded);
            }
        }
        keepPending();
        publish();
    }

    bool clear()
    {
        if (m_newer) {
            return false;
        }
        if (!m_writable) {
            openFile();
        }
        bool done = false;
        if (m_writable) {
            QSqlDatabase db = database();
            // Every table is emptied, so no reference is left dangling:
            // without the checks SQLite drops each table's pages whole
            // instead of deleting row by row, and without zeroing the freed
            // pages they are not copied into the -wal (hundreds of megabytes
            // for a long history). The VACUUM below then leaves none of the
            // cleared rows in the file.
            exec(db, QStringLiteral("PRAGMA foreign_keys = OFF"));
            exec(db, QStringLiteral("PRAGMA secure_delete = FAST"));
            done = db.transaction();
            for (const char* table : {"wrong_characters", "text_runs", "item_stats", "wrong_keys",
                                      "key_stats", "runs"}) {
                done = done && exec(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
            }
            done = done && db.commit();
            if (!done) {
                db.rollback();
            }
            exec(db, QStringLiteral("PRAGMA foreign_keys = ON"));
            if (done) {
                exec(db, QStringLiteral("VACUUM"));
                exec(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            }
        }
        if (done) {
            m_heldChanged = m_heldChanged || !m_held.empty();
            m_held.clear();
            keepPending();
            notify(&HistoryStore::recorded);
        }
        publish();
        return done;
    }

    // A file that could not be opened or written (locked, read-only, ...)
    // is tried again: the health then says how it stands now, not how it
    // stood at the last write.
    void retry()
    {
        if (m_newer || (m_writable && m_held.empty())) {
            return;
        }
        if (!m_writable) {
            openFile();
        }
        writeHeld();
    }

    std::vector<KeyFigures> recentFigures(int runs)
    {
        std::map<TargetCode, KeyFigures> sums;
        auto add = [&sums](const KeyFigures& key) {
            KeyFigures& sum = sums[key.target];
            sum.target = key.target;
            sum += key;
        };
        // The latest runs first: those still held, then the file's.
        int left = runs;
        for (auto held = m_held.rbegin(); held != m_held.rend() && left > 0; ++held, --left) {
            for (const TargetFigures& target : held->run.targets) {
                add({target.target, target.shown, target.hits, target.misses, target.reactionMsSum,
                     target.reactionCount});
            }
        }
        if (left > 0 && m_readable) {
            QSqlQuery query(database());
            query.prepare(QStringLiteral(
                "SELECT target, SUM(shown), SUM(hits), SUM(misses), SUM(reaction_ms_sum),"
                " SUM(reaction_count) FROM key_stats"
                " WHERE run_id IN (SELECT id FROM runs ORDER BY id DESC LIMIT ?)"
                " GROUP BY target"));
            query.addBindValue(left);
            if (query.exec()) {
                while (query.next()) {
                    add({TargetCode{query.value(0).toInt()}, query.value(1).toLongLong(),
                         query.value(2).toLongLong(), query.value(3).toLongLong(),
                         query.value(4).toLongLong(), query.value(5).toLongLong()});
                }
            } else {
                noteError(query.lastError());
            }
        }
        std::vector<KeyFigures> figures;
        for (const auto& [target, key] : sums) {
            figures.push_back(key);
        }
        return figures;
    }

    std::vector<ItemFigures> recentItemFigures(int style, int runs)
    {
        std::vector<const RunRecord*> held;
        for (auto run = m_held.rbegin(); run != m_held.rend(); ++run) {
            held.push_back(&run->run);
        }
        return readRecentItemFigures(database(), m_readable, held, style, runs);
    }

private:
    struct Held {
        RunRecord run;
        // Read from the pending file: it may be in the history already, if
        // the program ended between writing it and rewriting that file.
        bool fromPending = false;
    };

    QSqlDatabase database() const { return QSqlDatabase::database(m_connection, false); }

    bool exec(QSqlDatabase& db, const QString& statement)
    {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            noteError(query.lastError());
            return false;
        }
        return true;
    }

    // Logs an error of SQLite's and keeps it as the last for healthText().
    void noteError(const QSqlError& error)
    {
        if (!error.isValid()) {
            return;
        }
        const QString text = error.text();
        qCWarning(lcHistory).noquote() << m_path << text;
        const std::lock_guard lock(m_store.m_mutex);
        m_store.m_lastError = text;
    }

    // Why the file could not be opened or written, noted as the last error.
    HistoryStore::Health failed(const QSqlError& error)
    {
        noteError(error);
        return failureOf(error);
    }

    void closeFile()
    {
        {
            QSqlDatabase db = database();
            if (db.isValid()) {
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(m_connection);
        m_readable = false;
        m_writable = false;
    }

    bool connect(bool readOnly)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(m_path);
        // A second copy of the program writing at the same moment is waited
        // for briefly; one that holds the file longer leaves the run held.
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000");
        if (readOnly) {
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        }
        db.setConnectOptions(options);
        if (!db.open()) {
            m_failure = failed(db.lastError());
            return false;
        }
        return true;
    }

    // The first value of `statement`, or an invalid one when it failed.
    QVariant value(const QString& statement, QSqlError* error = nullptr)
    {
        QSqlQuery query(database());
        if (query.exec(statement) && query.next()) {
            return query.value(0);
        }
        if (error != nullptr) {
            *error = query.lastError();
        }
        return {};
    }

    // Why the file could not be opened or written, from SQLite's answer and
    // from what the file and its folder allow.
    HistoryStore::Health failureOf(const QSqlError& error) const
    {
        using Health = HistoryStore::Health;
        const int code = sqliteCode(error);
        switch (code & 0xff) {
        case kSqliteBusy:
        case kSqliteLocked:
            return Health::Locked;
        case kSqliteFull:
            return Health::DiskFull;
        default:
            break;
        }
        if (code == kSqliteReadOnlyDirectory) {
            return Health::ReadOnlyFolder;
        }
        return failureOfFiles();
    }

    HistoryStore::Health failureOfFiles() const
    {
        using Health = HistoryStore::Health;
        if (kindOf(m_path) == Kind::Other || strangeJournal(m_path)) {
            return Health::NotRegularFile;
        }
        if (kindOf(m_path) == Kind::Regular && !mayWrite(m_path)) {
            return Health::ReadOnlyFile;
        }
        for (const char* suffix : kJournals) {
            const QString journal = m_path + QLatin1String(suffix);
            if (kindOf(journal) == Kind::Regular && !mayWrite(journal)) {
                return Health::ReadOnlyFile;
            }
        }
        const QString folder = QFileInfo(m_path).absolutePath();
        if (!mayWrite(folder, W_OK | X_OK)) {
            return Health::ReadOnlyFolder;
        }
        // A full disk shows first as a -shm that cannot be made its size
        // (an I/O error), not always as SQLite's "full".
        struct statvfs disk {};
        if (::statvfs(native(folder).constData(), &disk) == 0 &&
            static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < kRoomNeeded) {
            return Health::DiskFull;
        }
        return Health::NotSaving;
    }

    enum class Check { Sound, Damaged, Newer, Unreadable };

    // The file as its read-only connection sees it: read through its -wal,
    // checked (PRAGMA quick_check), its version and tables compared with
    // what that version's schema makes. Read-only, so that closing it never
    // writes a -wal into the file (a -wal of another file, left beside it,
    // would overwrite its pages).
    Check checkFile()
    {
        if (isForeignFile(m_path)) {
            return Check::Damaged;
        }
        // A rollback journal a kill left (while a fresh file was being
        // made) is played back by the first connection that may write; a
        // read-only one could not read the file at all.
        const bool rollBack = hasContent(m_path + QStringLiteral("-journal")) &&
                              !hasContent(m_path + QStringLiteral("-wal"));
        if (!connect(!rollBack)) {
            return Check::Unreadable;
        }
        Check checked = Check::Sound;
        QSqlError error;
        const QVariant result = value(QStringLiteral("PRAGMA quick_check"), &error);
        if (!result.isValid()) {
            checked = isDamageError(error) ? Check::Damaged : Check::Unreadable;
            m_failure = failed(error);
        } else if (result.toString() != QLatin1String("ok")) {
            checked = Check::Damaged;
        } else {
            const int version = value(QStringLiteral("PRAGMA user_version")).toInt();
            if (version > HistoryStore::kSchemaVersion) {
                checked = Check::Newer;
            } else if (!tablesMatch(version) || shrunkByWal()) {
                checked = Check::Damaged;
            }
        }
        closeFile();
        return checked;
    }

    // Whether the file read through its -wal is smaller than the file
    // alone: the -wal of another, smaller file left beside it (by a kill,
    // or with an older copy put back), which would make the history that
    // file once written back. This program never makes its file smaller.
    bool shrunkByWal()
    {
        if (!hasContent(m_path + QStringLiteral("-wal"))) {
            return false;
        }
        const qint64 pages = value(QStringLiteral("PRAGMA page_count")).toLongLong();
        const qint64 pageSize = value(QStringLiteral("PRAGMA page_size")).toLongLong();
        return pages * pageSize < QFileInfo(m_path).size();
    }

    // The columns of each table, one "name type notnull pk" a column.
    static std::map<QString, QStringList> tablesOf(const QSqlDatabase& db)
    {
        std::map<QString, QStringList> tables;
        QSqlQuery names(db);
        names.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        while (names.next()) {
            const QString table = names.value(0).toString();
            QSqlQuery columns(db);
            columns.prepare(QStringLiteral("SELECT name || ' ' || type || ' ' || \"notnull\" || ' '"
                                           " || pk FROM pragma_table_info(?)"));
            columns.addBindValue(table);
            columns.exec();
            QStringList& list = tables[table];
            while (columns.next()) {
                list << columns.value(0).toString();
            }
        }
        return tables;
    }

    // Whether each table of this program's schema is in the file as the
    // migrations up to `version` made it (none of them at version 0).
    // Tables of anyone else's are left out.
    bool tablesMatch(int version)
    {
        std::map<QString, QStringList> expected;
        std::map<QString, QStringList> ours;
        const QString model = m_connection + QStringLiteral("-model");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), model);
            db.setDatabaseName(QStringLiteral(":memory:"));
            if (!db.open()) {
                return true; // nothing to compare with
            }
            for (int step = 0;; ++step) {
                if (step == version) {
                    expected = tablesOf(db);
                }
                if (step == HistoryStore::kSchemaVersion) {
                    ours = tablesOf(db);
                    break;
                }
                for (const QString& statement : migrationStep(step)) {
                    exec(db, statement);
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(model);
        const std::map<QString, QStringList> file = tablesOf(database());
        for (const auto& [table, columns] : ours) {
            const auto want = expected.find(table);
            const auto have = file.find(table);
            const QStringList wanted = want == expected.end() ? QStringList() : want->second;
            const QStringList had = have == file.end() ? QStringList() : have->second;
            if (wanted != had) {
                return false;
            }
        }
        return true;
    }

    // Makes a fresh history whole under a name of its own and then gives
    // it its name: a kill on the way leaves no history or a whole one, never
    // a file half made that only a connection that may write could read.
    // Never through a link, never over a file made meanwhile.
    bool createFile()
    {
        removeLeftoverFreshFiles();
        QString fresh;
        int fd = -1;
        for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
            fresh = m_path + QStringLiteral(".new-") +
                    QString::number(QRandomGenerator::global()->generate(), 36);
            fd = ::open(native(fresh).constData(),
                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (fd < 0 && errno != EEXIST) {
                break;
            }
        }
        if (fd < 0) {
            m_failure = errno == ENOSPC || errno == EDQUOT ? HistoryStore::Health::DiskFull
                                                           : failureOfFiles();
            return false;
        }
        ::close(fd);
        bool made = false;
        const QString name = m_connection + QStringLiteral("-fresh");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(fresh);
            if (db.open()) {
                made = migrate(db, 0);
                QSqlQuery query(db);
                made = made && query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) &&
                       query.next() && query.value(0).toString() == QLatin1String("wal");
                if (!made && query.lastError().isValid()) {
                    m_failure = failed(query.lastError());
                }
                query.finish();
                db.close(); // the only connection: its -wal goes into the file
            } else {
                m_failure = failed(db.lastError());
            }
        }
        QSqlDatabase::removeDatabase(name);
        made = made && kindOf(fresh + QStringLiteral("-wal")) == Kind::Missing &&
               renameNoReplace(fresh, m_path);
        removeFile(fresh);
        if (made) {
            syncFolder();
        }
        return made || kindOf(m_path) == Kind::Regular; // or made meanwhile
    }

    // Gives `from` the name `to` unless something has that name already.
    static bool renameNoReplace(const QString& from, const QString& to)
    {
        if (::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(),
                        RENAME_NOREPLACE) == 0) {
            return true;
        }
        if (errno != EINVAL && errno != ENOSYS) {
            return false;
        }
        // A file system that cannot say "no replace".
        return kindOf(to) == Kind::Missing && renameFile(from, to);
    }

    // A fresh file and its journals, where a kill left them.
    static void removeFile(const QString& path)
    {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
            const QString file = path + QLatin1String(suffix);
            if (kindOf(file) == Kind::Regular) {
                ::unlink(native(file).constData());
            }
        }
    }

    void removeLeftoverFreshFiles() const
    {
        const QFileInfo history(m_path);
        const QString prefix = history.fileName() + QStringLiteral(".new-");
        const QStringList names =
            history.dir().entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QString& name : names) {
            if (name.startsWith(prefix)) {
                const QString file = history.dir().filePath(name);
                if (kindOf(file) == Kind::Regular) {
                    ::unlink(native(file).constData());
                }
            }
        }
    }

    // The new name outlasts a power loss.
    void syncFolder() const
    {
        const int fd = ::open(native(QFileInfo(m_path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }

    // A -wal or -shm left read-only by an older reader (they take the
    // file's mode when made) would keep a writable file from ever being
    // written: given the file's mode again where they are this user's.
    void mendJournals()
    {
        struct stat file {};
        if (::stat(native(m_path).constData(), &file) != 0) {
            return;
        }
        for (const char* suffix : {"-wal", "-shm"}) {
            const QString journal = m_path + QLatin1String(suffix);
            if (kindOf(journal) == Kind::Regular && !mayWrite(journal)) {
                ::chmod(native(journal).constData(), file.st_mode & 0666);
            }
        }
    }

    // Opens the file for writing where it can, as far as it can: a damaged
    // file moved aside and a fresh one made, a newer one read only, one
    // that may not be written read as it stands. Only a regular file is
    // opened.
    void openFile()
    {
        using Health = HistoryStore::Health;
        closeFile();
        m_failure = Health::NotSaving;
        if (m_store.m_makesFolder) {
            QDir().mkpath(QFileInfo(m_path).absolutePath());
        }
        Kind kind = kindOf(m_path);
        if (kind == Kind::Other || strangeJournal(m_path)) {
            m_failure = Health::NotRegularFile;
            return;
        }
        if (kind == Kind::Regular) {
            if (!mayWrite(m_path)) {
                // Read as it stands; no connection that could write is made.
                m_failure = Health::ReadOnlyFile;
                m_readable = openHistoryForReading(m_connection, m_path);
                return;
            }
            mendJournals();
            switch (checkFile()) {
            case Check::Sound:
                break;
            case Check::Damaged:
                if (!moveAside()) {
                    m_failure = failureOfFiles();
                    return;
                }
                kind = Kind::Missing;
                break;
            case Check::Newer:
                // Written by a newer program: read it, never change it.
                m_newer = connect(true);
                m_readable = m_newer;
                return;
            case Check::Unreadable:
                return; // locked or unreadable: tried again at the next record
            }
        }
        if (kind == Kind::Missing && !createFile()) {
            return;
        }
        if (!connect(false)) {
            return;
        }
        m_readable = true;
        QSqlError error;
        const QVariant version = value(QStringLiteral("PRAGMA user_version"), &error);
        if (!version.isValid()) {
            m_failure = failed(error);
            return;
        }
        QSqlDatabase db = database();
        exec(db, QStringLiteral("PRAGMA journal_mode = WAL"));
        exec(db, QStringLiteral("PRAGMA foreign_keys = ON"));
        m_writable = migrate(db, version.toInt());
    }

    bool migrate(QSqlDatabase& db, int version)
    {
        if (version == HistoryStore::kSchemaVersion) {
            return true;
        }
        bool done = db.transaction();
        for (int step = version; done && step < HistoryStore::kSchemaVersion; ++step) {
            for (const QString& statement : migrationStep(step)) {
                done = done && exec(db, statement);
            }
        }
        done =
            done &&
            exec(db, QStringLiteral("PRAGMA user_version = %1").arg(HistoryStore::kSchemaVersion));
        done = done && db.commit();
        if (!done) {
            m_failure = failed(db.lastError());
            db.rollback();
        }
        return done;
    }

    // history.sqlite.damaged-<date-time>, with its journal files beside it
    // under the same name, all as they were: moved while no connection is
    // open on them. The journals go first: a -wal left beside a fresh file
    // would be played into it. Never deleted.
    bool moveAside()
    {
        const QString aside = freeDamagedName(m_path);
        std::vector<const char*> moved;
        bool done = true;
        for (const char* suffix : kJournals) {
            const QString journal = m_path + QLatin1String(suffix);
            if (kindOf(journal) != Kind::Regular) {
                continue;
            }
            if (!renameFile(journal, aside + QLatin1String(suffix))) {
                done = false;
                break;
            }
            moved.push_back(suffix);
        }
        done = done && renameFile(m_path, aside);
        if (!done) {
            for (const char* suffix : moved) {
                renameFile(aside + QLatin1String(suffix), m_path + QLatin1String(suffix));
            }
            return false;
        }
        m_movedAside = true;
        const std::lock_guard lock(m_store.m_mutex);
        m_store.m_movedAside = aside;
        return true;
    }

    bool writeRun(const Held& held, QSqlError* error)
    {
        QSqlDatabase db = database();
        if (!db.transaction()) {
            *error = db.lastError();
            return false;
        }
        bool done = (held.fromPending && isWritten(db, held.run, error)) ||
                    insertRunRows(db, held.run, error);
        if (done && !db.commit()) {
            *error = db.lastError();
            done = false;
        }
        if (!done) {
            db.rollback();
        }
        return done;
    }

    // Whether a run with the same start, end, style and length is in the
    // file already.
    static bool isWritten(QSqlDatabase& db, const RunRecord& run, QSqlError* error)
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT 1 FROM runs WHERE started_at = ? AND ended_at = ? AND"
                                     " style = ? AND run_ms = ? LIMIT 1"));
        query.addBindValue(QString::fromStdString(run.startedAt));
        query.addBindValue(QString::fromStdString(run.endedAt));
        query.addBindValue(run.panel.style);
        query.addBindValue(run.runMs);
        if (!query.exec()) {
            *error = query.lastError();
            return false;
        }
        return query.next();
    }

    // The runs a previous start could not write, held first. A file that
    // cannot be read as runs is moved aside like a damaged history.
    void loadPending()
    {
        removeLeftoverSaves(m_pending);
        if (kindOf(m_pending) != Kind::Regular) {
            return;
        }
        const std::optional<QByteArray> bytes = readRegularFile(m_pending, kMaxPendingBytes);
        QJsonParseError error;
        const QJsonDocument document =
            QJsonDocument::fromJson(bytes ? *bytes : QByteArray(), &error);
        std::deque<Held> loaded;
        bool whole = bytes && error.error == QJsonParseError::NoError && document.isObject();
        for (const QJsonValue& item : document.object().value(QStringLiteral("runs")).toArray()) {
            std::optional<RunRecord> run = runFromJson(item);
            whole = whole && run.has_value();
            if (run) {
                loaded.push_back({std::move(*run), true});
            }
        }
        if (!whole) {
            renameFile(m_pending, freeDamagedName(m_pending));
        }
        m_heldChanged = !whole;
        m_held.insert(m_held.begin(), std::make_move_iterator(loaded.begin()),
                      std::make_move_iterator(loaded.end()));
    }

    // Keeps the pending file the same as the runs held: written through
    // the safe save, removed once they are all in the history.
    void keepPending()
    {
        if (!m_heldChanged) {
            return;
        }
        m_heldChanged = false;
        const Kind kind = kindOf(m_pending);
        if (kind == Kind::Other) {
            m_pendingKept = false; // a FIFO or a link there is left alone
            return;
        }
        if (m_held.empty()) {
            m_pendingKept = true;
            if (kind == Kind::Regular &&
                ::unlink(native(m_pending).constData()) != 0) { // a folder that keeps its files
                saveFile(m_pending, pendingBytes());
            }
            return;
        }
        m_pendingKept = saveFile(m_pending, pendingBytes());
    }

    QByteArray pendingBytes() const
    {
        QJsonArray runs;
        for (const Held& held : m_held) {
            runs.append(runToJson(held.run));
        }
        return QJsonDocument(QJsonObject{{QStringLiteral("runs"), runs}})
            .toJson(QJsonDocument::Indented);
    }

    void publish()
    {
        HistoryStore::Health health = HistoryStore::Health::Ok;
        if (m_newer) {
            health = HistoryStore::Health::NewerReadOnly;
        } else if (!m_held.empty() || !m_writable) {
            health = m_failure;
        } else if (m_movedAside) {
            health = HistoryStore::Health::DamagedMovedAside;
        }
        const bool kept = m_held.empty() || m_pendingKept;
        const int held = static_cast<int>(m_held.size());
        const bool changed = m_store.m_health.exchange(health) != health;
        const bool heldChanged = m_store.m_held.exchange(held) != held;
        const bool keptChanged = m_store.m_heldKept.exchange(kept) != kept;
        if (changed || heldChanged || keptChanged) {
            notify(&HistoryStore::healthChanged);
        }
    }

    void notify(void (HistoryStore::*signal)())
    {
        HistoryStore* store = &m_store;
        QMetaObject::invokeMethod(
            store,
            [store, signal] {
                Q_EMIT(store->*signal)
                ();
            },
            Qt::QueuedConnection);
    }

    HistoryStore& m_store;
    QString m_path;
    QString m_pending;
    QString m_connection;
    std::deque<Held> m_held;
    bool m_heldChanged = false; // since the pending file was last kept
    bool m_pendingKept = true;
    HistoryStore::Health m_failure = HistoryStore::Health::NotSaving;
    bool m_readable = false;
    bool m_writable = false;
    bool m_newer = false;
    bool m_movedAside = false;
};

HistoryStore::HistoryStore(QString databasePath, QObject* parent, bool makesFolder)
    : QObject(parent), m_path(std::move(databasePath)), m_makesFolder(makesFolder),
      m_thread(new QThread), m_threadObject(new QObject)
{
    m_thread->setObjectName(QStringLiteral("history"));
    m_threadObject->moveToThread(m_thread);
    m_thread->start();
    post([this] {
        m_writer = std::make_unique<HistoryWriter>(*this, m_path);
        m_writer->open();
    });
}

HistoryStore::~HistoryStore()
{
    postBlocking([this] {
        m_writer->writeHeld();
        m_writer.reset();
    });
    m_thread->quit();
    m_thread->wait();
    delete m_threadObject;
    delete m_thread;
}

QString HistoryStore::healthText() const
{
    QString text = healthDescription(health());
    if (!text.isEmpty()) {
        const QString error = lastError();
        if (!error.isEmpty()) {
            text += QStringLiteral("（%1）").arg(error);
        }
    }
    const int held = heldRuns();
    if (text.isEmpty() || held == 0) {
        return text;
    }
    if (heldRunsKept()) {
        return text + QStringLiteral("%1 次练习的成绩暂存在 %2 中，能写入时自动补上。")
                          .arg(held)
                          .arg(QFileInfo(pendingPath()).fileName());
    }
    return text + QStringLiteral("%1 次练习的成绩只暂存在内存中，退出程序后将丢失。").arg(held);
}

QString HistoryStore::lastError() const
{
    const std::lock_guard lock(m_mutex);
    return m_lastError;
}

QString HistoryStore::movedAsidePath() const
{
    const std::lock_guard lock(m_mutex);
    return m_movedAside;
}

void HistoryStore::post(std::function<void()> job)
{
    QMetaObject::invokeMethod(m_threadObject, std::move(job), Qt::QueuedConnection);
}

void HistoryStore::postBlocking(std::function<void()> job)
{
    QMetaObject::invokeMethod(m_threadObject, std::move(job), Qt::BlockingQueuedConnection);
}

void HistoryStore::record(RunRecord run)
{
    post([this, run = std::move(run)]() mutable { m_writer->record(std::move(run)); });
}

bool HistoryStore::clear()
{
    bool done = false;
    postBlocking([this, &done] { done = m_writer->clear(); });
    return done;
}

void HistoryStore::clear(std::function<void(bool)> done)
{
    post([this, done = std::move(done)]() mutable {
        const bool cleared = m_writer->clear();
        QMetaObject::invokeMethod(
            this, [done = std::move(done), cleared] { done(cleared); }, Qt::QueuedConnection);
    });
}

void HistoryStore::recentFigures(int runs, std::function<void(std::vector<KeyFigures>)> ready)
{
    post([this, runs, ready = std::move(ready)]() mutable {
        m_writer->retry();
        std::vector<KeyFigures> figures = m_writer->recentFigures(runs);
        QMetaObject::invokeMethod(
            this,
            [ready = std::move(ready), figures = std::move(figures)]() mutable {
                ready(std::move(figures));
            },
            Qt::QueuedConnection);
    });
}

void HistoryStore::recentItemFigures(int style, int runs,
                                     std::function<void(std::vector<ItemFigures>)> ready)
{
    post([this, style, runs, ready = std::move(ready)]() mutable {
        std::vector<ItemFigures> items = m_writer->recentItemFigures(style, runs);
        QMetaObject::invokeMethod(
            this,
            [ready = std::move(ready), items = std::move(items)]() mutable {
                ready(std::move(items));
            },
            Qt::QueuedConnection);
    });
}

void HistoryStore::recheck()
{
    post([this] { m_writer->retry(); });
}

void HistoryStore::flush()
{
    postBlocking([this] { m_writer->writeHeld(); });
}

} // namespace kelvane
