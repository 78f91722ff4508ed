/*
 * Reads each run choice straight from its menu ticks or label caption, taking the number that each
 * caption starts with.
 */
#include "settings/menuchoices.h"

#include "engine/numbers.h"

namespace kelvane {
namespace {

// A missing label reads as 0, the same as a caption that holds no number.
double captionNumber(const QLabel* label)
{
    return label == nullptr ? 0 : leadingNumber(label->text().toStdString());
}

} // namespace

int MenuChoices::displayStyle() const
{
    return checkedIndex(m_c.fengge1);
}

double MenuChoices::level() const
{
    return captionNumber(m_c.level);
}

double MenuChoices::total() const
{
    return captionNumber(m_c.total);
}

Edition MenuChoices::edition() const
{
    return tickedEdition(m_c.banci1).edition;
}

} // namespace kelvane
