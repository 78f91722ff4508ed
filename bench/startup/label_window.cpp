// A second baseline: the bare window with one caption in the Song-style CJK
// face, so the figure shows what loading Chinese fonts costs by itself.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("Noto Serif CJK SC"),
                                                        QStringLiteral("AR PL UMing CN")});
    QLabel window(QStringLiteral("练习级别: 3 级"));
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(10.5);
    font.setBold(true);
    window.setFont(font);
    window.setWindowTitle(QStringLiteral("Label 1.0"));
    window.resize(792, 517);
    window.show();
    return app.exec();
}
