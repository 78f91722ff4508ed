#pragma once
// The texts the learner brought to 中文文章练习 (a paste, an imported file),
// kept in the program's data folder so that they are there at the next
// start: each as UTF-8 in a file of its own, "文章-" and a digest of the
// text, and the list of the most recent in "文章列表", one "file<TAB>title"
// a line, the latest first. The learner's own file is only ever read.

#include <QList>
#include <QString>
#include <optional>

namespace kelvane {

struct KeptText {
    QString file;  // its name in the folder
    QString title; // as the list shows it
    friend bool operator==(const KeptText&, const KeptText&) = default;
};

class KeptTexts {
public:
    // `folder` ends with a separator; empty: nothing is kept. `makeFolder`:
    // the folder is made by the first text kept (an installed program's
    // user folder), else only an existing one is used.
    KeptTexts(QString folder, bool makeFolder);

    static constexpr int kRecentTexts = 8;

    // Keeps `text` under `title`, first in the list; the same text kept
    // again moves up with its new title. A text pushed off the list loses
    // its file. False where nothing could be written.
    bool keep(const QString& title, const QString& text);
    // The latest first, at most kRecentTexts; the entries whose file is
    // gone are left out.
    QList<KeptText> recent() const;
    // The text of an entry; nullopt when its file cannot be read.
    std::optional<QString> read(const KeptText& entry) const;

private:
    QString path(const QString& name) const;
    QList<KeptText> listed() const;
    bool writeList(const QList<KeptText>& list) const;

    QString m_folder;
    bool m_makeFolder;
};

} // namespace kelvane
