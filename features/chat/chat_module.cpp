/*
 * Builds the chat feature's module: the overlay for reporting a reply and the factories of two
 * panel models. The assistant panel's model gets its effects on the window as callbacks, the
 * seams, which capture the navigator, side panels, surfaces and providers. Where a callback
 * changes the page, it closes the panel first if the window is compact. The report sheet runs as a
 * detached coroutine that creates the sheet's model, waits for the sheet to close and then gives
 * the model up.
 */
#include "features/chat/chat_module.h"

#include "core/api/api_providers.h"
#include "core/store/collections/collection_providers.h"
#include "core/time/date_time.h"
#include "features/chat/assistant/assistant_float_model.h"
#include "features/chat/assistant/assistant_panel_model.h"
#include "features/chat/assistant/chat_reports.h"
#include "core/items/lists/task_days.h"
#include "platform/async/detach.h"
#include "platform/router/router.h"
#include "platform/ui/overlay_stack.h"
#include "ui/pages/detail_panel_host.h"
#include "ui/surfaces/surfaces.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>

#include <algorithm>

namespace quellory {

namespace {

// Narrower than this the panel covers the page, so leaving for another page closes it first.
constexpr double kCompactWidth = 600;

// Takes the time from the scheduler's clock, so the overdue count and the hour follow the same
// clock. fromMSecsSinceEpoch yields local time, which makes date() and time() the user's own.
QDateTime localNow(ProviderContainer &providers)
{
    return QDateTime::fromMSecsSinceEpoch(
        DateTime::now(providers.scheduler().clock()).millisecondsSinceEpoch());
}

// The "Report this reply" sheet on the window's surfaces; its model closes it once the report went.
QCoro::Task<> openReportSheet(QPointer<Surfaces> surfaces, ProviderContainer *providers, QString messageId)
{
    if (!surfaces || !surfaces->stack())
        co_return;
    QPointer<OverlayStack> stack = surfaces->stack();
    // A plain lambda that hands on the task of reportChatMessage. As a coroutine it would reach
    // `providers` through the lambda object, which need not live as long as the task. The client
    // is read anew for each send.
    auto send = [providers](QString id, ChatReportReason reason, QString note) -> QCoro::Task<> {
        return reportChatMessage(providers->read(apiClientProvider), std::move(id), reason, std::move(note));
    };
    // The pointer turns null if the model is deleted while the sheet is open; the check after the
    // await relies on that.
    QPointer<ReportReplyModel> model = new ReportReplyModel(*providers, messageId, std::move(send), surfaces);
    AnchoredSurfaceOptions options;
    options.title = QStringLiteral("Report this reply");
    options.width = 400;
    options.dialogMaxWidth = 400;
    options.contentPadding = QMarginsF(20, 0, 20, 20);
    SharedFuture<OverlayResult> closing = surfaces->showAnchoredSurface(
        {QStringLiteral("ReportReplySheet"),
         QVariantMap{{QStringLiteral("model"), QVariant::fromValue<QObject *>(model)}}},
        SurfaceIntent::compose, std::move(options));
    // Read straight after showing, while the sheet is the top overlay. Read later, the id could
    // belong to an overlay opened above it, and finishing the report would close that one.
    const int overlayId = stack->topId();
    QObject::connect(model, &ReportReplyModel::finished, model, [stack, overlayId] {
        if (stack)
            stack->close(overlayId);
    });
    // The model has to outlast the sheet that shows it, so it is given up only once the closing
    // future completes, however the sheet was closed.
    co_await closing.task();
    if (model)
        deleteAfterExit(stack, overlayId, model.data());
}

// The assistant panel's model over the window's router, side panels and clipboard.
QObject *makeAssistantPanel(const PanelRequest &request)
{
    // These are copied out of the request because the callbacks run after this function has
    // returned, when the reference may no longer hold.
    const std::shared_ptr<DetailPanelHost> panels = request.window.detailPanel;
    const Navigator navigator = request.window.navigator;
    ProviderContainer *providers = request.window.providers;
    AssistantPanelSeams seams;
    seams.close = [panels] {
        if (panels)
            panels->closeAssistant();
    };
    seams.openSettings = [navigator, panels] {
        if (panels && panels->windowWidth() < kCompactWidth)
            panels->closeAssistant();
        navigator.go(QStringLiteral("/settings"));
    };
    seams.location = [navigator] {
        Router *current = navigator.router();
        return current ? current->location() : QString();
    };
    seams.overdueCount = [providers] {
        // Reads once without subscribing, so the count is that of the moment of the call, and 0
        // until the tasks have a value.
        const auto tasks = providers->read(tasksProvider);
        if (!tasks.hasValue())
            return 0;
        const QDate today = localNow(*providers).date();
        return static_cast<int>(
            std::ranges::count_if(tasks.value(), [&](const auto &task) { return isOverdue(task, today); }));
    };
    seams.localHour = [providers] { return localNow(*providers).time().hour(); };
    seams.copyText = [](const QString &text) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(text);
    };
    // A calendar event opens the calendar; another item its page, a task or a note where the window
    // opens them while the panel stays beside it. On a narrow window the panel closes first.
    seams.openResult = [navigator, panels, openItem = request.window.openItem,
                        itemPagePath = request.window.itemPagePath](const QString &kind, const QString &id) {
        // True only with a panel host, so the branches guarded by `compact` use `panels` without
        // another check.
        const bool compact = panels && panels->windowWidth() < kCompactWidth;
        if (kind == u"calendar") {
            if (compact)
                panels->closeAssistant();
            navigator.go(QStringLiteral("/calendar"));
            return;
        }
        // Without a path function, or without a route for this item, nothing happens and the panel
        // stays open.
        const std::optional<QString> route = itemPagePath ? itemPagePath(kind, id) : std::nullopt;
        if (!route)
            return;
        // For a task at width 599 the panel closes and the task's page is pushed; at 600 openItem
        // shows it and the panel stays. Without openItem the page is pushed there too.
        if (compact) {
            panels->closeAssistant();
            navigator.push(*route);
        } else if ((kind == u"task" || kind == u"note") && openItem) {
            openItem(kind, id);
        } else {
            navigator.push(*route);
        }
    };
    seams.openReport = [surfaces = request.window.surfaces, providers](const QString &messageId) {
        detach(openReportSheet(surfaces, providers, messageId), QStringLiteral("AssistantPanel.report"));
    };
    seams.leaveFor = [navigator, panels](const QString &location) {
        // Closes the panel at every width, unlike openSettings and openResult.
        if (panels)
            panels->closeAssistant();
        navigator.push(location);
    };
    return new AssistantPanelModel(*providers, std::move(seams), request.owner);
}

} // namespace

FeatureModule chatModule()
{
    FeatureModule module;
    module.name = QStringLiteral("chat");
    module.overlays = {
        {QStringLiteral("ReportReplySheet"), featureQmlFile(u"Quellory/Chat", u"ReportReplySheet.qml")}};
    module.panels = {{QStringLiteral("assistant"), makeAssistantPanel},
                     {QStringLiteral("assistantFloat"), [](const PanelRequest &request) -> QObject * {
                          return new AssistantFloatModel(*request.window.providers, request.owner);
                      }}};
    return module;
}

} // namespace quellory
