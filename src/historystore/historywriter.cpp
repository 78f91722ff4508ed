#include "historystore/historywriter.h"

#include "historystore/historyfiles.h"
#include "historystore/pendingfile.h"
#include "historystore/schema.h"
#include "historystore/storereads.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cerrno>

#include <fcntl.h>

namespace kelvane {

HistoryWriter::HistoryWriter(HistoryStore& store, QString path)
    : m_store(store), m_path(std::move(path)), m_pending(m_store.pendingPath()),
      m_connection(
          QStringLiteral("kelvane-history-%1").arg(reinterpret_cast<quintptr>(this), 0, 16))
{
}

HistoryWriter::~HistoryWriter()
{
    closeFile();
}

bool HistoryWriter::open()
{
    openFile();
    loadPending();
    return writeBatch();
}

bool HistoryWriter::record(RunRecord run)
{
    const QString refusal = runRefusal(run);
    if (!refusal.isEmpty()) {
        qCWarning(lcHistory).noquote() << m_path << refusal;
        return moreToWrite();
    }
    m_held.push_back({std::move(run), false, false});
    ++m_unkept;
    return writeBatch();
}

bool HistoryWriter::moreToWrite() const
{
    return !m_held.empty() && m_writable;
}

bool HistoryWriter::writeBatch()
{
    bool more = false;
    if (!m_held.empty() && !m_newer) {
        if (!m_writable) {
            openFile();
        }
        if (m_writable) {
            const std::size_t count = std::min<std::size_t>(
                m_held.size(), static_cast<std::size_t>(std::max(1, m_store.m_pacing.batchRuns)));
            QSqlError error;
            if (writeRuns(count, &error)) {
                for (std::size_t i = 0; i < count; ++i) {
                    if (!m_held.front().kept) {
                        --m_unkept;
                    }
                    m_held.pop_front();
                }
                notify(&HistoryStore::recorded);
                more = !m_held.empty();
            } else {
                m_failure = failed(error);
                // Opened afresh at the next try: a folder or file made
                // writable again is then written.
                closeFile();
            }
        }
    }
    keepPending();
    publish();
    return more;
}

void HistoryWriter::writeHeld()
{
    while (writeBatch()) {
    }
}

void HistoryWriter::finish(const std::function<bool()>& timeLeft)
{
    while (!m_held.empty() && timeLeft() && writeBatch()) {
    }
    keepPending();
    publish();
}

bool HistoryWriter::clear()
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
        // Every table is emptied, so no reference is left dangling: without
        // the checks SQLite drops each table's pages whole instead of
        // deleting row by row, and without zeroing the freed pages they are
        // not copied into the -wal (hundreds of megabytes for a long
        // history). The VACUUM below then leaves none of the cleared rows in
        // the file.
        exec(db, QStringLiteral("PRAGMA foreign_keys = OFF"));
        exec(db, QStringLiteral("PRAGMA secure_delete = FAST"));
        done = db.transaction();
        for (const char* table :
             {"wrong_characters", "text_runs", "item_stats", "wrong_keys", "key_stats", "runs"}) {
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
        m_held.clear();
        m_unkept = 0;
        keepPending();
        notify(&HistoryStore::recorded);
    }
    publish();
    return done;
}

bool HistoryWriter::retry()
{
    if (m_newer || (m_writable && m_held.empty())) {
        return false;
    }
    if (!m_writable) {
        openFile();
    }
    return writeBatch();
}

std::vector<const RunRecord*> HistoryWriter::heldLatestFirst() const
{
    std::vector<const RunRecord*> held;
    held.reserve(m_held.size());
    for (auto run = m_held.rbegin(); run != m_held.rend(); ++run) {
        held.push_back(&run->run);
    }
    return held;
}

std::vector<KeyFigures> HistoryWriter::recentFigures(int runs)
{
    return readRecentKeyFigures(database(), m_readable, heldLatestFirst(), runs,
                                [this](const QSqlError& error) { noteError(error); });
}

std::vector<ItemFigures> HistoryWriter::recentItemFigures(int style, int runs)
{
    return readRecentItemFigures(database(), m_readable, heldLatestFirst(), style, runs);
}

QSqlDatabase HistoryWriter::database() const
{
    return QSqlDatabase::database(m_connection, false);
}

bool HistoryWriter::exec(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement)) {
        noteError(query.lastError());
        return false;
    }
    return true;
}

// Logs an error of SQLite's and keeps it as the last for healthText().
void HistoryWriter::noteError(const QSqlError& error)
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
HistoryStore::Health HistoryWriter::failed(const QSqlError& error)
{
    noteError(error);
    return failureOf(error);
}

void HistoryWriter::closeFile()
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

bool HistoryWriter::connect(bool readOnly)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    // A second copy of the program writing at the same moment is waited for
    // briefly; one that holds the file longer leaves the run held.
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
QVariant HistoryWriter::value(const QString& statement, QSqlError* error)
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
HistoryStore::Health HistoryWriter::failureOf(const QSqlError& error) const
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

