// The sync views of a real main window over the stand-in service: the footer's sync button counts
// the edits queued while offline and starts the replay, an edit the service refuses on replay is shown
// to the user, and an edit set aside after a version conflict becomes a conflict copy that the window
// announces with a way to open it.
#include "tests/app/wiring/stand_in_window.h"

#include "app/window_realtime_effects.h"
#include "core/api/api_providers.h"
#include "core/store/collections/refresh_groups.h"
#include "core/sync/connectivity/connectivity_providers.h"
#include "core/sync/wiring/sync_overrides.h"
#include "features/tasks/public/pinned_filters_notifier.h"
#include "features/tasks/public/task_mutations.h"
#include "ui/sync/sync_button_view_model.h"
#include "ui/toast/toast_controller.h"

#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QUuid>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

const QString kScreenshots = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");

class SyncViewsWindow : public ::testing::Test {
protected:
    StandInWindow window;

    void SetUp() override
    {
        ASSERT_TRUE(window.boot());
        window.context->window()->resize(1280, 800);
        ASSERT_TRUE(window.signIn());
    }

    ProviderContainer &providers() { return window.context->providers(); }
    SyncButtonViewModel &button() { return *window.context->shell()->syncButton(); }

    std::optional<Toast> toast() { return providers().notifier(toastControllerProvider).current(); }
    QString toastText()
    {
        const auto shown = toast();
        return shown ? shown->message : QString();
    }

    // Created online through the task mutations, as the composer does.
    QString createTask(const QString &title)
    {
        CreateTaskRequest request;
        request.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        request.title = title;
        QCoro::waitFor(providers().notifier(taskMutationsProvider).createTaskOptimistically(request));
        EXPECT_TRUE(waitUntil([&] { return serviceTask(*request.id).has_value(); }));
        return *request.id;
    }

    std::optional<nlohmann::ordered_json> serviceTask(const QString &id)
    {
        return window.service.entities().current(QStringLiteral("tasks"), window.adaId, id);
    }

    std::vector<nlohmann::ordered_json> serviceTasksTitled(const QString &title)
    {
        std::vector<nlohmann::ordered_json> found;
        for (const auto &row : window.service.entities().all(QStringLiteral("tasks"), window.adaId)) {
            if (row.value("title", std::string()) == title.toStdString())
                found.push_back(row);
        }
        return found;
    }

    bool setOnline(bool online)
    {
        window.network->setOnline(online);
        const auto connectivity = providers().read(connectivityServiceProvider);
        return waitUntil([&] { return connectivity->isOnline() == online; });
    }

    // Offline: the edit goes to the outbox and the footer's button counts it.
    void editOffline(const QString &id, const QString &title)
    {
        // The window's own start-up writes land first, so the edit is the only one queued: the
        // default saved filters a new account gets are created once the filter list came back empty,
        // which a busy machine may leave until after a quiet moment.
        ASSERT_TRUE(waitUntil([&] {
            const auto &filters = providers().read(pinnedFiltersProvider);
            return filters.hasValue() && !filters.value().empty();
        }));
        window.settleRequests();
        ASSERT_TRUE(setOnline(false));
        const int before = button().queuedCount();
        UpdateTaskRequest edit;
        edit.title = title;
        QCoro::waitFor(providers().notifier(taskMutationsProvider).updateTask(id, edit));
        ASSERT_TRUE(waitUntil([&] { return button().queuedCount() == before + 1; }))
            << "queued: " << button().queuedCount();
    }

    // Back online, the user taps the footer's sync button.
    void tapSyncButton()
    {
        ASSERT_TRUE(setOnline(true));
        QQuickItem *item = window.shownItem(QStringLiteral("syncButton"));
        ASSERT_NE(item, nullptr) << "the footer shows the sync button";
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, centre, item->window()->mapToGlobal(centre), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QGuiApplication::sendEvent(window.context->window(), &event);
        }
    }

    void screenshot(const QString &name)
    {
        QTest::qWait(400);
        QDir().mkpath(kScreenshots);
        window.context->window()->grabWindow().save(kScreenshots + u'/' + name);
    }
};

