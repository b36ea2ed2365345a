/*
 * Turns dates and times into English wording: clock times, month and weekday names, and relative
 * labels such as "Today" or "3 days ago". Small private helpers build the shared pieces and the
 * public formatters join them. The relative labels draw on two measures, a count of calendar days
 * for day words and the microseconds elapsed up to the app clock's now for minutes and hours. The
 * one piece of changeable shared state is the replaceable source of the 24-hour setting, guarded
 * by a mutex.
 */
#include "core/time/date_labels.h"

#include "core/time/app_clock.h"
#include "core/time/calendar_dates.h"
#include "core/time/civil.h"
#include "core/time/timezone_service.h"

#include <QLocale>
#include <QRegularExpression>

#include <array>
#include <mutex>

namespace quellory {

namespace {

// Index 0 is January, so monthName subtracts one. The first three letters of a name double as its
// short form.
constexpr std::array<const char *, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
constexpr std::array<const char *, 7> kWeekdayNames = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                       "Friday", "Saturday", "Sunday"};

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerMinute = 60 * kMicrosPerSecond;
constexpr std::int64_t kMicrosPerHour = 60 * kMicrosPerMinute;

// An empty source means the system's setting applies.
struct ClockSetting {
    std::mutex mutex;
    std::function<bool()> source;
};

ClockSetting &clockSetting()
{
    static ClockSetting setting;
    return setting;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// "1 minute", "12 minutes".
QString counted(std::int64_t count, const char *unit)
{
    return QStringLiteral("%1 %2%3")
        .arg(count)
        .arg(QLatin1String(unit))
        .arg(QLatin1String(count == 1 ? "" : "s"));
}

// Has no singular form: its callers pass 2 to 6 and word a single day back as "yesterday"
// themselves.
QString daysAgo(std::int64_t days)
{
    return QStringLiteral("%1 days ago").arg(days);
}

QString yearSuffixUnlessThisYear(const DateTime &date)
{
    const int year = date.year();
    return year == AppClock::today().year() ? QString() : QStringLiteral(", %1").arg(year);
}

QString monthAndDay(const DateTime &date)
{
    const DateFields f = date.fields();
    return QStringLiteral("%1 %2").arg(formatMonthShort(f.month)).arg(f.day);
}

// Positive for the past, negative for the future.
std::int64_t microsecondsSince(const DateTime &value)
{
    return (AppClock::now() - value).count();
}

} // namespace

bool systemUses24HourClock()
{
    QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    // Literal text in a Qt time format stands in single quotes and may hold the letter a, so it is
    // removed before the search for the AM/PM marker. "h:mm AP" has the marker and gives false;
    // "HH:mm" gives true.
    static const QRegularExpression quoted(QStringLiteral("'[^']*'"));
    format.remove(quoted);
    return !format.contains(QLatin1Char('a'), Qt::CaseInsensitive);
}

bool uses24HourClock()
{
    // Copied under the lock and called after its release, so a source that itself calls
    // setUses24HourClockSource does not deadlock on the non-recursive mutex.
    std::function<bool()> source;
    {
        auto &setting = clockSetting();
        std::lock_guard lock(setting.mutex);
        source = setting.source;
    }
    return source ? source() : systemUses24HourClock();
}

void setUses24HourClockSource(std::function<bool()> source)
{
    auto &setting = clockSetting();
    std::lock_guard lock(setting.mutex);
    setting.source = std::move(source);
}

QString normalizeClockSpaces(const QString &text)
{
    QString result = text;
    result.replace(QChar(0x202F), QLatin1Char(' '));
    result.replace(QChar(0x00A0), QLatin1Char(' '));
    return result;
}

QString formatClockTime(const DateTime &value)
{
    const DateFields f = value.fields();
    if (uses24HourClock())
        return QStringLiteral("%1:%2").arg(twoDigits(f.hour), twoDigits(f.minute));
    // Hours 0 and 12 both leave remainder 0 and must read 12: 0:05 is "12:05 AM", 13:05 is "1:05
    // PM".
    const int hour12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
    const QString text = QStringLiteral("%1:%2 %3")
                             .arg(hour12)
                             .arg(twoDigits(f.minute))
                             .arg(QLatin1String(f.hour < 12 ? "AM" : "PM"));
    return normalizeClockSpaces(text);
}

QString formatUserLocalClockTime(const DateTime &value)
{
    return formatClockTime(inUserZone(value));
}

QString formatTimeRange(const DateTime &start, const std::optional<DateTime> &end)
{
    QString text = formatClockTime(start);
    if (end)
        text += QStringLiteral(" - ") + formatClockTime(*end);
    return text;
}

QString monthName(int month)
{
    // The wrap keeps the index inside the array: month 0 becomes index 11, December.
    return QString::fromLatin1(kMonthNames[civil::floorMod(month - 1, 12)]);
}

QString formatMonthShort(int month)
{
    return monthName(month).left(3);
}

QString formatWeekdayLong(int weekday)
{
    return QString::fromLatin1(kWeekdayNames[civil::floorMod(weekday - 1, 7)]);
}

QString formatWeekdayMonthDay(QDate day)
{
    return formatWeekdayLong(day.dayOfWeek()) + QStringLiteral(", ") + monthName(day.month()) + QLatin1Char(' ') +
           QString::number(day.day());
}

QString formatWeekdayShort(int weekday)
{
    return formatWeekdayLong(weekday).left(3);
}

QString formatShortDate(const DateTime &date)
{
    return monthAndDay(date) + yearSuffixUnlessThisYear(date);
}

QString formatWeekdayDate(const DateTime &date)
{
    return formatWeekdayShort(date.weekday()) + QStringLiteral(", ") + monthAndDay(date) +
           yearSuffixUnlessThisYear(date);
}

QString formatMonthDayYear(const DateTime &date)
{
    return monthAndDay(date) + QStringLiteral(", %1").arg(date.year());
}

QString relativeDayLabel(const DateTime &date, bool shortWeekday)
{
    const std::int64_t days = daysFromToday(date);
    if (days == 0)
        return QStringLiteral("Today");
    if (days == 1)
        return QStringLiteral("Tomorrow");
    if (days == -1)
        return QStringLiteral("Yesterday");
    // Stops at 6 because the seventh day ahead has the same weekday name as today.
    if (days >= 2 && days <= 6)
        return shortWeekday ? formatWeekdayShort(date.weekday()) : formatWeekdayLong(date.weekday());
    if (days >= -6 && days <= -2)
        return daysAgo(-days);
    return formatShortDate(date);
}

QString forDayLabel(const std::optional<DateTime> &date)
{
    if (!date)
        return QString();
    // A past date bypasses relativeDayLabel, which would give "Yesterday" or "3 days ago" after
    // the word "for".
    const QString day = date->isBefore(todayLocalDate()) ? formatShortDate(*date) : relativeDayLabel(*date);
    return QStringLiteral(" for ") + day;
}

QString relativeTimeLong(const DateTime &value)
{
    const std::int64_t days = calendarDaysFromToday(value, false);
    const DateTime local = value.toLocal();
    if (days == 0) {
        const std::int64_t elapsed = microsecondsSince(local);
        // Division rounds toward zero, so 5 minutes 59 seconds ahead gives -5 and still reads
        // "just now", while 6 minutes ahead gives -6 and shows the date.
        const std::int64_t minutes = elapsed / kMicrosPerMinute;
        // A few minutes ahead reads as clock skew; further ahead, the date says more.
        if (elapsed < 0 && minutes < -5)
            return formatShortDate(local);
        if (minutes < 1)
            return QStringLiteral("just now");
        if (minutes < 60)
            return counted(minutes, "minute") + QStringLiteral(" ago");
        return counted(elapsed / kMicrosPerHour, "hour") + QStringLiteral(" ago");
    }
    // The calendar day decides here, not the hours passed: at 00:10 a value from 23:50 reads
    // "yesterday".
    if (days == -1)
        return QStringLiteral("yesterday");
    if (days >= -6 && days <= -2)
        return daysAgo(-days);
    return formatShortDate(local);
}

// Elapsed time is measured between instants; only the day count uses the user's wall clock, so a
// user zone that differs from the device's cannot skew "m ago" and "h ago" by the zones' offset.
QString relativeTimeShort(const DateTime &value)
{
    const DateTime wallClock = value.isUtc() ? inUserZone(value) : value;
    const std::int64_t elapsed = microsecondsSince(value);
    // Negative quotients pass this test too, so a value ahead of the clock reads "just now".
    if (elapsed / kMicrosPerSecond < 60)
        return QStringLiteral("just now");
    if (elapsed / kMicrosPerMinute < 60)
        return QStringLiteral("%1m ago").arg(elapsed / kMicrosPerMinute);
    // From one hour on, the calendar day decides between hours and days: at 01:00 a value from
    // 22:00 the evening before is "1d ago", not "3h ago".
    const std::int64_t days = daysFromToday(wallClock);
    if (days >= 0)
        return QStringLiteral("%1h ago").arg(elapsed / kMicrosPerHour);
    if (-days <= 6)
        return QStringLiteral("%1d ago").arg(-days);
    return formatShortDate(wallClock);
}

} // namespace quellory