HistoryStore::Health HistoryWriter::failureOfFiles() const
{
    using Health = HistoryStore::Health;
    switch (kelvane::failureOfFiles(m_path)) {
    case FilesFailure::NotRegularFile:
        return Health::NotRegularFile;
    case FilesFailure::ReadOnlyFile:
        return Health::ReadOnlyFile;
    case FilesFailure::ReadOnlyFolder:
        return Health::ReadOnlyFolder;
    case FilesFailure::DiskFull:
        return Health::DiskFull;
    case FilesFailure::None:
        break;
    }
    return Health::NotSaving;
}

// Opens the file for writing where it can, as far as it can: a -wal that
// does not belong to it set aside, a damaged file moved aside and a fresh
// one made, a newer one read only, one that may not be written read as it
// stands. Only a regular file is opened.
void HistoryWriter::openFile()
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
        mendJournals(m_path);
        Check check = checkFile();
        if (check == Check::Damaged) {
            setStrayWalAside(&check);
        }
        switch (check) {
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

bool HistoryWriter::migrate(QSqlDatabase& db, int version)
{
    if (version == kHistorySchemaVersion) {
        return true;
    }
    bool done = db.transaction();
    for (int step = version; done && step < kHistorySchemaVersion; ++step) {
        for (const QString& statement : migrationStep(step)) {
            done = done && exec(db, statement);
        }
    }
    done = done && exec(db, QStringLiteral("PRAGMA user_version = %1").arg(kHistorySchemaVersion));
    done = done && db.commit();
    if (!done) {
        m_failure = failed(db.lastError());
        db.rollback();
    }
    return done;
}

// The file as its read-only connection sees it: read through its -wal,
// checked (PRAGMA quick_check), its version and tables compared with what
// that version's schema makes. Read-only, so that closing it never writes a
// -wal into the file (a -wal of another file, left beside it, would
// overwrite its pages).
HistoryWriter::Check HistoryWriter::checkFile()
{
    if (isForeignFile(m_path)) {
        return Check::Damaged;
    }
    // A rollback journal a kill left (while a fresh file was being made) is
    // played back by the first connection that may write; a read-only one
    // could not read the file at all.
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
        if (version > kHistorySchemaVersion) {
            checked = Check::Newer;
        } else if (!tablesMatch(database(), version, m_connection + QStringLiteral("-model")) ||
                   shrunkByWal()) {
            checked = Check::Damaged;
        }
    }
    closeFile();
    return checked;
}

// Whether the file read through its -wal is smaller than the file alone:
// the -wal of another, smaller file left beside it (by a kill, or with an
// older copy put back), which would make the history that file once written
// back. This program never makes its file smaller.
bool HistoryWriter::shrunkByWal()
{
    if (!hasContent(m_path + QStringLiteral("-wal"))) {
        return false;
    }
    const qint64 pages = value(QStringLiteral("PRAGMA page_count")).toLongLong();
    const qint64 pageSize = value(QStringLiteral("PRAGMA page_size")).toLongLong();
    return pages * pageSize < QFileInfo(m_path).size();
}

// A file read as damaged through its -wal but sound without it: the -wal is
// another file's (or spoilt), and goes aside alone, with its -shm, as
// history.sqlite.stray-<date-time>-wal; the history stays in use and in
// view. True, with the file's check alone in `check`, when the -wal was set
// aside and the file alone is sound (or a newer program's); otherwise
// everything is as it was.
bool HistoryWriter::setStrayWalAside(Check* check)
{
    if (!hasContent(m_path + QStringLiteral("-wal"))) {
        return false;
    }
    const QString aside = freeAsideName(m_path, "stray");
    if (!moveWalAside(m_path, aside)) {
        return false;
    }
    const Check alone = checkFile();
    if (alone == Check::Sound || alone == Check::Newer) {
        qCWarning(lcHistory).noquote()
            << m_path << "read as damaged through a -wal not its own; set aside as"
            << aside + QStringLiteral("-wal");
        m_strayWal = true;
        *check = alone;
        const std::lock_guard lock(m_store.m_mutex);
        m_store.m_movedAside = aside + QStringLiteral("-wal");
        return true;
    }
    // Damaged alone too: everything goes aside together, as it was found
    // (the check's own -wal and -shm, if any, are replaced).
    for (const char* suffix : {"-wal", "-shm"}) {
        if (kindOf(aside + QLatin1String(suffix)) == Kind::Regular) {
            renameFile(aside + QLatin1String(suffix), m_path + QLatin1String(suffix));
        } else if (kindOf(m_path + QLatin1String(suffix)) == Kind::Regular) {
            ::unlink(native(m_path + QLatin1String(suffix)).constData());
        }
    }
    return false;
}

