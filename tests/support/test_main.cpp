/*
 * Runs the linked GoogleTest suites under the Qt application class picked at compile time,
 * choosing the offscreen platform before that object exists unless QT_QPA_PLATFORM is already set.
 */
#include <gtest/gtest.h>

#if defined(QUELLORY_TEST_WIDGETS)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(QUELLORY_TEST_GUI)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
