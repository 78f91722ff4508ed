#include "shell/menubar.h"

#include <QCursor>

namespace kelvane {

MenuBar::MenuBar(MenuBarControls controls, Dialogs& dialogs) : m_c(controls), m_dialogs(dialogs)
{
    // The labels are 13 pixels tall, made for a 12-pixel Song face; the CJK
    // faces here take up to 15 rows of ink with the brackets and the access
    // key's underline. Each label reaches over its highlight's rows, and the
    // three captions keep one size and one baseline, where the label put
    // them, moved only as far as their ink needs.
    QString captions;
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        m_boxes[i] = m_c.Lab_caidan[i]->geometry();
        captions += m_c.Lab_caidan[i]->text();
    }
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        Label* label = m_c.Lab_caidan[i];
        const QRect rows = highlightGeometry(static_cast<int>(i));
        label->setGeometry(m_boxes[i].x(), rows.y(), m_boxes[i].width(), rows.height());
        label->keepCaptionWhole(captions);
    }
}

QRect MenuBar::highlightGeometry(int index) const
{
    // In twips: top - 30, left - 50, the label's width, its height + 55.
    const QRect r = m_boxes[static_cast<std::size_t>(index)];
    const int left = pixelsToTwips(r.x()) - 50;
    const int top = pixelsToTwips(r.y()) - 30;
    return {twipsToPixels(left), twipsToPixels(top), r.width(),
            twipsToPixels(pixelsToTwips(r.height()) + 55)};
}

bool MenuBar::isInBox(int index, QPoint at) const
{
    const Label* label = m_c.Lab_caidan[static_cast<std::size_t>(index)];
    return m_boxes[static_cast<std::size_t>(index)].contains(label->mapToParent(at));
}

void MenuBar::placeHighlight(int index, VbColor color)
{
    m_c.Shape1->setGeometry(highlightGeometry(index));
    m_c.Shape1->setFillColor(color);
    m_c.Shape1->show();
}

void MenuBar::Lab_caidan_MouseMove(int index, QPoint at)
{
    if (index < 0 || index > 2 || !isInBox(index, at)) {
        return; // the window background has no handler of its own
    }
    if (!m_c.Shape1->isHidden() && m_c.Shape1->x() == highlightGeometry(index).x()) {
        return; // already this label's highlight; keeps its colour
    }
    placeHighlight(index, kHoverColor);
}

void MenuBar::Lab_caidan_MouseUp(int index, int button, QPoint at)
{
    if (index < 0 || index > 2) {
        return;
    }
    if (!isInBox(index, at)) {
        shortcutMenu(button); // Form_MouseUp
        return;
    }
    if (button != 1) {
        return;
    }
    placeHighlight(index, kPressedColor);
    QMenu* menus[] = {m_c.wenjian, m_c.xuanxiang, m_c.bangzhu};
    const QRect& label = m_boxes[static_cast<std::size_t>(index)];
    // X = label left - 60 twips, Y = label top + height + 70 twips.
    const QPoint point(label.x() - twipsToPixels(60),
                       label.y() + label.height() + twipsToPixels(70));
    m_dialogs.popupMenu(menus[index], m_c.form->mapToGlobal(point));
}

void MenuBar::hideHighlight()
{
    m_c.Shape1->hide();
}

void MenuBar::shortcutMenu(int button)
{
    if (button == 2) {
        popupFileMenu();
    }
}

void MenuBar::popupFileMenu()
{
    m_dialogs.popupMenu(m_c.wenjian, QCursor::pos());
}

} // namespace kelvane
