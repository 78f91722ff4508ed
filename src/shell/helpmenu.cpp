#include "shell/helpmenu.h"

#include "news/switchfile.h"
#include "platform/documents.h"
#include "platform/files.h"
#include "platform/qtservices.h"
#include "window/addresses.h"
#include "window/version.h"

#include <QFileInfo>

namespace kelvane {

HelpMenu::HelpMenu(Context context) : m_context(std::move(context)) {}

void HelpMenu::bangzhu1_Click(int index)
{
    switch (index) {
    case kHelpFeatures:
        openFeatureDescription();
        break;
    case kHelpUpgrade:
    case kHelpHomePage:
        m_context.shell.openUrl(QString::fromLatin1(kHomePage));
        break;
    case kHelpNewsSwitch:
        switchNews();
        break;
    case kHelpNews:
        m_context.news.showNews();
        break;
    case kHelpAbout:
        about();
        break;
    default:
        break;
    }
}

void HelpMenu::openFeatureDescription()
{
    const QString name = QStringLiteral("《%1》功能介绍.txt").arg(QLatin1String(kProductName));
    const QString path = inFolder(m_context.locations.dataFolder, name);
    // A missing file is the editor's to report; a FIFO, folder or device in
    // its place is no text, and an editor would wait on a FIFO for ever.
    if (QFileInfo::exists(path) && !isRegularFile(path)) {
        return;
    }
    openTextDocument(m_context.shell, path);
}

void HelpMenu::switchNews()
{
    QAction* item = m_context.newsSwitch;
    if (item == nullptr) {
        return;
    }
    // The mark flips even when the file cannot be written; the next start
    // then restores the old state from the old file.
    const bool checked = !item->isChecked();
    item->setChecked(checked);
    const std::string text = newsSwitchText(checked);
    saveFile(m_context.locations.savePath(QStringLiteral("v.sz")),
             QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

QString HelpMenu::aboutText()
{
    const QString cr = QStringLiteral("\r");
    return QStringLiteral("  ") + QLatin1String(kProductName) + cr + cr +
           QStringLiteral("  版本号: ") + QString::fromStdString(versionText()) + cr;
}

void HelpMenu::about()
{
    const QString title = QStringLiteral("关于%1...").arg(QLatin1String(kProductName));
    m_context.dialogs.message(m_context.form, title, aboutText());
}

} // namespace kelvane
