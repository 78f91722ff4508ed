#pragma once
// The one reader of each choice a run follows. The choices are kept where
// the user sees them: the display style as the tick of its menu item, the
// level and the total as the captions of their statistics labels (written by
// LevelMenus from the chosen item or the typed total).

#include "engine/runchoices.h"
#include "window/controls.h"

#include <array>

namespace kelvane {

struct ChoiceControls {
    std::array<QAction*, kStyleItems> fengge1{};  // "style": the display styles
    Label* level = nullptr;                       // Label3(kLevelValue)
    Label* total = nullptr;                       // Label3(kTotalValue)
    std::array<QAction*, kEditionItems> banci1{}; // "edition": 86 or 98
};

class MenuChoices final : public RunChoices {
public:
    explicit MenuChoices(ChoiceControls controls) : m_c(controls) {}

    // The first item ticked.
    int displayStyle() const override;
    // The number the caption starts with ("1", " 1000.5"); 0 for none.
    double level() const override;
    double total() const override;
    // 98 when its item is ticked, else 86.
    Edition edition() const override;

private:
    ChoiceControls m_c;
};

} // namespace kelvane
