#include "settings/menuchoices.h"

#include "engine/numbers.h"

namespace kelvane {
namespace {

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
    const QAction* e98 = m_c.banci1[kEdition98];
    return e98 != nullptr && e98->isChecked() ? Edition::E98 : Edition::E86;
}

} // namespace kelvane