// history.sqlite.damaged-<date-time>, with its journal files beside it under
// the same name, all as they were: moved while no connection is open on
// them. Never deleted.
bool HistoryWriter::moveAside()
{
    const QString aside = freeAsideName(m_path, "damaged");
    if (!moveWithJournals(m_path, aside)) {
        return false;
    }
    m_movedAside = true;
    const std::lock_guard lock(m_store.m_mutex);
    m_store.m_movedAside = aside;
    return true;
}

// Makes a fresh history whole under a name of its own and then gives it its
// name: a kill on the way leaves no history or a whole one, never a file
// half made that only a connection that may write could read. Never
// through a link, never over a file made meanwhile.
bool HistoryWriter::createFile()
{
    removeLeftoverFreshFiles(m_path);
    QString fresh;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        fresh = m_path + QStringLiteral(".new-") +
                QString::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(native(fresh).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0644);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        m_failure =
            errno == ENOSPC || errno == EDQUOT ? HistoryStore::Health::DiskFull : failureOfFiles();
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
    removeWithJournals(fresh);
    if (made) {
        syncFolderOf(m_path);
    }
    return made || kindOf(m_path) == Kind::Regular; // or made meanwhile
}

// The first `count` runs held, in one transaction: all of them or none.
bool HistoryWriter::writeRuns(std::size_t count, QSqlError* error)
{
    QSqlDatabase db = database();
    if (!db.transaction()) {
        *error = db.lastError();
        return false;
    }
    bool done = true;
    for (std::size_t i = 0; done && i < count; ++i) {
        const Held& held = m_held[i];
        QSqlError found;
        if (held.fromPending && isWritten(db, held.run, &found)) {
            continue;
        }
        done = !found.isValid() && insertRunRows(db, held.run, error);
        if (found.isValid()) {
            *error = found;
        }
    }
    if (done && !db.commit()) {
        *error = db.lastError();
        done = false;
    }
    if (!done) {
        db.rollback();
    }
    return done;
}

// Whether a run with the same start, end, style and length is in the file
// already.
bool HistoryWriter::isWritten(QSqlDatabase& db, const RunRecord& run, QSqlError* error)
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

// The runs a previous start could not write, held first. A file that cannot
// be read as runs is moved aside; one of a newer program is left as it is.
void HistoryWriter::loadPending()
{
    removeLeftoverSaves(m_pending);
    PendingFile file = readPendingFile(m_pending);
    switch (file.state) {
    case PendingFile::State::None:
        return;
    case PendingFile::State::Newer:
        qCWarning(lcHistory).noquote()
            << m_pending << "is of version" << file.version << "of a newer program: left as it is";
        m_pendingNewer = true;
        return;
    case PendingFile::State::Damaged:
        renameFile(m_pending, freeAsideName(m_pending, "damaged"));
        break;
    case PendingFile::State::Read:
        break;
    }
    const bool kept = file.state == PendingFile::State::Read;
    std::deque<Held> loaded;
    for (RunRecord& run : file.runs) {
        const QString refusal = runRefusal(run);
        if (!refusal.isEmpty()) {
            qCWarning(lcHistory).noquote() << m_pending << refusal;
            continue;
        }
        loaded.push_back({std::move(run), true, kept});
        m_unkept += kept ? 0 : 1;
    }
    m_held.insert(m_held.begin(), std::make_move_iterator(loaded.begin()),
                  std::make_move_iterator(loaded.end()));
}

// Keeps every run held in the pending file, through the safe save, and
// removes the file once none is held. Runs written since it was saved may
// stay in it: read again, they are found in the history and not written
// twice, so a backlog being written never has the file rewritten.
void HistoryWriter::keepPending()
{
    if (m_pendingNewer) {
        m_pendingKept = m_held.empty(); // a newer program's file is never changed
        return;
    }
    const Kind kind = kindOf(m_pending);
    if (kind == Kind::Other) {
        m_pendingKept = m_held.empty(); // a FIFO or a link there is left alone
        return;
    }
    if (m_held.empty()) {
        m_pendingKept = true;
        if (kind == Kind::Regular &&
            ::unlink(native(m_pending).constData()) != 0) { // a folder that keeps its files
            saveFile(m_pending, pendingBytes({}));
        }
        return;
    }
    if (m_unkept == 0) {
        return;
    }
    QJsonArray runs;
    for (const Held& held : m_held) {
        runs.append(runToJson(held.run));
    }
    m_pendingKept = saveFile(m_pending, pendingBytes(runs));
    if (m_pendingKept) {
        for (Held& held : m_held) {
            held.kept = true;
        }
        m_unkept = 0;
    }
}

void HistoryWriter::publish()
{
    using Health = HistoryStore::Health;
    Health health = Health::Ok;
    if (m_newer) {
        health = Health::NewerReadOnly;
    } else if (!m_writable) {
        health = m_failure;
    } else if (m_movedAside) {
        health = Health::DamagedMovedAside;
    } else if (m_strayWal) {
        health = Health::StrayWalSetAside;
    } else if (m_pendingNewer) {
        health = Health::NewerPending;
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

void HistoryWriter::notify(void (HistoryStore::*signal)())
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

} // namespace kelvane
