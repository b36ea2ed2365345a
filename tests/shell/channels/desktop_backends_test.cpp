/*
 * Exercises the Linux back ends of the shell channels against real files, local sockets and a
 * D-Bus session bus. The file tests work in a temporary directory and provoke write errors by
 * putting a plain file where a folder is needed. The bus tests use the process-wide session
 * connection, start listening before anything is sent, and pump the event loop until the signals
 * arrive. Their waits have a deadline, so a lost signal fails the test instead of hanging it.
 */
#include "shell/channels/desktop_backends.h"
#include "shell/channels/shell_channels.h"
#include "shell/channels/system_timezone_watch.h"

#include "platform/log/log.h"
#include "shared-native/widget_reload_socket.h"
#include "tests/shell/channels/bus_signal_recorder.h"
#include "tests/shell/channels/channel_fakes.h"
#include "tests/support/wait_until.h"

#include <QDBusArgument>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::callChannel;
using testing::cborMap;

// A missing or unreadable file gives the same empty array as an empty file, so tests check
// existence separately.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first. The ASSERT leaves only this helper: a failed open marks the
// test as failed, but the caller runs on.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is flushed and closed when it goes out of scope, so the content can be read back as
    // soon as the helper returns.
    file.write(content);
}

class XdgAutostartTest : public ::testing::Test {
protected:
    // The declaration order matters: path is built from dir, and item from path. Being first, dir
    // is also destroyed last, taking the files with it.
    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/autostart/quellory.desktop");
    XdgAutostartLoginItem item{path, QStringLiteral("/opt/Quellory/quellory")};
};

TEST_F(XdgAutostartTest, RegisterWritesAnEntryThatStartsWithTheAutostartArgument)
{
    // The autostart folder does not exist yet, so registering has to create it as well as the
    // file.
    EXPECT_EQ(item.status(), LoginItemStatus::NotRegistered);
    ASSERT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItemStatus::Enabled);
    const QByteArray content = readAll(path);
    EXPECT_TRUE(content.startsWith("[Desktop Entry]\n"));
    // The leading newline ties the key to the start of a line, so the same text inside another
    // value would not match.
    EXPECT_TRUE(content.contains("\nType=Application\n"));
    EXPECT_TRUE(content.contains("\nExec=\"/opt/Quellory/quellory\" --autostart\n"));

    ASSERT_EQ(item.unregisterItem(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(item.unregisterItem(), std::nullopt); // nothing to remove is not a failure
}

TEST_F(XdgAutostartTest, AHiddenEntryCountsAsOffAndIsLeftForTheDesktop)
{
    // The spaces around the equals sign are part of the case: a plain search for "Hidden=true"
    // would miss this line and report the entry as enabled.
    const QByteArray hidden = "[Desktop Entry]\nType=Application\nExec=other\nHidden = true\n";
    writeFile(path, hidden);
    EXPECT_EQ(item.status(), LoginItemStatus::NotRegistered);
    EXPECT_EQ(item.unregisterItem(), std::nullopt);
    // Comparing the bytes shows that unregistering neither deletes nor rewrites an entry that is
    // already off.
    EXPECT_EQ(readAll(path), hidden);

    // Hidden in another group does not count; registering replaces a hidden entry.
    writeFile(path, "[Desktop Entry]\nExec=x\n[Desktop Action New]\nHidden=true\n");
    EXPECT_EQ(item.status(), LoginItemStatus::Enabled);
    writeFile(path, hidden);
    ASSERT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItemStatus::Enabled);
}

TEST_F(XdgAutostartTest, ExecQuotesAndEscapesThePath)
{
    struct Case {
        QString executable;
        QString exec;
    };
    // With the C++ escapes undone, a dollar sign, quote or backtick gets two backslashes, and one
    // backslash becomes four. Quoting the argument adds one backslash, then the string rule of
    // desktop files doubles each backslash. A percent sign is doubled because a single one would
    // start a field code.
    const Case cases[] = {
        {QStringLiteral("/opt/q/quellory"), QStringLiteral("\"/opt/q/quellory\" --autostart")},
        {QStringLiteral("/home/a b/quellory"), QStringLiteral("\"/home/a b/quellory\" --autostart")},
        {QStringLiteral("/x/$HOME\"q`"), QStringLiteral("\"/x/\\\\$HOME\\\\\"q\\\\`\" --autostart")},
        {QStringLiteral("/x/back\\slash"), QStringLiteral("\"/x/back\\\\\\\\slash\" --autostart")},
        {QStringLiteral("/x/100%"), QStringLiteral("\"/x/100%%\" --autostart")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.executable.toStdString());
        EXPECT_EQ(XdgAutostartLoginItem::execLine(c.executable), c.exec);
    }
}

