/*
 * Runs the scratch pad in a window with its own provider container, engine and bus endpoint, and
 * keeps the list of such windows. ScratchPadWindows creates a window and starts its boot without
 * waiting; boot starts services, builds the container, shows the page, waits for the session and
 * then begins answering control messages. Requests from the main window arrive over the endpoint,
 * while focus and outbox changes go back through the sync bridge. Closing by the user hides the
 * window, whereas the control channel's close step saves the pad and ends it.
 */
#include "app/scratch_pad_window.h"

#include "app/desktop/bridge/window_bridge.h"
#include "app/desktop/window/main_window_manager.h"
#include "app/host/window_theme_mode.h"
#include "app/window_context.h"
#include "core/api/api_config.h"
#include "core/api/api_providers.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/bridge/secondary_window_session.h"
#include "core/session/teardown/private_image_caches.h"
#include "core/session/wiring/session_overrides.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "core/sync/bridge/secondary_sync_bridge.h"
#include "core/sync/connectivity/bridged_connectivity_probe.h"
#include "core/sync/connectivity/connectivity_providers.h"
#include "core/sync/connectivity/connectivity_service.h"
#include "core/sync/outbox/offline_queue_service.h"
#include "core/time/timezone_service.h"
#include "features/attachments/attachments_module.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/scratch_pad/floating_scratch_pad.h"
#include "features/notes/scratch_pad/scratch_pad_model.h"
#include "features/notes/scratch_pad/window_scratch_pad.h"
#include "platform/async/detach.h"
#include "platform/channels/window_bus.h"
#include "platform/http/network_transport.h"
#include "platform/log/log.h"
#include "platform/log/stack_trace.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/overlay_stack.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/theme.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUuid>

#include <stdexcept>