TEST_F(SyncViewsWindow, AnEditSetAsideAfterAConflictBecomesACopyTheWindowAnnounces)
{
    const QString id = createTask(QStringLiteral("Plan trip"));
    editOffline(id, QStringLiteral("Plan trip to Lisbon"));
    EXPECT_EQ(button().badgeText(), QStringLiteral("1"));
    EXPECT_EQ(button().tooltip(), QStringLiteral("Sync now, 1 change waiting"));
    screenshot(QStringLiteral("sync_button_queued.png"));

    // Another device renames the task meanwhile.
    window.service.entities().update(QStringLiteral("tasks"), window.adaId, id,
                                     {{"title", "Plan trip to Porto"}});
    tapSyncButton();

    const QString notice = QStringLiteral(
        "This task was changed elsewhere. Your version is saved as \"Plan trip to Lisbon (conflict)\".");
    ASSERT_TRUE(waitUntil([&] { return toastText() == notice; }, std::chrono::seconds(20)))
        << "toast: " << toastText().toStdString();
    screenshot(QStringLiteral("conflict_notice.png"));
    const auto copies = serviceTasksTitled(QStringLiteral("Plan trip to Lisbon (conflict)"));
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ((*serviceTask(id))["title"], "Plan trip to Porto") << "the service's title stands";
    EXPECT_TRUE(waitUntil([&] { return button().queuedCount() == 0; }));
    EXPECT_TRUE(QCoro::waitFor(providers().read(offlineQueueServiceProvider)->conflicts()).empty());

    // "Open" shows the copy.
    const auto shown = toast();
    ASSERT_TRUE(shown && std::holds_alternative<ToastLabelledAction>(shown->action));
    const auto &open = std::get<ToastLabelledAction>(shown->action);
    EXPECT_EQ(open.label, QStringLiteral("Open"));
    open.callback();
    const QString copyId = QString::fromStdString(copies[0].at("id").get<std::string>());
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/") + copyId; }))
        << window.location().toStdString();
}

TEST_F(SyncViewsWindow, AQueuedEditTheServiceRefusesOnReplayIsShown)
{
    EXPECT_TRUE(std::dynamic_pointer_cast<WindowRealtimeEffects>(providers().read(realtimeEffectsProvider)))
        << "the window's realtime client reaches the window's effects";

    const QString id = createTask(QStringLiteral("Water the plants"));
    editOffline(id, QStringLiteral("Water the plants twice"));
    // Another device deletes the task before the edit gets there.
    window.service.entities().remove(QStringLiteral("tasks"), window.adaId, id);
    tapSyncButton();

    ASSERT_TRUE(waitUntil([&] { return toastText().startsWith(QStringLiteral("Couldn't update task, ")); },
                          std::chrono::seconds(20)))
        << "toast: " << toastText().toStdString();
    EXPECT_EQ(toast()->tone, ToastTone::error);
    EXPECT_TRUE(waitUntil([&] { return button().queuedCount() == 0; })) << "the refused edit left the queue";
    EXPECT_FALSE(serviceTask(id)) << "the refused edit did not bring the task back";
}

// The link providers are read again after a reopened stream: the dropped one may have carried their
// changes. Providers that are not links stay as they were.
TEST(WindowRealtimeEffectsTest, AReopenedStreamRebuildsTheLinkProvidersOnly)
{
    SystemScheduler scheduler;
    ProviderContainer container(scheduler);
    int linkBuilds = 0;
    int otherBuilds = 0;
    const Provider<int> links(QStringLiteral("entityLinksProvider"),
                              [&linkBuilds](Ref &) { return ++linkBuilds; });
    const Provider<int> other(QStringLiteral("todayTasksProvider"),
                              [&otherBuilds](Ref &) { return ++otherBuilds; });
    const auto watchedLinks = container.watch(links);
    const auto watchedOther = container.watch(other);
    // As the features that own them register them.
    const auto registry = container.read(refreshRegistryProvider);
    registry->setInvalidator(QStringLiteral("entityLinksProvider"),
                             [&links](ProviderContainer &owner) { owner.invalidate(links); });
    registry->setInvalidator(QStringLiteral("todayTasksProvider"),
                             [&other](ProviderContainer &owner) { owner.invalidate(other); });
    WindowRealtimeEffects effects(container);
    effects.onStreamReopened();
    EXPECT_EQ(container.read(links), 2);
    EXPECT_EQ(container.read(other), 1);
}

} // namespace
} // namespace quellory
