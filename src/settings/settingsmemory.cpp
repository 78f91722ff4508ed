#include "settings/settingsmemory.h"

#include "platform/files.h"
#include "platform/qtservices.h"
#include "settings/settingsfile.h"

namespace kelvane {
namespace {

// Eight short lines; anything beyond this is damage and is not read.
constexpr qint64 kMaxSettingsBytes = 4096;

} // namespace

SettingsMemory::SettingsMemory(Context context) : m_context(std::move(context)) {}

namespace {
const QString kSettingsFile = QStringLiteral("数据库/Kelvane");
const QString kMoreSettingsFile = QStringLiteral("数据库/Kelvane.more");
} // namespace

void SettingsMemory::jiyicaidan()
{
    if (m_holdSaves) {
        return; // re-applying choices: the file already holds them
    }
    const SettingsValues values = shown();
    if (!m_restored) {
        // The file is not read yet: note which lines this choice changed.
        for (std::size_t i = 0; i < kSettingsLines.size(); ++i) {
            const SettingsLine& line = kSettingsLines[i];
            if (line.index != nullptr ? values.*line.index != m_early.*line.index
                                      : values.*line.tick != m_early.*line.tick) {
                m_chosenEarly[i] = true;
            }
        }
        m_early = values;
        m_moreChosenEarly = m_moreChosenEarly || shownMore() != m_moreEarly;
        m_moreEarly = shownMore();
        return;
    }
    saveMore();
    const std::string text = encode(values);

    // Written beside the old file and renamed over it, so a failed write
    // leaves the old settings whole; in place only where the folder allows no
    // file beside it. A portable program folder's 数据库 is not created:
    // without it the choices last until the program ends (an installed
    // copy's user folder is made by savePath).
    saveFile(m_context.locations.savePath(kSettingsFile),
             QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

void SettingsMemory::shujukucaidan()
{
    // What a save cut short by a kill left beside the file goes first (only
    // where saves go: never in an installation's folder).
    if (!m_context.locations.userFolder.isEmpty()) {
        removeLeftoverSaves(inFolder(m_context.locations.userFolder, kSettingsFile));
    }
    const std::optional<SettingsValues> remembered = readRemembered();
    const bool hasFile = remembered.has_value();
    SettingsValues values =
        remembered.value_or(SettingsValues{}); // the defaults, for a missing file

    const bool chosenEarly = putEarlyChoicesOver(values);
    const std::optional<QByteArray> moreBytes = readRegularFile(
        m_context.locations.readPath(kMoreSettingsFile), kMaxSettingsBytes, ReadTrace::Noted);
    m_moreKept = moreBytes
                     ? decodeMore(std::string_view(moreBytes->constData(),
                                                   static_cast<std::size_t>(moreBytes->size())))
                     : MoreSettingsValues{};
    apply(values, m_moreChosenEarly ? m_moreEarly : m_moreKept);
    if (m_moreChosenEarly) {
        saveMore();
    }
    if (!hasFile || chosenEarly) {
        jiyicaidan(); // the first start writes the defaults; early choices go on them
    }
}

SettingsValues SettingsMemory::shown() const
{
    const SettingsControls& c = m_context.controls;
    SettingsValues values;
    values.style = m_context.choices.displayStyle();
    values.keySound = checkedIndex(c.shengyin1);
    values.level = checkedIndex(c.jibie);
    values.total = checkedIndex(c.zongshu);
    values.fingerHints = c.zhifa->isChecked();
    values.errorSound = c.cuowushengyin->isChecked();
    values.music = c.beijingyinyue->isChecked();
    values.edition86 = c.banci1[kEdition86]->isChecked();
    return values;
}

MoreSettingsValues SettingsMemory::shownMore() const
{
    MoreSettingsValues values;
    if (m_context.controls.bianmatishi != nullptr) {
        values.codeHints = m_context.controls.bianmatishi->isChecked();
    }
    return values;
}

void SettingsMemory::saveMore()
{
    const MoreSettingsValues values = shownMore();
    if (values == m_moreKept) {
        return;
    }
    const std::string text = encodeMore(values);
    if (saveFile(m_context.locations.savePath(kMoreSettingsFile),
                 QByteArray(text.data(), static_cast<qsizetype>(text.size())))) {
        m_moreKept = values;
    }
}

bool SettingsMemory::putEarlyChoicesOver(SettingsValues& values) const
{
    bool any = false;
    for (std::size_t i = 0; i < kSettingsLines.size(); ++i) {
        if (!m_chosenEarly[i]) {
            continue;
        }
        const SettingsLine& line = kSettingsLines[i];
        if (line.index != nullptr) {
            values.*line.index = m_early.*line.index;
        } else {
            values.*line.tick = m_early.*line.tick;
        }
        any = true;
    }
    return any;
}

std::optional<SettingsValues> SettingsMemory::readRemembered(ReadTrace trace) const
{
    const std::optional<QByteArray> bytes =
        readRegularFile(m_context.locations.readPath(kSettingsFile), kMaxSettingsBytes, trace);
    if (!bytes) {
        return std::nullopt;
    }
    return decode(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
}

bool SettingsMemory::isMusicRemembered() const
{
    // A look ahead: the restore's read stays the one the file's access time
    // records.
    return readRemembered(ReadTrace::Unnoted).value_or(SettingsValues{}).music;
}

void SettingsMemory::apply(const SettingsValues& values, const MoreSettingsValues& more)
{
    const SettingsControls& c = m_context.controls;
    const bool held = m_holdSaves;
    m_holdSaves = true;
    // The edition first: the character drill, when it is the style, reads
    // it as it is chosen.
    c.banci1[kEdition86]->setChecked(values.edition86);
    c.banci1[kEdition98]->setChecked(!c.banci1[kEdition86]->isChecked());
    m_context.keyboard.fengge1_Click(values.style);
    m_context.sounds.suppressNextPreview();
    m_context.sounds.shengyin1_Click(values.keySound);
    m_context.levels.jibie_Click(values.level);
    m_context.levels.zongshu_Click(values.total);
    // Ticks only: a remembered music tick starts the music in restoreAtStart.
    c.zhifa->setChecked(values.fingerHints);
    c.cuowushengyin->setChecked(values.errorSound);
    c.beijingyinyue->setChecked(values.music);
    if (c.bianmatishi != nullptr) {
        c.bianmatishi->setChecked(more.codeHints);
    }
    m_holdSaves = held;
}

void SettingsMemory::huifu_Click()
{
    const SettingsControls& c = m_context.controls;
    if (!m_restored) {
        m_chosenEarly.fill(true); // every line chosen: the defaults
    }
    // One save at the end: the file never holds a half-restored set.
    m_holdSaves = true;
    if (!m_restored) {
        m_moreChosenEarly = true;
        m_moreEarly = MoreSettingsValues{};
    }
    apply(SettingsValues{}, MoreSettingsValues{}); // the defaults
    c.beijingyinyue->setEnabled(true);             // a recital greys it
    c.bofangwubi->setText(QStringLiteral("播放五笔口诀(&W)"));
    for (Mp3Play* player : m_context.players) {
        if (player != nullptr) {
            player->stop();
        }
    }
    m_holdSaves = false;
    jiyicaidan();
}

void SettingsMemory::restoreAtStart()
{
    // Once only, even if a tick arrives while the music channel is awaited.
    if (m_restored) {
        return;
    }
    m_restored = true;
    shujukucaidan();
    if (m_context.controls.beijingyinyue->isChecked()) {
        m_context.sounds.startBackgroundMusic();
    }
}

} // namespace kelvane
