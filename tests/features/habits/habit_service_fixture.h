#pragma once

// The habit repository, providers and mutations against the stand-in service over loopback HTTP,
// with a real store file.

#include "core/api/api_request.h"
#include "core/time/app_clock.h"
#include "features/habits/public/habit_mutations.h"
#include "features/habits/public/habit_providers.h"
#include "features/habits/data/habit_repository.h"
#include "tests/features/organisation/organisation_service_fixture.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

using testing::apiFailureOf;
using testing::OutboxNextWrite;
using testing::runToEnd;

class HabitServiceTest : public testing::OrganisationServiceTest {
protected:
    HabitServiceTest()
    {
        // The service's day is the client's.
        m_service.setClock([this] { return DateTime::now(m_scheduler.clock()).toQDateTime(); });
        m_client->addInterceptor(m_queue);
    }

    QDate today() const
    {
        const DateTime now = DateTime::now(m_scheduler.clock()).toLocal();
        return QDate(now.year(), now.month(), now.day());
    }

    HabitRepository &repository() { return *container().read(habitRepositoryProvider); }
    HabitMutations &mutations() { return container().notifier(habitMutationsProvider); }

    Habit seedHabit(const QString &id, nlohmann::ordered_json fields = nlohmann::ordered_json::object())
    {
        CreateHabitRequest request;
        request.id = id;
        request.title = QStringLiteral("Read ") + id;
        request.habitKind = QStringLiteral("boolean");
        request.scheduleType = QStringLiteral("daily");
        request.period = QStringLiteral("day");
        request.goalDirection = QStringLiteral("at_least");
        request.weekStart = QStringLiteral("monday");
        // Sent past the repository, so the store holds nothing yet.
        runToEnd(sendApiRequestForJson(
            m_client, apiRequest(HttpMethod::post, QStringLiteral("/habits"), toJson(request))));
        if (!fields.empty())
            m_service.entities().update(QStringLiteral("habits"), m_userId, id, fields);
        return runToEnd(repository().getHabit(id));
    }

    // Watches the habit list and waits for its first load.
    void loadList()
    {
        m_watch.emplace(container().listen(habitsProvider, [](const auto &, const auto &) {}));
        ASSERT_TRUE(settle([&] { return container().read(habitsProvider).hasValue(); }));
    }

    std::optional<Habit> listed(const QString &id) { return container().read(habitDetailProvider(id)); }

    // A measured habit "h1", listed, with `amounts` logged today in that order, and its page open on
    // its check-in log.
    void logAmounts(std::initializer_list<double> amounts)
    {
        seedHabit(QStringLiteral("h1"),
                  {{"habit_kind", "measurable"}, {"period_target", 8.0}, {"allow_multiple_per_day", true}});
        loadList();
        for (double amount : amounts)
            runToEnd(mutations().checkIn(QStringLiteral("h1"), std::nullopt, amount));
        m_log.emplace(container().listen(habitCheckinsProvider(QStringLiteral("h1")),
                                         [](const auto &, const auto &) {}));
    }

    // The amounts the open log of "h1" shows, newest first; none while it loads.
    QList<double> loggedAmounts()
    {
        QList<double> shown;
        const auto state = container().read(habitCheckinsProvider(QStringLiteral("h1")));
        for (const auto &record : state.hasValue() ? state.value() : RecordList<HabitCheckin>{})
            shown << record->value;
        return shown;
    }

    std::optional<Json> storedRow(const QString &id)
    {
        return runToEnd(m_cache->readOne(QStringLiteral("habit"), id));
    }

    std::optional<QString> toastText()
    {
        const auto toast = container().read(toastControllerProvider);
        return toast ? std::optional<QString>(toast->message) : std::nullopt;
    }

    std::optional<ProviderSubscription<AsyncValue<RecordList<HabitCheckin>>>> m_log;
    std::shared_ptr<OutboxNextWrite> m_queue = std::make_shared<OutboxNextWrite>();
    // Today, as the histories and the page count it, is the service's day.
    AppClock::Override m_appClock{m_scheduler.clock()};
    std::optional<ProviderSubscription<AsyncValue<DecodedList<Habit>>>> m_watch;
};

} // namespace quellory
