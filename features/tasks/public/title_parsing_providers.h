#pragma once

#include "features/tasks/parsing/title_parsing_settings.h"
#include "platform/providers/providers.h"

#include <memory>

namespace quellory {

// The signed-in user's scoped preference store; the application overrides it. Without one every choice
// keeps its default and writes go nowhere.
inline const auto titleParsingPreferenceStoreProvider =
    Provider<std::shared_ptr<TitleParsingPreferenceStore>>(
        QStringLiteral("titleParsingPreferenceStoreProvider"),
        [](Ref &) { return std::shared_ptr<TitleParsingPreferenceStore>(); });

inline const auto platformLocaleTagProvider =
    Provider<QString>(QStringLiteral("platformLocaleTagProvider"), [](Ref &) { return platformLocaleTag(); });

// One stored choice: its default at once, the stored value as soon as it has been read (unless a setter
// came first). Setters change the state, then write.
template <class T> class StoredTitleParsingChoice : public Notifier<T> {
public:
    using Reader = T (*)(const std::optional<QString> &stored, const QString &localeTag);

    StoredTitleParsingChoice(const char *key, const char *label, Reader read)
        : m_key(key), m_label(label), m_read(read)
    {
    }

    T build(Ref &ref) override
    {
        m_store = ref.watch(titleParsingPreferenceStoreProvider);
        m_localeTag = ref.read(platformLocaleTagProvider);
        m_setByUser = false;
        if (m_store) {
            loadStored(m_store, &ref.scheduler(), ref.aliveToken());
        }
        return m_read(std::nullopt, m_localeTag);
    }

protected:
    QCoro::Task<> store(T value, QString text)
    {
        m_setByUser = true;
        this->setState(std::move(value));
        return writeTitleParsingPreference(m_store, QLatin1String(kTitleParsingPrefix) + QLatin1String(m_key),
                                           std::move(text), QLatin1String(m_label));
    }

private:
    // Runs detached; `alive` ends with this build, and the notifier with its provider.
    QCoro::Task<> loadStored(std::shared_ptr<TitleParsingPreferenceStore> store, Scheduler *scheduler,
                             ProviderAliveToken alive)
    {
        co_await scheduler->yield(); // out of build()
        if (!alive.isAlive()) {
            co_return;
        }
        const QString key = QLatin1String(kTitleParsingPrefix) + QLatin1String(m_key);
        const std::optional<QString> stored =
            co_await readTitleParsingPreference(store, key, QLatin1String(m_label));
        if (!alive.isAlive() || m_setByUser) {
            co_return;
        }
        this->setState(m_read(stored, m_localeTag));
    }

    const char *m_key;
    const char *m_label;
    Reader m_read;
    std::shared_ptr<TitleParsingPreferenceStore> m_store;
    QString m_localeTag;
    bool m_setByUser = false;
};

class TitleParsingEnabledNotifier final : public StoredTitleParsingChoice<bool> {
public:
    TitleParsingEnabledNotifier();
    QCoro::Task<> set(bool enabled);
};

class TitleParsingTimesNotifier final : public StoredTitleParsingChoice<TitleParsingTimes> {
public:
    TitleParsingTimesNotifier();
    QCoro::Task<> setTime(TitleParsingWord word, QTime time);
};

class DayFirstDatesNotifier final : public StoredTitleParsingChoice<bool> {
public:
    DayFirstDatesNotifier();
    QCoro::Task<> set(bool dayFirst);
};

class WeekEndsOnNotifier final : public StoredTitleParsingChoice<int> {
public:
    WeekEndsOnNotifier();
    // Only 7, 6 and 5 are taken; anything else changes nothing.
    QCoro::Task<> set(int weekEndsOn);
};

inline const auto titleParsingEnabledProvider = NotifierProvider<TitleParsingEnabledNotifier>(
    QStringLiteral("titleParsingEnabledProvider"), KeepAlive::yes);
inline const auto titleParsingTimesProvider =
    NotifierProvider<TitleParsingTimesNotifier>(QStringLiteral("titleParsingTimesProvider"), KeepAlive::yes);
inline const auto dayFirstDatesProvider =
    NotifierProvider<DayFirstDatesNotifier>(QStringLiteral("dayFirstDatesProvider"), KeepAlive::yes);
inline const auto weekEndsOnProvider =
    NotifierProvider<WeekEndsOnNotifier>(QStringLiteral("weekEndsOnProvider"), KeepAlive::yes);

// What the title parser consumes, recomputed when any of the three choices changes.
inline const auto naturalLanguageOptionsProvider =
    Provider<NaturalLanguageOptions>(QStringLiteral("naturalLanguageOptionsProvider"), [](Ref &ref) {
        return naturalLanguageOptions(ref.watch(dayFirstDatesProvider), ref.watch(titleParsingTimesProvider),
                                      ref.watch(weekEndsOnProvider));
    });

} // namespace quellory
