// The module kelvane-drills: the Chinese drills, opened by the program the
// first time one of their styles is shown.
#include "drills/chinesedrills.h"

extern "C" Q_DECL_EXPORT kelvane::ChineseDrills*
kelvane_open_drills(const kelvane::ChineseDrillsContext& context)
{
    return kelvane::openChineseDrills(context);
}
