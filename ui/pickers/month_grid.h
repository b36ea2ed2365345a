#pragma once

// The month grid of the date pickers: which days a month shows, how each is marked, and the
// optional bounds of the date dialogs.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace quellory {

// One day cell. Cells of the neighbouring months are never marked selected or today.
struct MonthGridCell {
    QDate date;
    bool inMonth = false;
    bool selected = false;
    bool today = false;
    bool enabled = true; // false outside the bounds

    friend bool operator==(const MonthGridCell &, const MonthGridCell &) = default;
};

// The first and last day that may be picked; either may be open.
struct DayBounds {
    std::optional<QDate> first;
    std::optional<QDate> last;

    bool allows(QDate day) const;
    // The allowed day nearest to `day`.
    QDate clamp(QDate day) const;
};

// Weeks run Monday to Sunday, as in the calendar: the column of a day (Monday 0 ... Sunday 6) and
// the letters over the columns.
int weekColumn(QDate day);
QStringList weekdayLetters();

// The weeks that `month` touches, Monday first, seven cells a row: four to six rows, the first
// and last filled with the neighbouring months' days, never a blank week.
QList<MonthGridCell> monthGridCells(QDate month, std::optional<QDate> selected, QDate today,
                                    const DayBounds &bounds = {});

// "Mar 2025".
QString monthGridTitle(QDate month);

// The first day of the month `offset` months after the one `day` lies in.
QDate firstOfMonth(QDate day, int offset = 0);

// What the grid reports for a picked day: local midnight of that day.
QDateTime pickedDayMidnight(QDate day);

// The month picker's state: the displayed month (first day), the marks and the bounds. It holds no
// selection of its own: the caller passes the selected day in and hears each pick.
class MonthDatePickerModel : public QObject {
    Q_OBJECT
    // Days travel to and from QML as ISO dates ("2025-03-07"), which no zone can shift.
    Q_PROPERTY(QString selectedDate READ selectedIso WRITE setSelectedIso NOTIFY cellsChanged)
    Q_PROPERTY(QString firstDate READ firstIso WRITE setFirstIso NOTIFY cellsChanged)
    Q_PROPERTY(QString lastDate READ lastIso WRITE setLastIso NOTIFY cellsChanged)
    Q_PROPERTY(QString title READ title NOTIFY cellsChanged)
    Q_PROPERTY(QVariantList cells READ cellList NOTIFY cellsChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY cellsChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY cellsChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY cellsChanged)
    // The one cell the grid's Tab stop sits on: the day the arrows last reached in this month, else
    // the selected day, today or the first day that may be picked.
    Q_PROPERTY(int focusIndex READ focusIndex NOTIFY cellsChanged)
    Q_PROPERTY(QStringList weekdayLetters READ letters CONSTANT)

public:
    explicit MonthDatePickerModel(QObject *parent = nullptr);

    QDate selectedDate() const { return m_selected; }
    // Only the first selection given moves the displayed month (to its month).
    void setSelectedDate(const QDate &date);
    void setBounds(const DayBounds &bounds);
    QString selectedIso() const;
    void setSelectedIso(const QString &iso);
    QString firstIso() const;
    void setFirstIso(const QString &iso);
    QString lastIso() const;
    void setLastIso(const QString &iso);

    QDate displayedMonth() const { return m_month; }
    QString title() const { return monthGridTitle(m_month); }
    QList<MonthGridCell> cells() const;
    QVariantList cellList() const;
    int rowCount() const;
    bool canGoBack() const;
    bool canGoForward() const;

    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();
    Q_INVOKABLE void goToThisMonth();
    // The cell at `index` was tapped: a neighbour's month is shown first; then the day is reported.
    Q_INVOKABLE void pick(int index);
    int focusIndex() const;
    static QStringList letters() { return weekdayLetters(); }
    // The arrows move the focused day by a day or a week, Home and End to the week's ends, Page Up
    // and Page Down by a month (showing that month); days outside the bounds are never reached.
    // Answers the focused cell's index afterwards, or -1 for a key it does not take.
    Q_INVOKABLE int moveFocus(int key);
    // Re-reads today from the clock (a picker left open over midnight).
    Q_INVOKABLE void refresh() { rebuild(); }

signals:
    void cellsChanged();
    // A picked day: local midnight for C++ callers, the ISO date for QML.
    void dateSelected(QDateTime midnight);
    void dayPicked(QString iso);

private:
    void showMonth(QDate month);
    // Builds the cells QML reads (once per change, not once per cell) and tells the view.
    void rebuild();

    QDate focusDay() const;

    QDate m_month;
    QDate m_selected;
    QDate m_focused;
    DayBounds m_bounds;
    bool m_monthChosen = false;
    QVariantList m_cellList;
};

} // namespace quellory
