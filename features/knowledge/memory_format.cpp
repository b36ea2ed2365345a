/*
 * Turns a memory's tier, counts and local date into headings, spoken text, date labels and
 * timeline entries. Dates are parsed in one place, dateOf, and text that does not parse is shown
 * as it stands or left out, never reported as an error. The spoken heading is derived from the
 * visible one, so a change of wording in memoryTierLabel reaches both.
 */
#include "features/knowledge/memory_format.h"

#include "core/time/date_labels.h"

#include <QDate>

namespace quellory {

namespace {

std::optional<QDate> dateOf(const QString &localDate)
{
    // A well-formed but impossible day such as "2024-02-30" also comes out invalid and gives none.
    const QDate date = QDate::fromString(localDate, Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

} // namespace

QString memoryYearsLabel(qint64 years)
{
    return years == 1 ? QStringLiteral("1 YEAR AGO") : QString::number(years) + QStringLiteral(" YEARS AGO");
}

QString memoryTierLabel(const Memory &memory)
{
    const auto years = memory.yearsAgo;
    switch (memory.tier) {
    case MemoryTier::onThisDay:
        return years ? QStringLiteral("ON THIS DAY · ") + memoryYearsLabel(*years) : QStringLiteral("ON THIS DAY");
    case MemoryTier::aroundThisTime:
        // An empty optional is not equal to 1, so a missing count takes the second branch and
        // reads as "1 YEAR AGO", while a count of 1 gives the "LAST YEAR" wording.
        return years == 1 ? QStringLiteral("AROUND THIS TIME LAST YEAR")
                          : QStringLiteral("AROUND THIS TIME · ") + memoryYearsLabel(years.value_or(1));
    case MemoryTier::thisWeek:
        return years == 1 ? QStringLiteral("THIS WEEK LAST YEAR")
                          : QStringLiteral("THIS WEEK · ") + memoryYearsLabel(years.value_or(1));
    case MemoryTier::monthsAgo:
        break;
    }
    // Reached through the break of monthsAgo; a missing count reads as 6.
    return QString::number(memory.monthsAgo.value_or(6)) + QStringLiteral(" MONTHS AGO");
}

QString memoryTierSpoken(const Memory &memory)
{
    // "ON THIS DAY · 2 YEARS AGO" becomes "on this day, 2 years ago".
    return memoryTierLabel(memory).toLower().replace(QStringLiteral(" · "), QStringLiteral(", "));
}

QString memoryDateLabel(const QString &localDate)
{
    const auto date = dateOf(localDate);
    if (!date)
        return localDate;
    return formatWeekdayShort(date->dayOfWeek()) + QStringLiteral(", ") + formatMonthShort(date->month()) +
           QLatin1Char(' ') + QString::number(date->day()) + QStringLiteral(", ") + QString::number(date->year());
}

QString memoryDayLabel(const QString &localDate)
{
    const auto date = dateOf(localDate);
    return date ? monthName(date->month()) + QLatin1Char(' ') + QString::number(date->day()) : localDate;
}

QString memoryHeadlineSpoken(const Memory &memory)
{
    // Parsed here first because memoryDateLabel would hand back unreadable text as it is, and that
    // would then be spoken.
    const QString date = dateOf(memory.localDate) ? QStringLiteral(", ") + memoryDateLabel(memory.localDate) : QString();
    return QStringLiteral("Looking Back") + date + QStringLiteral(": ") + memoryTierSpoken(memory) +
           QStringLiteral(". ") + memory.headline;
}

int memoryKindIcon(const QString &kind)
{
    if (kind == u"note")
        return 0xE873; // description
    if (kind == u"task")
        return 0xE86C; // check_circle
    if (kind == u"goal")
        return 0xE153; // flag
    return 0xE889;     // history
}

std::vector<MemoryTimelineEntry> memoryTimeline(const RecordList<Memory> &memories)
{
    std::vector<MemoryTimelineEntry> entries;
    // Empty before the first memory, so it differs from whatever key comes first and that memory
    // can get a header.
    std::optional<QString> previousKey;
    for (const auto &memory : memories) {
        const QString key = memory->localDate.left(7);
        if (key != previousKey) {
            if (const auto date = dateOf(memory->localDate))
                entries.push_back({(monthName(date->month()) + QLatin1Char(' ') + QString::number(date->year())).toUpper(), nullptr});
        }
        // Dates 2024-03-05, 2024-03-01 and 2024-02-10 give the keys "2024-03", "2024-03" and
        // "2024-02", and so the entries MARCH 2024, two memories, FEBRUARY 2024, one memory.
        previousKey = key;
        entries.push_back({QString(), memory});
    }
    return entries;
}

} // namespace quellory
