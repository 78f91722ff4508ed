#include "drills/chinesedrills.h"

#include "drills/textsupply.h"
#include "engine/characterdrill.h"
#include "engine/codedrill.h"
#include "engine/radicaldrill.h"
#include "engine/textdrill.h"

#include <algorithm>

namespace kelvane {
namespace {

class Drills final : public ChineseDrills {
public:
    explicit Drills(const ChineseDrillsContext& context)
        : m_x(context),
          m_poems(context.readPoems
                      ? std::make_unique<PoemsOnDemand>(context.readPoems,
                                                        [](std::function<void()> job) { job(); })
                      : installedPoems())
    {
        if (context.keyPresses == nullptr) {
            m_rawKeyPresses = rawKeyPresses(context.window);
        }
        m_data.rhymeTip = context.rhymeTip;
        m_data.poems = m_poems.get();
        m_data.keyPresses =
            context.keyPresses != nullptr ? context.keyPresses : m_rawKeyPresses.get();
        m_data.textPractice = [this] { return &textPractice(); };
    }

    std::unique_ptr<Drill> makeDrill(DrillKind kind, const DrillContext& context) override
    {
        // The code drills ask for the Wubi table the first time one needs it;
        // the answer goes to the engine, which hands it to each.
        context.wubi.wanted = [this] { wantWubiTable(); };
        const DrillContext own{.controls = context.controls,
                               .choices = context.choices,
                               .random = context.random,
                               .sounds = context.sounds,
                               .state = context.state,
                               .report = context.report,
                               .data = m_data,
                               .wubi = context.wubi};
        switch (kind) {
        case DrillKind::Keys:
            break;
        case DrillKind::Radicals:
            return std::make_unique<RadicalDrill>(own);
        case DrillKind::Characters:
            return std::make_unique<CharacterDrill>(own);
        case DrillKind::Text:
            return std::make_unique<TextDrill>(own);
        case DrillKind::ShortCodes:
            return std::make_unique<ShortCodeDrill>(own);
        case DrillKind::Phrases:
            return std::make_unique<PhraseDrill>(own);
        }
        return nullptr;
    }

    TextPractice& textPractice() override
    {
        if (m_textPractice != nullptr) {
            return *m_textPractice;
        }
        // 中文文章练习's passage and typing line fill the practice area in
        // its style; the falling styles' countdown stays over it.
        const Controls& c = m_x.controls;
        m_textPractice = new TextPractice(c.Picture1);
        m_textPractice->setGeometry(c.Picture1->rect());
        m_textPractice->hide();
        c.daojishi[3]->raise();
        c.daojishi[4]->raise();
        m_textPractice->onInputMethod = m_x.textInput;
        m_textPractice->onBackspace = m_x.textBackspace;
        m_textPractice->onImport = [this] { importText(); };
        const RunChoices& choices = m_x.choices;
        m_textSupply = std::make_unique<TextSupply>(TextSupply::Context{
            .run = static_cast<TextDrill&>(m_x.drillOf(DrillKind::Text)).run(),
            .dialogs = m_x.dialogs,
            .kept = KeptTexts(m_x.locations.textsFolder, m_x.locations.makesFolders),
            .bianmatishi = c.bianmatishi,
            .total =
                [&choices] { return static_cast<std::size_t>(std::max(0.0, choices.total())); },
            // No code table of the ticked edition (98): no code hints.
            .isEdition98 = [&choices] { return !wubiEdition(choices.edition()).hasCharacterTable; },
            .wubiTable =
                [this](std::function<void(const WubiTableResult&)> ready) {
                    askWubiTable(std::move(ready));
                },
        });
        m_textSupply->attach(*m_textPractice);
        return *m_textPractice;
    }

    void hintsChanged() override
    {
        if (m_textSupply) {
            m_textSupply->hintsChanged();
        }
    }

    bool pasteKey(const QKeyEvent& event) override
    {
        return m_textPractice != nullptr && m_textPractice->pasteKey(event);
    }

private:
    // The Wubi table for whoever asks (the code drills, 编码提示, the common
    // characters): read once, off the window's thread; `ready` is called
    // once it is.
    void askWubiTable(std::function<void(const WubiTableResult&)> ready)
    {
        if (!m_wubiTable) {
            m_wubiTable =
                m_x.wubiTable ? m_x.wubiTable() : installedWubiTable(m_x.locations.dataFolder);
        }
        m_wubiTable->request(std::move(ready));
    }

    void wantWubiTable()
    {
        if (m_engineAskedTable) {
            return; // its answer comes, or came, to the engine
        }
        m_engineAskedTable = true;
        askWubiTable(m_x.wubiTableRead);
    }

    // 导入文章…: a text file of the learner's.
    void importText()
    {
        const std::optional<QString> path =
            m_x.dialogs.openFileName(&m_x.window, QStringLiteral("导入文章"),
                                     QStringLiteral("文本文件 (*.txt);;所有文件 (*)"));
        if (path && m_textSupply) {
            m_textSupply->importFile(*path);
        }
    }

    ChineseDrillsContext m_x;
    std::unique_ptr<PoemsOnDemand> m_poems;
    std::unique_ptr<KeyPresses> m_rawKeyPresses; // when no other counter was given
    DrillData m_data;
    std::unique_ptr<WubiTableOnDemand> m_wubiTable; // made when first wanted
    bool m_engineAskedTable = false;
    TextPractice* m_textPractice = nullptr; // owned by the practice area; made late
    std::unique_ptr<TextSupply> m_textSupply;
};

} // namespace

ChineseDrills* openChineseDrills(const ChineseDrillsContext& context)
{
    return new Drills(context);
}

} // namespace kelvane
