// Qt's own texts in the program's dialogs read Simplified Chinese whatever
// the system's language (ctest runs these cases under LANG=C.UTF-8 and
// LANG=zh_CN.UTF-8), also where Qt's translation files are missing.
#include "fakes.h"
#include "platform/chinese.h"
#include "platform/qtservices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <algorithm>

namespace kelvane::test {
namespace {

// What a modal dialog showed while it was open.
struct SeenDialog {
    QStringList buttons;       // sorted
    QStringList textFieldMenu; // the text field's menu, without shortcuts
};

// Runs `open` (which shows a modal dialog and waits for it), reads the
// dialog once it is up and closes it.
SeenDialog whileOpen(const std::function<void()>& open)
{
    SeenDialog seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        poll.stop();
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->isVisible()) {
                seen.buttons << button->text();
            }
        }
        seen.buttons.sort();
        if (auto* field = dialog->findChild<QLineEdit*>()) {
            std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
            for (const QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    seen.textFieldMenu << action->text().section(QLatin1Char('\t'), 0, 0);
                }
            }
        }
        dialog->reject();
    });
    poll.start();
    open();
    return seen;
}

struct TranslationsCase {
    const char* name;
    bool withQtFiles;
};

void PrintTo(const TranslationsCase& c, std::ostream* os)
{
    *os << c.name;
}

class Chinese : public WindowTest, public ::testing::WithParamInterface<TranslationsCase> {
protected:
    QString translationsFolder()
    {
        return GetParam().withQtFiles ? ChineseTranslations::defaultFolder() : emptyFolder.path();
    }

    QTemporaryDir emptyFolder;
    QtDialogs qtDialogs;
};

TEST_P(Chinese, DialogButtonsAndTextFieldMenu)
{
    const ChineseTranslations chinese(translationsFolder());
    // The package list installs Qt's translations; without them only the
    // program's own table speaks.
    EXPECT_EQ(chinese.hasQtTranslations(), GetParam().withQtFiles);
    realDialogs = &qtDialogs;
    window().Timer5_Timer();
    controls().zongshu[17]->trigger(); // the first custom choice after start asks nothing

    const SeenDialog customTotal = whileOpen([&] { controls().zongshu[17]->trigger(); });
    EXPECT_EQ(customTotal.buttons, (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));
    for (const char* item : {"撤消(&U)", "剪切(&T)", "复制(&C)", "粘贴(&P)", "全选"}) {
        EXPECT_TRUE(customTotal.textFieldMenu.contains(QString::fromUtf8(item)))
            << item << " not in " << customTotal.textFieldMenu.join(QLatin1Char('|')).toStdString();
    }
    // Cancelled: the total stays as it was.
    EXPECT_EQ(controls().Label3[1]->text(), QStringLiteral(" 99"));

    const SeenDialog about = whileOpen([&] { controls().bangzhu1[11]->trigger(); });
    EXPECT_EQ(about.buttons, QStringList{QStringLiteral("确定")});
}

TEST_P(Chinese, EnglishAgainOnceRemoved)
{
    // The translations live exactly as long as their owner: a window test
    // that follows sees Qt's own texts again.
    {
        const ChineseTranslations chinese(translationsFolder());
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

INSTANTIATE_TEST_SUITE_P(Translations, Chinese,
                         ::testing::Values(TranslationsCase{"QtFiles", true},
                                           TranslationsCase{"OwnTableOnly", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kelvane::test
