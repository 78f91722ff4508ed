#include "platform/qtservices.h"
#include "window/widgets.h"

#include <QApplication>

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
    kelvane::useCutFaces(qEnvironmentVariableIsSet("KELVANE_TEST_CUT_FACES")
                                          ? QStringLiteral(KELVANE_PROGRAM_DIR)
                                          : kelvane::programFolder());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
