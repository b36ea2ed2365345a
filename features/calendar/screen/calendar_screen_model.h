#pragma once

// The calendar screen's view model: the header and "View" bar of the state in calendarProvider, and
// the shown view's rows (the month grid with the selected day's agenda, the timeline's columns, or
// the year's month cards), rebuilt whenever the state, the tasks or the shown window's events change.
// Drags, drops and resizes come back here as actions on item keys.

#include "core/model/habits_goals_calendar.h"
#include "core/model/tasks_notes.h"
#include "features/calendar/calendar_providers.h"
#include "features/calendar/screen/calendar_event_moves.h"
#include "features/calendar/screen/calendar_view_state.h"
#include "features/calendar/screen/timeline_layout.h"
#include "features/calendar/screen/year_heatmap.h"
#include "platform/providers/held_subscription.h"
#include "ui/surfaces/surfaces.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QTime>
#include <QVariantList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace quellory {

class ProviderContainer;

struct CalendarScreenSeams {
    // Goes to a route ("/tasks/<id>").
    std::function<void(const QString &route)> push;
    // Opens the quick-add composer for a day and, from a slot, a time.
    std::function<void(QDate day, std::optional<QTime> at)> addTask;
    // Event moves: the container while the screen is open, the failure toasts, the series question.
    EventMovePorts moves;
    // Task drops and resizes show their failures here.
    ErrorSnackbarTargets snackbar;
    // The event menu: the chosen value ("note", "occurrences", "external"), none when dismissed.
    std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, QList<ChoiceMenuItem> items)> chooseFromMenu;
    // The read-only "Next occurrences" surface with its lines.
    std::function<void(QString title, QString text)> showOccurrences;
    std::function<void(const GoogleCalendarEvent &event)> createMeetingNote;
    std::function<bool(const QString &noteId)> openNote;
    std::function<void(const QString &address)> openLink;
};

class CalendarScreenModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ loadState NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool showToday READ showToday NOTIFY changed)
    Q_PROPERTY(QString viewMode READ viewMode NOTIFY changed)
    Q_PROPERTY(QString viewKey READ viewKey NOTIFY changed)
    Q_PROPERTY(QString viewLabel READ viewLabel NOTIFY changed)
    Q_PROPERTY(QStringList viewLabels READ viewLabels CONSTANT)
    Q_PROPERTY(int dayCount READ dayCount NOTIFY changed)
    Q_PROPERTY(QVariantList monthCells READ monthCells NOTIFY changed)
    Q_PROPERTY(QVariantMap agenda READ agenda NOTIFY changed)
    Q_PROPERTY(QVariantMap timeline READ timeline NOTIFY changed)
    Q_PROPERTY(QVariantMap year READ year NOTIFY changed)
    // Why Google events are missing: {state, message, button, accent, icon}; empty when nothing is.
    Q_PROPERTY(QVariantMap syncBanner READ syncBanner NOTIFY changed)
    Q_PROPERTY(int nowMinute READ nowMinute NOTIFY nowChanged)
    Q_PROPERTY(QString dragLabel READ dragLabel NOTIFY dragChanged)
    Q_PROPERTY(QVariantMap dragPreview READ dragPreview NOTIFY dragChanged)

public:
    CalendarScreenModel(ProviderContainer &container, CalendarScreenSeams seams, QObject *parent = nullptr);
    ~CalendarScreenModel() override;

    QString loadState() const { return m_loadState; }
    QString subtitle() const;
    bool showToday() const;
    QString viewMode() const;
    QString viewKey() const;
    QString viewLabel() const;
    QStringList viewLabels() const;
    int dayCount() const;
    QVariantList monthCells() const { return m_monthCells; }
    QVariantMap agenda() const { return m_agenda; }
    QVariantMap timeline() const { return m_timeline; }
    QVariantMap year() const { return m_year; }
    QVariantMap syncBanner() const { return m_syncBanner; }
    QString dragLabel() const { return m_dragLabel; }
    int nowMinute() const { return m_nowMinute; }
    QVariantMap dragPreview() const { return m_dragPreview; }

    Q_INVOKABLE void previous();
    Q_INVOKABLE void next();
    Q_INVOKABLE void goToToday();
    Q_INVOKABLE void chooseView(const QString &label);
    // The "View" menu: Day, Multi-Day, Month, Year.
    Q_INVOKABLE void openViewMenu(double x, double y, double width, double height);
    Q_INVOKABLE void setDayCount(int count);
    // A key press on the screen; true when it was a calendar shortcut and was applied.
    Q_INVOKABLE bool handleKey(int key, int modifiers, bool ownFocus, bool textFocused);
    Q_INVOKABLE void retry();
    // The banner's button: Settings to connect or reconnect, else the accounts and events load again.
    Q_INVOKABLE void runSyncBannerAction();
    // The year view's "Try again": asks the shown year's counts again.
    Q_INVOKABLE void retryYear();
    // The hour gutter's label: "0".."23" with the 24-hour clock, else "12 AM", "3 PM".
    Q_INVOKABLE QString hourLabel(int hour) const;

    // Month grid: the first tap selects a day, a second tap on it opens its one-day timeline.
    Q_INVOKABLE void tapMonthDay(const QString &isoDate);
    Q_INVOKABLE void openDay(const QString &isoDate);
    Q_INVOKABLE void openMonth(int month);
    Q_INVOKABLE void addTaskOn(const QString &isoDate);
    // A free half-hour slot of a timeline column.
    Q_INVOKABLE void openSlot(const QString &isoDate, int minute);
    Q_INVOKABLE void openTask(const QString &taskId);
    Q_INVOKABLE void openEventMenu(const QString &itemKey, double x, double y, double width, double height);
    Q_INVOKABLE void openEventNote(const QString &itemKey);
    Q_INVOKABLE void openEventLink(const QString &itemKey);

    // Dragging an item (by its key) over a timeline column at y, its true start: the preview label.
    Q_INVOKABLE void hoverTime(const QString &itemKey, const QString &isoDate, double y);
    Q_INVOKABLE void clearHover();
    Q_INVOKABLE bool dropOnTime(const QString &itemKey, const QString &isoDate, double y);
    Q_INVOKABLE bool dropOnAllDay(const QString &itemKey, const QString &isoDate);
    Q_INVOKABLE bool dropOnMonthDay(const QString &itemKey, const QString &isoDate);
    // Whether the item may land on the target at all (for the hover highlight).
    Q_INVOKABLE bool acceptsAllDay(const QString &itemKey, const QString &isoDate) const;
    Q_INVOKABLE bool acceptsMonthDay(const QString &itemKey, const QString &isoDate) const;

    // Resizing the bottom edge of a block.
    Q_INVOKABLE void beginResize(const QString &itemKey, const QString &isoDate);
    Q_INVOKABLE void updateResize(double deltaPixels);
    Q_INVOKABLE void endResize();

