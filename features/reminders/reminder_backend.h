#pragma once

// What the reminder ledger schedules through, and where it keeps its stored form.

#include "core/types/scheduled_reminder.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace quellory {

class LocalPreferences;

class ReminderBackend {
public:
    virtual ~ReminderBackend() = default;
    // False when nothing was scheduled (its time has passed, the backend is stopped).
    virtual QCoro::Task<bool> schedule(ScheduledReminder reminder) = 0;
    virtual QCoro::Task<> cancel(qint64 id) = 0;
    // Every pending id of the application, foreign ones and repeats included.
    virtual QCoro::Task<QList<qint64>> pendingIds() = 0;
    virtual QString zoneName() const = 0;
    virtual QCoro::Task<> cancelAll() = 0;
    // Withdraws shown reminders of `kinds` (of `key` when given) that `keep` does not keep.
    virtual QCoro::Task<> dismissShown(std::set<ReminderKind> kinds, std::optional<QString> key,
                                       ShownKeepTest keep) = 0;
};

class TextSlot {
public:
    virtual ~TextSlot() = default;
    // `reload` first re-reads what another engine of the application wrote.
    virtual QCoro::Task<std::optional<QString>> read(bool reload) = 0;
    virtual QCoro::Task<> write(QString text) = 0;
};

// Held in memory: the in-process display forgets everything at exit, and so does its ledger.
class MemoryTextSlot final : public TextSlot {
public:
    QCoro::Task<std::optional<QString>> read(bool reload) override;
    QCoro::Task<> write(QString text) override;

private:
    std::optional<QString> m_text;
};

// A text under one key of the local preference store, found when it is used (none: nothing stored,
// writes fail).
class PrefsTextSlot final : public TextSlot {
public:
    using Store = std::function<std::shared_ptr<LocalPreferences>()>;
    PrefsTextSlot(Store preferences, QString key);
    QCoro::Task<std::optional<QString>> read(bool reload) override;
    QCoro::Task<> write(QString text) override;

private:
    Store m_preferences;
    QString m_key;
};

} // namespace quellory