TEST_F(XdgAutostartTest, RegisterFailureCarriesTheFileSystemsText)
{
    // Creating a folder below a plain file fails for root too, so the case does not depend on the
    // permissions of the user running it.
    writeFile(dir.path() + QStringLiteral("/blocker"), "a file where a folder should be");
    XdgAutostartLoginItem blocked(dir.path() + QStringLiteral("/blocker/autostart/quellory.desktop"),
                                  QStringLiteral("/opt/q"));
    const auto failure = blocked.registerItem();
    ASSERT_TRUE(failure.has_value());
    // The wording can differ between systems, so only its presence is checked.
    EXPECT_FALSE(failure->isEmpty());
}

TEST_F(XdgAutostartTest, DefaultPathFollowsXdgConfigHome)
{
    // An unset variable gives a null array and an empty one does not, which lets the restore below
    // choose between unsetting and setting. EXPECT_EQ carries on after a mismatch, so the restore
    // runs either way.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    EXPECT_EQ(XdgAutostartLoginItem::defaultDesktopFilePath(),
              dir.path() + QStringLiteral("/autostart/quellory.desktop"));
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

TEST_F(XdgAutostartTest, LaunchAtStartupChannelDrivesTheEntry)
{
    MethodChannelRegistry registry;
    registerLaunchAtStartupChannel(registry,
                                   std::make_shared<XdgAutostartLoginItem>(path, QStringLiteral("/opt/q")));
    // A failed call leaves the value undefined, which toBool turns into false, so an error reads
    // as off here.
    const auto isEnabled = [&] {
        return callChannel(registry, shell_channels::launchAtStartup,
                           QStringLiteral("launchAtStartupIsEnabled"))
            .value.toBool();
    };
    EXPECT_FALSE(isEnabled());
    // Each state is requested twice: the repeat must succeed too and change nothing.
    for (const bool wanted : {true, true, false, false}) {
        SCOPED_TRACE(wanted);
        ASSERT_TRUE(callChannel(registry, shell_channels::launchAtStartup,
                                QStringLiteral("launchAtStartupSetEnabled"),
                                cborMap({{"setEnabledValue", wanted}}))
                        .succeeded());
        EXPECT_EQ(isEnabled(), wanted);
        // Off through the channel means the file is gone, not that it is marked hidden.
        EXPECT_EQ(QFileInfo::exists(path), wanted);
    }
}

TEST(FileUpdateSettingsTest, TheSwitchSurvivesARestartAndBadFilesReadAsOff)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/config/update-settings.json");
    // Each access builds a new object, so a value can only have come from the file, as after a
    // restart. The config folder is missing at first and has to be made by the save.
    EXPECT_FALSE(FileUpdateSettings(path).automaticallyDownloadsUpdates());

    FileUpdateSettings(path).setAutomaticallyDownloadsUpdates(true);
    EXPECT_TRUE(FileUpdateSettings(path).automaticallyDownloadsUpdates());
    FileUpdateSettings(path).setAutomaticallyDownloadsUpdates(false);
    EXPECT_FALSE(FileUpdateSettings(path).automaticallyDownloadsUpdates());

    // The first content does not parse; the second does, but holds the string "yes" where a
    // boolean belongs. Neither may turn the switch on.
    for (const QByteArray &bad :
         {QByteArray("not json"), QByteArray("{\"automaticallyDownloadsUpdates\":\"yes\"}")}) {
        writeFile(path, bad);
        EXPECT_FALSE(FileUpdateSettings(path).automaticallyDownloadsUpdates());
    }
}

TEST(FileUpdateSettingsTest, AFailedSaveIsLoggedAndTheValueHoldsForThisRun)
{
    QTemporaryDir dir;
    writeFile(dir.path() + QStringLiteral("/blocker"), "x");
    // The same object is used for the write and the read, because with the file unwritable the
    // value lives only in memory.
    FileUpdateSettings settings(dir.path() + QStringLiteral("/blocker/update-settings.json"));
    LogCapture log;
    settings.setAutomaticallyDownloadsUpdates(true);
    EXPECT_TRUE(settings.automaticallyDownloadsUpdates());
    EXPECT_TRUE(log.contains(QStringLiteral("[UpdateSettings] Saving ")));
}

TEST(LauncherEntryBadgeTest, TellsTheTooltipTheBadgeTextWithOrWithoutABus)
{
    QStringList labels;
    LauncherEntryBadge badge([&labels](const QString &label) { labels << label; });
    badge.setBadge(12);
    badge.setBadge(std::nullopt);
    // No event loop runs before this check, so the callback has to be called from within setBadge.
    // Removal arrives as an empty label.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("12"), QString()}));
}