signals:
    void changed();
    void dragChanged();
    void nowChanged();

private:
    struct DraggedItem {
        std::optional<GoogleCalendarEvent> event;
        std::optional<Task> task;
    };
    struct ActiveResize {
        QString itemKey;
        ResizeLimits limits;
        int startingLength = 0;
        double delta = 0;
    };

    void rebuild();
    void watchWindow(const EventWindow &window);
    CalendarViewNotifier &notifier() const;
    CalendarViewState viewState() const;
    CalendarEvents windowEvents() const;
    void buildMonth(const CalendarViewState &state, const CalendarEvents &events);
    void buildAgenda(QDate day, const CalendarEvents &events);
    void buildTimeline(const CalendarViewState &state, const CalendarEvents &events);
    struct TimelineScale {
        int hourHeight = 0;
        bool compact = false;
    };
    // The row of one placed item: `event` for an event, else `task`.
    QVariantMap timelineItemRow(const TimelineItem &item, const GoogleCalendarEvent *event, const Task *task,
                                const std::map<QString, QString> &notes, TimelineScale scale);
    void buildYear(const CalendarViewState &state);
    void buildSyncBanner();
    QVariantMap eventRow(const GoogleCalendarEvent &event, const QString &itemKey);
    QVariantMap taskRow(const Task &task, const QString &itemKey);
    QString remember(const GoogleCalendarEvent &event);
    QString remember(const Task &task);
    std::optional<DragPayload> payloadOf(const QString &itemKey) const;
    bool drop(const QString &itemKey, const DropTarget &target);
    std::optional<int> resizePreview() const;
    void setDrag(QString label, QVariantMap preview);
    void armMinuteTimer();
    void tickMinute();

    // Reads a derived list (a month's tasks by day, a day's tasks) and keeps it made until the next
    // rebuild has read what it needs: a list read but not kept is made again at every rebuild.
    template <class P> typename P::Value readKept(const P &provider)
    {
        m_readKept.push_back(holdSubscription(m_container.watch(provider)));
        return m_container.read(provider);
    }

    static QCoro::Task<> runDrop(QPointer<CalendarScreenModel> self, DropAction action, DragPayload payload);
    static QCoro::Task<> runResize(QPointer<CalendarScreenModel> self, DraggedItem item, int minutes);
    static QCoro::Task<> runViewMenu(QPointer<CalendarScreenModel> self, QRectF anchor);
    static QCoro::Task<> runEventMenu(QPointer<CalendarScreenModel> self, GoogleCalendarEvent event, QRectF anchor);

    ProviderContainer &m_container;
    CalendarScreenSeams m_seams;
    std::vector<std::shared_ptr<void>> m_watches;
    std::shared_ptr<void> m_windowWatch;
    // What the last rebuild read through readKept.
    std::vector<std::shared_ptr<void>> m_readKept;
    // The heat map of the year the year view shows, while it shows.
    std::shared_ptr<void> m_yearWatch;
    int m_watchedYear = 0;
    std::optional<EventWindow> m_window;
    QString m_loadState = QStringLiteral("loading");
    std::optional<CalendarViewState> m_shownState;
    std::optional<QDate> m_armedDay;
    std::map<QString, DraggedItem> m_items;
    std::optional<ActiveResize> m_resize;
    // Re-arms at each minute boundary while today is shown, to move the current-time line.
    std::shared_ptr<void> m_minuteTimer;
    QVariantList m_monthCells;
    QVariantMap m_agenda;
    QVariantMap m_timeline;
    QVariantMap m_year;
    QVariantMap m_syncBanner;
    QString m_dragLabel;
    int m_nowMinute = 0;
    QVariantMap m_dragPreview;
};

} // namespace quellory
