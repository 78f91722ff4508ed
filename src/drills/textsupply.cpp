/*
 * Hands the text run each passage the learner picks: pasted, imported, kept from earlier, a poem
 * or a band of common characters. Pasted and imported texts are also stored in the kept list. Each
 * source action, except a kept text or a common band, does nothing while a run is typing. The Wubi
 * table is asked for lazily through `askTable`, and the first answer (table or failure message) is
 * cached for the common bands and for the 编码提示 hint line, which `hintsChanged` keeps in step with
 * the tick and edition.
 */
#include "drills/textsupply.h"

#include "chinese/cleantext.h"
#include "chinese/importtext.h"
#include "chinese/messages.h"
#include "chinese/textjudge.h"
#include "chinese/utf8.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

namespace kelvane {
namespace {

// Goes through UCS-4 so that each char32_t is one code point, with surrogate pairs already joined.
std::u32string toU32(const QString& text)
{
    const QList<uint> ucs4 = text.toUcs4();
    return {ucs4.begin(), ucs4.end()};
}

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// A pasted text's name in the list: 载文 and its first characters.
QString pasteTitle(const std::u32string& typed)
{
    // The title shows at most 8 code points: a 10-character paste becomes 载文： plus its first 8 and
    // "…", and a 5-character one shows all 5 with no ellipsis.
    constexpr std::size_t kShown = 8;
    QString title =
        QStringLiteral("载文：") +
        QString::fromUcs4(typed.data(), static_cast<qsizetype>(std::min(typed.size(), kShown)));
    if (typed.size() > kShown) {
        title += QStringLiteral("…");
    }
    return title;
}

// The characters of the common bands, most frequent first. For now the Wubi
// table's own weights order them: the one place to change when a ranking of
// ordinary text is at hand.
std::u32string commonCharacterRanking(const WubiTable& table)
{
    // The result follows table.byFrequency exactly, so its order is whichever order readWubiTable
    // chose.
    std::u32string ranking;
    ranking.reserve(table.byFrequency.size());
    for (const WubiCharacter& entry : table.byFrequency) {
        ranking += entry.character;
    }
    return ranking;
}

} // namespace

TextSupply::TextSupply(Context context) : m_context(std::move(context)) {}

void TextSupply::attach(TextPractice& view)
{
    // Set before the hintsChanged call at the end, which does nothing while m_view is null.
    m_view = &view;
    const TextSourceButtons& b = view.sourceButtons();
    view.onPaste = [this] { paste(); };
    QObject::connect(b.texts, &QPushButton::clicked, b.texts, [this] { textsMenu(); });
    QObject::connect(b.retype, &QPushButton::clicked, b.retype, [this] { retype(); });
    QObject::connect(b.next, &QPushButton::clicked, b.next, [this] { nextPart(); });
    QObject::connect(b.shuffle, &QPushButton::clicked, b.shuffle, [this] { shuffle(); });
    view.poemPicker()->onChosen = [this](std::size_t index) {
        const std::vector<Poem>* poems = m_context.run.poems();
        // A chosen index is checked against the poems as they are now; with no poems, or an index
        // past the end, the choice is dropped.
        if (poems == nullptr || index >= poems->size()) {
            return;
        }
        const Poem& poem = (*poems)[index];
        m_context.run.useText(PracticeText{poem.title, poem.author, poem.typed, poem.lineStarts},
                              QString(), m_context.total());
    };
    // Brings the hint line into line with the current tick and edition as soon as the area exists.
    hintsChanged();
}

void TextSupply::say(const QString& line)
{
    if (m_view != nullptr) {
        m_view->showMessage(line);
    }
}

void TextSupply::paste()
{
    if (m_context.run.isTyping()) {
        return;
    }
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard == nullptr ? QString() : clipboard->text();
    // Cleaned as an import is, and no longer than an import may be: its
    // first megabyte, cut at a character's end.
    QByteArray bytes = text.left(kImportLimit + 1).toUtf8();
    const bool cut = bytes.size() > kImportLimit;
    if (cut) {
        bytes.truncate(static_cast<qsizetype>(
            completeUtf8Prefix(std::string_view(bytes.constData(), kImportLimit))));
    }
    // The QString is only rebuilt from the bytes when they were cut; otherwise the clipboard text
    // is cleaned as it came.
    const CleanedText cleaned = cleanText(cut ? QString::fromUtf8(bytes) : text);
    TypedText typed = typedText(toU32(cleaned.text));
    // A clipboard with nothing typable after cleaning leaves the run's passage and the kept list
    // untouched.
    if (typed.characters.empty()) {
        say(QStringLiteral("剪贴板里没有可练习的文字。"));
        return;
    }
    QString note;
    if (cut) {
        note = QStringLiteral("剪贴板里的文字超过 1 MB，只练习开头的部分。");
    }
    // The cut note comes first and the removed-characters count is appended after it, so both can
    // show together.
    if (cleaned.removed > 0) {
        note += fromStd(removedCharactersMessage(cleaned.removed));
    }
    const QString title = pasteTitle(typed.characters);
    m_context.run.useText(
        PracticeText{
            title.toStdString(), {}, std::move(typed.characters), std::move(typed.lineStarts)},
        note, m_context.total());
    // The cleaned text, not the raw clipboard, is kept, under the same title the run shows.
    m_context.kept.keep(title, cleaned.text);
}

void TextSupply::importFile(const QString& path)
{
    if (m_context.run.isTyping()) {
        return; // the passage of a run stays to its end
    }
    const ImportedText imported = readImport(path);
    const QString name = QFileInfo(path).fileName();
    QString message;
    if (imported.problem != ImportProblem::None) {
        message = fromStd(importMessage(imported.problem, name.toStdString()));
    } else {
        if (imported.cut) {
            message = fromStd(importCutMessage(kImportLimit));
        }
        if (imported.removed > 0) {
            message += fromStd(removedCharactersMessage(imported.removed));
        }
    }
    // The run gets the import even when it failed, with the problem message, and decides what to
    // show.
    m_context.run.useImported(name, imported.text, message);
    // Only a readable file with at least one typable character enters the kept list.
    if (imported.problem == ImportProblem::None && !typedCharacters(toU32(imported.text)).empty()) {
        m_context.kept.keep(QStringLiteral("导入的文章：") + name, imported.text);
    }
}

void TextSupply::useKept(const KeptText& entry)
{
    const std::optional<QString> text = m_context.kept.read(entry);
    // An entry whose file can no longer be read, or holds nothing typable, gives a message and is
    // not used.
    TypedText typed = text ? typedText(toU32(*text)) : TypedText{};
    if (typed.characters.empty()) {
        say(QStringLiteral("保存的文章“%1”已经读不出来了。").arg(entry.title));
        return;
    }
    m_context.run.useText(PracticeText{entry.title.toStdString(),
                                       {},
                                       std::move(typed.characters),
                                       std::move(typed.lineStarts)},
                          QString(), m_context.total());
    m_context.kept.keep(entry.title, *text); // the latest again
}

void TextSupply::textsMenu()
{
    if (m_view == nullptr || m_context.run.isTyping()) {
        return;
    }
    // Each opening replaces, and so destroys, the previous menu. Holding it as a member keeps it
    // alive while it pops up and lets menu() reach it afterwards.
    m_menu = std::make_unique<QMenu>();
    m_menu->addAction(QStringLiteral("随机诗词（按练习级别）"),
                      [this] { m_context.run.usePoems(); });
    m_menu->addAction(QStringLiteral("选择诗词…"), [this] { choosePoem(); });
    QMenu* common = m_menu->addMenu(QStringLiteral("常用字"));
    for (const CommonBand band : {CommonBand::First, CommonBand::Middle, CommonBand::Last}) {
        common->addAction(fromStd(std::string(commonBandTitle(band))),
                          [this, band] { useCommonBand(band); });
    }
    const QList<KeptText> recent = m_context.kept.recent();
    if (!recent.isEmpty()) {
        m_menu->addSection(QStringLiteral("最近的文章"));
        for (const KeptText& entry : recent) {
            m_menu->addAction(entry.title, [this, entry] { useKept(entry); });
        }
    }
    const QPushButton* button = m_view->sourceButtons().texts;
    // The menu opens at the button's bottom-left corner, mapped to screen coordinates.
    m_context.dialogs.popupMenu(m_menu.get(), button->mapToGlobal(QPoint(0, button->height())));
}

void TextSupply::choosePoem()
{
    if (m_view == nullptr || m_context.run.isTyping()) {
        return;
    }
    // Null poems mean they are still being read, or the read failed.
    if (m_context.run.poems() == nullptr) {
        say(QStringLiteral("诗词还没有读取，或者读取失败：请稍后再试。"));
        return;
    }
    m_view->poemPicker()->open(m_context.run.poems());
}

void TextSupply::useCommonBand(CommonBand band)
{
    // The callback may run later, once the table is read; m_table and m_tableMessage are filled by
    // then.
    askTable([this, band] {
        if (!m_table) {
            say(m_tableMessage);
            return;
        }
        const std::u32string characters = commonBand(commonCharacterRanking(*m_table), band);
        // An empty band means the table held too few characters for it.
        if (characters.empty()) {
            say(QStringLiteral("五笔码表里的常用字不够 %1 个。").arg(1500));
            return;
        }
        const std::string title = "常用字：" + std::string(commonBandTitle(band));
        m_context.run.useText(PracticeText{title, {}, characters, {}}, QString(),
                              m_context.total());
    });
}

void TextSupply::retype()
{
    // While a run is typing the button is silent; the message shows only when the run refuses.
    if (!m_context.run.isTyping() && !m_context.run.retype(m_context.total())) {
        say(QStringLiteral("还没有打过的文章可以重打。"));
    }
}

void TextSupply::nextPart()
{
    if (!m_context.run.isTyping() && !m_context.run.nextPart(m_context.total())) {
        say(QStringLiteral("这篇文章没有下一段了。"));
    }
}

void TextSupply::shuffle()
{
    if (!m_context.run.isTyping() && !m_context.run.shuffle(m_context.total())) {
        say(QStringLiteral("还没有可以打乱的文章。"));
    }
}

void TextSupply::askTable(std::function<void()> then)
{
    // A cached table or failure message answers at once, without asking again.
    if (m_table || !m_tableMessage.isEmpty()) {
        then();
        return;
    }
    m_context.wubiTable([this, then = std::move(then)](const WubiTableResult& result) {
        // Several requests can be in flight before the first answer. Only the first answer fills
        // the cache, but every waiting `then` still runs.
        if (!m_table && m_tableMessage.isEmpty()) {
            m_table = result.table;
            m_tableMessage = result.message;
            if (m_table) {
                // Built once per table and shared with the view through m_codes.
                m_codes = std::make_shared<const CodeIndex>(m_table);
            }
        }
        then();
    });
}

void TextSupply::hintsChanged()
{
    if (m_view == nullptr) {
        return;
    }
    // Unticked (or with no action): the hints go and no message replaces them.
    if (m_context.bianmatishi == nullptr || !m_context.bianmatishi->isChecked()) {
        m_view->showCodeHints(nullptr, QString());
        return;
    }
    if (m_context.isEdition98 && m_context.isEdition98()) {
        m_view->showCodeHints(nullptr, fromStd(codeHint98Message()));
        return;
    }
    // The reading message shows only until the first answer; if the table is already read,
    // askTable overwrites it at once.
    if (!m_table && m_tableMessage.isEmpty()) {
        m_view->showCodeHints(nullptr, QStringLiteral("编码提示：正在读取五笔码表…"));
    }
    askTable([this] {
        // Tick and edition are checked again because the answer may arrive after either changed.
        if (m_context.bianmatishi->isChecked() &&
            !(m_context.isEdition98 && m_context.isEdition98())) {
            // With no CodeIndex, the table's failure message takes the hints' place.
            m_view->showCodeHints(m_codes, m_codes ? QString() : m_tableMessage);
        }
    });
}

} // namespace kelvane
