#include <QCoreApplication>
#include <gtest/gtest.h>

// Every test program runs with a Qt application object, since the device layer pumps the Qt
// event loop while it waits for replies. Test programs that show windows have their own main.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
