/*
 * Answers style questions from kDisplayStyles and the target table. An index outside the list, or
 * on a separator, falls back to kNoStyle. Set membership is an overlap of character-set flags, and
 * titles are cut from menu captions counted in UTF-8 characters rather than bytes.
 */
#include "engine/stylesets.h"

#include <algorithm>

namespace kelvane {
namespace {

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
        // The min keeps a sequence that is cut short at the end inside the text; a lone three-byte
        // lead byte at the end yields a single one-byte piece.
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
    return style >= 0 && style < kStyleCount &&
           kDisplayStyles[static_cast<std::size_t>(style)].kind != StyleKind::Separator;
}

bool isKeyboardStyle(int style)
{
    return isSelectableStyle(style) &&
           kDisplayStyles[static_cast<std::size_t>(style)].kind == StyleKind::Keyboard;
}

const DisplayStyle& practiceStyle(int style)
{
    return isSelectableStyle(style) ? kDisplayStyles[static_cast<std::size_t>(style)] : kNoStyle;
}

bool isInStyleSet(int style, TargetCode code)
{
    const Target* target = findTarget(code);
    return target != nullptr && overlaps(target->sets, practiceStyle(style).set);
}

std::vector<TargetCode> styleSet(int style)
{
    std::vector<TargetCode> codes;
    for (const Target& target : targets()) {
        if (overlaps(target.sets, practiceStyle(style).set)) {
            codes.push_back(target.code);
        }
    }
    return codes;
}

std::string styleTitle(std::string_view caption)
{
    const auto chars = characters(caption);
    std::string title = "Kelvane-";
    // A drill's caption is its name and access key alone: "五笔字根练习(&Z)".
    const bool hasPrefix = chars.size() > 4 && chars[4] == "-";
    // Example: 五笔字根练习(&Z) has ten characters, no hyphen as its fifth and ends in (&Z), so nothing
    // is cut in front and the loop keeps the first six. A caption with neither a hyphen there nor
    // that ending still loses five characters.
    const bool isDrill = !hasPrefix && chars.size() > 4 && chars.back() == ")" &&
                         chars[chars.size() - 4] == "(" && chars[chars.size() - 3] == "&";
    const std::size_t prefix = isDrill ? 0 : 5;
    // Stops four characters short of the end; a caption too short for both cuts leaves the title
    // as "Kelvane-" alone.
    for (std::size_t i = prefix; i + 4 < chars.size(); ++i) {
        title += chars[i];
    }
    return title;
}

bool isLongNameCode(TargetCode code)
{
    const Target* target = findTarget(code);
    return target != nullptr && target->longName;
}

std::string fallingCaption(TargetCode code)
{
    const Target* target = findTarget(code);
    return target != nullptr ? std::string(target->caption) : std::string();
}

std::string spokenName(TargetCode code)
{
    const Target* target = findTarget(code);
    return target != nullptr ? std::string(target->spoken) : std::string();
}

std::vector<TargetCode> drawableCodes()
{
    std::vector<TargetCode> codes;
    for (const Target& target : targets()) {
        for (const DisplayStyle& style : kDisplayStyles) {
            // The break adds each code at most once, and walking targets() keeps the result
            // ascending.
            if (style.kind != StyleKind::Separator && overlaps(target.sets, style.set)) {
                codes.push_back(target.code);
                break;
            }
        }
    }
    return codes;
}

} // namespace kelvane
