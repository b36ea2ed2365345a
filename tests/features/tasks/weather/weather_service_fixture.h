#pragma once

// A signed-in user of the stand-in service over loopback HTTP, with a provider container in virtual
// time whose service client is that user's and whose local preferences live in memory.

#include "core/api/api_providers.h"
#include "core/session/preference_store.h"
#include "features/preferences/public/preference_scope.h"
#include "features/tasks/public/list_preferences.h"
#include "features/tasks/weather/weather_providers.h"
#include "platform/async/detach.h"
#include "platform/async/scheduler.h"
#include "platform/http/http_client.h"
#include "platform/http/network_transport.h"
#include "platform/providers/provider_container.h"
#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/fault_injection.h"
#include "tools/stand-in-service/stand_in_service.h"
#include "tests/support/settle.h"
#include "tests/support/stand_in_user.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace quellory::testing {

class WeatherServiceTest : public ::testing::Test {
protected:
    WeatherServiceTest()
    {
        m_service.start();
        const StandInUser ada = registerStandInUser(m_service);
        m_client = ada.client;
    }
    ~WeatherServiceTest() override { m_container.reset(); }

    ProviderContainer &container()
    {
        if (!m_container) {
            m_container = std::make_unique<ProviderContainer>(
                m_scheduler, std::vector<Override>{apiClientProvider.overrideWithValue(m_client),
                                                   sharedPreferencesProvider.overrideWithValue(m_store)});
        }
        return *m_container;
    }

    // Sets a list preference and lets the providers follow it.
    void setListPreference(const char *key, QVariant value)
    {
        detach(container().notifier(listPreferencesProvider).set(QString::fromLatin1(key), std::move(value)),
               QStringLiteral("test"));
        m_scheduler.runMicrotasks();
    }

    void choosePlace(const WeatherLocation &place)
    {
        setListPreference(kWeatherLocationKey, dumpJsonString(weatherLocationJson(place)));
    }

    void cache(const WeatherCacheEntry &entry)
    {
        detach(m_store->setValue(QString::fromLatin1(kWeatherCacheKey),
                                 dumpJsonString(weatherCacheEntryJson(entry))),
               QStringLiteral("test"));
    }

    std::optional<WeatherCacheEntry> cached() const
    {
        const auto text = m_store->getString(QString::fromLatin1(kWeatherCacheKey));
        if (!text)
            return std::nullopt;
        return readWeatherCacheEntry(parseJson(*text));
    }

    void failNext(const char *path)
    {
        FaultRule rule;
        rule.kind = FaultKind::Unavailable;
        rule.method = QStringLiteral("GET");
        rule.path = QString::fromLatin1(path);
        m_service.faults().arm(rule);
    }

    // The requests to `path`, as their query strings.
    QStringList queriesTo(const char *path) const
    {
        QStringList queries;
        for (const auto &request : m_service.requestLog()) {
            if (request.path == QLatin1String(path))
                queries << request.query;
        }
        return queries;
    }

    // Runs microtasks and the event loop until `done` holds or `limit` passed.
    template <typename Done> bool settle(Done done, std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        return settleUntil(m_scheduler, done, limit);
    }

    StandInService m_service;
    std::shared_ptr<HttpClient> m_client;
    VirtualScheduler m_scheduler{TimePoint(std::chrono::seconds(1797667200))}; // 2026-12-19T08:00:00Z
    std::shared_ptr<PreferenceStore> m_store = std::make_shared<PreferenceStore>(
        PreferenceStore::Values{}, PreferenceStore::Persister{}, m_scheduler);
    std::unique_ptr<ProviderContainer> m_container;
};

inline const WeatherLocation kOslo{QStringLiteral("Oslo, Norway"), 59.91, 10.75};

} // namespace quellory::testing
