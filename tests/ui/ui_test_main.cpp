// One QApplication for all window tests, offscreen. The locale is Russian, so
// the window's separator is "," as in its default texts.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("LC_ALL", "ru_RU.UTF-8");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vitrell"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
