// One QGuiApplication for the QtGui tests, offscreen, under the Russian
// locale the window's tests run in.
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("LC_ALL", "ru_RU.UTF-8");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Vitrell"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
