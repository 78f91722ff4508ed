/*
 * Checks that the window's Label, once it shows its access key, underlines the key letter pixel
 * for pixel as a Qt rich-text label does with that letter wrapped in u tags. It does so for three
 * captions in three fonts, and also checks that an assistive reader gets the caption with the
 * ampersand removed.
 */
#include "window/faces.h"
#include "window/widgets.h"

#include <QAccessible>
#include <QLabel>
#include <ostream>

#include <gtest/gtest.h>

namespace kelvane::test {
namespace {

// The test's parameter; PrintTo lets gtest print a failing case by its name instead of its bytes.
struct Caption {
    const char* name;
    const char16_t* text; // with "&" before the access key
    QSize size;
    int raise; // as the menu captions are raised to fit their label
    friend void PrintTo(const Caption& caption, std::ostream* out) { *out << caption.name; }
};

// The same caption drawn the way a rich-text label underlines the key.
QImage drawnAsRichText(const Caption& caption, const QFont& font)
{
    QString html = QString::fromUtf16(caption.text);
    // text must hold an & followed by the key letter: 文件(&F) becomes 文件(<u>F</u>) and &Help
    // becomes <u>H</u>elp.
    const qsizetype amp = html.indexOf(QLatin1Char('&'));
    html = html.left(amp) + QStringLiteral("<u>") + html.at(amp + 1) + QStringLiteral("</u>") +
           html.mid(amp + 2);
    QLabel label;
    label.setTextFormat(Qt::RichText);
    label.setText(html);
    label.setFont(font);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A negative top margin draws the text raise pixels higher in the box, 2 pixels for the
    // 13-pixel menu label; both renderings use the same margin so that their images can match.
    label.setContentsMargins(0, -caption.raise, 0, 0);
    label.resize(caption.size);
    return label.grab().toImage();
}

QImage drawnWithAccessKey(const Caption& caption, const QFont& font)
{
    Label label(nullptr);
    label.setText(QString::fromUtf16(caption.text));
    label.showAccessKey();
    label.setFont(font);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setContentsMargins(0, -caption.raise, 0, 0);
    label.resize(caption.size);
    return label.grab().toImage();
}

class AccessKey : public ::testing::TestWithParam<Caption> {};

TEST_P(AccessKey, IsUnderlinedToThePixelAsRichTextUnderlinesIt)
{
    const Caption& caption = GetParam();
    for (const QFont& font : {QFont(), songFont(9, false), songFont(12, true)}) {
        SCOPED_TRACE(font.toString().toStdString());
        const QImage expected = drawnAsRichText(caption, font);
        EXPECT_EQ(drawnWithAccessKey(caption, font), expected);
        // The underline is there: the caption differs from one without it.
        Label plain(nullptr);
        plain.setText(QString::fromUtf16(caption.text).remove(QLatin1Char('&')));
        plain.setFont(font);
        plain.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        plain.setContentsMargins(0, -caption.raise, 0, 0);
        plain.resize(caption.size);
        if (caption.raise == 0) {
            EXPECT_NE(plain.grab().toImage(), expected);
        }
    }
}

// The name generator makes each case's test name its Caption name, such as
// Captions/AccessKey.IsUnderlinedToThePixelAsRichTextUnderlinesIt/MenuLabel.
INSTANTIATE_TEST_SUITE_P(Captions, AccessKey,
                         ::testing::Values(Caption{"Roomy", u"文件(&F)", QSize(80, 30), 0},
                                           Caption{"KeyFirst", u"&Help", QSize(80, 30), 0},
                                           // The menu labels: 13 pixels tall, the caption raised.
                                           Caption{"MenuLabel", u"选项(&C)", QSize(57, 13), 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AccessKeyTest, AScreenReaderReadsTheCaptionWithoutTheAmpersand)
{
    Label label(nullptr);
    label.setText(QStringLiteral("帮助(&H)"));
    label.showAccessKey();
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&label);
    ASSERT_NE(read, nullptr);
    // The accessible name keeps the brackets and the key letter and drops only the ampersand.
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("帮助(H)"));
}

} // namespace
} // namespace kelvane::test
