#pragma once
// Where the texts of 中文文章练习 come from, and what helps type them: the
// clipboard (载文, Ctrl+V), a file (导入文章…), the list of poems, the
// common characters, the texts kept from earlier sessions; 重打, 下一段 and
// 乱序; the Wubi codes of 编码提示. It hands the text run what to type and
// the practice area what to show.

#include "chinese/chinesedata.h"
#include "chinese/codehints.h"
#include "chinese/kepttexts.h"
#include "chinese/texts.h"
#include "engine/textrun.h"
#include "platform/services.h"
#include "window/textpractice.h"

#include <QAction>
#include <QMenu>
#include <functional>
#include <memory>

namespace kelvane {

class TextSupply {
public:
    struct Context {
        TextRun& run;
        Dialogs& dialogs;
        KeptTexts kept;
        QAction* bianmatishi = nullptr; // "code hint": 编码提示 on/off
        // 字符总数: how long a part of a text is.
        std::function<std::size_t()> total;
        std::function<bool()> isEdition98;
        // Asks for the Wubi table; the answer comes to `ready`, at once
        // once read.
        std::function<void(std::function<void(const WubiTableResult&)> ready)> wubiTable;
    };

    explicit TextSupply(Context context);

    // The practice area was made: its buttons lead here.
    void attach(TextPractice& view);

    // The clipboard's text is the passage, cleaned as an import is, and
    // kept for the next start.
    void paste();
    // A file of the learner's (read only), kept the same way.
    void importFile(const QString& path);
    // The menu of texts at the 文章 button.
    void textsMenu();
    // The list of poems over the passage.
    void choosePoem();
    void useCommonBand(CommonBand band);
    void useKept(const KeptText& entry);
    void retype();
    void nextPart();
    void shuffle();

    // 编码提示 was ticked or unticked, or the edition changed: the hint
    // line follows.
    void hintsChanged();

    // The menu last shown by the 文章 button (tests choose from it).
    QMenu* menu() const { return m_menu.get(); }

private:
    void say(const QString& line);
    // Runs `then` once the Wubi table was read (or could not be).
    void askTable(std::function<void()> then);

    Context m_context;
    TextPractice* m_view = nullptr;
    std::unique_ptr<QMenu> m_menu;
    std::shared_ptr<const CodeIndex> m_codes;
    std::shared_ptr<const WubiTable> m_table;
    QString m_tableMessage;
    bool m_tableAsked = false;
};

} // namespace kelvane
