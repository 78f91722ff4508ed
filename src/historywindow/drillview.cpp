/*
 * Turns a DrillSummary and a weakest-items list into the history window's text. Each drill kind
 * gets a line with its runs, counts, accuracy and mean time. Text runs get a line with their
 * averages and most mistyped characters. A share or mean with nothing to divide by shows as a
 * dash.
 */
#include "historywindow/drillview.h"

#include "chinese/textjudge.h"
#include "history/runkinds.h"

#include <QStringList>
#include <cmath>

namespace kelvane {
namespace {

QString figure(std::optional<double> value, int decimals)
{
    return QString::fromStdString(figureText(value, decimals));
}

QString percent(long long part, long long whole)
{
    // Rounded to one decimal: 2 of 3 gives round(666.67) / 10, which is 66.7%.
    if (whole <= 0) {
        return QStringLiteral("—");
    }
    return QString::number(
               std::round(1000.0 * static_cast<double>(part) / static_cast<double>(whole)) / 10) +
           QLatin1Char('%');
}

QString meanMs(const ItemFigures& f)
{
    if (f.answerCount <= 0) {
        return QStringLiteral("—");
    }
    // Rounded to whole milliseconds: 1000 ms over 3 answers shows 333 毫秒.
    return QString::number(std::llround(static_cast<double>(f.answerMsSum) /
                                        static_cast<double>(f.answerCount))) +
           QStringLiteral(" 毫秒");
}

QString itemsLine(std::string_view name, qint64 runs, const ItemFigures& f)
{
    // Accuracy counts only answered items, right over right + wrong. So 8 right and 2 wrong gives
    // 80%, whatever the shown count.
    return QStringLiteral("%1：练习 %2 次，出现 %3 个，答对 %4，答错 %5，正确率 %6，平均用时 %7")
        .arg(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())))
        .arg(runs)
        .arg(f.shown)
        .arg(f.right)
        .arg(f.wrong)
        .arg(percent(f.right, f.right + f.wrong), meanMs(f));
}

QString textLine(const DrillSummary& d)
{
    // The four formatted figures fill %2 to %5 in one call, between the run count in %1 and the
    // corrections in %6.
    QString line = QStringLiteral("文章：练习 %1 次，速度 %2 字/分，正确率 %3%，击键 %4 键/秒，"
                                  "码长 %5，回改 %6 次")
                       .arg(d.textRuns)
                       .arg(figure(d.textSpeed, 1), figure(d.textAccuracy, 1),
                            figure(d.textKeysPerSecond, 2), figure(d.textKeysPerCharacter, 2))
                       .arg(d.textCorrections);
    if (!d.wrongCharacters.empty()) {
        QStringList wrong;
        for (const WrongCharacterCount& w : d.wrongCharacters) {
            wrong << QStringLiteral("%1→%2×%3")
                         .arg(QString::fromStdString(w.expected), QString::fromStdString(w.typed))
                         .arg(w.times);
        }
        line += QStringLiteral("；常打错：") + wrong.join(QStringLiteral("、"));
    }
    return line;
}

} // namespace

QString drillFiguresText(const DrillSummary& drill, std::optional<RunKind> kind)
{
    // When a kind is given, only that kind's line is shown, even at zero runs; without one, every
    // kind that has runs is shown.
    const auto wanted = [&](RunKind k, qint64 runs) { return kind ? *kind == k : runs > 0; };
    QStringList lines;
    for (const DrillSummary::Items& items : drill.items) {
        if (wanted(items.kind, items.runs)) {
            lines << itemsLine(runKindRow(items.kind).name, items.runs, items.together);
        }
    }
    if (wanted(RunKind::Text, drill.textRuns)) {
        lines << textLine(drill);
    }
    return lines.join(QLatin1Char('\n'));
}

QString weakestItemsText(const std::vector<ItemFigures>& weakest)
{
    QStringList lines;
    for (const ItemFigures& f : weakest) {
        // The miss rate is wrong over right + wrong, and the mean time is added only for items
        // with timed answers.
        QString line =
            QStringLiteral("%1　失误率 %2")
                .arg(QString::fromStdString(f.item), percent(f.wrong, f.right + f.wrong));
        if (f.answerCount > 0) {
            line += QStringLiteral("，平均用时 %1").arg(meanMs(f));
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace kelvane
