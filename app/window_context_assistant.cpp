// The assistant panel of the window: its model over this window's router, panels and clipboard.

#include "app/window_context.h"

#include "app/shell/panel_layout_state.h"
#include "core/store/collections/collection_providers.h"
#include "core/time/date_time.h"
#include "features/chat/assistant/assistant_panel_model.h"
#include "features/tasks/lists/task_days.h"
#include "platform/router/router.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QPointer>

namespace quellory {

namespace {

// Narrower than this the panel covers the page, so leaving for another page closes it first.
constexpr double kCompactWidth = 600;

// Reads the scheduler's clock rather than the system's, so the overdue count and the hour agree
// with the container's other timed work. The conversion from epoch milliseconds yields local time.
QDateTime localNow(ProviderContainer &providers)
{
    return QDateTime::fromMSecsSinceEpoch(
        DateTime::now(providers.scheduler().clock()).millisecondsSinceEpoch());
}

} // namespace

QObject *WindowContext::createAssistantPanelModel(QObject *owner)
{
    const QPointer<WindowContext> self(this);
    const QPointer<PanelLayoutState> panels = m_panels.get();
    // The overdue and hour seams use this pointer unchecked, so the container must outlive the
    // model's calls to them.
    ProviderContainer *providers = m_providers.get();
    AssistantPanelSeams seams;
    seams.close = [panels] {
        if (panels)
            panels->closeAiPanel();
    };
    seams.openSettings = [navigator = navigator(), panels] {
        // The panel closes before the navigation. At a width of 599 it closes; at 600 it stays
        // open beside the settings.
        if (panels && panels->windowWidth() < kCompactWidth)
            panels->closeAiPanel();
        navigator.go(QStringLiteral("/settings"));
    };
    seams.location = [self] {
        Router *current = self ? self->router() : nullptr;
        return current ? current->location() : QString();
    };
    seams.overdueCount = [providers] {
        const auto tasks = providers->read(tasksProvider);
        // While the tasks have no value, none count as overdue.
        if (!tasks.hasValue())
            return 0;
        // Taken once per count, so that every task is measured against the same day even when
        // midnight passes during the loop.
        const QDate today = localNow(*providers).date();
        return static_cast<int>(
            std::ranges::count_if(tasks.value(), [&](const auto &task) { return isOverdue(task, today); }));
    };
    seams.localHour = [providers] { return localNow(*providers).time().hour(); };
    seams.copyText = [](const QString &text) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(text);
    };
    return new AssistantPanelModel(*providers, std::move(seams), owner);
}

} // namespace quellory
