// The baseline of the start-up benchmark: the least a Qt Widgets program does
// to show a window of Kelvane's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare 1.0"));
    window.resize(792, 517);
    window.show();
    return app.exec();
}
