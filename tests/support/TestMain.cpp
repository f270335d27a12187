#include <QCoreApplication>
#include <QGuiApplication>
#include <gtest/gtest.h>

// Every test program runs with a Qt application object, since the device layer pumps the Qt
// event loop while it waits for replies.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
