#pragma once
// The menu choices a practice run follows. The run reads each when it needs
// it and never looks at the menus or the statistics labels itself; whoever
// implements this knows where the choices are kept (settings/menuchoices.h).

#include "chinese/radicals.h"

namespace kelvane {

class RunChoices {
public:
    virtual ~RunChoices() = default;
    // The display style: the index of the style chosen, -1 while none is.
    virtual int displayStyle() const = 0;
    // 练习级别: the level, 1..20; the falling speed.
    virtual double level() const = 0;
    // 字符总数: the targets per run; a custom total may be fractional.
    virtual double total() const = 0;
    // 版次: the Wubi edition of the mnemonics and of the radical drill.
    virtual Edition edition() const = 0;
};

} // namespace kelvane
