/*
 * Builds the one-line Chinese messages shown when a drill cannot start or an imported file cannot
 * be practised, each by joining fixed wording with the drill name, package, path, file name or
 * number passed in. The fault and problem functions map several enum values onto one shared
 * message, and return an empty string for None or for any value outside their switch.
 */
#include "chinese/messages.h"

namespace kelvane {

std::string packageMissingMessage(std::string_view drill, std::string_view package)
{
    // The package is named twice: once as what is needed, and once inside the apt install command
    // to run.
    return std::string(drill) + "需要软件包 " + std::string(package) +
           "，请先安装它（sudo apt install " + std::string(package) + "）。";
}

std::string noCodeTableMessage(std::string_view drill, const WubiEdition& ticked)
{
    // The edition that has a table is looked up once and named twice, as what the drill has and as
    // the choice to switch to; the ticked edition is named as the one without a table.
    const std::string has(editionName(editionWithTable()));
    return std::string(drill) + "只有 " + has + " 的五笔码表，没有 " +
           std::string(editionName(ticked)) + " 的：请在 选项 → 选择口诀版次 → " + has +
           " 切换后再练。";
}

std::string tableReadingMessage()
{
    return "五笔码表还在读取，" + std::string(kCharacterDrill) + "稍后再开始。";
}

std::string tableUnreadableMessage(std::string_view path, std::string_view drill)
{
    return "五笔码表 " + std::string(path) + " 无法读取（不是普通文件，或没有读取权限），" +
           std::string(drill) + "不能开始。";
}

std::string tableFaultMessage(TableFault fault, std::string_view path)
{
    const std::string file = "五笔码表 " + std::string(path);
    switch (fault) {
    case TableFault::None:
        return {};
    // Header and column faults say the file is not a recognisable table, while the cases below say
    // it is damaged or cut; every case asks for kWubiPackage to be reinstalled.
    case TableFault::NoHeaderEnd:
    case TableFault::UnknownColumns:
        return file + " 不是可识别的码表（文件头不完整或列不对），请重新安装 " +
               std::string(kWubiPackage) + "。";
    case TableFault::NoCharacters:
    case TableFault::MostLinesDamaged:
        return file + " 已损坏，请重新安装 " + std::string(kWubiPackage) + "。";
    case TableFault::MissingKeys:
    case TableFault::Cut:
        return file + " 已损坏：文件不完整（被截断），请重新安装 " + std::string(kWubiPackage) +
               "。";
    }
    return {};
}

std::string poemsUnreadableMessage(std::string_view path)
{
    return "诗词文本 " + std::string(path) + " 无法读取，" + std::string(kTextDrill) + "不能开始。";
}

std::string poemFaultMessage(PoemFault fault, std::string_view path)
{
    switch (fault) {
    case PoemFault::None:
        return {};
    case PoemFault::NoPoems:
    case PoemFault::MostEntriesDamaged:
        return "诗词文本 " + std::string(path) + " 已损坏，请重新安装 " +
               std::string(kPoemPackage) + "。";
    }
    return {};
}

std::string importMessage(ImportProblem problem, std::string_view fileName)
{
    const std::string file = "文件 " + std::string(fileName);
    switch (problem) {
    case ImportProblem::None:
        return {};
    case ImportProblem::Unreadable:
        return file + " 无法读取。";
    case ImportProblem::Empty:
        return file + " 是空的，没有可练习的文字。";
    case ImportProblem::Binary:
        return file + " 不是文本文件，无法导入。";
    case ImportProblem::Encoding:
        return file + " 不是可以识别的中文文本：只能导入 UTF-8、带字节顺序标记的 UTF-16、"
                      "GB18030（GBK）或 Big5 编码的文本。";
    }
    return {};
}

std::string removedCharactersMessage(int removed)
{
    return "已删除 " + std::to_string(removed) +
           " 个输入法无法输入的字符（控制字符、零宽字符等）。";
}

std::string importCutMessage(std::size_t limitBytes)
{
    // Integer division gives whole mebibytes rounded down: a limit of 5242880 bytes reads 5, and
    // any limit under 1048576 bytes reads 0.
    return "文件超过 " + std::to_string(limitBytes / (1024 * 1024)) + " MB，只练习开头的部分。";
}

} // namespace kelvane
