#pragma once
// The Wubi radicals (字根) of editions 86 and 98 as data, one record per
// radical, and which of them a level of the radical drill asks for. The
// radicals Unicode has no character for are left out (docs/wubi.md lists
// them).

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace kelvane {

// The Wubi edition: the mnemonics and radicals of 86 or of 98 (banci1).
enum class Edition { E86, E98 };

struct Radical {
    std::string_view glyph; // one character, UTF-8
    char key;               // the letter key that types it, 'A'..'Y'
    // The clause of the key's rhyme (字根口诀) it belongs to, as that
    // edition's mnemonic entry writes it between commas.
    std::string_view rhyme;
};

// The 25 keys in the order the zones teach them: zone 1 (横区) G F D S A,
// then 竖 H..M, 撇 T..Q, 点 Y..P and 折 N..X.
inline constexpr std::string_view kZoneKeys = "GFDSAHJKLMTREWQYUIOPNBVCX";
inline constexpr int kKeysPerZone = 5;

// One row per radical, key by key in zone order, each key's own radical
// first; the code point follows each glyph, since several look alike.
// clang-format off
inline constexpr auto kRadicals86 = std::to_array<Radical>({
    {.glyph = "王", .key = 'G', .rhyme = "王旁青头兼五一"},  // U+738B
    {.glyph = "龶", .key = 'G', .rhyme = "王旁青头兼五一"},  // U+9FB6
    {.glyph = "五", .key = 'G', .rhyme = "王旁青头兼五一"},  // U+4E94
    {.glyph = "一", .key = 'G', .rhyme = "王旁青头兼五一"},  // U+4E00
    {.glyph = "戋", .key = 'G', .rhyme = "王旁青头兼五一"},  // U+620B
    {.glyph = "土", .key = 'F', .rhyme = "土士二干十寸雨"},  // U+571F
    {.glyph = "士", .key = 'F', .rhyme = "土士二干十寸雨"},  // U+58EB
    {.glyph = "二", .key = 'F', .rhyme = "土士二干十寸雨"},  // U+4E8C
    {.glyph = "干", .key = 'F', .rhyme = "土士二干十寸雨"},  // U+5E72
    {.glyph = "十", .key = 'F', .rhyme = "土士二干十寸雨"},  // U+5341
    {.glyph = "寸", .key = 'F', .rhyme = "土士二干十寸雨"},  // U+5BF8
    {.glyph = "雨", .key = 'F', .rhyme = "土士二干十寸雨"},  // U+96E8
    {.glyph = "⻗", .key = 'F', .rhyme = "土士二干十寸雨"},  // U+2ED7
    {.glyph = "大", .key = 'D', .rhyme = "大犬三羊古石厂"},  // U+5927
    {.glyph = "犬", .key = 'D', .rhyme = "大犬三羊古石厂"},  // U+72AC
    {.glyph = "三", .key = 'D', .rhyme = "大犬三羊古石厂"},  // U+4E09
    {.glyph = "古", .key = 'D', .rhyme = "大犬三羊古石厂"},  // U+53E4
    {.glyph = "石", .key = 'D', .rhyme = "大犬三羊古石厂"},  // U+77F3
    {.glyph = "厂", .key = 'D', .rhyme = "大犬三羊古石厂"},  // U+5382
    {.glyph = "⺁", .key = 'D', .rhyme = "大犬三羊古石厂"},  // U+2E81
    {.glyph = "丆", .key = 'D', .rhyme = "大犬三羊古石厂"},  // U+4E06
    {.glyph = "𠂇", .key = 'D', .rhyme = "大犬三羊古石厂"},  // U+20087
    {.glyph = "木", .key = 'S', .rhyme = "木丁西"},  // U+6728
    {.glyph = "丁", .key = 'S', .rhyme = "木丁西"},  // U+4E01
    {.glyph = "西", .key = 'S', .rhyme = "木丁西"},  // U+897F
    {.glyph = "覀", .key = 'S', .rhyme = "木丁西"},  // U+8980
    {.glyph = "工", .key = 'A', .rhyme = "工戈草头右筐七"},  // U+5DE5
    {.glyph = "戈", .key = 'A', .rhyme = "工戈草头右筐七"},  // U+6208
    {.glyph = "艹", .key = 'A', .rhyme = "工戈草头右筐七"},  // U+8279
    {.glyph = "廾", .key = 'A', .rhyme = "工戈草头右筐七"},  // U+5EFE
    {.glyph = "廿", .key = 'A', .rhyme = "工戈草头右筐七"},  // U+5EFF
    {.glyph = "匚", .key = 'A', .rhyme = "工戈草头右筐七"},  // U+531A
    {.glyph = "七", .key = 'A', .rhyme = "工戈草头右筐七"},  // U+4E03
    {.glyph = "弋", .key = 'A', .rhyme = "工戈草头右筐七"},  // U+5F0B
    {.glyph = "目", .key = 'H', .rhyme = "目具上止卜虎皮"},  // U+76EE
    {.glyph = "上", .key = 'H', .rhyme = "目具上止卜虎皮"},  // U+4E0A
    {.glyph = "止", .key = 'H', .rhyme = "目具上止卜虎皮"},  // U+6B62
    {.glyph = "龰", .key = 'H', .rhyme = "目具上止卜虎皮"},  // U+9FB0
    {.glyph = "卜", .key = 'H', .rhyme = "目具上止卜虎皮"},  // U+535C
    {.glyph = "⺊", .key = 'H', .rhyme = "目具上止卜虎皮"},  // U+2E8A
    {.glyph = "丨", .key = 'H', .rhyme = "目具上止卜虎皮"},  // U+4E28
    {.glyph = "虍", .key = 'H', .rhyme = "目具上止卜虎皮"},  // U+864D
    {.glyph = "日", .key = 'J', .rhyme = "日早两竖与虫依"},  // U+65E5
    {.glyph = "曰", .key = 'J', .rhyme = "日早两竖与虫依"},  // U+66F0
    {.glyph = "⺜", .key = 'J', .rhyme = "日早两竖与虫依"},  // U+2E9C
    {.glyph = "早", .key = 'J', .rhyme = "日早两竖与虫依"},  // U+65E9
    {.glyph = "刂", .key = 'J', .rhyme = "日早两竖与虫依"},  // U+5202
    {.glyph = "虫", .key = 'J', .rhyme = "日早两竖与虫依"},  // U+866B
    {.glyph = "口", .key = 'K', .rhyme = "口与川"},  // U+53E3
    {.glyph = "川", .key = 'K', .rhyme = "口与川"},  // U+5DDD
    {.glyph = "田", .key = 'L', .rhyme = "田甲方框四车力"},  // U+7530
    {.glyph = "甲", .key = 'L', .rhyme = "田甲方框四车力"},  // U+7532
    {.glyph = "囗", .key = 'L', .rhyme = "田甲方框四车力"},  // U+56D7
    {.glyph = "四", .key = 'L', .rhyme = "田甲方框四车力"},  // U+56DB
    {.glyph = "罒", .key = 'L', .rhyme = "田甲方框四车力"},  // U+7F52
    {.glyph = "皿", .key = 'L', .rhyme = "田甲方框四车力"},  // U+76BF
    {.glyph = "车", .key = 'L', .rhyme = "田甲方框四车力"},  // U+8F66
    {.glyph = "力", .key = 'L', .rhyme = "田甲方框四车力"},  // U+529B
    {.glyph = "山", .key = 'M', .rhyme = "山由贝"},  // U+5C71
    {.glyph = "由", .key = 'M', .rhyme = "山由贝"},  // U+7531
    {.glyph = "贝", .key = 'M', .rhyme = "山由贝"},  // U+8D1D
    {.glyph = "冂", .key = 'M', .rhyme = "下框几"},  // U+5182
    {.glyph = "几", .key = 'M', .rhyme = "下框几"},  // U+51E0
    {.glyph = "禾", .key = 'T', .rhyme = "禾竹一撇双人立"},  // U+79BE
    {.glyph = "竹", .key = 'T', .rhyme = "禾竹一撇双人立"},  // U+7AF9
    {.glyph = "⺮", .key = 'T', .rhyme = "禾竹一撇双人立"},  // U+2EAE
    {.glyph = "丿", .key = 'T', .rhyme = "禾竹一撇双人立"},  // U+4E3F
    {.glyph = "彳", .key = 'T', .rhyme = "禾竹一撇双人立"},  // U+5F73
    {.glyph = "𠂉", .key = 'T', .rhyme = "禾竹一撇双人立"},  // U+20089
    {.glyph = "攵", .key = 'T', .rhyme = "反文条头共三一"},  // U+6535
    {.glyph = "夂", .key = 'T', .rhyme = "反文条头共三一"},  // U+5902
    {.glyph = "白", .key = 'R', .rhyme = "白手看头三二斤"},  // U+767D
    {.glyph = "手", .key = 'R', .rhyme = "白手看头三二斤"},  // U+624B
    {.glyph = "扌", .key = 'R', .rhyme = "白手看头三二斤"},  // U+624C
    {.glyph = "龵", .key = 'R', .rhyme = "白手看头三二斤"},  // U+9FB5
    {.glyph = "斤", .key = 'R', .rhyme = "白手看头三二斤"},  // U+65A4
    {.glyph = "⺧", .key = 'R', .rhyme = "白手看头三二斤"},  // U+2EA7
    {.glyph = "𠂆", .key = 'R', .rhyme = "白手看头三二斤"},  // U+20086
    {.glyph = "月", .key = 'E', .rhyme = "月衫乃用家衣底"},  // U+6708
    {.glyph = "⺝", .key = 'E', .rhyme = "月衫乃用家衣底"},  // U+2E9D
    {.glyph = "彡", .key = 'E', .rhyme = "月衫乃用家衣底"},  // U+5F61
    {.glyph = "乃", .key = 'E', .rhyme = "月衫乃用家衣底"},  // U+4E43
    {.glyph = "用", .key = 'E', .rhyme = "月衫乃用家衣底"},  // U+7528
    {.glyph = "豕", .key = 'E', .rhyme = "月衫乃用家衣底"},  // U+8C55
    {.glyph = "豸", .key = 'E', .rhyme = "月衫乃用家衣底"},  // U+8C78
    {.glyph = "𧘇", .key = 'E', .rhyme = "月衫乃用家衣底"},  // U+27607
    {.glyph = "人", .key = 'W', .rhyme = "人与八"},  // U+4EBA
    {.glyph = "亻", .key = 'W', .rhyme = "人与八"},  // U+4EBB
    {.glyph = "八", .key = 'W', .rhyme = "人与八"},  // U+516B
    {.glyph = "癶", .key = 'W', .rhyme = "三四里"},  // U+7676
    {.glyph = "金", .key = 'Q', .rhyme = "金勺缺点无尾鱼"},  // U+91D1
    {.glyph = "钅", .key = 'Q', .rhyme = "金勺缺点无尾鱼"},  // U+9485
    {.glyph = "勹", .key = 'Q', .rhyme = "金勺缺点无尾鱼"},  // U+52F9
    {.glyph = "⺈", .key = 'Q', .rhyme = "金勺缺点无尾鱼"},  // U+2E88
    {.glyph = "鱼", .key = 'Q', .rhyme = "金勺缺点无尾鱼"},  // U+9C7C
    {.glyph = "犭", .key = 'Q', .rhyme = "犬旁留义儿一点夕"},  // U+72AD
    {.glyph = "乂", .key = 'Q', .rhyme = "犬旁留义儿一点夕"},  // U+4E42
    {.glyph = "儿", .key = 'Q', .rhyme = "犬旁留义儿一点夕"},  // U+513F
    {.glyph = "夕", .key = 'Q', .rhyme = "犬旁留义儿一点夕"},  // U+5915
    {.glyph = "言", .key = 'Y', .rhyme = "言文方广在四一"},  // U+8A00
    {.glyph = "讠", .key = 'Y', .rhyme = "言文方广在四一"},  // U+8BA0
    {.glyph = "文", .key = 'Y', .rhyme = "言文方广在四一"},  // U+6587
    {.glyph = "方", .key = 'Y', .rhyme = "言文方广在四一"},  // U+65B9
    {.glyph = "广", .key = 'Y', .rhyme = "言文方广在四一"},  // U+5E7F
    {.glyph = "丶", .key = 'Y', .rhyme = "言文方广在四一"},  // U+4E36
    {.glyph = "亠", .key = 'Y', .rhyme = "高头一捺谁人去"},  // U+4EA0
    {.glyph = "㇏", .key = 'Y', .rhyme = "高头一捺谁人去"},  // U+31CF
    {.glyph = "立", .key = 'U', .rhyme = "立辛两点六门疾"},  // U+7ACB
    {.glyph = "辛", .key = 'U', .rhyme = "立辛两点六门疾"},  // U+8F9B
    {.glyph = "冫", .key = 'U', .rhyme = "立辛两点六门疾"},  // U+51AB
    {.glyph = "丷", .key = 'U', .rhyme = "立辛两点六门疾"},  // U+4E37
    {.glyph = "六", .key = 'U', .rhyme = "立辛两点六门疾"},  // U+516D
    {.glyph = "门", .key = 'U', .rhyme = "立辛两点六门疾"},  // U+95E8
    {.glyph = "疒", .key = 'U', .rhyme = "立辛两点六门疾"},  // U+7592
    {.glyph = "丬", .key = 'U', .rhyme = "立辛两点六门疾"},  // U+4E2C
    {.glyph = "水", .key = 'I', .rhyme = "水旁兴头小倒立"},  // U+6C34
    {.glyph = "氵", .key = 'I', .rhyme = "水旁兴头小倒立"},  // U+6C35
    {.glyph = "氺", .key = 'I', .rhyme = "水旁兴头小倒立"},  // U+6C3A
    {.glyph = "小", .key = 'I', .rhyme = "水旁兴头小倒立"},  // U+5C0F
    {.glyph = "⺌", .key = 'I', .rhyme = "水旁兴头小倒立"},  // U+2E8C
    {.glyph = "火", .key = 'O', .rhyme = "火业头"},  // U+706B
    {.glyph = "业", .key = 'O', .rhyme = "火业头"},  // U+4E1A
    {.glyph = "灬", .key = 'O', .rhyme = "四点米"},  // U+706C
    {.glyph = "米", .key = 'O', .rhyme = "四点米"},  // U+7C73
    {.glyph = "之", .key = 'P', .rhyme = "之宝盖"},  // U+4E4B
    {.glyph = "辶", .key = 'P', .rhyme = "之宝盖"},  // U+8FB6
    {.glyph = "廴", .key = 'P', .rhyme = "之宝盖"},  // U+5EF4
    {.glyph = "宀", .key = 'P', .rhyme = "之宝盖"},  // U+5B80
    {.glyph = "冖", .key = 'P', .rhyme = "之宝盖"},  // U+5196
    {.glyph = "礻", .key = 'P', .rhyme = "摘示衣"},  // U+793B
    {.glyph = "衤", .key = 'P', .rhyme = "摘示衣"},  // U+8864
    {.glyph = "已", .key = 'N', .rhyme = "已半巳满不出己"},  // U+5DF2
    {.glyph = "巳", .key = 'N', .rhyme = "已半巳满不出己"},  // U+5DF3
    {.glyph = "己", .key = 'N', .rhyme = "已半巳满不出己"},  // U+5DF1
    {.glyph = "乙", .key = 'N', .rhyme = "已半巳满不出己"},  // U+4E59
    {.glyph = "尸", .key = 'N', .rhyme = "左框折尸心和羽"},  // U+5C38
    {.glyph = "心", .key = 'N', .rhyme = "左框折尸心和羽"},  // U+5FC3
    {.glyph = "忄", .key = 'N', .rhyme = "左框折尸心和羽"},  // U+5FC4
    {.glyph = "⺗", .key = 'N', .rhyme = "左框折尸心和羽"},  // U+2E97
    {.glyph = "羽", .key = 'N', .rhyme = "左框折尸心和羽"},  // U+7FBD
    {.glyph = "子", .key = 'B', .rhyme = "子耳了也框向上"},  // U+5B50
    {.glyph = "孑", .key = 'B', .rhyme = "子耳了也框向上"},  // U+5B51
    {.glyph = "耳", .key = 'B', .rhyme = "子耳了也框向上"},  // U+8033
    {.glyph = "了", .key = 'B', .rhyme = "子耳了也框向上"},  // U+4E86
    {.glyph = "也", .key = 'B', .rhyme = "子耳了也框向上"},  // U+4E5F
    {.glyph = "凵", .key = 'B', .rhyme = "子耳了也框向上"},  // U+51F5
    {.glyph = "阝", .key = 'B', .rhyme = "子耳了也框向上"},  // U+961D
    {.glyph = "卩", .key = 'B', .rhyme = "子耳了也框向上"},  // U+5369
    {.glyph = "女", .key = 'V', .rhyme = "女刀九臼山朝西"},  // U+5973
    {.glyph = "刀", .key = 'V', .rhyme = "女刀九臼山朝西"},  // U+5200
    {.glyph = "九", .key = 'V', .rhyme = "女刀九臼山朝西"},  // U+4E5D
    {.glyph = "臼", .key = 'V', .rhyme = "女刀九臼山朝西"},  // U+81FC
    {.glyph = "彐", .key = 'V', .rhyme = "女刀九臼山朝西"},  // U+5F50
    {.glyph = "巛", .key = 'V', .rhyme = "女刀九臼山朝西"},  // U+5DDB
    {.glyph = "又", .key = 'C', .rhyme = "又巴马"},  // U+53C8
    {.glyph = "巴", .key = 'C', .rhyme = "又巴马"},  // U+5DF4
    {.glyph = "马", .key = 'C', .rhyme = "又巴马"},  // U+9A6C
    {.glyph = "厶", .key = 'C', .rhyme = "丢矢矣"},  // U+53B6
    {.glyph = "弓", .key = 'X', .rhyme = "慈母无心弓和匕"},  // U+5F13
    {.glyph = "匕", .key = 'X', .rhyme = "慈母无心弓和匕"},  // U+5315
    {.glyph = "幺", .key = 'X', .rhyme = "幼无力"},  // U+5E7A
    {.glyph = "纟", .key = 'X', .rhyme = "幼无力"},  // U+7E9F
});

inline constexpr auto kRadicals98 = std::to_array<Radical>({
    {.glyph = "王", .key = 'G', .rhyme = "王旁青头五夫一"},  // U+738B
    {.glyph = "龶", .key = 'G', .rhyme = "王旁青头五夫一"},  // U+9FB6
    {.glyph = "五", .key = 'G', .rhyme = "王旁青头五夫一"},  // U+4E94
    {.glyph = "夫", .key = 'G', .rhyme = "王旁青头五夫一"},  // U+592B
    {.glyph = "一", .key = 'G', .rhyme = "王旁青头五夫一"},  // U+4E00
    {.glyph = "土", .key = 'F', .rhyme = "土干十寸未甘雨"},  // U+571F
    {.glyph = "士", .key = 'F', .rhyme = "土干十寸未甘雨"},  // U+58EB
    {.glyph = "干", .key = 'F', .rhyme = "土干十寸未甘雨"},  // U+5E72
    {.glyph = "十", .key = 'F', .rhyme = "土干十寸未甘雨"},  // U+5341
    {.glyph = "寸", .key = 'F', .rhyme = "土干十寸未甘雨"},  // U+5BF8
    {.glyph = "未", .key = 'F', .rhyme = "土干十寸未甘雨"},  // U+672A
    {.glyph = "甘", .key = 'F', .rhyme = "土干十寸未甘雨"},  // U+7518
    {.glyph = "雨", .key = 'F', .rhyme = "土干十寸未甘雨"},  // U+96E8
    {.glyph = "二", .key = 'F', .rhyme = "土干十寸未甘雨"},  // U+4E8C
    {.glyph = "大", .key = 'D', .rhyme = "大犬戊其古石厂"},  // U+5927
    {.glyph = "犬", .key = 'D', .rhyme = "大犬戊其古石厂"},  // U+72AC
    {.glyph = "戊", .key = 'D', .rhyme = "大犬戊其古石厂"},  // U+620A
    {.glyph = "其", .key = 'D', .rhyme = "大犬戊其古石厂"},  // U+5176
    {.glyph = "古", .key = 'D', .rhyme = "大犬戊其古石厂"},  // U+53E4
    {.glyph = "石", .key = 'D', .rhyme = "大犬戊其古石厂"},  // U+77F3
    {.glyph = "厂", .key = 'D', .rhyme = "大犬戊其古石厂"},  // U+5382
    {.glyph = "三", .key = 'D', .rhyme = "大犬戊其古石厂"},  // U+4E09
    {.glyph = "木", .key = 'S', .rhyme = "木丁西甫一四里"},  // U+6728
    {.glyph = "丁", .key = 'S', .rhyme = "木丁西甫一四里"},  // U+4E01
    {.glyph = "西", .key = 'S', .rhyme = "木丁西甫一四里"},  // U+897F
    {.glyph = "覀", .key = 'S', .rhyme = "木丁西甫一四里"},  // U+8980
    {.glyph = "甫", .key = 'S', .rhyme = "木丁西甫一四里"},  // U+752B
    {.glyph = "工", .key = 'A', .rhyme = "工戈草头右筐七"},  // U+5DE5
    {.glyph = "戈", .key = 'A', .rhyme = "工戈草头右筐七"},  // U+6208
    {.glyph = "艹", .key = 'A', .rhyme = "工戈草头右筐七"},  // U+8279
    {.glyph = "廾", .key = 'A', .rhyme = "工戈草头右筐七"},  // U+5EFE
    {.glyph = "廿", .key = 'A', .rhyme = "工戈草头右筐七"},  // U+5EFF
    {.glyph = "匚", .key = 'A', .rhyme = "工戈草头右筐七"},  // U+531A
    {.glyph = "七", .key = 'A', .rhyme = "工戈草头右筐七"},  // U+4E03
    {.glyph = "弋", .key = 'A', .rhyme = "工戈草头右筐七"},  // U+5F0B
    {.glyph = "目", .key = 'H', .rhyme = "目上卜止虎头具"},  // U+76EE
    {.glyph = "上", .key = 'H', .rhyme = "目上卜止虎头具"},  // U+4E0A
    {.glyph = "卜", .key = 'H', .rhyme = "目上卜止虎头具"},  // U+535C
    {.glyph = "⺊", .key = 'H', .rhyme = "目上卜止虎头具"},  // U+2E8A
    {.glyph = "止", .key = 'H', .rhyme = "目上卜止虎头具"},  // U+6B62
    {.glyph = "虍", .key = 'H', .rhyme = "目上卜止虎头具"},  // U+864D
    {.glyph = "丨", .key = 'H', .rhyme = "目上卜止虎头具"},  // U+4E28
    {.glyph = "日", .key = 'J', .rhyme = "日早两竖与虫依"},  // U+65E5
    {.glyph = "曰", .key = 'J', .rhyme = "日早两竖与虫依"},  // U+66F0
    {.glyph = "⺜", .key = 'J', .rhyme = "日早两竖与虫依"},  // U+2E9C
    {.glyph = "早", .key = 'J', .rhyme = "日早两竖与虫依"},  // U+65E9
    {.glyph = "刂", .key = 'J', .rhyme = "日早两竖与虫依"},  // U+5202
    {.glyph = "虫", .key = 'J', .rhyme = "日早两竖与虫依"},  // U+866B
    {.glyph = "口", .key = 'K', .rhyme = "口中两川三个竖"},  // U+53E3
    {.glyph = "中", .key = 'K', .rhyme = "口中两川三个竖"},  // U+4E2D
    {.glyph = "川", .key = 'K', .rhyme = "口中两川三个竖"},  // U+5DDD
    {.glyph = "田", .key = 'L', .rhyme = "田甲方框四车里"},  // U+7530
    {.glyph = "甲", .key = 'L', .rhyme = "田甲方框四车里"},  // U+7532
    {.glyph = "囗", .key = 'L', .rhyme = "田甲方框四车里"},  // U+56D7
    {.glyph = "四", .key = 'L', .rhyme = "田甲方框四车里"},  // U+56DB
    {.glyph = "罒", .key = 'L', .rhyme = "田甲方框四车里"},  // U+7F52
    {.glyph = "皿", .key = 'L', .rhyme = "田甲方框四车里"},  // U+76BF
    {.glyph = "车", .key = 'L', .rhyme = "田甲方框四车里"},  // U+8F66
    {.glyph = "山", .key = 'M', .rhyme = "山由贝骨下框集"},  // U+5C71
    {.glyph = "由", .key = 'M', .rhyme = "山由贝骨下框集"},  // U+7531
    {.glyph = "贝", .key = 'M', .rhyme = "山由贝骨下框集"},  // U+8D1D
    {.glyph = "骨", .key = 'M', .rhyme = "山由贝骨下框集"},  // U+9AA8
    {.glyph = "冂", .key = 'M', .rhyme = "山由贝骨下框集"},  // U+5182
    {.glyph = "禾", .key = 'T', .rhyme = "禾竹反文双人立"},  // U+79BE
    {.glyph = "竹", .key = 'T', .rhyme = "禾竹反文双人立"},  // U+7AF9
    {.glyph = "⺮", .key = 'T', .rhyme = "禾竹反文双人立"},  // U+2EAE
    {.glyph = "攵", .key = 'T', .rhyme = "禾竹反文双人立"},  // U+6535
    {.glyph = "夂", .key = 'T', .rhyme = "禾竹反文双人立"},  // U+5902
    {.glyph = "彳", .key = 'T', .rhyme = "禾竹反文双人立"},  // U+5F73
    {.glyph = "丿", .key = 'T', .rhyme = "禾竹反文双人立"},  // U+4E3F
    {.glyph = "白", .key = 'R', .rhyme = "白斤气丘叉手提"},  // U+767D
    {.glyph = "斤", .key = 'R', .rhyme = "白斤气丘叉手提"},  // U+65A4
    {.glyph = "气", .key = 'R', .rhyme = "白斤气丘叉手提"},  // U+6C14
    {.glyph = "丘", .key = 'R', .rhyme = "白斤气丘叉手提"},  // U+4E18
    {.glyph = "乂", .key = 'R', .rhyme = "白斤气丘叉手提"},  // U+4E42
    {.glyph = "手", .key = 'R', .rhyme = "白斤气丘叉手提"},  // U+624B
    {.glyph = "扌", .key = 'R', .rhyme = "白斤气丘叉手提"},  // U+624C
    {.glyph = "龵", .key = 'R', .rhyme = "白斤气丘叉手提"},  // U+9FB5
    {.glyph = "月", .key = 'E', .rhyme = "月用力豸毛衣臼"},  // U+6708
    {.glyph = "⺝", .key = 'E', .rhyme = "月用力豸毛衣臼"},  // U+2E9D
    {.glyph = "用", .key = 'E', .rhyme = "月用力豸毛衣臼"},  // U+7528
    {.glyph = "力", .key = 'E', .rhyme = "月用力豸毛衣臼"},  // U+529B
    {.glyph = "豸", .key = 'E', .rhyme = "月用力豸毛衣臼"},  // U+8C78
    {.glyph = "毛", .key = 'E', .rhyme = "月用力豸毛衣臼"},  // U+6BDB
    {.glyph = "臼", .key = 'E', .rhyme = "月用力豸毛衣臼"},  // U+81FC
    {.glyph = "𧘇", .key = 'E', .rhyme = "月用力豸毛衣臼"},  // U+27607
    {.glyph = "人", .key = 'W', .rhyme = "人八登头单人几"},  // U+4EBA
    {.glyph = "亻", .key = 'W', .rhyme = "人八登头单人几"},  // U+4EBB
    {.glyph = "八", .key = 'W', .rhyme = "人八登头单人几"},  // U+516B
    {.glyph = "癶", .key = 'W', .rhyme = "人八登头单人几"},  // U+7676
    {.glyph = "几", .key = 'W', .rhyme = "人八登头单人几"},  // U+51E0
    {.glyph = "金", .key = 'Q', .rhyme = "金夕鸟儿反犬边鱼"},  // U+91D1
    {.glyph = "钅", .key = 'Q', .rhyme = "金夕鸟儿反犬边鱼"},  // U+9485
    {.glyph = "夕", .key = 'Q', .rhyme = "金夕鸟儿反犬边鱼"},  // U+5915
    {.glyph = "鸟", .key = 'Q', .rhyme = "金夕鸟儿反犬边鱼"},  // U+9E1F
    {.glyph = "儿", .key = 'Q', .rhyme = "金夕鸟儿反犬边鱼"},  // U+513F
    {.glyph = "犭", .key = 'Q', .rhyme = "金夕鸟儿反犬边鱼"},  // U+72AD
    {.glyph = "鱼", .key = 'Q', .rhyme = "金夕鸟儿反犬边鱼"},  // U+9C7C
    {.glyph = "勹", .key = 'Q', .rhyme = "金夕鸟儿反犬边鱼"},  // U+52F9
    {.glyph = "⺈", .key = 'Q', .rhyme = "金夕鸟儿反犬边鱼"},  // U+2E88
    {.glyph = "言", .key = 'Y', .rhyme = "言文方点谁人去"},  // U+8A00
    {.glyph = "讠", .key = 'Y', .rhyme = "言文方点谁人去"},  // U+8BA0
    {.glyph = "文", .key = 'Y', .rhyme = "言文方点谁人去"},  // U+6587
    {.glyph = "方", .key = 'Y', .rhyme = "言文方点谁人去"},  // U+65B9
    {.glyph = "丶", .key = 'Y', .rhyme = "言文方点谁人去"},  // U+4E36
    {.glyph = "亠", .key = 'Y', .rhyme = "言文方点谁人去"},  // U+4EA0
    {.glyph = "立", .key = 'U', .rhyme = "立辛六羊病门里"},  // U+7ACB
    {.glyph = "辛", .key = 'U', .rhyme = "立辛六羊病门里"},  // U+8F9B
    {.glyph = "六", .key = 'U', .rhyme = "立辛六羊病门里"},  // U+516D
    {.glyph = "⺶", .key = 'U', .rhyme = "立辛六羊病门里"},  // U+2EB6
    {.glyph = "疒", .key = 'U', .rhyme = "立辛六羊病门里"},  // U+7592
    {.glyph = "门", .key = 'U', .rhyme = "立辛六羊病门里"},  // U+95E8
    {.glyph = "冫", .key = 'U', .rhyme = "立辛六羊病门里"},  // U+51AB
    {.glyph = "丷", .key = 'U', .rhyme = "立辛六羊病门里"},  // U+4E37
    {.glyph = "水", .key = 'I', .rhyme = "水族三点鳖头小"},  // U+6C34
    {.glyph = "氵", .key = 'I', .rhyme = "水族三点鳖头小"},  // U+6C35
    {.glyph = "氺", .key = 'I', .rhyme = "水族三点鳖头小"},  // U+6C3A
    {.glyph = "小", .key = 'I', .rhyme = "水族三点鳖头小"},  // U+5C0F
    {.glyph = "⺌", .key = 'I', .rhyme = "水族三点鳖头小"},  // U+2E8C
    {.glyph = "火", .key = 'O', .rhyme = "火业广鹿四点米"},  // U+706B
    {.glyph = "灬", .key = 'O', .rhyme = "火业广鹿四点米"},  // U+706C
    {.glyph = "业", .key = 'O', .rhyme = "火业广鹿四点米"},  // U+4E1A
    {.glyph = "广", .key = 'O', .rhyme = "火业广鹿四点米"},  // U+5E7F
    {.glyph = "米", .key = 'O', .rhyme = "火业广鹿四点米"},  // U+7C73
    {.glyph = "之", .key = 'P', .rhyme = "之字宝盖补示衣"},  // U+4E4B
    {.glyph = "辶", .key = 'P', .rhyme = "之字宝盖补示衣"},  // U+8FB6
    {.glyph = "廴", .key = 'P', .rhyme = "之字宝盖补示衣"},  // U+5EF4
    {.glyph = "宀", .key = 'P', .rhyme = "之字宝盖补示衣"},  // U+5B80
    {.glyph = "冖", .key = 'P', .rhyme = "之字宝盖补示衣"},  // U+5196
    {.glyph = "礻", .key = 'P', .rhyme = "之字宝盖补示衣"},  // U+793B
    {.glyph = "衤", .key = 'P', .rhyme = "之字宝盖补示衣"},  // U+8864
    {.glyph = "已", .key = 'N', .rhyme = "已类左框心尸羽"},  // U+5DF2
    {.glyph = "巳", .key = 'N', .rhyme = "已类左框心尸羽"},  // U+5DF3
    {.glyph = "己", .key = 'N', .rhyme = "已类左框心尸羽"},  // U+5DF1
    {.glyph = "乙", .key = 'N', .rhyme = "已类左框心尸羽"},  // U+4E59
    {.glyph = "尸", .key = 'N', .rhyme = "已类左框心尸羽"},  // U+5C38
    {.glyph = "心", .key = 'N', .rhyme = "已类左框心尸羽"},  // U+5FC3
    {.glyph = "忄", .key = 'N', .rhyme = "已类左框心尸羽"},  // U+5FC4
    {.glyph = "⺗", .key = 'N', .rhyme = "已类左框心尸羽"},  // U+2E97
    {.glyph = "羽", .key = 'N', .rhyme = "已类左框心尸羽"},  // U+7FBD
    {.glyph = "子", .key = 'B', .rhyme = "子耳了也乃框皮"},  // U+5B50
    {.glyph = "孑", .key = 'B', .rhyme = "子耳了也乃框皮"},  // U+5B51
    {.glyph = "耳", .key = 'B', .rhyme = "子耳了也乃框皮"},  // U+8033
    {.glyph = "了", .key = 'B', .rhyme = "子耳了也乃框皮"},  // U+4E86
    {.glyph = "也", .key = 'B', .rhyme = "子耳了也乃框皮"},  // U+4E5F
    {.glyph = "乃", .key = 'B', .rhyme = "子耳了也乃框皮"},  // U+4E43
    {.glyph = "凵", .key = 'B', .rhyme = "子耳了也乃框皮"},  // U+51F5
    {.glyph = "阝", .key = 'B', .rhyme = "子耳了也乃框皮"},  // U+961D
    {.glyph = "卩", .key = 'B', .rhyme = "子耳了也乃框皮"},  // U+5369
    {.glyph = "皮", .key = 'B', .rhyme = "子耳了也乃框皮"},  // U+76AE
    {.glyph = "女", .key = 'V', .rhyme = "女刀九艮山西倒"},  // U+5973
    {.glyph = "刀", .key = 'V', .rhyme = "女刀九艮山西倒"},  // U+5200
    {.glyph = "九", .key = 'V', .rhyme = "女刀九艮山西倒"},  // U+4E5D
    {.glyph = "艮", .key = 'V', .rhyme = "女刀九艮山西倒"},  // U+826E
    {.glyph = "彐", .key = 'V', .rhyme = "女刀九艮山西倒"},  // U+5F50
    {.glyph = "又", .key = 'C', .rhyme = "又巴牛厶马失蹄"},  // U+53C8
    {.glyph = "巴", .key = 'C', .rhyme = "又巴牛厶马失蹄"},  // U+5DF4
    {.glyph = "牛", .key = 'C', .rhyme = "又巴牛厶马失蹄"},  // U+725B
    {.glyph = "⺧", .key = 'C', .rhyme = "又巴牛厶马失蹄"},  // U+2EA7
    {.glyph = "厶", .key = 'C', .rhyme = "又巴牛厶马失蹄"},  // U+53B6
    {.glyph = "马", .key = 'C', .rhyme = "又巴牛厶马失蹄"},  // U+9A6C
    {.glyph = "幺", .key = 'X', .rhyme = "幺母贯头弓和匕"},  // U+5E7A
    {.glyph = "母", .key = 'X', .rhyme = "幺母贯头弓和匕"},  // U+6BCD
    {.glyph = "⺟", .key = 'X', .rhyme = "幺母贯头弓和匕"},  // U+2E9F
    {.glyph = "弓", .key = 'X', .rhyme = "幺母贯头弓和匕"},  // U+5F13
    {.glyph = "匕", .key = 'X', .rhyme = "幺母贯头弓和匕"},  // U+5315
    {.glyph = "纟", .key = 'X', .rhyme = "幺母贯头弓和匕"},  // U+7E9F
});
// clang-format on

// The indices into an edition's radicals (`table`, key by key in zone
// order) that `level` (1..20) drills. Each
// zone has four levels: the zones before the level's zone are drilled
// whole; of each key of its own zone the first radical, then the first
// third, the first two thirds, and every radical. Level 1 is the five key
// radicals of zone 1, level 20 every radical. Levels outside 1..20 are
// clamped.
std::vector<int> drilledRadicals(std::span<const Radical> table, int level);

} // namespace kelvane
