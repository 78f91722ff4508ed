#include "engine/stylesets.h"

#include <algorithm>

namespace kelvane {
namespace {

constexpr std::array kAllKeysExtras{8,  13, 16, 17, 18, 20, 26, 27, 28, 32, 39,
                                    44, 45, 46, 47, 59, 61, 91, 92, 93, 96};

bool isDigitCode(int code)
{
    return code >= 48 && code <= 57;
}
bool isUpperCode(int code)
{
    return code >= 65 && code <= 90;
}
bool isLowerCode(int code)
{
    return code >= 97 && code <= 122;
}
bool isExtra(int code)
{
    return std::find(kAllKeysExtras.begin(), kAllKeysExtras.end(), code) != kAllKeysExtras.end();
}

struct Named {
    int code;
    const char* name;
};

constexpr std::array<Named, 42> kSpokenNames{{
    {8, "退格"},       {13, "回车"},    {16, "左Shift"},  {17, "左Ctrl"},    {18, "左Alt"},
    {20, "Caps Lock"}, {26, "右Shift"}, {27, "右Ctrl"},   {28, "右Alt"},     {32, "空格"},
    {33, "感叹号"},    {34, "双引号"},  {35, "井号"},     {36, "美元"},      {37, "百分号"},
    {38, "and"},       {39, "撇号"},    {40, "左小括号"}, {41, "右小括号"},  {42, "星号"},
    {43, "加号"},      {44, "逗号"},    {45, "减号"},     {46, "句号"},      {47, "斜线"},
    {58, "冒号"},      {59, "分号"},    {60, "小于号"},   {61, "等于号"},    {62, "大于号"},
    {63, "问号"},      {64, "at"},      {91, "左中括号"}, {92, "反斜线"},    {93, "右中括号"},
    {94, "乘方"},      {95, "下划线"},  {96, "捺点"},     {123, "左大括号"}, {124, "竖线"},
    {125, "右大括号"}, {126, "波浪线"},
}};

constexpr std::array<Named, 13> kFallingCaptions{{
    {38, "＆"},
    {39, "＇"},
    {95, "—"},
    {8, "退格"},
    {13, "回车"},
    {20, "Caps"},
    {16, "左Shift"},
    {17, "左Ctrl"},
    {18, "左Alt"},
    {26, "右Shift"},
    {27, "右Ctrl"},
    {28, "右Alt"},
    {32, "空格"},
}};

// Number of bytes of the UTF-8 sequence that starts with `lead`.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 1; // a stray continuation byte counts as one character
}

std::vector<std::string_view> characters(std::string_view text)
{
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length =
            std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        result.push_back(text.substr(i, length));
        i += length;
    }
    return result;
}

} // namespace

bool isSelectableStyle(int style)
{
    return style >= 0 && style < kStyleCount && kDisplayStyles[style].kind != StyleKind::Separator;
}

bool isKeyboardStyle(int style)
{
    return style >= 0 && style < kStyleCount && kDisplayStyles[style].kind == StyleKind::Keyboard;
}

bool isInStyleSet(int style, int code)
{
    switch (style) {
    case 0:
    case 5:
        return isDigitCode(code) || isUpperCode(code);
    case 1:
    case 7:
        return isUpperCode(code);
    case 2:
    case 8:
        return isDigitCode(code);
    case 3:
    case 9:
        return isDigitCode(code) || isUpperCode(code) || isExtra(code);
    case 6:
        return isDigitCode(code) || isLowerCode(code);
    case 10:
        return isDigitCode(code) || isLowerCode(code) || isExtra(code);
    default:
        return code >= 33 && code <= 126;
    }
}

std::vector<int> styleSet(int style)
{
    std::vector<int> codes;
    for (int code = 0; code <= 126; ++code) {
        if (isInStyleSet(style, code)) {
            codes.push_back(code);
        }
    }
    return codes;
}

std::string styleTitle(std::string_view caption)
{
    const auto chars = characters(caption);
    std::string title = "Kelvane-";
    for (std::size_t i = 5; i + 4 < chars.size(); ++i) {
        title += chars[i];
    }
    return title;
}

bool isLongNameCode(int code)
{
    switch (code) {
    case 8:
    case 13:
    case 16:
    case 17:
    case 18:
    case 20:
    case 26:
    case 27:
    case 28:
        return true;
    default:
        return false;
    }
}

std::string fallingCaption(int code)
{
    if (isDigitCode(code)) {
        return std::string(1, static_cast<char>(code)) + ".";
    }
    for (const auto& entry : kFallingCaptions) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    if (code >= 33 && code <= 126) {
        return std::string(1, static_cast<char>(code));
    }
    return {};
}

std::string spokenName(int code)
{
    if (isDigitCode(code) || isLowerCode(code)) {
        return std::string(1, static_cast<char>(code));
    }
    if (isUpperCode(code)) {
        return std::string(1, static_cast<char>(code + 32));
    }
    for (const auto& entry : kSpokenNames) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return {};
}

std::vector<int> drawableCodes()
{
    std::vector<int> codes;
    for (int code = 0; code <= 126; ++code) {
        for (int style = 0; style < kStyleCount; ++style) {
            if (isSelectableStyle(style) && isInStyleSet(style, code)) {
                codes.push_back(code);
                break;
            }
        }
    }
    return codes;
}

} // namespace kelvane
