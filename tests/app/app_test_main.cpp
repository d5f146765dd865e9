// The window tests run under Qt's offscreen platform on a large virtual
// screen, so that they need no display.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" FORMICOR_APP_TEST_SCREEN);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
