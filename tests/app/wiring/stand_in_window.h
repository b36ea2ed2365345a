#pragma once

// A main window booted offscreen against a service, most often the stand-in service on 127.0.0.1 in
// the same process, with a user Ada who signs in through the login page.

// The window tests run a QGuiApplication: QTest's helpers must not expect a widgets one, which they
// do whenever the widgets module is linked.
#undef QT_WIDGETS_LIB
#include <QTest>
#include <QTimeZone>

#include "app/host/window_shell.h"
#include "app/host/window_theme_mode.h"
#include "app/window_context.h"

#include "core/session/key_store.h"
#include "core/sync/connectivity/connectivity_probe.h"
#include "core/sync/connectivity/connectivity_providers.h"
#include "core/sync/connectivity/connectivity_service.h"
#include "core/types/named_port.h"
#include "platform/channels/method_channel.h"
#include "platform/channels/window_bus.h"
#include "platform/router/router.h"
#include "platform/ui/overlay_stack.h"
// The window benchmarks drive the same window without a test framework: they check no contract.
#ifndef QUELLORY_WINDOW_BENCH
#include "tests/contract/service_contract.h"
#include <gtest/gtest.h>
#endif
#include "tests/support/wait_until.h"
#include "tools/stand-in-service/fault_injection.h"
#include "tools/stand-in-service/preference_routes.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace quellory::testing {

using namespace std::chrono_literals;

inline const QString kAdaEmail = QStringLiteral("ada@example.com");
inline const QString kAdaPassword = QStringLiteral("correct horse");

// Online until a test takes the device offline; the window hears of every switch at once.
class OnlineNetwork final : public ConnectivityProbe {
public:
    Stream<ConnectivityResults> changes() const override { return m_changes; }
    QCoro::Task<ConnectivityResults> check() override { co_return results(); }
    void setOnline(bool online)
    {
        m_online = online;
        m_changes.add(results());
    }

private:
    ConnectivityResults results() const
    {
        return {m_online ? ConnectivityResult::wifi : ConnectivityResult::none};
    }
    bool m_online = true;
    Stream<ConnectivityResults> m_changes;
};

// A main window booted offscreen against a service at `serviceUrl`, with the helpers that drive it
// as a user would.
struct ServiceWindow {
    explicit ServiceWindow(QUrl url) : serviceUrl(std::move(url)) {}
    ServiceWindow(const ServiceWindow &) = delete;
    ServiceWindow &operator=(const ServiceWindow &) = delete;

    QUrl serviceUrl;
    QTemporaryDir directory;
    SystemScheduler scheduler;
    NamedPortRegistry ports{scheduler};
    std::shared_ptr<OnlineNetwork> network = std::make_shared<OnlineNetwork>();
    WindowBus bus;
    std::unique_ptr<WindowContext> context;
    // What a shell would lend the window (quit, quick capture, tray); none by default.
    WindowShellServices shellServices;
    // The shell's method channels as the shell lends them; none: a window without a shell.
    MethodChannelRegistry *shellChannels = nullptr;
    // Set: every boot shares this key store, as a device's keychain keeps the session across a
    // restart; none: each boot starts with an empty one (Ada signs in again).
    std::shared_ptr<InMemoryKeyStore> keptKeyStore;
    // Set: the boots read through this key store instead (one slow to answer, say).
    std::shared_ptr<KeyStore> bootKeyStore;
    // Set: the boots' caches decode what they read on this pool (one the test holds, say).
    QThreadPool *cacheWorkers = nullptr;

    // A device Ada signed in on before: the window starts at the login page. `stored` joins the
    // preference file.
    bool boot(QJsonObject stored = {})
    {
        stored.insert(QStringLiteral("device_has_signed_in"), true);
        return bootWith(QJsonDocument(stored).toJson());
    }

    // A device nobody signed in on yet: no preference file.
    bool bootFresh() { return bootWith(std::nullopt); }

