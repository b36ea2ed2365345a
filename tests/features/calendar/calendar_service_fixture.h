#pragma once

// A signed-in user of the stand-in service over loopback HTTP, with a provider container in virtual
// time whose service client is hers, whose event windows are cached in a temporary store, and
// whose day screens' calendar seams are bound as the window binds them.

#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/store/entity_cache.h"
#include "features/calendar/calendar_event_cache.h"
#include "features/calendar/calendar_providers.h"
#include "features/calendar/google_calendar_repository.h"
#include "core/items/lists/task_list_providers.h"
#include "platform/async/scheduler.h"
#include "platform/http/http_client.h"
#include "platform/providers/provider_container.h"
#include "tests/support/calendar_consent.h"
#include "tests/support/recording_url_launcher.h"
#include "tests/support/run_task.h"
#include "tests/support/settle.h"
#include "tests/support/stand_in_user.h"
#include "tools/stand-in-service/fault_injection.h"
#include "tools/stand-in-service/stand_in_service.h"
#include "ui/links/external_link.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellory::testing {

using nlohmann::ordered_json;

class CalendarServiceTest : public ::testing::Test {
protected:
    CalendarServiceTest()
    {
        m_service.start();
        const StandInUser ada = registerStandInUser(m_service);
        m_client = ada.client;
        EntityCacheOptions options;
        options.rootDirectory = m_dir.path();
        options.serverScopeKey = [] { return QStringLiteral("scope"); };
        // The store reads the scheduler's clock, so it and the container agree on the time.
        options.clock = &m_scheduler.clock();
        m_store = std::make_unique<EntityCache>(options);
        // The store's current user and the event cache's user must be the same id, or the cache
        // would work for someone who is not signed in.
        m_store->setUser(QStringLiteral("u1"));
        // The cache is handed a bare pointer, so the store has to outlive it.
        m_cache = std::make_shared<CalendarEventCache>(m_store.get(), QStringLiteral("u1"));
    }
    ~CalendarServiceTest() override
    {
        // The container goes first, because its providers hold the cache and the cache points at
        // the store. close() answers a task, and running it to its end finishes the closing before
        // the temporary directory is destroyed.
        m_container.reset();
        runToEnd(m_store->close());
    }

    // Built on the first call and kept. The client, cache and launcher are handed over as they are
    // at that moment, so a test that replaces one must do so earlier. m_today is read through
    // `this` when its provider is evaluated, so it may change until then.
    ProviderContainer &container()
    {
        if (!m_container) {
            std::vector<Override> overrides{apiClientProvider.overrideWithValue(m_client),
                                            calendarEventCacheProvider.overrideWithValue(m_cache),
                                            todayAnchorProvider.overrideWith([this](Ref &) { return m_today; }),
                                            urlLauncherProvider.overrideWithValue(m_launcher)};
            for (auto &override : calendarSeamOverrides())
                overrides.push_back(std::move(override));
            m_container = std::make_unique<ProviderContainer>(m_scheduler, std::move(overrides));
        }
        return *m_container;
    }

    // Each call wraps the shared client in a new repository. What one saves is kept by the
    // service, so the next one sees it.
    GoogleCalendarRepository connection() { return GoogleCalendarRepository(m_client); }
    GoogleCalendarEventsRepository events() { return GoogleCalendarEventsRepository(m_client); }

    // Connects an account through the service: connect, Google's consent page, complete. The
    // account brings `calendars` and `eventsByCalendar`; its identifier is answered.
    QString connectAccount(const char *email, ordered_json calendars, ordered_json eventsByCalendar = ordered_json::object(),
                           bool readOnly = false)
    {
        // This must reach the service before the consent page is followed, since it decides which
        // account that consent brings.
        calendarControl(m_service, "next-account",
                        {{"email", email}, {"calendars", std::move(calendars)}, {"events", std::move(eventsByCalendar)}});
        auto repository = connection();
        const QUrl consent(runToEnd(repository.startConnect(false, readOnly)));
        // The callback address carries the code and the state, and completeConnect needs the two
        // that belong together.
        const QUrlQuery callback(followCalendarConsent(m_service, consent));
        runToEnd(repository.completeConnect(callback.queryItemValue(QStringLiteral("code")),
                                            callback.queryItemValue(QStringLiteral("state"))));
        // The identifier is looked up by e-mail in a fresh listing. The first match is taken, and
        // without a match the answer is an empty string.
        for (const GoogleAccount &account : runToEnd(repository.listAccounts())) {
            if (account.email == QLatin1String(email))
                return account.id;
        }
        return {};
    }