// The session-bus back ends. They run under a private bus (dbus-run-session, see CMakeLists.txt)
// and skip when there is no session bus.
class LinuxBusBackends : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no D-Bus session bus";
    }

    // Signals are delivered through the event loop, so it is pumped until count is reached or five
    // seconds have passed. True means at least count messages; a test that must rule out extra
    // ones checks the size itself.
    static bool waitFor(const testing::BusSignalRecorder &recorder, qsizetype count)
    {
        QDeadlineTimer deadline(5000);
        while (recorder.messages.size() < count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return recorder.messages.size() >= count;
    }
};

QVariantMap launcherProperties(const QDBusMessage &message)
{
    // Argument 1 is the property map. It comes wrapped as a QDBusArgument and has to be unpacked
    // before its keys can be read.
    return qdbus_cast<QVariantMap>(message.arguments().value(1).value<QDBusArgument>());
}

TEST_F(LinuxBusBackends, BadgeSendsTheLauncherEntryUpdate)
{
    testing::BusSignalRecorder recorder;
    // D-Bus does not replay signals, so listening has to start before the badge changes.
    ASSERT_TRUE(recorder.listen(LauncherEntryBadge::objectPath, LauncherEntryBadge::interfaceName,
                                LauncherEntryBadge::signalName));
    LauncherEntryBadge badge;
    badge.setBadge(7);
    badge.setBadge(std::nullopt);
    ASSERT_TRUE(waitFor(recorder, 2));
    ASSERT_EQ(recorder.messages.size(), 2);

    // The recorder listens on the sender's own bus connection, where Qt can hand it the two signals
    // in either order.
    const bool shownFirst = launcherProperties(recorder.messages.at(0)).value(QStringLiteral("count-visible")).toBool();
    // If the removal came first, shownFirst is false, so the message with the count is taken from
    // index 1 and the removal from index 0.
    const QDBusMessage shown = recorder.messages.at(shownFirst ? 0 : 1);
    EXPECT_EQ(shown.arguments().value(0).toString(), QStringLiteral("application://quellory.desktop"));
    EXPECT_EQ(launcherProperties(shown).value(QStringLiteral("count")).toLongLong(), 7);
    EXPECT_TRUE(launcherProperties(shown).value(QStringLiteral("count-visible")).toBool());
    // The signature is a string followed by a map from strings to variants. Checking it catches a
    // wrong wire type that the conversions above would hide.
    EXPECT_EQ(shown.signature(), QStringLiteral("sa{sv}"));

    const QVariantMap removed = launcherProperties(recorder.messages.at(shownFirst ? 1 : 0));
    EXPECT_FALSE(removed.value(QStringLiteral("count-visible")).toBool());
    EXPECT_EQ(removed.value(QStringLiteral("count")).toLongLong(), 0);
}

TEST_F(LinuxBusBackends, WidgetReloadNamesTheKindOrNoneForEveryKind)
{
    testing::BusSignalRecorder recorder;
    ASSERT_TRUE(recorder.listen(DBusWidgetReloader::objectPath, DBusWidgetReloader::interfaceName,
                                DBusWidgetReloader::signalName));
    DBusWidgetReloader reloader;
    reloader.reload(QStringLiteral("QuelloryTodayWidget"));
    reloader.reload(std::nullopt);
    ASSERT_TRUE(waitFor(recorder, 2));
    EXPECT_EQ(recorder.messages.at(0).arguments(), QVariantList{QStringLiteral("QuelloryTodayWidget")});
    // D-Bus has no null string, so "every kind" travels as an empty string and the argument is
    // still present.
    EXPECT_EQ(recorder.messages.at(1).arguments(), QVariantList{QString()});
}

// The widget program's end of the reload socket: the lines it was sent, one connection each.
struct ReloadListener {
    QLocalServer server;
    // Holds the bytes of all connections together, so a newline marks the end of a request.
    QByteArray received;

    bool listen(const QString &path)
    {
        // Connected before listen() so that the first client cannot be missed; the loop then
        // empties the queue of pending connections.
        QObject::connect(&server, &QLocalServer::newConnection, [this] {
            while (auto *socket = server.nextPendingConnection())
                QObject::connect(socket, &QLocalSocket::readyRead, socket,
                                 [this, socket] { received += socket->readAll(); });
        });
        return server.listen(path);
    }
};

