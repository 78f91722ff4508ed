// The style and target tables' promises, checked row by row: a new or
// changed row that leaves a style without targets, a target no press can hit
// or a caption the title rule cannot cut fails here.
#include "engine/judging.h"
#include "engine/stylesets.h"
#include "engine/targets.h"
#include "keyboard/keytable.h"
#include "settings/settingsfile.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

bool hasCap(KeyCap keyIndex)
{
    for (const KeyLabel& label : keyLabels()) {
        if (label.part == KeyPart::Cap && label.index == number(keyIndex)) {
            return true;
        }
    }
    return false;
}

// Every press (key and modifier bits) that hits `target` in `style`.
std::vector<std::pair<int, int>> hittingPresses(int style, TargetCode target)
{
    std::vector<std::pair<int, int>> presses;
    for (int key = 0; key < 256; ++key) {
        for (int modifiers = 0; modifiers < 8; ++modifiers) {
            if (isCorrectPress(style, target, KeyCode{key}, modifiers)) {
                presses.emplace_back(key, modifiers);
            }
        }
    }
    return presses;
}

TEST(StyleTable, EveryStyleDrawsTargetsThatOnePressHits)
{
    for (int style = 0; style < kStyleItems; ++style) {
        if (!isSelectableStyle(style)) {
            continue;
        }
        const DisplayStyle& row = kDisplayStyles[static_cast<std::size_t>(style)];
        SCOPED_TRACE(std::string(row.caption));
        const std::vector<TargetCode> set = styleSet(style);
        if (row.kind == StyleKind::Passage) {
            // Typed through the input method: no key is a target.
            EXPECT_TRUE(set.empty());
            continue;
        }
        ASSERT_FALSE(set.empty());
        for (TargetCode target : set) {
            SCOPED_TRACE(number(target));
            const auto presses = hittingPresses(style, target);
            ASSERT_FALSE(presses.empty()) << "no press hits it";
            // One key: where only the key is judged, any modifiers may be held
            // with it; where Shift is judged, one modifier state alone.
            const std::size_t states = row.judging == Judging::KeyOnly ? 8 : 1;
            EXPECT_EQ(presses.size(), states);
            for (const auto& [key, modifiers] : presses) {
                EXPECT_EQ(key, presses.front().first) << "hit by two keys";
                EXPECT_FALSE(isIgnoredPress(style, KeyCode{key})) << "its key is not an attempt";
            }
            if (row.kind == StyleKind::Keyboard) {
                EXPECT_TRUE(hasCap(keyIndexForTarget(target))) << "no key cap blinks for it";
            }
        }
    }
}

TEST(StyleTable, CaptionsFitTheMenuAndTitleRules)
{
    const std::string_view keyboardPrefix = "显示键盘-";
    const std::string_view fallingPrefix = "下落字符-";
    int separators = 0;
    for (const DisplayStyle& row : kDisplayStyles) {
        const std::string_view caption = row.caption;
        SCOPED_TRACE(std::string(caption));
        if (row.kind == StyleKind::Separator) {
            EXPECT_EQ(caption, "-");
            ++separators;
            continue;
        }
        EXPECT_EQ(row.set == CharacterSet::None, row.kind == StyleKind::Passage);
        // The prefix names the kind; the title keeps what lies between it
        // and the access key "(&X)".
        // A drill's caption is its name alone.
        const bool drill = row.drill != DrillKind::Keys;
        const std::string_view prefix = drill                             ? std::string_view()
                                        : row.kind == StyleKind::Keyboard ? keyboardPrefix
                                        : row.kind == StyleKind::Falling  ? fallingPrefix
                                                                          : std::string_view();
        EXPECT_TRUE(caption.starts_with(prefix));
        const std::string_view accessKey = caption.substr(caption.size() - 4);
        EXPECT_TRUE(accessKey.starts_with("(&") && accessKey.ends_with(")"));
        EXPECT_TRUE(accessKey[2] >= 'A' && accessKey[2] <= 'Z') << "access key " << accessKey[2];
        ASSERT_GE(caption.size(), prefix.size() + 4);
        const std::string middle(caption.substr(prefix.size(), caption.size() - prefix.size() - 4));
        EXPECT_FALSE(middle.empty());
        EXPECT_EQ(styleTitle(caption), "Kelvane-" + middle);
    }
    // One between the keyboard and the falling styles, one before the
    // drills; the rows before them keep the indices saved settings and
    // recorded runs name.
    EXPECT_EQ(separators, 2);
    EXPECT_EQ(kStyleSeparator, 4);
    EXPECT_EQ(kRadicalStyle, 13);
    EXPECT_EQ(kCharacterStyle, 14);
    EXPECT_EQ(styleTitle(kDisplayStyles[kCharacterStyle].caption), "Kelvane-五笔单字练习");
    EXPECT_EQ(styleTitle(kDisplayStyles[kRadicalStyle].caption), "Kelvane-五笔字根练习");
    EXPECT_GT(kTextStyle, kRadicalStyle);
    EXPECT_EQ(practiceStyle(kTextStyle).drill, DrillKind::Text);
    EXPECT_EQ(styleTitle(kDisplayStyles[kTextStyle].caption), "Kelvane-中文文章练习");
    // The code drills after it, each its own index for the settings file.
    EXPECT_EQ(kShortCodeStyle, kTextStyle + 1);
    EXPECT_EQ(kPhraseStyle, kTextStyle + 2);
    EXPECT_EQ(styleTitle(kDisplayStyles[kShortCodeStyle].caption), "Kelvane-五笔简码练习");
    EXPECT_EQ(styleTitle(kDisplayStyles[kPhraseStyle].caption), "Kelvane-五笔词组练习");
    EXPECT_TRUE(isSelectableStyle(kDesignedStyle));
    EXPECT_EQ(kSettingsLines[0].count, kStyleItems);
    for (int index = -1; index <= kStyleItems; ++index) {
        EXPECT_EQ(isValidIndex(kSettingsLines[0], index), isSelectableStyle(index)) << index;
    }
}

TEST(TargetTable, EveryRowIsDrawnShownSpokenAndTypedAsTheLayoutSays)
{
    for (const Target& row : targets()) {
        SCOPED_TRACE(number(row.code));
        EXPECT_FALSE(row.caption.empty());
        EXPECT_FALSE(row.spoken.empty());
        EXPECT_NE(row.key, kNoKey);
        EXPECT_EQ(findTarget(row.code), &row);
        bool drawn = false;
        for (int style = 0; style < kStyleItems; ++style) {
            drawn = drawn || (isSelectableStyle(style) && isInStyleSet(style, row.code));
        }
        EXPECT_TRUE(drawn) << "no style draws it";
        EXPECT_TRUE(row.lights == kNoCap || hasCap(row.lights))
            << "lights key " << number(row.lights);

        const int code = number(row.code);
        const bool printable = code >= 33 && code <= 126;
        EXPECT_EQ(overlaps(row.sets, CharacterSet::AllCharacters), printable);
        if (printable) {
            EXPECT_FALSE(row.longName) << "a character's caption is short";
        } else {
            EXPECT_FALSE(row.shift) << "a key without a character has no Shift state";
        }
    }
    for (int code : {-1, 0, 9, 31, 127, 200}) {
        EXPECT_EQ(findTarget(TargetCode{code}), nullptr) << code;
    }
}

} // namespace
} // namespace kelvane
