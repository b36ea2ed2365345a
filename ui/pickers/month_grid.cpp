#include "ui/pickers/month_grid.h"

#include "core/time/app_clock.h"
#include "core/time/date_labels.h"

#include <QVariantMap>

#include <Qt>

#include <algorithm>
#include <utility>

namespace quellory {

namespace {

QDate fromIso(const QString &iso)
{
    return QDate::fromString(iso, Qt::ISODate);
}

QString isoOf(const std::optional<QDate> &day)
{
    return day && day->isValid() ? day->toString(Qt::ISODate) : QString();
}

std::optional<QDate> optionalDay(const QString &iso)
{
    const QDate day = fromIso(iso);
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

QDate clockToday()
{
    const DateTime now = AppClock::now();
    return QDate(now.year(), now.month(), now.day());
}

QVariantMap cellMap(const MonthGridCell &cell)
{
    return {{QStringLiteral("day"), cell.date.day()},
            {QStringLiteral("iso"), cell.date.toString(Qt::ISODate)},
            {QStringLiteral("inMonth"), cell.inMonth},
            {QStringLiteral("selected"), cell.selected},
            {QStringLiteral("today"), cell.today},
            {QStringLiteral("enabled"), cell.enabled},
            // The day and its own month's full name, for screen readers.
            {QStringLiteral("label"), QString::number(cell.date.day()) + u' ' + monthName(cell.date.month())}};
}

// The day a key moves the grid's focus to: a day or a week with the arrows, the ends of the week
// with Home and End, a month with Page Up and Page Down; none for another key.
std::optional<QDate> focusStep(QDate from, int key)
{
    const int column = weekColumn(from);
    const std::pair<int, int> dayMoves[] = {{Qt::Key_Left, -1}, {Qt::Key_Right, 1},      {Qt::Key_Up, -7},
                                            {Qt::Key_Down, 7},  {Qt::Key_Home, -column}, {Qt::Key_End, 6 - column}};
    for (const auto &[movedBy, days] : dayMoves) {
        if (movedBy == key)
            return from.addDays(days);
    }
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown)
        return from.addMonths(key == Qt::Key_PageUp ? -1 : 1);
    return std::nullopt;
}

} // namespace

bool DayBounds::allows(QDate day) const
{
    return (!first || day >= *first) && (!last || day <= *last);
}

QDate DayBounds::clamp(QDate day) const
{
    if (first && day < *first)
        return *first;
    if (last && day > *last)
        return *last;
    return day;
}

QDate firstOfMonth(QDate day, int offset)
{
    return QDate(day.year(), day.month(), 1).addMonths(offset);
}

int weekColumn(QDate day)
{
    return day.dayOfWeek() - 1;
}

QStringList weekdayLetters()
{
    return {QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("W"), QStringLiteral("T"),
            QStringLiteral("F"), QStringLiteral("S"), QStringLiteral("S")};
}

QList<MonthGridCell> monthGridCells(QDate month, std::optional<QDate> selected, QDate today, const DayBounds &bounds)
{
    const QDate first = firstOfMonth(month);
    const int lead = weekColumn(first);
    const int days = first.daysInMonth();
    const QDate gridStart = first.addDays(-lead);
    const int rows = (lead + days + 6) / 7;
    QList<MonthGridCell> cells;
    cells.reserve(rows * 7);
    for (int i = 0; i < rows * 7; ++i) {
        MonthGridCell cell;
        cell.date = gridStart.addDays(i);
        cell.inMonth = cell.date.month() == first.month() && cell.date.year() == first.year();
        cell.selected = cell.inMonth && selected && *selected == cell.date;
        cell.today = cell.inMonth && cell.date == today;
        cell.enabled = bounds.allows(cell.date);
        cells.append(cell);
    }
    return cells;
}

QString monthGridTitle(QDate month)
{
    return formatMonthShort(month.month()) + u' ' + QString::number(month.year());
}

QDateTime pickedDayMidnight(QDate day)
{
    return QDateTime(day, QTime(0, 0), Qt::LocalTime);
}

MonthDatePickerModel::MonthDatePickerModel(QObject *parent) : QObject(parent), m_month(firstOfMonth(clockToday()))
{
    rebuild();
}

void MonthDatePickerModel::rebuild()
{
    m_cellList.clear();
    for (const MonthGridCell &cell : cells())
        m_cellList.append(cellMap(cell));
    emit cellsChanged();
}

void MonthDatePickerModel::setSelectedDate(const QDate &date)
{
    const bool first = !m_monthChosen;
    m_monthChosen = true;
    if (first && date.isValid())
        m_month = firstOfMonth(m_bounds.clamp(date));
    if (date == m_selected && !first)
        return;
    m_selected = date;
    rebuild();
}

void MonthDatePickerModel::setBounds(const DayBounds &bounds)
{
    m_bounds = bounds;
    rebuild();
}

QString MonthDatePickerModel::selectedIso() const { return isoOf(m_selected); }
void MonthDatePickerModel::setSelectedIso(const QString &iso) { setSelectedDate(fromIso(iso)); }
QString MonthDatePickerModel::firstIso() const { return isoOf(m_bounds.first); }
QString MonthDatePickerModel::lastIso() const { return isoOf(m_bounds.last); }

void MonthDatePickerModel::setFirstIso(const QString &iso)
{
    DayBounds bounds = m_bounds;
    bounds.first = optionalDay(iso);
    setBounds(bounds);
}

void MonthDatePickerModel::setLastIso(const QString &iso)
{
    DayBounds bounds = m_bounds;
    bounds.last = optionalDay(iso);
    setBounds(bounds);
}

QList<MonthGridCell> MonthDatePickerModel::cells() const
{
    const std::optional<QDate> selected = m_selected.isValid() ? std::optional<QDate>(m_selected) : std::nullopt;
    return monthGridCells(m_month, selected, clockToday(), m_bounds);
}

QVariantList MonthDatePickerModel::cellList() const
{
    return m_cellList;
}

int MonthDatePickerModel::rowCount() const
{
    return int(cells().size()) / 7;
}

bool MonthDatePickerModel::canGoBack() const
{
    return !m_bounds.first || firstOfMonth(*m_bounds.first) < m_month;
}

bool MonthDatePickerModel::canGoForward() const
{
    return !m_bounds.last || firstOfMonth(*m_bounds.last) > m_month;
}

void MonthDatePickerModel::showMonth(QDate month)
{
    m_monthChosen = true;
    if (month == m_month)
        return;
    m_month = month;
    rebuild();
}

void MonthDatePickerModel::previousMonth()
{
    if (canGoBack())
        showMonth(firstOfMonth(m_month, -1));
}

void MonthDatePickerModel::nextMonth()
{
    if (canGoForward())
        showMonth(firstOfMonth(m_month, 1));
}

void MonthDatePickerModel::goToThisMonth()
{
    showMonth(firstOfMonth(m_bounds.clamp(clockToday())));
}

QDate MonthDatePickerModel::focusDay() const
{
    const auto shown = [this](QDate day) { return day.isValid() && firstOfMonth(day) == m_month && m_bounds.allows(day); };
    for (const QDate day : {m_focused, m_selected, clockToday()}) {
        if (shown(day))
            return day;
    }
    return m_bounds.clamp(m_month);
}

int MonthDatePickerModel::focusIndex() const
{
    const QList<MonthGridCell> shown = cells();
    const QDate day = focusDay();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i].date == day)
            return int(i);
    }
    return -1;
}

int MonthDatePickerModel::moveFocus(int key)
{
    const std::optional<QDate> to = focusStep(focusDay(), key);
    if (!to)
        return -1;
    m_focused = m_bounds.clamp(*to);
    if (firstOfMonth(m_focused) != m_month)
        showMonth(firstOfMonth(m_focused));
    else
        rebuild();
    return focusIndex();
}

void MonthDatePickerModel::pick(int index)
{
    const QList<MonthGridCell> shown = cells();
    if (index < 0 || index >= shown.size() || !shown[index].enabled)
        return;
    const MonthGridCell cell = shown[index];
    m_focused = cell.date;
    if (!cell.inMonth)
        showMonth(firstOfMonth(cell.date));
    emit dateSelected(pickedDayMidnight(cell.date));
    emit dayPicked(cell.date.toString(Qt::ISODate));
}

} // namespace quellory