TEST(LocalSocketWidgetReloaderTest, EachReloadIsALineTheWidgetProgramReads)
{
    QTemporaryDir dir;
    const auto path = dir.filePath(QStringLiteral("widget.sock"));
    ReloadListener widget;
    ASSERT_TRUE(widget.listen(path));
    // The application hands every reload to the bus and to the widget program's socket.
    WidgetReloaders reloaders(
        {std::make_shared<DBusWidgetReloader>(), std::make_shared<LocalSocketWidgetReloader>(path)});
    reloaders.reload(QStringLiteral("QuelloryTodayWidget"));
    // Each reload has its own connection, so two sent together could arrive in either order.
    // Waiting for the first line fixes the order that the indexes below rely on.
    ASSERT_TRUE(testing::waitUntil([&] { return widget.received.count('\n') == 1; }));
    reloaders.reload(std::nullopt);
    ASSERT_TRUE(testing::waitUntil([&] { return widget.received.count('\n') == 2; }));
    // Two finished lines split into three parts, the last one empty, so parts 0 and 1 are
    // complete.
    const auto lines = widget.received.split('\n');
    using Request = std::optional<std::optional<QString>>;
    // The outer optional says whether the line is a reload request, the inner one whether it names
    // a kind. An empty inner value is thus a valid request for every kind, while "activate" leaves
    // the outer one empty.
    EXPECT_EQ(widget_reload::decode(lines[0]), Request(QStringLiteral("QuelloryTodayWidget")));
    EXPECT_EQ(widget_reload::decode(lines[1]), Request(std::optional<QString>()));
    EXPECT_EQ(widget_reload::decode("activate"), std::nullopt);
}

TEST(LocalSocketWidgetReloaderTest, WithoutAWidgetProgramAReloadIsDroppedQuietly)
{
    QTemporaryDir dir;
    LocalSocketWidgetReloader reloader(dir.filePath(QStringLiteral("nobody.sock")));
    reloader.reload(std::nullopt);
    // Gives a connection failure that is reported later the chance to show up within the test.
    testing::pumpEventsFor(std::chrono::milliseconds(50));
    // The reloader is only a client and must not create the socket itself.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("nobody.sock"))));
}

TEST(LocalSocketWidgetReloaderTest, TheDefaultSocketIsTheUsersRuntimeOne)
{
    const auto saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
    // Nothing creates this folder, so the path has to be built from the variable without needing
    // it to exist.
    EXPECT_EQ(widget_reload::socketPath(), QStringLiteral("/run/user/4242/quellory-widget.sock"));
    qputenv("XDG_RUNTIME_DIR", saved);
}

TEST(SystemTimezoneWatchTest, OnlyTheTimeDateServicesZoneCountsAsAChange)
{
    const QString timedate = QString::fromLatin1(SystemTimezoneWatch::serviceName);
    const QVariantMap zone{{QStringLiteral("Timezone"), QStringLiteral("Asia/Tokyo")}};
    const QVariantMap clock{{QStringLiteral("NTP"), true}};
    // A property change can carry the new value in the map or only the name in the invalidated
    // list; either counts for Timezone. The last row has the same map as the first but another
    // interface, so it must not count.
    const struct {
        const char *name;
        QString interface;
        QVariantMap changed;
        QStringList invalidated;
        bool change;
    } cases[] = {
        {"the zone with its value", timedate, zone, {}, true},
        {"the zone only named", timedate, {}, {QStringLiteral("Timezone")}, true},
        {"another property", timedate, clock, {QStringLiteral("LocalRTC")}, false},
        {"another interface", QStringLiteral("org.freedesktop.locale1"), zone, {}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SystemTimezoneWatch::reportsZoneChange(c.interface, c.changed, c.invalidated), c.change)
            << c.name;
}

// The time-date service's signal as systemd sends it, here from a stand-in owning its name.
TEST_F(LinuxBusBackends, TimeDateZoneSignalReachesTheWatch)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Fails if another program on the bus already owns the name.
    ASSERT_TRUE(bus.registerService(QString::fromLatin1(SystemTimezoneWatch::serviceName)));
    int changes = 0;
    SystemTimezoneWatch watch([&changes] { ++changes; }, bus);
    ASSERT_TRUE(watch.isWatching());
    const auto send = [&bus](const QVariantMap &changed) {
        QDBusMessage message = QDBusMessage::createSignal(
            QString::fromLatin1(SystemTimezoneWatch::objectPath),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
        // PropertiesChanged takes the interface, the changed values and the invalidated names, in
        // this order.
        message << QString::fromLatin1(SystemTimezoneWatch::serviceName) << changed << QStringList();
        bus.send(message);
    };
    send({{QStringLiteral("NTP"), true}});
    send({{QStringLiteral("Timezone"), QStringLiteral("Europe/Berlin")}});
    QDeadlineTimer deadline(5000);
    while (changes < 1 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // If the NTP signal were counted, the loop above could stop at it. Handling what is still
    // queued lets the zone signal add its own count, so the total would show 2 and not 1.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(changes, 1);
    // The connection outlives the test, so the name is given back here.
    bus.unregisterService(QString::fromLatin1(SystemTimezoneWatch::serviceName));
}

} // namespace
} // namespace quellory
