#include "platform/chinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <cstring>

namespace kelvane {

namespace {

struct Translation {
    const char* context;
    const char* english;
    const char* chinese;
};

// The texts of Qt's dialogs that the program shows: the buttons of the
// text-input dialog and the message box, and a text field's menu. Written
// as Qt's own Simplified Chinese translation writes them.
constexpr Translation kBuiltIn[] = {
    {"QPlatformTheme", "OK", "确定"},    {"QPlatformTheme", "Cancel", "取消"},
    {"QPlatformTheme", "Close", "关闭"}, {"QLineEdit", "&Undo", "撤消(&U)"},
    {"QLineEdit", "&Redo", "重做(&R)"},  {"QLineEdit", "Cu&t", "剪切(&T)"},
    {"QLineEdit", "&Copy", "复制(&C)"},  {"QLineEdit", "&Paste", "粘贴(&P)"},
    {"QLineEdit", "Delete", "删除"},     {"QLineEdit", "Select All", "全选"},
};

} // namespace

QString ChineseTranslations::BuiltIn::translate(const char* context, const char* sourceText,
                                                const char* /*disambiguation*/, int /*n*/) const
{
    if (context == nullptr || sourceText == nullptr) {
        return {};
    }
    for (const Translation& row : kBuiltIn) {
        if (std::strcmp(row.context, context) == 0 && std::strcmp(row.english, sourceText) == 0) {
            return QString::fromUtf8(row.chinese);
        }
    }
    return {};
}

ChineseTranslations::ChineseTranslations(const QString& folder)
{
    // Qt asks the translator installed last first: the full translation
    // answers where it can, the table of our own where it is missing.
    QCoreApplication::installTranslator(&m_builtIn);
    const QLocale simplifiedChinese(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    m_hasQtTranslations =
        m_qt.load(simplifiedChinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder);
    if (m_hasQtTranslations) {
        QCoreApplication::installTranslator(&m_qt);
    }
}

ChineseTranslations::~ChineseTranslations()
{
    QCoreApplication::removeTranslator(&m_qt);
    QCoreApplication::removeTranslator(&m_builtIn);
}

QString ChineseTranslations::defaultFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

} // namespace kelvane
