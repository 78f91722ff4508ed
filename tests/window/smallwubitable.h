#pragma once
// A small Wubi table of real codes for the window tests of the code drills,
// written where the drill reads its table, and the window that reads it.

#include "fakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::test {

// A small table of the real codes, heaviest first: every key a..y starts a
// code, as a whole table's do.
inline constexpr std::string_view kTableHeader = "# a small table\n"
                                                 "---\n"
                                                 "name: wubi86\n"
                                                 "columns:\n"
                                                 "  - text\n"
                                                 "  - code\n"
                                                 "  - weight\n"
                                                 "...\n";
struct Row {
    std::string_view character;
    std::vector<std::string_view> codes; // the full code last
};
inline const std::vector<Row> kRows = {
    {"的", {"r", "rqyy"}},        {"一", {"g", "ggll"}},
    {"是", {"j", "jghu"}},        {"了", {"b", "bnh"}},
    {"在", {"d", "dhfd"}},        {"人", {"w", "wwww"}},
    {"有", {"e", "def"}},         {"我", {"q", "trnt"}},
    {"上", {"h", "hhg", "hhgg"}}, {"不", {"i", "gii"}},
    {"为", {"o", "yl", "ylyi"}},  {"这", {"p", "ypi"}},
    {"中", {"k", "khk"}},         {"地", {"f", "fbn"}},
    {"要", {"s", "svf"}},         {"工", {"a", "aaaa"}},
    {"国", {"l", "lgyi"}},        {"同", {"m", "mgkd"}},
    {"和", {"t", "tkg"}},         {"主", {"y", "ygd"}},
    {"产", {"u", "ute"}},         {"民", {"n", "nav"}},
    {"发", {"v", "ntcy"}},        {"以", {"c", "nywy"}},
    {"经", {"x", "xcag"}},        {"您", {"wqin"}},
};

inline std::string tableText(std::size_t rows = kRows.size())
{
    std::string text(kTableHeader);
    int weight = 1000;
    for (std::size_t i = 0; i < rows; ++i) {
        for (const std::string_view code : kRows[i].codes) {
            text += std::string(kRows[i].character) + "\t" + std::string(code) + "\t" +
                    std::to_string(weight) + "\n";
        }
        weight -= 10;
    }
    return text;
}

// The window of a program folder whose Wubi table is `text` (useTable),
// read at once when asked and handed back through the event loop as the
// program's reading thread does; and what the code drills show and hear.
class WubiWindowTest : public WindowTest {
protected:
    void useTable(const std::string& text)
    {
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("数据库")));
        tablePath = folder.path() + QStringLiteral("/wubi86.dict.yaml");
        writeTable(text);
        wubiTable = [this] {
            ++readers;
            return std::make_unique<WubiTableOnDemand>(
                [this] {
                    ++reads;
                    return readWubiTableFile(tablePath);
                },
                [](std::function<void()> job) { job(); });
        };
    }
    void writeTable(const std::string& text)
    {
        QFile file(tablePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    // Chooses the edition (banci1 item), the level (1..20) and the style,
    // and lets the table's answer arrive.
    void chooseStyle(int style, int editionItem, int level)
    {
        controls().banci1[editionItem]->trigger();
        controls().jibie[level - 1]->trigger();
        controls().fengge1[style]->trigger();
        QCoreApplication::sendPostedEvents();
    }
    // The draw that picks item `index` of `size` first.
    static double draw(std::size_t index, std::size_t size)
    {
        return (static_cast<double>(index) + 0.5) / static_cast<double>(size);
    }
    // The draw that picks item `index` right after item `last`, which is
    // not drawn twice running.
    static double drawAfter(std::size_t index, std::size_t last, std::size_t size)
    {
        return draw(index > last ? index - 1 : index, size - 1);
    }
    std::string shown() { return controls().zigen->text().toStdString(); }
    std::string typedShown() { return controls().bianma->text().toStdString(); }
    std::string note() { return controls().shuoming->text().toStdString(); }
    void press(char key) { engine().Form_KeyDown(KeyCode{key == ' ' ? 32 : key - 'a' + 'A'}, 0); }
    void type(std::string_view keys)
    {
        for (const char key : keys) {
            press(key);
        }
    }
    int errorSounds() const
    {
        int plays = 0;
        for (const PlayerCall& call : players[kErrorChannel].calls) {
            plays += call.kind == PlayerCall::Play ? 1 : 0;
        }
        return plays;
    }

    QString tablePath;
    int readers = 0; // readers made: the table asked for
    int reads = 0;   // the file read
};

} // namespace kelvane::test