    bool bootWith(std::optional<QByteArray> preferences)
    {
        if (preferences) {
            QFile file(directory.filePath(QStringLiteral("preferences.json")));
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write(*preferences);
        }
        context = std::make_unique<WindowContext>(serviceUrl, QStringLiteral("main"), &bus);
        WindowShellServices services = shellServices;
        if (shellChannels)
            services.channels = shellChannels;
        context->setShellServices(std::move(services));
        MainWindowBoot::Window window;
        window.preferencesPath = directory.filePath(QStringLiteral("preferences.json"));
        window.storeRoot = directory.filePath(QStringLiteral("store"));
        window.keyStore = bootKeyStore   ? bootKeyStore
                          : keptKeyStore ? std::shared_ptr<KeyStore>(keptKeyStore)
                                         : std::make_shared<InMemoryKeyStore>();
        window.network = network;
        window.wakePorts = &ports;
        window.cacheWorkers = cacheWorkers;
        return QCoro::waitFor(context->bootMainWindow({}, std::move(window)));
    }

    OverlayStack &overlays() const { return *context->overlays(); }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(context->window(), Qt::Key(key), modifiers);
    }

    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(context->window(), c.toLatin1());
    }

    static QPoint centreOf(QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    // Lays out and draws what changed, as a user clicks only what has been drawn: lists and
    // positioners place their items as the window draws, and a click sent before that (an
    // optimised build sends it within a millisecond of the change) can miss its target. The frame
    // is drawn at once, without turning the event loop, so nothing else happens before the click.
    void drawPendingFrame() { context->window()->grabWindow(); }

    // Whether a shown page is still coming in (sliding or fading to its place) or an overlay is still
    // on its way out.
    static bool isMoving(const QQuickItem *item)
    {
        if (!item->isVisible())
            return false;
        if (item->objectName() == QLatin1String("routedPage") && !item->property("leaving").toBool() &&
            item->property("entering").toReal() < 1)
            return true;
        if (item->objectName() == QLatin1String("overlay") && item->property("closing").toBool())
            return true;
        const auto children = item->childItems();
        return std::any_of(children.begin(), children.end(),
                           [](const QQuickItem *child) { return isMoving(child); });
    }

    // Waits for pages to come in and overlays to go, as a user waits to see where things stand: an
    // optimised build gets to the next click while a page still slides in (a point worked out from
    // the page's final layout lands beside its target) or a menu still closes (a press on the
    // button that opens it is lost).
    void waitUntilStill()
    {
        waitUntil([&] { return !isMoving(context->window()->contentItem()); });
    }

    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPointer<QQuickItem> target(item);
        drawPendingFrame();
        // Drawing applies a list's pending changes: a row built anew leaves the window, and a point
        // worked out from it would land as if it stood at the window's corner.
        if (target && !target->window()) {
            qWarning("StandInWindow::click: the item left the window as it was drawn (its row was built anew)");
            return;
        }
        bringIntoView(item);
        // A panel sliding in carries its items in from outside the window.
        const QRect shown(QPoint(0, 0), context->window()->size());
        waitUntil([&] { return !target || shown.contains(centreOf(target)); }, 1s);
        if (!target) {
            qWarning("StandInWindow::click: the item went away while it scrolled into view");
            return;
        }
        QTest::mouseClick(context->window(), button, {}, centreOf(target));
    }

    // Presses at `at`; when the press is taken by something outside `item` (drawn over it, like the
    // sidebar's footer over the last rows of its list), slides off and lets go so nothing is
    // clicked. Whether `item` (or what it holds, or a pointer handler) has the press.
    bool pressOn(QQuickItem *item, QPoint at, Qt::MouseButton button)
    {
        QQuickWindow *shown = context->window();
        QTest::mousePress(shown, button, {}, at);
        QQuickItem *grabber = shown->mouseGrabberItem();
        if (!grabber || grabber == item || item->isAncestorOf(grabber))
            return true;
        QTest::mouseMove(shown, QPoint(-50, -50));
        QTest::mouseRelease(shown, button, {}, QPoint(-50, -50));
        return false;
    }

    // Clicks the named row of a list that is still settling (the sidebar's sections slide open
    // after sign-in and push the rows below them down, and a sync may build its rows anew): once
    // the row has stood still for 50 ms, scrolled into view and clear of what is drawn over the
    // list, as a user waits for it. False when no such row came to rest within about three seconds.
    bool clickAtRest(const QString &name, Qt::MouseButton button = Qt::LeftButton)
    {
        for (int look = 0; look < 60; ++look) {
            QQuickItem *row = shownItem(name);
            if (row) {
                bringIntoView(row);
                row = shownItem(name);
            }
            const QPoint before = row ? centreOf(row) : QPoint();
            QTest::qWait(50);
            // A point past the window's edge takes no click (the press would be dropped unseen).
            const bool inWindow = QRect(QPoint(), context->window()->size()).contains(before);
            if (row && inWindow && shownItem(name) == row && centreOf(row) == before &&
                pressOn(row, before, button)) {
                QTest::mouseRelease(context->window(), button, {}, before);
                return true;
            }
        }
        return false;
    }

    // Scrolls the list or page that holds the item until the item is inside its viewport, as a
    // user scrolls to a row before clicking it (a long sidebar, a tall settings page).
    static void bringIntoView(QQuickItem *item)
    {
        // A list that never scrolls itself (one its page scrolls, making the rows the page shows)
        // is passed by for the page.
        QQuickItem *view = item ? item->parentItem() : nullptr;
        while (view && !(view->inherits("QQuickFlickable") && view->property("interactive").toBool()))
            view = view->parentItem();
        if (!view)
            return;
        const QRectF box = item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
        // What of the view the window shows: a view taller than the window (a window just made
        // smaller, its layout still to follow) shows only its top.
        const qreal shown =
            view->window() ? std::min<qreal>(view->height(),
                                             view->mapFromScene(QPointF(0, view->window()->height())).y())
                           : view->height();
        const qreal shift = box.bottom() > shown ? std::min(box.top(), box.bottom() - shown + 8)
                            : box.top() < 0      ? box.top() - 8
                                                 : 0;
        if (shift == 0)
            return;
        const qreal origin = view->property("originY").toReal();
        const qreal lowest =
            origin + std::max<qreal>(0, view->property("contentHeight").toReal() - view->height());
        const qreal contentY = std::clamp<qreal>(view->property("contentY").toReal() + shift, origin, lowest);
        view->setProperty("contentY", contentY);
        const QPointer<QQuickItem> scrolled(view);
        QTest::qWait(50); // the moved rows are laid out again
        if (scrolled)
            bringIntoView(scrolled); // a list inside a page that scrolls too
    }

    // The pointer moves over the item's centre, once its page is in place: a page still sliding in
    // would carry the item away from under the resting pointer.
    void hover(QQuickItem *item)
    {
        const QPointer<QQuickItem> target(item);
        waitUntilStill();
        if (target)
            QTest::mouseMove(context->window(), centreOf(target));
    }

    // Types the credentials into the login page's model and submits, as a user would; false when
    // the login page does not show.
    bool submitSignIn(const QString &email, const QString &password)
    {
        if (!waitUntil([&] { return shownItem(QStringLiteral("loginPage")) != nullptr; }))
            return false;
        QObject *model = shownItem(QStringLiteral("loginPage"))->property("screenModel").value<QObject *>();
        if (!model)
            return false;
        model->setProperty("email", email);
        model->setProperty("password", password);
        QMetaObject::invokeMethod(model, "submit");
        return true;
    }

    // Signs in (Ada unless told otherwise); true once Today shows in the shell.
    bool signIn(const QString &email = kAdaEmail, const QString &password = kAdaPassword)
    {
        if (!submitSignIn(email, password))
            return false;
        return waitUntil(
            [&] { return location() == QStringLiteral("/tasks/today") && context->shellShown(); });
    }

    // The window at 1280 and 480 wide (800 high), light and dark, saved as
    // <build>/test-output/screenshots/<name>_<width>_<theme>.png; back to light and 1280 after.
    void photograph(const QString &directory, const QString &name)
    {
        const struct {
            const char *name;
            ThemeMode mode;
        } themes[] = {{"light", ThemeMode::light}, {"dark", ThemeMode::dark}};
        for (const auto &theme : themes) {
            context->themeMode().set(theme.mode);
            for (const int width : {1280, 480}) {
                context->window()->resize(width, 800);
                QTest::qWait(300);
                context->window()->grabWindow().save(
                    directory +
                    QStringLiteral("/%1_%2_%3.png").arg(name).arg(width).arg(QLatin1String(theme.name)));
            }
        }
        context->themeMode().set(ThemeMode::light);
        context->window()->resize(1280, 800);
        QTest::qWait(300);
    }

    QString location() const
    {
        Router *router = context->router();
        return router ? router->matchedLocation() : QString();
    }

    // The shown item of that name, searched through the visual tree (a repeater's delegates are not
    // the window's QObject children). A closed overlay or a popped page still playing its exit is
    // on its way out and takes no input: what it holds is not looked at.
    QQuickItem *shownItem(const QString &name) const
    {
        return shownItem(context->window()->contentItem(), name);
    }

    static bool isLeaving(const QQuickItem *item)
    {
        return (item->objectName() == QLatin1String("overlay") && item->property("closing").toBool()) ||
               (item->objectName() == QLatin1String("routedPage") && item->property("leaving").toBool());
    }

    static QQuickItem *shownItem(QQuickItem *item, const QString &name)
    {
        if (!item->isVisible() || isLeaving(item))
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = shownItem(child, name))
                return found;
        }
        return nullptr;
    }

    ~ServiceWindow()
    {
        context.reset();
        waitUntil([] { return false; }, 100ms); // the retired client's last turn
    }
};