namespace quellory {

namespace {

const QUrl kWindowPageUrl(QStringLiteral("qrc:/qt/qml/Quellory/App/ScratchPadWindowPage.qml"));

// Without the user's store there is no outbox: a write it cannot send fails, and the pad keeps its
// text and tries again.
class NoOutbox final : public OutboxWriter {
public:
    QCoro::Task<QString> enqueueRequest(OutboxRequest) override
    {
        throw std::runtime_error("the scratch-pad window keeps no outbox");
        // Not reached, but it makes this function a coroutine, so the exception is stored in the
        // task and surfaces when the task is awaited, not at the call.
        co_return QString();
    }
};

// This window's own outbox in the user's store; each write it keeps is announced to the main
// window, which reloads its queue and sends it.
Override ownOutbox(QPointer<EntityCache> store, std::function<void()> announce)
{
    if (!store)
        return outboxWriterProvider.overrideWithValue(
            std::shared_ptr<OutboxWriter>(std::make_shared<NoOutbox>()));
    // The store is tested again when the provider is built, since it may have been destroyed after
    // the override was made; the QPointer is null by then and the window falls back to NoOutbox.
    return outboxWriterProvider.overrideWith([store, announce](Ref &ref) -> std::shared_ptr<OutboxWriter> {
        if (!store)
            return std::make_shared<NoOutbox>();
        OfflineQueueOptions options;
        options.cache = store.data();
        options.onNewOperation = announce;
        auto queue = std::make_shared<OfflineQueueService>(options);
        // The closure shares ownership of the queue, so it still exists when the provider's
        // disposal shuts it down.
        ref.onDispose([queue] { queue->dispose(); });
        return queue;
    });
}

} // namespace

// Creates just the endpoint and the theme. The pad, overlays, surfaces, engine and container come
// during boot, so their accessors return null until then.
ScratchPadWindow::ScratchPadWindow(WindowBus &bus, WindowDefinition definition, SecondaryWindowArgs args,
                                   SecondaryWindowStart start)
    : m_definition(std::move(definition)), m_args(std::move(args)), m_start(std::move(start)),
      m_endpoint(std::make_unique<WindowBusEndpoint>(bus, m_definition.windowId)),
      m_theme(std::make_unique<Theme>())
{
}

ScratchPadWindow::~ScratchPadWindow()
{
    // The view and its model go before the container they read.
    m_manager.reset();
    // The engine owns the root window that m_manager works on, so the manager is released before
    // it. The page in turn reads the pad, surfaces and overlays through this object, so the engine
    // goes before those.
    m_engine.reset();
    m_pad.reset();
    // The surfaces were built on the overlay stack and are released before it; the pad, whose
    // menus use the surfaces, has gone already.
    m_surfaces.reset();
    m_overlays.reset();
    m_providers.reset();
    // A request still running (a save the service refused, tried again) ends now, while the
    // window's scheduler it times itself on still lives.
    NetworkTransport::closeAllOn(m_scheduler);
}

QObject *ScratchPadWindow::padObject() const
{
    return m_pad.get();
}

QObject *ScratchPadWindow::themeObject() const
{
    return m_theme.get();
}

QObject *ScratchPadWindow::overlaysObject() const
{
    return m_overlays.get();
}

QObject *ScratchPadWindow::surfacesObject() const
{
    return m_surfaces.get();
}

void ScratchPadWindow::logStep(const QString &text) const
{
    logLine(QStringLiteral("[SEC] ") + text + QStringLiteral(" id=") + m_definition.windowId);
}

// Writes one line with the step, the window's id and the exception's message, and adds the current
// stack on a new line when withTrace is set. That stack is the one at this call, not at the throw.
void ScratchPadWindow::logFailure(const QString &text, const std::exception_ptr &error, bool withTrace) const
{
    QString line = QStringLiteral("[SEC] ") + text + QStringLiteral(" id=") + m_definition.windowId +
                   QStringLiteral(": ") + exceptionMessage(error);
    if (withTrace)
        line += u'\n' + currentStackTrace();
    logLine(line);
}

// Runs the start-up steps in an order that later steps rely on: the bridge and connectivity
// service feed the container, the container feeds the pad, and showWindow makes the manager that
// preventClose needs. The window may be destroyed while a step is suspended, so self is tested
// after each await before a member is touched again.
QCoro::Task<> ScratchPadWindow::boot()
{
    const QPointer<ScratchPadWindow> self(this);
    logLine(QStringLiteral("[SEC] boot id=") + m_definition.windowId + QStringLiteral(" kind=") +
            m_args.kind);
    // One relay object is shared by the sync bridge, the connectivity probe and the control
    // channel's connectivity step, so what the main window reports reaches this window's
    // connectivity service.
    m_relays = std::make_shared<BridgedConnectivitySource>();
    m_syncBridge = std::make_unique<SecondarySyncBridge>(
        MainWindowLink{m_endpoint.get(), m_start.mainWindowId}, m_relays);
    m_connectivity = std::make_shared<ConnectivityService>(
        std::make_shared<BridgedConnectivityProbe>(
            m_relays, [bridge = m_syncBridge.get()] { return bridge->askConnectivity(); }),
        m_scheduler);
    co_await startServices();
    if (!self)
        co_return;
    buildContainer();
    showWindow();
    if (m_args.alwaysOnTop && m_window) {
        // Staying on top is optional: a failure is logged and the boot goes on with an ordinary
        // window.
        try {
            m_window->setFlag(Qt::WindowStaysOnTopHint, true);
        } catch (...) {
            logLine(QStringLiteral("[SEC] setAlwaysOnTop failed (ignored) id=") + m_definition.windowId +
                    QStringLiteral(": ") + exceptionMessage(std::current_exception()));
        }
    }
    preventClose();
    // The session is awaited after the window is shown, so a slow session does not delay the first
    // display. The control handler is installed after this wait.
    co_await hydrateSession();
    if (!self)
        co_return;
    installMethodHandler();
    followFocus();
}

// Awaits the three services one after another and turns a failure into a log line, so boot
// continues either way. The first failure skips the rest: if the configuration fails to
// initialize, neither the timezone service nor connectivity is initialized here.
QCoro::Task<> ScratchPadWindow::startServices()
{
    std::exception_ptr failure;
    try {
        ApiConfig::Dependencies dependencies;
        // The member is assigned before initialize() is awaited, so a failed initialize() still
        // leaves a configuration for buildContainer to use. It stays null when something throws
        // before the assignment.
        m_config = std::make_shared<ApiConfig>(std::move(dependencies), m_start.serviceUrl.toString());
        co_await m_config->initialize();
        co_await TimezoneService::instance().init();
        co_await m_connectivity->init();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logFailure(QStringLiteral("service init failed (continuing)"), failure, true);
    else
        logStep(QStringLiteral("services initialized"));
}

// The container of this window: the session over the auth bridge, connectivity from the main
// window's relays, the service client of this window, and its own copy of the pad.
void ScratchPadWindow::buildContainer()
{
    // The overrides are collected first because the container takes them at construction.
    // m_connectivity and m_syncBridge must already exist at this point, since their values are
    // used below.
    std::vector<Override> overrides = sessionOverrides();
    for (auto &override : secondaryWindowSessionOverrides({m_endpoint.get(), m_start.mainWindowId}))
        overrides.push_back(std::move(override));
    for (auto &override : connectivityOverrides())
        overrides.push_back(std::move(override));
    overrides.push_back(isMainWindowStorageProvider.overrideWithValue(false));
    // The pad's pictures are kept in a folder of this window's own; the main window's sign-out
    // closes it with the rest (openedWindowsImageCachesProvider).
    overrides.push_back(windowImageCachesProvider.overrideWithValue(
        makeWindowImageCaches(PrivateImageCaches::windowOwner(m_definition.windowId))));
    overrides.push_back(connectivityServiceProvider.overrideWithValue(m_connectivity));
    overrides.push_back(ownOutbox(m_start.store ? m_start.store() : QPointer<EntityCache>(),
                                  m_syncBridge->outboxChangedNotifier()));
    // A sync requested inside this window does nothing. Writes kept in its outbox reach the main
    // window through the notifier passed to ownOutbox.
    overrides.push_back(requestSyncProvider.overrideWithValue(std::function<void()>([] {})));
    if (m_config)
        overrides.push_back(apiConfigProvider.overrideWithValue(m_config));
    overrides.push_back(noteRepositoryProvider.overrideWith(
        [](Ref &ref) { return std::make_shared<NoteRepository>(ref.watch(apiClientProvider)); }));
    // No notes list here: a note saved from the pad goes to the service, and the main window's
    // list learns of it with its next sync.
    overrides.push_back(notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data({})));
    m_providers = std::make_unique<ProviderContainer>(m_scheduler, std::move(overrides));
    // Derives this window's device id from the main one, so the two differ: main id "abc" and
    // window id "42" give "abc.w42". With no getter or an empty main id, deviceIdProvider keeps
    // the value it has.
    if (const QString mainDeviceId = m_start.mainDeviceId ? m_start.mainDeviceId() : QString();
        !mainDeviceId.isEmpty())
        m_providers->notifier(deviceIdProvider)
            .set(mainDeviceId + QStringLiteral(".w") + m_definition.windowId);
}

// Builds the pad, loads the page around it and brings the window up. An exception at any step is
// logged and not passed on, so m_window or m_manager may still be null afterwards; the steps that
// follow in boot test for that.
void ScratchPadWindow::showWindow()
{
    try {
        applyTheme();
        // The seams are handed to the pad as stored callbacks, so they hold the window through a
        // QPointer and find null once it is gone.
        const QPointer<ScratchPadWindow> self(this);
        ScratchPadSeams seams;
        // The close action only hides the window; "quellory_focus" shows it again.
        seams.close = [self] {
            if (self && self->m_window)
                self->m_window->hide();
        };
        // This window has no overlays of its own: the pad draws the "Save note" dialog itself.
        seams.chooseDestination = [self](SaveAsNotePrefill prefill) {
            // The container is passed as a function, so it is looked up when needed and comes back
            // null if the window has been destroyed meanwhile.
            return chooseNoteDestinationInPad(
                [self]() -> ProviderContainer * { return self ? self->m_providers.get() : nullptr; },
                self ? self->m_pad.get() : nullptr, std::move(prefill));
        };
        // The right-click menu opens over this window, as the main window's pad opens it over that one.
        m_overlays = std::make_unique<OverlayStack>(m_scheduler);
        m_surfaces = std::make_unique<Surfaces>(m_overlays.get(), m_theme.get());
        seams.showMenu = scratchPadMenus(m_surfaces.get(), m_theme.get());
        seams.showBlockMenu = windowBlockMenu(m_surfaces.get());
        // The pad must exist before the page is loaded, because the page reaches it through
        // padWindow. Without a drafts source it gets a draft store built on a null cache.
        m_pad = std::make_unique<ScratchPadModel>(
            *m_providers, ScratchPadHost::window, std::move(seams),
            m_start.drafts ? m_start.drafts() : EditorDraftStore(entityCacheDraftRows(nullptr)));
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Initial properties apply to objects created by a later load, so they have to be set
        // before load() for the page to see padWindow.
        m_engine->setInitialProperties({{QStringLiteral("padWindow"), QVariant::fromValue(this)}});
        m_engine->load(kWindowPageUrl);
        // load() reports a failure by leaving the list of root objects empty, not by throwing; the
        // throw here sends that case to the common handler below.
        if (m_engine->rootObjects().isEmpty())
            throw std::runtime_error("the scratch-pad window page did not load");
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        if (!m_window)
            throw std::runtime_error("the scratch-pad window page is not a window");
        // The manager wraps the loaded window, so it can be made only after the cast has
        // succeeded. The window opens at 560 by 720, centred, and its minimum size is 360 by 400.
        m_manager = std::make_unique<QWindowMainWindowManager>(m_window);
        m_manager->ensureInitialized();
        m_manager->applyOptions({.minimumSize = QSizeF(360, 400)});
        m_manager->setSize(QSizeF(560, 720));
        m_manager->center();
        focusWindow();
        logStep(QStringLiteral("window shown"));
    } catch (...) {
        logFailure(QStringLiteral("window show FAILED"), std::current_exception(), true);
    }
}

// Waits for the authentication core to be ready. A missing core counts as success and a failure is
// only logged, so boot goes on to the control handler in either case.
QCoro::Task<> ScratchPadWindow::hydrateSession()
{
    std::exception_ptr failure;
    try {
        // The shared pointer keeps the core alive while ready() is suspended, even if the notifier
        // lets go of it.
        const std::shared_ptr<AuthStateCore> core = m_providers->notifier(authStateProvider).coreHandle();
        if (core)
            co_await core->ready();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logFailure(QStringLiteral("auth hydration failed (continuing)"), failure, true);
    else
        logStep(QStringLiteral("auth hydrated"));
}

// Connects the control channel to this window's close, focus and connectivity steps. The handler
// holds its own copy of the steps, and the first two test self before acting.
void ScratchPadWindow::installMethodHandler()
{
    const QPointer<ScratchPadWindow> self(this);
    SecondaryWindowMethodSteps steps;
    steps.close = [self]() -> QCoro::Task<> {
        if (self)
            co_await self->closeForGood();
    };
    steps.focus = [self] {
        if (self)
            self->focusWindow();
    };
    // Captures the relays by shared pointer and not through the window, so this step needs no test
    // of self.
    steps.connectivity = [relays = m_relays](bool online) { relays->setOnline(online); };
    try {
        m_endpoint->setHandler(secondaryWindowControlChannel, [steps](WindowMessage message) {
            return answerSecondaryWindowMethod(steps, windowMethodName(message.payload),
                                               windowMethodArguments(message.payload));
        });
    } catch (...) {
        logFailure(QStringLiteral("close handler install failed"), std::current_exception(), true);
    }
}

void ScratchPadWindow::followFocus()
{
    if (!m_window)
        return;
    // activeChanged fires on a change, and the window may have become active while boot was still
    // waiting for the session. The test below reports that focus by hand, or the main window would
    // not hear of it.
    connect(m_window, &QWindow::activeChanged, this, [this] { reportFocus(m_window->isActive()); });
    if (m_window->isActive())
        reportFocus(true);
}

// Tells the main window about gaining and losing focus, but refreshes the pad on gaining it alone,
// when its text may have been changed elsewhere.
void ScratchPadWindow::reportFocus(bool focused)
{
    m_syncBridge->notifyFocus(focused);
    if (focused && m_pad)
        m_pad->refresh();
}

// What is typed last is saved first; then the window goes for good.
QCoro::Task<> ScratchPadWindow::closeForGood()
{
    const QPointer<ScratchPadWindow> self(this);
    if (m_pad)
        co_await m_pad->flushNow();
    if (!self)
        co_return;
    // Set before the window closes, so focusWindow no longer brings it to the front and
    // openWindows leaves it out.
    m_closed = true;
    m_endpoint->removeHandler(secondaryWindowControlChannel);
    if (m_manager) {
        // The listener and the close prevention have to be lifted before close() below; otherwise
        // the request would be answered by hiding the window again.
        m_manager->setListener({});
        m_manager->setPreventClose(false);
    }
    if (m_window)
        m_window->close();
}

// Null until buildContainer has run, so a caller must allow for a window that is still booting.
std::shared_ptr<WindowImageCaches> ScratchPadWindow::imageCaches() const
{
    return m_providers ? m_providers->read(windowImageCachesProvider) : nullptr;
}

// "quellory_focus": the theme chosen in the main window meanwhile, then the window to the front.
void ScratchPadWindow::focusWindow()
{
    applyTheme();
    if (m_manager && !m_closed)
        m_manager->showAndFocus();
}

void ScratchPadWindow::applyTheme()
{
    // A failure here is logged and the theme stays as it was, so focusWindow can still show the
    // window. Without a theme source the system's preference decides.
    try {
        const ThemeMode mode = m_start.themeMode ? m_start.themeMode() : ThemeMode::system;
        m_theme->setDark(themeModeIsDark(mode, systemPrefersDark()));
    } catch (...) {
        logLine(QStringLiteral("[SEC] theme refresh on focus failed (ignored): ") +
                exceptionMessage(std::current_exception()));
    }
}

// The close button only hides the window; "quellory_close" closes it for good.
void ScratchPadWindow::preventClose()
{
    if (!m_manager)
        return;
    try {
        m_manager->setPreventClose(true);
        // The listener captures this directly: the manager that keeps it belongs to the window and
        // is released first in the destructor.
        m_manager->setListener([this](MainWindowEvent event) {
            if (event != MainWindowEvent::closeRequested)
                return;
            logStep(QStringLiteral("close requested -> hiding"));
            m_manager->hide();
        });
    } catch (...) {
        logFailure(QStringLiteral("preventClose install failed"), std::current_exception(), true);
    }
}

void ScratchPadWindow::startMove()
{
    if (m_window)
        m_window->startSystemMove();
}

void ScratchPadWindow::toggleMaximize()
{
    // The qualification is needed because the member of the same name hides the free function;
    // without it the call would look up this method.
    if (m_manager)
        quellory::toggleMaximize(*m_manager);
}

ScratchPadWindows::ScratchPadWindows(WindowBus &bus, WindowBusEndpoint &mainEndpoint,
                                     SecondaryWindowStart start)
    : m_bus(bus), m_mainEndpoint(&mainEndpoint), m_start(std::move(start))
{
}

ScratchPadWindows::~ScratchPadWindows() = default;

// Closed windows stay in m_windows and are skipped here. The pointers returned are not owning; the
// windows belong to m_windows.
std::vector<ScratchPadWindow *> ScratchPadWindows::openWindows() const
{
    std::vector<ScratchPadWindow *> open;
    for (const auto &window : m_windows)
        if (!window->isClosed())
            open.push_back(window.get());
    return open;
}

// The result holds a list on every call, which is empty when no window is open.
QCoro::Task<std::optional<std::vector<ListedWindow>>> ScratchPadWindows::windows()
{
    std::vector<ListedWindow> listed;
    for (ScratchPadWindow *window : openWindows())
        listed.push_back({window->definition().windowId, window->definition().windowArgument});
    co_return listed;
}

// Creates a window under a fresh identifier and starts its boot. An argument that cannot be parsed
// throws before anything is added to the list, and the caller gets the exception on awaiting the
// task.
QCoro::Task<QString> ScratchPadWindows::createWindow(QString argument, bool)
{
    std::optional<SecondaryWindowArgs> args = SecondaryWindowArgs::parse(argument);
    if (!args)
        throw std::invalid_argument("not a secondary window's argument");
    WindowDefinition definition{QUuid::createUuid().toString(QUuid::WithoutBraces), argument};
    auto window = std::make_unique<ScratchPadWindow>(m_bus, definition, std::move(*args), m_start);
    // The raw pointer is taken before the move, because window is null once m_windows owns the
    // object.
    ScratchPadWindow *made = window.get();
    m_windows.push_back(std::move(window));
    // The window shows itself once its boot gets there; the caller learns its identifier now.
    detach(made->boot(), QStringLiteral("ScratchPadWindow.boot"));
    co_return definition.windowId;
}

// Sends the call from the main window's endpoint to the control channel of the named window, where
// the handler set by installMethodHandler answers it.
QCoro::Task<QCborValue> ScratchPadWindows::invoke(QString windowId, QString method, QCborValue arguments)
{
    QCborValue answer =
        co_await callWindowMethod(m_mainEndpoint, std::move(windowId), secondaryWindowControlChannel,
                                  std::move(method), std::move(arguments));
    co_return answer;
}

} // namespace quellory
