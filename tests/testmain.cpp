// One entry point for every test executable: a Qt application object exists
// for the whole run (fonts, pictures and windows need one).
#include <gtest/gtest.h>

#ifdef TSUBASA_WIDGET_TESTS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

#include "layout/Fonts.h"
#include "support/ChildMode.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    TestApplication app(argc, argv);
    tsubasa::InstallFontSubstitutions();
    if (const std::optional<int> childExit = test_support::RunChildMode())
        return *childExit;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
