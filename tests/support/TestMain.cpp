#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#ifdef KAVIX_TEST_WIDGETS
#include <QApplication>
#endif

// Every test program runs with a Qt application object, since the device layer pumps the Qt
// event loop while it waits for replies. Suites that paint text or build windows get a widget
// application on the offscreen platform.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#ifdef KAVIX_TEST_WIDGETS
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