    // The defaults describe a UTC calendar the user owns; calendar("c1") is titled "Calendar c1".
    // Pass "reader" as the role for one whose events cannot be edited.
    static ordered_json calendar(const char *id, const char *role = "owner", const char *color = "#7A8560",
                                 const char *zone = "UTC")
    {
        return {{"id", id},           {"summary", std::string("Calendar ") + id}, {"background_color", color},
                {"access_role", role}, {"time_zone", zone}};
    }

    // A timed event from `start` lasting `minutes`.
    static ordered_json timedEvent(const char *id, const DateTime &start, int minutes = 60)
    {
        // The id doubles as the summary. Both ends are written in UTC, so the instant is the same
        // whatever zone `start` is in: 09:00Z with the default length ends at 10:00Z.
        return {{"id", id},
                {"summary", id},
                {"start", {{"dateTime", start.toUtc().toIso8601String().toStdString()}}},
                {"end", {{"dateTime", start.add(std::chrono::minutes(minutes)).toUtc().toIso8601String().toStdString()}}}};
    }

    // The end date is exclusive, as Google has it: one day from 2026-12-19 ends on 2026-12-20.
    static ordered_json allDayEvent(const char *id, QDate first, int days = 1)
    {
        return {{"id", id},
                {"summary", id},
                {"start", {{"date", formatDateKey(first).toStdString()}}},
                {"end", {{"date", formatDateKey(first.addDays(days)).toStdString()}}}};
    }

    // Arms a fault for requests of this method and path, by default a single Unavailable. The path
    // is given without its query.
    void fail(const char *method, const char *path, FaultKind kind = FaultKind::Unavailable, int count = 1)
    {
        FaultRule rule;
        rule.kind = kind;
        rule.count = count;
        rule.method = QString::fromLatin1(method);
        rule.path = QString::fromLatin1(path);
        m_service.faults().arm(rule);
    }

    // Counts exact matches of method and path since the log was last cleared, whatever their
    // query.
    int requestsTo(const char *method, const char *path) const
    {
        int count = 0;
        for (const auto &request : m_service.requestLog())
            count += request.method == QLatin1String(method) && request.path == QLatin1String(path) ? 1 : 0;
        return count;
    }

    // Takes every method, in log order, with an entry even for an empty query, so the list's
    // length is a request count too.
    QStringList queriesTo(const char *path) const
    {
        QStringList queries;
        for (const auto &request : m_service.requestLog()) {
            if (request.path == QLatin1String(path))
                queries << request.query;
        }
        return queries;
    }

    template <typename Done> bool settle(Done done) { return settleUntil(m_scheduler, done); }

    // The provider's settled value (data or error) once it stops loading.
    template <class P> auto settled(const P &provider)
    {
        // The listener does nothing, but its subscription keeps the provider in use while it loads
        // and until the final read has been made.
        auto subscription = container().listen(provider, [](const auto &, const auto &) {});
        settle([&] { return !container().read(provider).isLoading(); });
        return container().read(provider);
    }

    // Members are destroyed in reverse order, so the container goes before the cache, the cache
    // before the store, and the store before the scheduler whose clock it points to. Keep that
    // order when adding one.
    StandInService m_service;
    std::shared_ptr<HttpClient> m_client;
    VirtualScheduler m_scheduler{TimePoint(std::chrono::seconds(1797667200))}; // 2026-12-19T08:00:00Z
    QTemporaryDir m_dir;
    std::unique_ptr<EntityCache> m_store;
    std::shared_ptr<CalendarEventCache> m_cache;
    std::shared_ptr<RecordingUrlLauncher> m_launcher = std::make_shared<RecordingUrlLauncher>();
    // The scheduler's starting day in UTC, but set apart from it: moving virtual time past
    // midnight does not change today.
    QDate m_today{2026, 12, 19};
    // Empty until container() is called, so a test that uses just the repositories never builds
    // one.
    std::unique_ptr<ProviderContainer> m_container;
};

} // namespace quellory::testing
