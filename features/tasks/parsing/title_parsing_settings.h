#pragma once

#include "features/tasks/parsing/title_parsing_options.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

// The per-user scoped preference store as the title parsing options use it: texts by key (the prefix
// included). Reads and writes may throw; the store logs its own failures under the label given.
class TitleParsingPreferenceStore {
public:
    virtual ~TitleParsingPreferenceStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key, QString label) = 0;
    virtual QCoro::Task<> write(QString key, QString value, QString label) = 0;
};

// One preference read (nothing when it fails: the store logged it) and one logged write. Both run apart from
// their caller, which may be gone by the time they finish.
QCoro::Task<std::optional<QString>>
readTitleParsingPreference(std::shared_ptr<TitleParsingPreferenceStore> store, QString key, QString label);
QCoro::Task<> writeTitleParsingPreference(std::shared_ptr<TitleParsingPreferenceStore> store, QString key,
                                          QString value, QString label);

// The four stored choices as read.
struct TitleParsingPreferences {
    bool enabled = true;
    TitleParsingTimes times;
    bool dayFirst = true;
    int weekEndsOn = 7;

    NaturalLanguageOptions options() const;

    bool operator==(const TitleParsingPreferences &other) const = default;
};

// Reads all four; an unreadable preference takes its default, day-first falls back to the locale tag.
QCoro::Task<TitleParsingPreferences>
loadTitleParsingPreferences(std::shared_ptr<TitleParsingPreferenceStore> store, QString localeTag);

// Holds the title parsing choices in memory. A setter changes the value at once (listeners hear it before
// it returns), then writes it; a failed write leaves the value changed.
class TitleParsingSettings {
public:
    using Listener = std::function<void(const TitleParsingPreferences &)>;

    explicit TitleParsingSettings(std::shared_ptr<TitleParsingPreferenceStore> store,
                                  TitleParsingPreferences initial = {});

    const TitleParsingPreferences &preferences() const { return m_preferences; }
    NaturalLanguageOptions options() const { return m_preferences.options(); }
    void setListener(Listener listener) { m_listener = std::move(listener); }

    QCoro::Task<> setEnabled(bool enabled);
    QCoro::Task<> setTime(TitleParsingWord word, QTime time);
    QCoro::Task<> setDayFirst(bool dayFirst);
    // Only 7, 6 and 5 are taken; anything else changes nothing.
    QCoro::Task<> setWeekEndsOn(int weekEndsOn);

private:
    QCoro::Task<> change(TitleParsingPreferences next, const char *key, QString value, const char *label);

    std::shared_ptr<TitleParsingPreferenceStore> m_store;
    TitleParsingPreferences m_preferences;
    Listener m_listener;
};

} // namespace quellory
