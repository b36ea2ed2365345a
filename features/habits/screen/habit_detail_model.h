#pragma once

// The page of "/habits/<id>": the habit's ring and progress, its streaks, the week strip through which
// a missed day is checked in or a day cleared, and the page's actions (edit, reset today, archive or
// unarchive, delete).

#include "core/model/habits_goals_calendar.h"
#include "features/habits/public/habit_mutations.h"
#include "features/habits/data/habit_progress.h"
#include "features/habits/screen/habits_screen_model.h"
#include "platform/providers/providers.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class SkeletonLoader;

struct HabitDetailSeams {
    HabitScreenSeams screen;
    // Leaves the page.
    std::function<void()> back;
    // A destructive confirmation: (title, message, confirm label); true when confirmed.
    std::function<QCoro::Task<bool>(QString title, QString message, QString confirmLabel)> confirm;
    // The time picker of "Add reminder".
    HabitTimePicker pickTime;
    // The log sheet: (title, unit) -> the text it was closed with by "Log", none when cancelled.
    std::function<QCoro::Task<std::optional<QString>>(QString title, QString unit)> askAmount;
};

class HabitDetailModel : public QObject {
    Q_OBJECT
    // "data"; "loading" until the habit is known, "missing" when the service has none, "error" when
    // it could not be fetched, "deleting" while its deletion runs.
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString habitId READ habitId CONSTANT)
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
    // The late reminder's line and button ("This reminder was for Tuesday.", "Check in for Tuesday");
    // both empty while no day is offered.
    Q_PROPERTY(QString promptText READ promptText NOTIFY changed)
    Q_PROPERTY(QString promptAction READ promptAction NOTIFY changed)
    Q_PROPERTY(bool promptBusy READ promptBusy NOTIFY changed)
    // The three figures under the ring: maps of "name", "value", "label", "spoken".
    Q_PROPERTY(QVariantList stats READ stats NOTIFY changed)
    // Today's panel: the add button ("Add one", "Log glasses"; empty for a yes/no habit), the state
    // line and its colour, and which of "Log amount…", "Skip today" and "Undo skip" show.
    Q_PROPERTY(QString addText READ addText NOTIFY changed)
    Q_PROPERTY(QString stateLine READ stateLine NOTIFY changed)
    Q_PROPERTY(QString stateColor READ stateColor NOTIFY changed)
    Q_PROPERTY(bool showsLogAmount READ showsLogAmount NOTIFY changed)
    Q_PROPERTY(bool showsSkip READ showsSkip NOTIFY changed)
    Q_PROPERTY(bool showsUndoSkip READ showsUndoSkip NOTIFY changed)
    Q_PROPERTY(QString logTitle READ logTitle NOTIFY changed)
    // The check-in log: "loading", "error" or "data"; the number of records; the first 12 as maps of
    // "id", "text", "dateText", "skipped"; "Showing the last 12" when there are more.
    Q_PROPERTY(QString checkinsState READ checkinsState NOTIFY changed)
    Q_PROPERTY(int checkinCount READ checkinCount NOTIFY changed)
    Q_PROPERTY(QVariantList checkins READ checkins NOTIFY changed)
    Q_PROPERTY(QString checkinsNote READ checkinsNote NOTIFY changed)
    // The placeholder of the log while its records load ("Loading check-ins"); null otherwise.
    Q_PROPERTY(QObject *checkinsLoader READ checkinsLoader NOTIFY changed)
    // The history grid for the width the page gives it: "loading", "error" or "data", and its weeks,
    // each a list of seven maps of "key", "step" (0 empty, 1..3 part done, 4 complete), "isToday",
    // "future", "tooltip".
    // The reminder chips: "loading", "error" or "data", and maps of "id", "text" ("07:05"), "removeLabel".
    Q_PROPERTY(QString remindersState READ remindersState NOTIFY changed)
    Q_PROPERTY(QVariantList reminders READ reminders NOTIFY changed)
    Q_PROPERTY(double historyWidth READ historyWidth WRITE setHistoryWidth NOTIFY changed)
    Q_PROPERTY(QString historyState READ historyState NOTIFY changed)
    Q_PROPERTY(QVariantList historyWeeks READ historyWeeks NOTIFY changed)
    // label() answers "back", "edit", "editHint", "more", "moreHint", "resetToday", "archive",
    // "unarchive", "delete", "activity", "reminders", "checkinsHeading", "noCheckins", "undoCheckin",
    // "logAmount", "skipToday", "undoSkip", "amount", "cancel", "log", "current", "longest",
    // "missingTitle", "missingMessage", "retry".

