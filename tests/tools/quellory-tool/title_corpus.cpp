/*
 * Reads the title corpus files and turns their short day expressions into dates, giving the tests
 * expected values worked out apart from the parser under test. A file becomes entries of a title
 * plus key=value fields; an entry's own fields then choose its reference times and parser options.
 * Day expressions are split into a base and a chain of steps: the base is resolved against today,
 * and the steps move the result from left to right. An expression that cannot be read gives
 * nullopt, while a file that cannot be read throws.
 */
#include "tests/tools/quellory-tool/title_corpus.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <stdexcept>

namespace quellory::corpus {

namespace {

constexpr int kDaysInWeek = 7;
constexpr int kMonthsAhead = 12;

const QStringList kWeekdays = {QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"),
                               QStringLiteral("thu"), QStringLiteral("fri"), QStringLiteral("sat"),
                               QStringLiteral("sun")};

// Monday 1 to Sunday 7, like QDate::dayOfWeek.
int weekdayNumber(const QString &name)
{
    return static_cast<int>(kWeekdays.indexOf(name)) + 1;
}

// Gives `day` itself when it already falls on the weekday. From Monday 2026-03-16 to Friday: (5 -
// 1 + 7) % 7 = 4, so the 20th. Adding 7 keeps the left side of % from going negative, which would
// step backwards.
QDate onOrAfter(QDate day, int weekday)
{
    return day.addDays((weekday - day.dayOfWeek() + kDaysInWeek) % kDaysInWeek);
}

// The ordinal-th given weekday of the month of `first` (-1: the last); invalid when the month has none.
QDate nthWeekdayOfMonth(QDate first, int ordinal, int weekday)
{
    // Steps back from the month's last day: 31 March 2026 is a Tuesday, so for Friday (2 - 5 + 7)
    // % 7 = 4 days back gives the 27th.
    if (ordinal == -1) {
        const QDate last(first.year(), first.month(), first.daysInMonth());
        return last.addDays(-((last.dayOfWeek() - weekday + kDaysInWeek) % kDaysInWeek));
    }
    // The first such weekday falls on day 1 to 7, so ordinals 1 to 4 end on day 28 at the latest
    // and stay in the month.
    const QDate day = onOrAfter(first, weekday).addDays(kDaysInWeek * (ordinal - 1));
    return day.month() == first.month() ? day : QDate();
}

// Starts with the current month, whose day may already be past: for the second Tuesday from
// 2026-03-16, 10 March is skipped and 14 April returned.
std::optional<QDate> nextNthWeekday(QDate today, int ordinal, int weekday)
{
    const QDate firstOfMonth(today.year(), today.month(), 1);
    for (int i = 0; i <= kMonthsAhead; ++i) {
        const QDate day = nthWeekdayOfMonth(firstOfMonth.addMonths(i), ordinal, weekday);
        if (day.isValid() && day >= today)
            return day;
    }
    return std::nullopt;
}

// Months too short for the day are skipped, not clamped: 30 from 2026-01-31 passes over 30
// January, which is past, and February, and gives 30 March. Counting months from the first keeps
// addMonths from altering the day.
std::optional<QDate> nextDayOfMonth(QDate today, int dayOfMonth)
{
    const QDate firstOfMonth(today.year(), today.month(), 1);
    for (int i = 0; i <= kMonthsAhead; ++i) {
        const QDate month = firstOfMonth.addMonths(i);
        const QDate day(month.year(), month.month(), dayOfMonth);
        if (day.isValid() && day >= today)
            return day;
    }
    return std::nullopt;
}

std::optional<QDate> nextMonthDay(QDate today, int month, int dayOfMonth)
{
    // Four years ahead lets 29 February find its next leap year: from 2028-03-01 it is reached in
    // 2032.
    for (int year = today.year(); year <= today.year() + 4; ++year) {
        const QDate day(year, month, dayOfMonth);
        if (day.isValid() && day >= today)
            return day;
    }
    return std::nullopt;
}

// Resolves the part of an expression before its steps. Fixed words are tried first, then the
// patterns, and last a full ISO date.
std::optional<QDate> evaluateBase(const QString &base, QDate today, int weekEndsOn)
{
    static const QRegularExpression nth(QStringLiteral("^nth([1-4L])(mon|tue|wed|thu|fri|sat|sun)$"));
    static const QRegularExpression monthDay(QStringLiteral("^(\\d{2})-(\\d{2})$"));
    static const QRegularExpression dayOfMonth(QStringLiteral("^d(\\d{1,2})$"));
    // An empty base means today, which lets an expression such as "+13d" consist of steps alone.
    if (base.isEmpty() || base == QStringLiteral("today"))
        return today;
    if (kWeekdays.contains(base))
        return onOrAfter(today, weekdayNumber(base));
    if (base.contains(QLatin1Char('/'))) { // the nearest of several weekdays
        std::optional<QDate> nearest;
        for (const QString &name : base.split(QLatin1Char('/'))) {
            // One unknown name makes the whole list unreadable; the valid names are not used on
            // their own.
            if (!kWeekdays.contains(name))
                return std::nullopt;
            const QDate day = onOrAfter(today, weekdayNumber(name));
            nearest = nearest ? std::min(*nearest, day) : day;
        }
        return nearest;
    }
    if (base == QStringLiteral("eom"))
        return QDate(today.year(), today.month(), today.daysInMonth());
    if (base == QStringLiteral("eoy"))
        return QDate(today.year(), 12, 31);
    if (base == QStringLiteral("eow"))
        return onOrAfter(today, weekEndsOn);
    const int saturday = weekdayNumber(QStringLiteral("sat"));
    // On a Saturday or Sunday the weekend is already running, so today itself is the answer.
    if (base == QStringLiteral("wkend"))
        return today.dayOfWeek() >= saturday ? today : onOrAfter(today, saturday);
    // On a Sunday, onOrAfter already lands on the coming Saturday, and 7 more days would skip a
    // weekend; hence 6 days: Sunday 2026-03-22 gives the 28th. From Monday the 16th it is the 21st
    // plus 7, also the 28th.
    if (base == QStringLiteral("nextwkend"))
        return today.dayOfWeek() == kDaysInWeek ? today.addDays(6) : onOrAfter(today, saturday).addDays(7);
    if (const auto match = nth.match(base); match.hasMatch()) {
        const int ordinal = match.captured(1) == QStringLiteral("L") ? -1 : match.captured(1).toInt();
        return nextNthWeekday(today, ordinal, weekdayNumber(match.captured(2)));
    }
    if (const auto match = monthDay.match(base); match.hasMatch())
        return nextMonthDay(today, match.captured(1).toInt(), match.captured(2).toInt());
    if (const auto match = dayOfMonth.match(base); match.hasMatch())
        return nextDayOfMonth(today, match.captured(1).toInt());
    // A full date is taken as written, even when it lies before today, unlike a month and day
    // without a year.
    const QDate absolute = QDate::fromString(base, Qt::ISODate);
    return absolute.isValid() ? std::optional<QDate>(absolute) : std::nullopt;
}

} // namespace

// Built once and returned by reference. The times are a Monday morning, a Saturday that ends a
// month, a Wednesday half an hour before midnight and a leap day.
const std::vector<ReferenceTime> &referenceTimes()
{
    static const std::vector<ReferenceTime> times = {
        {QStringLiteral("monday"), QDateTime(QDate(2026, 3, 16), QTime(10, 0))},
        {QStringLiteral("monthend"), QDateTime(QDate(2026, 1, 31), QTime(9, 0))},
        {QStringLiteral("late"), QDateTime(QDate(2026, 7, 8), QTime(23, 30))},
        {QStringLiteral("leap"), QDateTime(QDate(2028, 2, 29), QTime(14, 0))},
    };
    return times;
}

QString corpusPath(const QString &fileName)
{
    return QStringLiteral(QUELLORY_TITLE_CORPUS_DIR) + u'/' + fileName;
}

static QStringList readLines(const QString &fileName)
{
    QFile file(corpusPath(fileName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read corpus file " + fileName.toStdString());
    QTextStream stream(&file);
    QStringList lines;
    QString line;
    while (stream.readLineInto(&line))
        lines << line;
    return lines;
}

std::vector<CorpusEntry> readCorpus(const QString &fileName)
{
    std::vector<CorpusEntry> entries;
    const QStringList lines = readLines(fileName);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList columns = line.split(u'\t');
        // Skipped lines still count, so the number is the one an editor shows for the file.
        CorpusEntry entry{fileName, static_cast<int>(i + 1), columns.first(), {}};
        for (const QString &column : columns.mid(1)) {
            const qsizetype equals = column.indexOf(u'=');
            // Refuses a column without '=' and one with an empty key. Later '=' signs belong to
            // the value, and a repeated key keeps its last value.
            if (equals <= 0)
                throw std::runtime_error(QStringLiteral("%1:%2: field without '=': %3")
                                             .arg(fileName)
                                             .arg(i + 1)
                                             .arg(column)
                                             .toStdString());
            entry.fields.insert(column.left(equals), column.mid(equals + 1));
        }
        entries.push_back(entry);
    }
    return entries;
}

QStringList readTitles(const QString &fileName)
{
    QStringList titles;
    for (const QString &line : readLines(fileName)) {
        if (!line.isEmpty() && !line.startsWith(u'#'))
            titles << line;
    }
    return titles;
}

std::vector<ReferenceTime> referenceTimesFor(const CorpusEntry &entry)
{
    if (!entry.fields.contains(QStringLiteral("at")))
        return referenceTimes();
    const QStringList names = entry.fields.value(QStringLiteral("at")).split(u',');
    std::vector<ReferenceTime> chosen;
    // Going through the reference times and not through the names keeps their usual order, however
    // the entry lists them.
    for (const ReferenceTime &time : referenceTimes()) {
        if (names.contains(time.name))
            chosen.push_back(time);
    }
    return chosen;
}

// An entry without "opts" gets the default options. The number in the weekend names is the week's
// last day, 5 for Friday and 6 for Saturday; if both are given, 6 wins because it is set last.
NaturalLanguageOptions optionsFor(const CorpusEntry &entry)
{
    NaturalLanguageOptions options;
    const QStringList names = entry.fields.value(QStringLiteral("opts")).split(u',', Qt::SkipEmptyParts);
    options.dayFirst = names.contains(QStringLiteral("dayfirst"));
    if (names.contains(QStringLiteral("weekend5")))
        options.weekEndsOn = 5;
    if (names.contains(QStringLiteral("weekend6")))
        options.weekEndsOn = 6;
    return options;
}

std::optional<QDate> evaluateDay(const QString &expression, QDate today, int weekEndsOn)
{
    // Group 1 is the base and group 2 the chain of steps. Dates and slash lists have alternatives
    // of their own because the last one allows neither '-' nor '/'.
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}|\\d{2}-\\d{2}|[a-z]{3}(?:/[a-z]{3})+|[a-zL0-9]*?)((?:[+-]\\d+[dm]|>(?:mon|tue|wed|"
                       "thu|fri|sat|sun))*)$"));
    static const QRegularExpression step(QStringLiteral("([+-]\\d+)([dm])|>(mon|tue|wed|thu|fri|sat|sun)"));
    const auto match = shape.match(expression.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    std::optional<QDate> day = evaluateBase(match.captured(1), today, weekEndsOn);
    auto steps = step.globalMatch(match.captured(2));
    // Steps apply in written order: "+1m-1d" from 2026-01-31 goes to 28 February, as addMonths
    // clamps to the month's end, and then to the 27th. An unreadable base ends the loop before it
    // starts.
    while (day && steps.hasNext()) {
        const auto next = steps.next();
        // Group 3 is filled by the '>' form alone, which moves to that weekday on or after the day
        // reached so far.
        if (!next.captured(3).isEmpty())
            day = onOrAfter(*day, weekdayNumber(next.captured(3)));
        else if (next.captured(2) == QStringLiteral("d"))
            day = day->addDays(next.captured(1).toInt());
        else
            day = day->addMonths(next.captured(1).toInt());
    }
    return day;
}

} // namespace quellory::corpus
