#pragma once

// The scratch pad popped out of the main window: a window of its own, with its own scheduler,
// provider container and QML engine, that takes its session from the main window over the auth
// bridge, follows the main window's connectivity relays, floats above other windows and only hides
// when closed. The main window makes and reaches these windows through ScratchPadWindows, its side
// of the multi-window facility.

#include "app/boot/secondary_window_args.h"
#include "app/desktop/window/secondary_windows.h"
#include "features/preferences/theme_mode_preference.h"
#include "platform/async/scheduler.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

class QQmlApplicationEngine;
class QQuickWindow;

namespace quellory {

class ApiConfig;
class BridgedConnectivitySource;
class ConnectivityService;
class EditorDraftStore;
class EntityCache;
class OverlayStack;
class ProviderContainer;
class QWindowMainWindowManager;
class ScratchPadModel;
class SecondarySyncBridge;
class Surfaces;
class Theme;
class WindowBus;
class WindowBusEndpoint;
class WindowImageCaches;

// The channel on which each secondary window answers "quellory_close", "quellory_focus" and
// "quellory_connectivity".
inline const QString secondaryWindowControlChannel = QStringLiteral("quellory.window_control");

// What a secondary window learns from the main window when it is made.
struct SecondaryWindowStart {
    QUrl serviceUrl;
    QString mainWindowId;
    // The main window's device identifier now; this window's is it, ".w" and its own identifier.
    std::function<QString()> mainDeviceId;
    // The theme mode chosen in the main window now (asked again on every "quellory_focus").
    std::function<ThemeMode()> themeMode;
    // Where the pad keeps what the service has not taken yet: the signed-in user's store of the
    // main window (this process has one per user). Unset: nothing is kept.
    std::function<EditorDraftStore()> drafts;
    // The same store, for this window's own outbox: a write that cannot reach the service waits
    // there and the main window, told over the sync bridge, sends it. None: no outbox.
    std::function<QPointer<EntityCache>()> store;
};

class ScratchPadWindow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the main window's scratch-pad windows")
    Q_PROPERTY(QObject *pad READ padObject CONSTANT)
    Q_PROPERTY(QObject *theme READ themeObject CONSTANT)
    Q_PROPERTY(bool alwaysOnTop READ alwaysOnTop CONSTANT)
    // The window's own overlays (the pad's right-click menu): an OverlayStack and its Surfaces.
    Q_PROPERTY(QObject *overlays READ overlaysObject CONSTANT)
    Q_PROPERTY(QObject *surfaces READ surfacesObject CONSTANT)
public:
    ScratchPadWindow(WindowBus &bus, WindowDefinition definition, SecondaryWindowArgs args, SecondaryWindowStart start);
    ~ScratchPadWindow() override;

    // The window's boot; every step is guarded and logged with "[SEC] ", a failed one lets the next run.
    QCoro::Task<> boot();

    const WindowDefinition &definition() const { return m_definition; }
    // Where this window keeps its private images; none before its container is made.
    std::shared_ptr<WindowImageCaches> imageCaches() const;
    QQuickWindow *window() const { return m_window; }
    bool alwaysOnTop() const { return m_args.alwaysOnTop; }
    QObject *padObject() const;
    QObject *themeObject() const;
    QObject *overlaysObject() const;
    QObject *surfacesObject() const;
    // "quellory_close": the window is closed for good (it can no longer be shown).
    bool isClosed() const { return m_closed; }

    // The pad's header: moves the window, maximises or restores it.
    Q_INVOKABLE void startMove();
    Q_INVOKABLE void toggleMaximize();

private:
    QCoro::Task<> startServices();
    void showWindow();
    void preventClose();
    void buildContainer();
    QCoro::Task<> hydrateSession();
    void installMethodHandler();
    void followFocus();
    void reportFocus(bool focused);
    QCoro::Task<> closeForGood();
    void focusWindow();
    void applyTheme();
    void logStep(const QString &text) const;
    void logFailure(const QString &text, const std::exception_ptr &error, bool withTrace) const;

    WindowDefinition m_definition;
    SecondaryWindowArgs m_args;
    SecondaryWindowStart m_start;
    SystemScheduler m_scheduler;
    std::unique_ptr<WindowBusEndpoint> m_endpoint;
    std::shared_ptr<BridgedConnectivitySource> m_relays;
    std::unique_ptr<SecondarySyncBridge> m_syncBridge;
    std::shared_ptr<ConnectivityService> m_connectivity;
    std::shared_ptr<ApiConfig> m_config;
    std::unique_ptr<Theme> m_theme;
    std::unique_ptr<OverlayStack> m_overlays;
    std::unique_ptr<Surfaces> m_surfaces;
    std::unique_ptr<ProviderContainer> m_providers;
    std::unique_ptr<ScratchPadModel> m_pad;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    std::unique_ptr<QWindowMainWindowManager> m_manager;
    bool m_closed = false;
};

// The main window's side of the multi-window facility: the scratch-pad windows it made on its bus.
class ScratchPadWindows final : public WindowFacility {
public:
    ScratchPadWindows(WindowBus &bus, WindowBusEndpoint &mainEndpoint, SecondaryWindowStart start);
    ~ScratchPadWindows() override;

    QCoro::Task<std::optional<std::vector<ListedWindow>>> windows() override;
    QCoro::Task<QString> createWindow(QString argument, bool hiddenAtLaunch) override;
    QCoro::Task<QCborValue> invoke(QString windowId, QString method, QCborValue arguments) override;

    // The windows still open, in the order they were made.
    std::vector<ScratchPadWindow *> openWindows() const;

private:
    WindowBus &m_bus;
    QPointer<WindowBusEndpoint> m_mainEndpoint;
    SecondaryWindowStart m_start;
    std::vector<std::unique_ptr<ScratchPadWindow>> m_windows;
};

} // namespace quellory
