#include "platform/qtservices.h"
#include "window/faces.h"

#include <QApplication>
#include <QFontDatabase>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Test discovery runs this binary right after the build, outside ctest's
    // environment, where there may be no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) {
        qputenv("SDL_AUDIODRIVER", "dummy");
    }
    QApplication app(argc, argv);
    // The cut faces are registered only where asked for (window.CutFaces):
    // the other tests draw with the installed faces, whatever was built.
    const QByteArray cutFaces = qgetenv("KELVANE_TEST_CUT_FACES");
    const QString folder =
        cutFaces.isEmpty() ? kelvane::programFolder() : QStringLiteral(KELVANE_PROGRAM_DIR);
    if (cutFaces == "late") {
        // The toolkit has listed the installed faces before the cut ones are
        // added to the system's configuration.
        QFontDatabase::families();
    }
    kelvane::useCutFaces(folder);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
