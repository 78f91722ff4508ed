/*
 * Keeps the 按薄弱键出题 tick in a small switch file and, at each run start, weights the engine's draws
 * by recent figures from the history. The shared counter in m_request is bumped by every start,
 * untick and reset. Each callback holds the value it was asked with and a weak_ptr to the counter,
 * and it drops a late answer if the counter has moved or is gone. Weights are cleared before each
 * request, so a run draws unweighted until its figures arrive.
 */
#include "historyclient/weakkeypractice.h"

#include "engine/stylesets.h"
#include "history/figures.h"
#include "platform/files.h"

namespace kelvane {

const QString WeakKeyPractice::kSwitchFile = QStringLiteral("数据库/weakkeys");

WeakKeyPractice::WeakKeyPractice(Context context) : m_context(std::move(context)) {}

void WeakKeyPractice::load()
{
    const QString path = m_context.locations.readPath(kSwitchFile);
    const std::optional<QByteArray> line =
        path.isEmpty() ? std::nullopt : readRegularFile(path, 16);
    // Only "1", with surrounding whitespace trimmed, ticks the item; a missing path, a failed read
    // or any other content leaves it unticked.
    m_context.item->setChecked(line && line->trimmed() == "1");
}

void WeakKeyPractice::itemChosen()
{
    m_context.item->setChecked(!m_context.item->isChecked());
    save();
    // Turning the tick off also invalidates a pending request and clears the weights; turning it
    // on takes effect at the next runStarting.
    if (!isOn()) {
        ++*m_request;
        m_context.engine.setDrawWeights(-1, {});
    }
}

void WeakKeyPractice::restoreDefault()
{
    if (!isOn()) {
        return; // nothing to undo, nothing written
    }
    m_context.item->setChecked(false);
    save();
    ++*m_request;
    m_context.engine.setDrawWeights(-1, {});
}

void WeakKeyPractice::save()
{
    const QString path = m_context.locations.savePath(kSwitchFile);
    if (path.isEmpty()) {
        return;
    }
    // A failure leaves the old tick: nothing else to do.
    saveFile(path, isOn() ? QByteArrayLiteral("1\r\n") : QByteArrayLiteral("0\r\n"));
}

void WeakKeyPractice::runStarting()
{
    // Bumped before the check, so even a start with the tick off cancels answers still pending
    // from earlier.
    const int request = ++*m_request;
    m_context.engine.setDrawWeights(-1, {});
    if (!isOn() || m_context.history == nullptr) {
        return;
    }
    std::weak_ptr<int> current = m_request;
    PracticeEngine& engine = m_context.engine;
    const int drawn = engine.displayStyle();
    // Item drills are weighted per style, so the answer is applied only while the engine still
    // shows the style it was asked for.
    if (engine.drawsItems()) {
        // A drill's items (radicals, characters) by their own weakness, as
        // keys by theirs.
        m_context.history->recentItemFigures(
            drawn, [current, request, drawn, &engine](std::vector<ItemFigures> items) {
                const std::shared_ptr<int> latest = current.lock();
                if (!latest || *latest != request || engine.displayStyle() != drawn) {
                    return;
                }
                engine.setDrawWeights(drawn, itemDrawWeights(engine.drilledItems(), items));
            });
        return;
    }
    m_context.history->recentFigures([current, request, &engine](std::vector<KeyFigures> figures) {
        const std::shared_ptr<int> latest = current.lock();
        if (!latest || *latest != request) {
            return; // a later Start or change of the tick came first
        }
        // The style is read when the figures arrive, not when they were asked for.
        const int style = engine.displayStyle();
        engine.setDrawWeights(style, drawWeights(styleSet(style), figures));
    });
}

} // namespace kelvane
