#pragma once
// 中文文章练习 for screen readers: the passage and the typing line are drawn,
// not labels, so the area tells the accessibility bus of two parts of its
// own, each with its text (the name a label would have, and the whole text
// through the text interface), where it stands and where the caret is. The
// figures line and the title are labels and speak for themselves.

#include <QRect>
#include <QString>

class QWidget;

namespace kelvane {

// What the accessible parts read of the area, when asked.
class TextAccessSource {
public:
    virtual ~TextAccessSource() = default;
    virtual QString passageText() const = 0;
    virtual int passageCaret() const = 0;
    virtual QRect passageRect() const = 0; // in the widget
    virtual QString typedLineText() const = 0;
    virtual QRect typedLineRect() const = 0;
};

// Makes the toolkit describe `area` (a TextAccessSource) with the two parts
// as its first children. Once per area.
void describeTextArea(QWidget* area);

// The passage or the typing line changed: screen readers are told, where
// one listens.
void passageChanged(QWidget* area);
void typedLineChanged(QWidget* area);

// The longest name of the passage's part; the text interface holds it all.
inline constexpr int kPassageNameLimit = 500;

} // namespace kelvane
