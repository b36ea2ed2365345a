#pragma once

// The page of "/habits/<id>": the habit's ring and progress, its streaks, the week strip through which
// a missed day is checked in or a day cleared, and the page's actions (edit, reset today, archive or
// unarchive, delete).

#include "core/model/habits_goals_calendar.h"
#include "features/habits/data/habit_progress.h"
#include "features/habits/screen/habits_screen_model.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

struct HabitDetailSeams {
    HabitScreenSeams screen;
    // Leaves the page.
    std::function<void()> back;
    // A destructive confirmation: (title, message, confirm label); true when confirmed.
    std::function<QCoro::Task<bool>(QString title, QString message, QString confirmLabel)> confirm;
};

class HabitDetailModel : public QObject {
    Q_OBJECT
    // "data"; "loading" until the habit is known, "missing" when the service has none, "error" when
    // it could not be fetched, "deleting" while its deletion runs.
    Q_PROPERTY(QString state READ state NOTIFY changed)
    // habitViewValues of the habit; an empty map without one.
    Q_PROPERTY(QVariant habit READ habitValues NOTIFY changed)
    // Why the habit could not be fetched ("error").
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString currentStreakText READ currentStreakText NOTIFY changed)
    Q_PROPERTY(QString longestStreakText READ longestStreakText NOTIFY changed)
    Q_PROPERTY(bool archived READ archived NOTIFY changed)
    Q_PROPERTY(bool showsStrip READ showsStrip NOTIFY changed)
    // Seven maps, oldest first: "key", "letter", "label", "isToday", "done", "skipped", "value",
    // "fillOpacity", "beforeCreation", "notScheduled", "inFlight".
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)
    // label() answers "back", "edit", "resetToday", "archive", "unarchive", "delete", "activity",
    // "current", "longest", "missingTitle", "missingMessage", "retry".

public:
    HabitDetailModel(ProviderContainer &container, QString habitId, HabitDetailSeams seams,
                     QObject *parent = nullptr);
    ~HabitDetailModel() override;

    QString state() const { return m_state; }
    QVariant habitValues() const { return m_values; }
    QString errorText() const { return m_error; }
    QString currentStreakText() const;
    QString longestStreakText() const;
    bool archived() const { return m_habit && m_habit->archivedAt; }
    bool showsStrip() const;
    QVariantList days() const;
    Q_INVOKABLE QString label(const QString &key) const;

    Q_INVOKABLE void tapRing();
    Q_INVOKABLE void resetToday();
    Q_INVOKABLE void openRingMenu(double x, double y);
    Q_INVOKABLE void tapDay(int index);
    Q_INVOKABLE void edit();
    Q_INVOKABLE void toggleArchived();
    Q_INVOKABLE void deleteHabit();
    Q_INVOKABLE void back();
    // Fetches a habit that could not be fetched again.
    Q_INVOKABLE void retry();

    const std::vector<HabitStripDay> &stripDays() const;

signals:
    void changed();

private:
    void rebuild();
    static QCoro::Task<> runDay(QPointer<HabitDetailModel> self, ProviderContainer *container, Habit habit,
                                QDate day, bool clear, std::optional<double> amount);
    static QCoro::Task<> runArchive(QPointer<HabitDetailModel> self, ProviderContainer *container,
                                    Habit habit);
    static QCoro::Task<> runDelete(QPointer<HabitDetailModel> self, ProviderContainer *container,
                                   HabitDetailSeams seams, Habit habit);
    static QCoro::Task<> runEdit(HabitDetailSeams seams, Habit habit);

    ProviderContainer &m_container;
    QString m_habitId;
    HabitDetailSeams m_seams;
    QString m_state = QStringLiteral("loading");
    std::optional<Habit> m_habit;
    QVariantMap m_values;
    QString m_error;
    std::shared_ptr<std::vector<HabitStripDay>> m_days;
    QSet<QDate> m_inFlight;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