// Ada's account on a stand-in service: registered in this device's zone, past the welcome. Her id.
inline QString registerAda(StandInService &service)
{
    // Her account keeps this device's zone, so signing in sends none (the time-zone sync would).
    const auto tokens = service.accounts().registerUser(kAdaEmail, kAdaPassword, QStringLiteral("Ada"),
                                                        QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    const QString id = QString::fromStdString(tokens.user.at("id").get<std::string>());
    // Ada has met the welcome before, on some device; a test of the welcome clears this.
    service.preferences().setDocument(id, {{"sidebar_config", {{"onboarding_completed", true}}}});
    return id;
}

// The service the window below talks to, made before it.
struct StandInServiceHolder {
    StandInService service;
};

// The window over a stand-in service on 127.0.0.1 in this process, with Ada registered on it.
struct StandInWindow : StandInServiceHolder, ServiceWindow {
    StandInWindow() : ServiceWindow(service.start()) {}

    QString adaId = registerAda(service);

    // `fault` on every read of the task lists (the list and the catch-up of the task collection).
    void armTaskReads(FaultRule fault)
    {
        fault.count = 0;
        fault.method = QStringLiteral("GET");
        for (const char *path : {"/tasks", "/sync/collections/tasks"}) {
            fault.path = QLatin1String(path);
            service.faults().arm(fault);
        }
    }

    // A task of Ada's as the service stores a created one: due `dueInDays` from today (all day, the
    // local day at midnight UTC, as the app writes one) unless `due` is false.
    void seedTask(const QString &id, const QString &title, std::optional<QString> parentId = std::nullopt,
                  bool due = true, int dueInDays = 0)
    {
        nlohmann::ordered_json fields = {{"id", id.toStdString()},
                                         {"title", title.toStdString()},
                                         {"description", nullptr},
                                         {"due_date", nullptr},
                                         {"has_due_time", false},
                                         {"priority", "none"},
                                         {"area_id", nullptr},
                                         {"project_id", nullptr},
                                         {"sort_order", 0},
                                         {"completed_at", nullptr},
                                         {"reminder_offsets", nlohmann::ordered_json::array()},
                                         {"is_recurring", false},
                                         {"parent_id", nullptr}};
        if (due)
            fields["due_date"] = (QDate::currentDate().addDays(dueInDays).toString(Qt::ISODate) +
                                  QStringLiteral("T00:00:00.000Z"))
                                     .toStdString();
        if (parentId)
            fields["parent_id"] = parentId->toStdString();
        service.entities().create(QStringLiteral("tasks"), adaId, fields);
    }

    // The task as the service stores it now; none once deleted.
    std::optional<nlohmann::ordered_json> storedTask(const QString &id)
    {
        return service.entities().current(QStringLiteral("tasks"), adaId, id);
    }

    // A text field of the stored task; empty when absent or not a text.
    QString storedTaskText(const QString &id, const char *field)
    {
        const auto row = storedTask(id);
        if (!row || !row->contains(field) || !(*row)[field].is_string())
            return {};
        return QString::fromStdString((*row)[field].get<std::string>());
    }

    // The stored tasks among `ids` by their stored order ("sort_order"), first first.
    QStringList storedTaskOrder(const QStringList &ids)
    {
        std::vector<std::pair<qint64, QString>> rows;
        for (const QString &id : ids) {
            if (const auto stored = storedTask(id))
                rows.emplace_back(stored->value("sort_order", qint64(0)), id);
        }
        std::ranges::sort(rows);
        QStringList ordered;
        for (const auto &[position, id] : rows)
            ordered << id;
        return ordered;
    }

    // How many logged requests had `method` and a path starting with `pathStart`.
    int requestsTo(const QString &method, const QString &pathStart) const
    {
        int count = 0;
        for (const LoggedRequest &request : service.requestLog())
            if (request.method == method && request.path.startsWith(pathStart))
                ++count;
        return count;
    }

    // Takes the device off the network or back on it, once the window has heard.
    bool setOnline(bool online)
    {
        network->setOnline(online);
        const auto connectivity = context->providers().read(connectivityServiceProvider);
        return waitUntil([&] { return connectivity->isOnline() == online; });
    }

    // Lets the requests that follow a sign-in finish before the window goes: a request still in
    // flight at the end would leave its coroutine suspended for good.
    void settleRequests()
    {
        std::optional<quint64> seen;
        QElapsedTimer quiet;
        quiet.start();
        waitUntil([&] {
            const quint64 now = service.requestsLogged();
            if (now != seen) {
                seen = now;
                quiet.restart();
            }
            return quiet.elapsed() > 300;
        });
    }

    // Whether the stand-in answered this request as another party it plays on the same address:
    // Todoist's API and sign-in, or a provider's consent page that the browser opens.
    static bool isForAnotherParty(const LoggedRequest &request)
    {
        static const QRegularExpression otherParties(QStringLiteral(
            "^(/oauth/|/api/v1/(?!app/)|/calendar/google/authorize$|/auth/[a-z]+/authorize$)"));
        return otherParties.match(request.path).hasMatch();
    }

    // Fails the test for every request the window sent that the service API does not have: no row in
    // tests/contract/service_calls.tsv, or a query parameter or body field its row does not name.
    void checkRequestsAgainstContract() const
    {
#ifndef QUELLORY_WINDOW_BENCH
        QStringList problems;
        for (const LoggedRequest &request : service.requestLog())
            if (!StandInService::needsControlSecret(request.path) && !isForAnotherParty(request))
                problems << ServiceContract::table().requestProblems(request.method, request.path,
                                                                     request.query, request.body);
        problems.removeDuplicates();
        if (!problems.isEmpty())
            ADD_FAILURE() << "requests the service API does not have:\n" << problems.join(u'\n').toStdString();
#endif
    }

    ~StandInWindow()
    {
        settleRequests();
        checkRequestsAgainstContract();
        context.reset();
        waitUntil([] { return false; }, 100ms); // the retired client's last turn
        service.stop();
    }
};

} // namespace quellory::testing
