#include "features/chat/chat_module.h"

#include "core/store/collections/collection_providers.h"
#include "core/time/date_time.h"
#include "features/chat/assistant/assistant_panel_model.h"
#include "features/tasks/lists/task_days.h"
#include "platform/router/router.h"
#include "ui/pages/detail_panel_host.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>

#include <algorithm>

namespace quellory {

namespace {

// Narrower than this the panel covers the page, so leaving for another page closes it first.
constexpr double kCompactWidth = 600;

QDateTime localNow(ProviderContainer &providers)
{
    return QDateTime::fromMSecsSinceEpoch(
        DateTime::now(providers.scheduler().clock()).millisecondsSinceEpoch());
}

// The assistant panel's model over the window's router, side panels and clipboard.
QObject *makeAssistantPanel(const PanelRequest &request)
{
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
    return new AssistantPanelModel(*providers, std::move(seams), request.owner);
}

} // namespace

FeatureModule chatModule()
{
    FeatureModule module;
    module.name = QStringLiteral("chat");
    module.panels = {{QStringLiteral("assistant"), makeAssistantPanel}};
    return module;
}

} // namespace quellory
