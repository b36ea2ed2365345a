#include "app/host/window_theme_mode.h"
#include "app/palette/window_palettes.h"
#include "app/window_context.h"

#include <QQmlApplicationEngine>

#include "app/boot/file_preferences.h"
#include "app/desktop/window/desktop_services.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/key_store.h"
#include "core/sync/connectivity/connectivity_probe.h"
#include "core/sync/wiring/sync_overrides.h"
#include "core/types/named_port.h"
#include "platform/channels/window_bus.h"
#include "platform/log/log.h"
#include "platform/router/router.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <stdexcept>

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace quellory {
namespace {

// Collects Qt warnings while it lives: loading the root page must not produce any.
class WarningCapture {
public:
    WarningCapture() { s_previous = qInstallMessageHandler(&WarningCapture::handle); }
    ~WarningCapture() { qInstallMessageHandler(s_previous); }
    static QStringList &messages()
    {
        static QStringList list;
        return list;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            messages().append(message);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

// Through the visual tree: a repeater's delegates are not the window's QObject children.
QQuickItem *findItem(QQuickItem *item, const QString &objectName)
{
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

QQuickItem *itemOf(QQuickWindow *window, const char *objectName)
{
    return findItem(window->contentItem(), QString::fromLatin1(objectName));
}

QString textOf(QQuickWindow *window, const char *objectName)
{
    QQuickItem *item = itemOf(window, objectName);
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

// Only "light" and "dark" are kept as such; anything else follows the system, which is light when
// the platform does not say.
TEST(ThemeModeTest, StoredModeAndSystemSchemeDecideDark)
{
    const struct {
        const char *stored;
        std::optional<bool> systemDark;
        ThemeMode mode;
        bool dark;
    } cases[] = {
        {"light", true, ThemeMode::light, false},           {"dark", false, ThemeMode::dark, true},
        {"system", true, ThemeMode::system, true},          {"system", false, ThemeMode::system, false},
        {"system", std::nullopt, ThemeMode::system, false}, {"Dark", true, ThemeMode::system, true},
        {"", std::nullopt, ThemeMode::system, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        const ThemeMode mode = themeModeFromPreference(QString::fromLatin1(c.stored));
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(themeModeIsDark(mode, c.systemDark), c.dark);
        EXPECT_EQ(themeModeFromPreference(themeModePreference(mode)), mode);
    }
}

// A window without a session opens no palette: there is nobody to search for.
TEST(WindowContextTest, PalettesNeedASignedInSession)
{
    WindowContext context(QUrl(QStringLiteral("http://127.0.0.1:1")), QStringLiteral("w"));
    EXPECT_FALSE(context.palettes()->showQuickFind());
    EXPECT_FALSE(context.palettes()->showGoToViewPalette());
    EXPECT_EQ(context.palettes()->openPaletteModel(), nullptr);
}

TEST(WindowContextTest, RootPageShowsTheAppAndTheServiceItTalksTo)
{
    WarningCapture warnings;
    WarningCapture::messages().clear();
    const QUrl service(QStringLiteral("http://127.0.0.1:4321/<b>base</b>"));
    WindowContext context(service, QStringLiteral("main"));
    ASSERT_TRUE(context.loadRootPage()) << WarningCapture::messages().join(u'\n').toStdString();

    QQuickWindow *window = context.window();
    EXPECT_EQ(window->title(), QStringLiteral("Quellory"));
    EXPECT_EQ(window->size(), QSize(1200, 800));
    // Narrow enough for the compact layout (below 600) with its bottom bar.
    EXPECT_EQ(window->minimumSize(), QSize(360, 560));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(textOf(window, "appName"), QStringLiteral("Quellory"));
    EXPECT_EQ(textOf(window, "serviceUrl"), service.toString());
    // Text from outside stays text.
    QQuickItem *urlLabel = itemOf(window, "serviceUrl");
    ASSERT_NE(urlLabel, nullptr);
    EXPECT_EQ(urlLabel->property("textFormat").toInt(), 0 /* Text.PlainText */);
    EXPECT_TRUE(WarningCapture::messages().isEmpty()) << WarningCapture::messages().join(u'\n').toStdString();
}

TEST(WindowContextTest, EachWindowHasItsOwnEngineAndBusEndpoint)
{
    WindowBus bus;
    const QUrl service(QStringLiteral("http://127.0.0.1:1"));
    WindowContext first(service, QStringLiteral("main"), &bus);
    WindowContext second(service, WindowContext::newWindowId(), &bus);
    EXPECT_NE(&first.engine(), &second.engine());
    EXPECT_NE(&first.scheduler(), &second.scheduler());
    ASSERT_NE(first.busEndpoint(), nullptr);
    EXPECT_EQ(first.busEndpoint()->windowId(), QStringLiteral("main"));
    EXPECT_EQ(bus.windowIds().size(), 2);
    EXPECT_THROW(WindowContext(service, QStringLiteral("main"), &bus), std::invalid_argument);

    ASSERT_TRUE(first.loadRootPage());
    ASSERT_TRUE(second.loadRootPage());
    EXPECT_NE(first.window(), second.window());
}

QCoro::Task<> settled(SharedFuture<> future)
{
    co_await future;
}

// The machine's network as the test sets it: always online.
class OnlineNetwork final : public ConnectivityProbe {
public:
    Stream<ConnectivityResults> changes() const override { return m_changes; }
    QCoro::Task<ConnectivityResults> check() override
    {
        co_return ConnectivityResults{ConnectivityResult::wifi};
    }

private:
    Stream<ConnectivityResults> m_changes;
};

// A main window booting over its own folder: preference file, store, key store and network.
struct BootedWindow {
    QTemporaryDir directory;
    SystemScheduler scheduler;
    NamedPortRegistry ports{scheduler};
    WindowBus bus;
    WindowContext context{QUrl(QStringLiteral("http://127.0.0.1:1")), QStringLiteral("main"), &bus};

    QString preferencesPath() const { return directory.filePath(QStringLiteral("preferences.json")); }

    bool boot(QStringList arguments = {})
    {
        MainWindowBoot::Window window;
        window.preferencesPath = preferencesPath();
        window.storeRoot = directory.filePath(QStringLiteral("store"));
        window.keyStore = std::make_shared<InMemoryKeyStore>();
        window.network = std::make_shared<OnlineNetwork>();
        window.wakePorts = &ports;
        return QCoro::waitFor(context.bootMainWindow(std::move(arguments), std::move(window)));
    }

    // The file's values by key, read the way the store reads them.
    QJsonObject storedPreferences() const
    {
        QFile file(preferencesPath());
        QJsonObject values;
        if (!file.open(QIODevice::ReadOnly))
            return values;
        for (const auto &[key, value] : FilePreferences::decode(file.readAll()))
            values.insert(key, QJsonValue::fromVariant(PreferenceStore::toVariant(value)));
        return values;
    }
};

TEST(MainWindowBootTest, BootsIntoTheRootPageWithTheSessionAndSyncWired)
{
    BootedWindow booted;
    LogCapture log;
    ASSERT_TRUE(booted.boot()) << log.lines().join(u'\n').toStdString();

    ASSERT_NE(booted.context.window(), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("[BOOT] cache scope restored (scoped=false)")));
    EXPECT_TRUE(log.contains(QStringLiteral("[BOOT] desktopServices done")));
    EXPECT_FALSE(log.contains(QStringLiteral("[BOOT] FATAL: ")));
    // The desktop start the boot decided waits for the shell, with the desktop's own presets.
    ASSERT_TRUE(booted.context.desktopStart().has_value());
    EXPECT_EQ(booted.context.desktopStart()->createTaskHotkey,
              hotkeyPresetTexts(HotkeyTarget::createTask).front());
    EXPECT_EQ(booted.context.desktopStart()->scratchPadHotkey,
              hotkeyPresetTexts(HotkeyTarget::scratchPad).front());
    EXPECT_FALSE(booted.context.desktopStart()->startHidden);
    // The root container is the wired one: it restores the session and has the window's offline queue.
    QCoro::waitFor(settled(booted.context.providers().notifier(authStateProvider).ready()));
    EXPECT_EQ(booted.context.providers().read(authStateProvider).status, AuthStatus::unauthenticated);
    EXPECT_NE(booted.context.providers().read(offlineQueueServiceProvider), nullptr);
    // Signed out on a device nobody signed in on: the router's page stack shows registration.
    ASSERT_NE(booted.context.router(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(booted.context.router()->matchedLocation(), QStringLiteral("/register"));
    EXPECT_NE(booted.context.pageStack(), nullptr);

    // What the boot recorded is in the preference file, for the next start.
    const QJsonObject stored = booted.storedPreferences();
    EXPECT_EQ(stored.value(QStringLiteral("install_marker_v1")), QJsonValue(true));
    EXPECT_FALSE(stored.value(QStringLiteral("device_id")).toString().isEmpty());
}

TEST(MainWindowBootTest, ADamagedPreferencesFileNeverKeepsTheWindowFromStarting)
{
    struct Case {
        const char *name;
        bool malformed; // else the path cannot be read at all (a folder stands there)
        const char *logged;
    };
    for (const Case &c : {Case{"malformed", true, "[Boot] malformed preferences moved aside to unreadable-"},
                          Case{"unreadable", false, "cannot read"}}) {
        SCOPED_TRACE(c.name);
        BootedWindow booted;
        if (c.malformed) {
            QFile file(booted.preferencesPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("{ not json");
        } else {
            ASSERT_TRUE(QDir().mkpath(booted.preferencesPath()));
        }

        LogCapture log;
        EXPECT_TRUE(booted.boot());
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.logged))) << log.lines().join(u'\n').toStdString();
        EXPECT_NE(booted.context.window(), nullptr);
        EXPECT_EQ(booted.context.engine().findChild<QQuickWindow *>(QStringLiteral("fallbackApp")), nullptr);
        // The session settles on the preferences it got before the window goes.
        QCoro::waitFor(settled(booted.context.providers().notifier(authStateProvider).ready()));

        const QStringList aside =
            QDir(booted.directory.path())
                .entryList({QStringLiteral("unreadable-*-preferences.json")}, QDir::Files);
        if (c.malformed) {
            // The damaged bytes are kept beside a fresh file that takes the boot's writes again.
            ASSERT_EQ(aside.size(), 1);
            QFile kept(booted.directory.filePath(aside.front()));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), QByteArray("{ not json"));
            EXPECT_FALSE(booted.storedPreferences().value(QStringLiteral("device_id")).toString().isEmpty());
        } else {
            // Nothing is moved: this run keeps its preferences in memory.
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_TRUE(QFileInfo(booted.preferencesPath()).isDir());
        }
    }
}

} // namespace
} // namespace quellory