public:
    // `reminderDay`: the day a reminder tapped late was for.
    HabitDetailModel(ProviderContainer &container, QString habitId, HabitDetailSeams seams,
                     std::optional<QDate> reminderDay = std::nullopt, QObject *parent = nullptr);
    ~HabitDetailModel() override;

    QString state() const { return m_state; }
    QString habitId() const { return m_habitId; }
    QVariant habitValues() const { return m_values; }
    QString errorText() const { return m_error; }
    QString currentStreakText() const;
    QString longestStreakText() const;
    bool archived() const { return m_habit && m_habit->archivedAt; }
    bool showsStrip() const;
    QVariantList days() const;
    QString promptText() const;
    QString promptAction() const;
    bool promptBusy() const { return m_promptBusy; }
    QVariantList stats() const;
    QString addText() const;
    QString stateLine() const;
    QString stateColor() const;
    bool showsLogAmount() const;
    bool showsSkip() const;
    bool showsUndoSkip() const;
    QString logTitle() const;
    QString checkinsState() const;
    int checkinCount() const { return int(m_records.size()); }
    QVariantList checkins() const;
    QString checkinsNote() const;
    QObject *checkinsLoader() const;
    QString remindersState() const;
    QVariantList reminders() const;
    double historyWidth() const { return m_historyWidth; }
    void setHistoryWidth(double width);
    QString historyState() const;
    QVariantList historyWeeks() const;
    Q_INVOKABLE QString label(const QString &key) const;
    // A colour of the heat scale, 1..4, for the light or the dark palette.
    Q_INVOKABLE QColor sageStep(int step, bool dark) const;

    Q_INVOKABLE void tapRing();
    Q_INVOKABLE void resetToday();
    Q_INVOKABLE void openRingMenu(double x, double y);
    Q_INVOKABLE void tapDay(int index);
    Q_INVOKABLE void edit();
    Q_INVOKABLE void toggleArchived();
    Q_INVOKABLE void deleteHabit();
    // The More menu at (x, y): "Reset today" while today has a value, "Archive" or "Unarchive", "Delete".
    Q_INVOKABLE void openMore(double x, double y);
    Q_INVOKABLE void checkInForPromptDay();
    Q_INVOKABLE void addOne();
    // "Log amount…": opens the log sheet and logs what it answers.
    Q_INVOKABLE void openLogSheet();
    // The log sheet's text: a number above 0 is checked in, anything else is let go.
    Q_INVOKABLE void logAmount(const QString &text);
    Q_INVOKABLE void skipToday();
    Q_INVOKABLE void undoCheckin(const QString &checkinId);
    Q_INVOKABLE void addReminder();
    Q_INVOKABLE void removeReminder(const QString &reminderId, const QString &timeText);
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
    static QCoro::Task<> runLogSheet(QPointer<HabitDetailModel> self, HabitDetailSeams seams, QString title,
                                     QString unit);
    static QCoro::Task<> runMore(QPointer<HabitDetailModel> self, ProviderContainer *container, Habit habit,
                                 QPointF at);
    static QCoro::Task<> runPrompt(QPointer<HabitDetailModel> self, ProviderContainer *container, Habit habit,
                                   QDate day, std::optional<double> amount);

    ProviderContainer &m_container;
    QString m_habitId;
    HabitDetailSeams m_seams;
    QString m_state = QStringLiteral("loading");
    std::optional<Habit> m_habit;
    QVariantMap m_values;
    QString m_error;
    std::shared_ptr<std::vector<HabitStripDay>> m_days;
    QSet<QDate> m_inFlight;
    std::optional<QDate> m_reminderDay;
    std::optional<QDate> m_promptDay;
    bool m_promptBusy = false;
    QDate m_today;
    bool m_historyLoaded = false;
    bool m_historyFailed = false;
    bool m_recordsLoaded = false;
    bool m_recordsFailed = false;
    RecordList<HabitDaySummary> m_summaries;
    RecordList<HabitCheckin> m_records;
    AsyncValue<RecordList<HabitReminder>> m_reminders = AsyncValue<RecordList<HabitReminder>>::loading();
    double m_historyWidth = 464;
    std::unique_ptr<SkeletonLoader> m_checkinsLoader;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
