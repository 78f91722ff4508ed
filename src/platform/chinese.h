#pragma once
// The interface speaks Simplified Chinese whatever the system's language,
// Qt's own texts included: the buttons of the standard dialogs and message
// boxes, and the menu of a text field.

#include <QString>
#include <QTranslator>

namespace kelvane {

// While it lives, Qt's own texts come out in Simplified Chinese: from Qt's
// translation file for Simplified Chinese when `folder` holds one, and in
// any case the button and text-field texts the program's dialogs show
// (确定, 取消, 复制, ...) from a small table of our own, so a system without
// the translation files still reads Chinese there.
class ChineseTranslations {
public:
    // `folder`: where Qt's translation files are; by default Qt's own
    // translations folder.
    explicit ChineseTranslations(const QString& folder = defaultFolder());
    ~ChineseTranslations();
    ChineseTranslations(const ChineseTranslations&) = delete;
    ChineseTranslations& operator=(const ChineseTranslations&) = delete;

    // Whether Qt's translation file was found and loaded.
    bool hasQtTranslations() const { return m_hasQtTranslations; }

    static QString defaultFolder();

private:
    class BuiltIn final : public QTranslator {
    public:
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* sourceText, const char* disambiguation,
                          int n) const override;
    };

    BuiltIn m_builtIn;
    QTranslator m_qt;
    bool m_hasQtTranslations = false;
};

} // namespace kelvane
