// The notification server of a test run's session bus (scripts/test starts it before the tests and
// stops it after): every program that shows a notification finds a server that answers, as on a
// user's desktop. It runs until it is sent a signal.

#include "tests/features/reminders/fake_notification_server.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    quellory::testing::FakeNotificationServer server;
    if (!server.isRegistered()) {
        std::fprintf(stderr, "test notification server: could not own org.freedesktop.Notifications on the session bus\n");
        return 1;
    }
    return app.exec();
}
