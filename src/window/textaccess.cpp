/*
 * Shows the drawn parts of a text area to accessibility clients. describeTextArea installs a
 * factory once and marks the widget with a property. When the accessibility framework asks for
 * that widget, the factory returns a TextArea: a grouping whose first two children are TextPart
 * objects for the passage and the typed line, followed by the widget's own children. Each TextPart
 * reads its text, caret and rectangle live from the widget through TextAccessSource; a widget that
 * does not implement it gets empty text and rectangles. passageChanged and typedLineChanged send
 * NameChanged for the matching part, but only while accessibility is active.
 */
#include "window/textaccess.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

namespace kelvane {
namespace {

// The dynamic property that describe looks for on a widget.
const char* const kDescribed = "kelvaneTextArea";

// The values double as indices into TextArea::m_parts, which is filled Passage first and TypedLine
// second.
enum class Part { Passage, TypedLine };

// One drawn part of the area, read live from it.
class TextPart final : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    // QPointer turns null when the widget is destroyed, so isValid() becomes false and the readers
    // below return empty values.
    TextPart(QWidget* area, Part part) : m_area(area), m_part(part) {}

    bool isValid() const override { return !m_area.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_area ? m_area->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        // The parent is the area's own interface, the TextArea that created this part.
        return m_area ? QAccessible::queryAccessibleInterface(m_area.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        // The name is the part's whole text, cut to kPassageNameLimit characters plus an ellipsis.
        case QAccessible::Name: {
            const QString all = whole();
            return all.size() > kPassageNameLimit
                       ? all.left(kPassageNameLimit) + QStringLiteral("…")
                       : all;
        }
        case QAccessible::Description:
            return m_part == Part::Passage ? QStringLiteral("要打的文章")
                                           : QStringLiteral("打字行：输入法上屏的文字");
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const TextAccessSource* s = source();
        if (s == nullptr) {
            return {};
        }
        const QRect r = m_part == Part::Passage ? s->passageRect() : s->typedLineRect();
        // The part's rectangle is in the widget's coordinates and is mapped to screen coordinates
        // here.
        return {m_area->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override
    {
        return m_part == Part::Passage ? QAccessible::StaticText : QAccessible::EditableText;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // A destroyed or hidden area hides both parts.
        state.invisible = m_area.isNull() || !m_area->isVisible();
        state.readOnly = true; // typed through the input method, never edited here
        state.multiLine = m_part == Part::Passage;
        // Only the typed line takes focus, and it follows the area's keyboard focus.
        if (m_part == Part::TypedLine && m_area) {
            state.focusable = true;
            state.focused = m_area->hasFocus();
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The text interface is the only one offered.
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : nullptr;
    }

    // The text interface: the whole text, the caret, no selection.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override
    {
        const TextAccessSource* s = source();
        if (s == nullptr) {
            return 0;
        }
        // The typed line's caret is always at the end of its text.
        return m_part == Part::Passage ? s->passageCaret()
                                       : static_cast<int>(s->typedLineText().size());
    }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override
    {
        const QString all = whole();
        start = std::clamp(start, 0, static_cast<int>(all.size()));
        // With whole text "abcde", text(2, -1) gives "cde" and text(3, 1) gives "", because the
        // end is clamped up to the start.
        end = end < 0 ? static_cast<int>(all.size())
                      : std::clamp(end, start, static_cast<int>(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(whole().size()); }
    // Each character reports the rectangle of the whole part.
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }

private:
    const TextAccessSource* source() const
    {
        // The area widget must also derive from TextAccessSource; if it does not, this returns
        // null.
        return m_area ? dynamic_cast<const TextAccessSource*>(m_area.data()) : nullptr;
    }
    QString whole() const
    {
        const TextAccessSource* s = source();
        if (s == nullptr) {
            return {};
        }
        return m_part == Part::Passage ? s->passageText() : s->typedLineText();
    }

    QPointer<QWidget> m_area;
    Part m_part;
};

// The area: its two drawn parts first, then its widgets (title, message,
// buttons, figures line).
class TextArea final : public QAccessibleWidget {
public:
    explicit TextArea(QWidget* area)
        : QAccessibleWidget(area, QAccessible::Grouping, QStringLiteral("中文文章练习"))
    {
        for (const Part part : {Part::Passage, Part::TypedLine}) {
            // The framework holds the parts by id, and the destructor deletes them by the same
            // ids.
            m_parts.push_back(QAccessible::registerAccessibleInterface(new TextPart(area, part)));
        }
    }
    ~TextArea() override
    {
        for (const QAccessible::Id id : m_parts) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    int childCount() const override
    {
        return static_cast<int>(m_parts.size()) + QAccessibleWidget::childCount();
    }
    QAccessibleInterface* child(int index) const override
    {
        if (index >= 0 && index < static_cast<int>(m_parts.size())) {
            return QAccessible::accessibleInterface(m_parts[static_cast<std::size_t>(index)]);
        }
        // Widget children come after the two parts: index 3 asks the widget for its child 1.
        return QAccessibleWidget::child(index - static_cast<int>(m_parts.size()));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (std::size_t i = 0; i < m_parts.size(); ++i) {
            if (QAccessible::accessibleInterface(m_parts[i]) == child) {
                return static_cast<int>(i);
            }
        }
        const int index = QAccessibleWidget::indexOfChild(child);
        // A negative "not found" is passed through unchanged, and a found index is shifted past
        // the parts.
        return index < 0 ? index : index + static_cast<int>(m_parts.size());
    }
    QAccessibleInterface* part(Part which) const
    {
        return QAccessible::accessibleInterface(m_parts[static_cast<std::size_t>(which)]);
    }

private:
    std::vector<QAccessible::Id> m_parts;
};

QAccessibleInterface* describe(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Unmarked objects get null, so the framework falls back to its other factories.
    if (widget == nullptr || !widget->property(kDescribed).toBool()) {
        return nullptr;
    }
    return new TextArea(widget);
}

void changed(QWidget* area, Part part)
{
    // With no client listening, no interface is looked up or created.
    if (!QAccessible::isActive()) {
        return;
    }
    // The cast fails if the area is described by some other interface, and nothing is sent then.
    auto* described = dynamic_cast<TextArea*>(QAccessible::queryAccessibleInterface(area));
    if (described == nullptr) {
        return;
    }
    // NameChanged fits because a part's name carries its text.
    QAccessibleEvent event(described->part(part), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void describeTextArea(QWidget* area)
{
    // A function-local static installs the factory only once, however many areas are described.
    static const bool installed = [] {
        QAccessible::installFactory(describe);
        return true;
    }();
    (void)installed;
    // describe returns a TextArea only for widgets that carry this property.
    area->setProperty(kDescribed, true);
}

void passageChanged(QWidget* area)
{
    changed(area, Part::Passage);
}

void typedLineChanged(QWidget* area)
{
    changed(area, Part::TypedLine);
}

} // namespace kelvane
