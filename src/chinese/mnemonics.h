#pragma once
// The Wubi radical mnemonics of the 25 letter keys A to Y, editions 86 and 98.
// An entry is zone and position, the key letter, a blank and the rhyme; its
// first three characters ("11G") also name its recording.

#include "chinese/radicals.h"

#include <array>
#include <string_view>

namespace kelvane {

struct MnemonicRow {
    char key;
    std::string_view edition86;
    std::string_view edition98;
};

// In the order the program fills its tables (zone by zone). UTF-8 text.
inline constexpr std::array<MnemonicRow, 25> kMnemonicRows{{
    {'G', "11G 王旁青头兼五一", "11G 王旁青头五夫一"},
    {'F', "12F 土士二干十寸雨", "12F 土干十寸未甘雨"},
    {'D', "13D 大犬三羊古石厂", "13D 大犬戊其古石厂"},
    {'S', "14S 木丁西", "14S 木丁西甫一四里"},
    {'A', "15A 工戈草头右筐七", "15A 工戈草头右筐七"},
    {'H', "21H 目具上止卜虎皮", "21H 目上卜止虎头具"},
    {'J', "22J 日早两竖与虫依", "22J 日早两竖与虫依"},
    {'K', "23K 口与川，字根稀", "23K 口中两川三个竖"},
    {'L', "24L 田甲方框四车力", "24L 田甲方框四车里"},
    {'M', "25M 山由贝，下框几", "25M 山由贝骨下框集"},
    {'T', "31T 禾竹一撇双人立，反文条头共三一", "31T 禾竹反文双人立"},
    {'R', "32R 白手看头三二斤", "32R 白斤气丘叉手提"},
    {'E', "33E 月衫乃用家衣底", "33E 月用力豸毛衣臼"},
    {'W', "34W 人与八，三四里", "34W 人八登头单人几"},
    {'Q', "35Q 金勺缺点无尾鱼，犬旁留义儿一点夕，氏无七", "35Q 金夕鸟儿反犬边鱼"},
    {'Y', "41Y 言文方广在四一，高头一捺谁人去", "41Y 言文方点谁人去"},
    {'U', "42U 立辛两点六门疾", "42U 立辛六羊病门里"},
    {'I', "43I 水旁兴头小倒立", "43I 水族三点鳖头小"},
    {'O', "44O 火业头，四点米", "44O 火业广鹿四点米"},
    {'P', "45P 之宝盖，摘示衣", "45P 之字宝盖补示衣"},
    {'N', "51N 已半巳满不出己，左框折尸心和羽", "51N 已类左框心尸羽"},
    {'B', "52B 子耳了也框向上", "52B 子耳了也乃框皮"},
    {'V', "53V 女刀九臼山朝西", "53V 女刀九艮山西倒"},
    {'C', "54C 又巴马，丢矢矣", "54C 又巴牛厶马失蹄"},
    {'X', "55X 慈母无心弓和匕，幼无力", "55X 幺母贯头弓和匕"},
}};

// The recording's file name: the entry's first three characters.
std::string_view mnemonicSoundName(std::string_view entry);

} // namespace kelvane
