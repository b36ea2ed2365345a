/*
 * Runs the title parser over the corpus files and compares its results with what the entries
 * expect. For an entry and a reference time, the parser's result and the expected fields are each
 * turned into a Rendered, whose strings are then compared one by one. The render functions and the
 * expected functions therefore have to produce the same notation, down to "-" for nothing, and a
 * change to one side needs the same change on the other. Differences are gathered as messages and
 * reported together. A separate test checks the day expressions that the expected dates rest on.
 */
#include "features/tasks/parsing/title_parser.h"
#include "tests/tools/quellory-tool/title_corpus.h"
#include "tools/quellory-tool/parse_title_command.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace quellory::corpus {
namespace {

const QString kDay = QStringLiteral("yyyy-MM-dd");
const QString kClock = QStringLiteral("HH:mm");

// An expression that could not be read becomes "?", which matches neither a formatted day nor the
// "-" for nothing, so a typing error in the corpus shows up as a mismatch.
QString dayText(const std::optional<QDate> &day)
{
    return day ? day->toString(kDay) : QStringLiteral("?");
}

// Every field is written the same way for what the parser gave and what the corpus expects, so one
// string comparison per field shows both sides of a mismatch.
struct Rendered {
    QString date, deadline, dates, repeat, priority, spans, warnings;
};

// Writes "2026-03-20 17:00" for a day with a time, the day alone without one, and puts "time " in
// front when the title gave no day.
QString renderDate(const TitleParseResult &result)
{
    if (!result.date)
        return QStringLiteral("-");
    QString text = result.hasDate ? QString() : QStringLiteral("time ");
    text += result.date->toString(kDay);
    if (result.hasTime)
        text += u' ' + result.date->toString(kClock);
    return text;
}

// Writes a rule as words parted by spaces, such as "weekly*1 wd=0,2,4". The optional parts come in
// a fixed order, and the corpus has to list them in the same order because the texts are compared
// whole.
QString renderRepeat(const std::optional<RecurrenceHint> &rule)
{
    if (!rule)
        return QStringLiteral("-");
    QStringList parts = {toString(rule->frequency) + u'*' + QString::number(rule->interval)};
    if (rule->weekdays) {
        QStringList days;
        for (const int day : *rule->weekdays)
            days << QString::number(day);
        parts << QStringLiteral("wd=") + days.join(u',');
    }
    if (rule->dayOfMonth)
        parts << QStringLiteral("dom=%1").arg(*rule->dayOfMonth);
    if (rule->weekOrdinal)
        parts << QStringLiteral("ord=%1").arg(*rule->weekOrdinal);
    if (rule->anchor)
        parts << QStringLiteral("anchor=") + rule->anchor->date().toString(kDay);
    if (rule->until)
        parts << QStringLiteral("until=") + QDate(*rule->until).toString(kDay);
    if (rule->timeOfDay)
        parts << QStringLiteral("tod=") + rule->timeOfDay->toString(kClock);
    return parts.join(u' ');
}

Rendered render(const TitleParseResult &result)
{
    Rendered rendered;
    rendered.date = renderDate(result);
    rendered.deadline = result.deadline ? result.deadline->toString(kDay) : QStringLiteral("-");
    QStringList dates;
    // One flag decides for the whole list, so the dates either share the clock format or go
    // without it.
    for (const QDateTime &date : result.dates)
        dates << date.toString(result.hasTime ? kDay + u' ' + kClock : kDay);
    rendered.dates = dates.isEmpty() ? QStringLiteral("-") : dates.join(u',');
    rendered.repeat = renderRepeat(result.recurrence);
    rendered.priority = result.priority ? toString(*result.priority) : QStringLiteral("-");
    QStringList spans;
    // Writes a span as its kind and its range with the end left out, such as "priority@24-26".
    for (const NaturalLanguageToken &span : result.spans)
        spans << QStringLiteral("%1@%2-%3").arg(toString(span.kind)).arg(span.start).arg(span.end);
    rendered.spans = spans.isEmpty() ? QStringLiteral("-") : spans.join(u' ');
    QStringList warnings;
    for (const NaturalLanguageWarning warning : result.warnings)
        warnings << toString(warning);
    rendered.warnings = warnings.isEmpty() ? QStringLiteral("-") : warnings.join(u',');
    return rendered;
}

// A day expression with an optional clock time: "fri 17:00".
QString expectedDayAndTime(const QString &text, QDate today, int weekEndsOn)
{
    // The clock time is copied as written, so the corpus must use the two-digit form that the
    // parser's side is formatted with, as in "09:00".
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    QString rendered = dayText(evaluateDay(parts.value(0), today, weekEndsOn));
    if (parts.size() > 1)
        rendered += u' ' + parts.at(1);
    return rendered;
}

QString expectedDate(const QString &text, QDate today, int weekEndsOn)
{
    if (text.isEmpty())
        return QStringLiteral("-");
    // A title with a time but no day is expected on the reference day: "time 17:00" at 2026-03-16
    // becomes "time 2026-03-16 17:00". The 5 is the length of the prefix.
    if (text.startsWith(QStringLiteral("time ")))
        return QStringLiteral("time ") + today.toString(kDay) + u' ' + text.mid(5).trimmed();
    return expectedDayAndTime(text, today, weekEndsOn);
}

// Replaces the day expressions after "anchor=" and "until=" with dates and leaves the other words
// as they are. On 2026-03-16, "until=eom" becomes "until=2026-03-31".
QString expectedRepeat(const QString &text, QDate today, int weekEndsOn)
{
    if (text.isEmpty())
        return QStringLiteral("-");
    QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    for (QString &part : parts) {
        for (const QString &key : {QStringLiteral("anchor="), QStringLiteral("until=")}) {
            if (part.startsWith(key))
                part = key + dayText(evaluateDay(part.mid(key.size()), today, weekEndsOn));
        }
    }
    return parts.join(u' ');
}

// Accepts two notations. "priority[p2]" names the text, and its range is looked up: in "Dentist
// tomorrow at 3pm p2" it becomes "priority@24-26". "priority@24-26" gives the range directly, for
// a text whose first occurrence in the title is not the one meant.
QString expectedSpans(const QString &text, const QString &title)
{
    if (text.isEmpty())
        return QStringLiteral("-");
    static const QRegularExpression spanPattern(QStringLiteral("(\\w+)(?:\\[([^\\]]*)\\]|@(\\d+-\\d+))"));
    QStringList spans;
    auto matches = spanPattern.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        if (!match.captured(3).isEmpty()) {
            spans << match.captured(1) + u'@' + match.captured(3);
            continue;
        }
        // indexOf finds the first occurrence; a text that is not in the title gives a start of -1,
        // which then stands in the mismatch message.
        const qsizetype start = title.indexOf(match.captured(2));
        spans << QStringLiteral("%1@%2-%3")
                     .arg(match.captured(1))
                     .arg(start)
                     .arg(start + match.captured(2).size());
    }
    return spans.join(u' ');
}

Rendered expected(const CorpusEntry &entry, QDate today, int weekEndsOn)
{
    // An absent field reads as an empty string, which the code below turns into "-". Leaving a
    // field out thus states that the parser must find nothing there.
    const auto field = [&](const char *name) { return entry.fields.value(QString::fromLatin1(name)); };
    const auto orDash = [](const QString &text) { return text.isEmpty() ? QStringLiteral("-") : text; };
    Rendered rendered;
    rendered.date = expectedDate(field("date"), today, weekEndsOn);
    rendered.deadline = field("deadline").isEmpty()
                            ? QStringLiteral("-")
                            : dayText(evaluateDay(field("deadline"), today, weekEndsOn));
    QStringList dates;
    for (const QString &date : field("dates").split(u',', Qt::SkipEmptyParts))
        dates << expectedDayAndTime(date, today, weekEndsOn);
    // Further dates carry the primary's time of day.
    const QStringList dateParts = field("date").split(u' ', Qt::SkipEmptyParts);
    // Two parts mean a day and a clock time, as in "fri 17:00"; a day alone leaves the further
    // dates without a time.
    if (dateParts.size() == 2) {
        for (QString &date : dates)
            date += u' ' + dateParts.at(1);
    }
    rendered.dates = dates.isEmpty() ? QStringLiteral("-") : dates.join(u',');
    rendered.repeat = expectedRepeat(field("repeat"), today, weekEndsOn);
    rendered.priority = orDash(field("priority"));
    rendered.spans = expectedSpans(field("spans"), entry.title);
    rendered.warnings = orDash(field("warnings"));
    return rendered;
}

// Runs every entry at each of its reference times; one message per field that differs.
QStringList mismatches(const std::vector<CorpusEntry> &entries)
{
    QStringList messages;
    for (const CorpusEntry &entry : entries) {
        // The same options go to the parser and, through weekEndsOn, to the expected dates, so
        // "eow" means the same day on both sides.
        const NaturalLanguageOptions options = optionsFor(entry);
        for (const ReferenceTime &reference : referenceTimesFor(entry)) {
            const TitleParseResult result = parseTitle(entry.title, options, reference.now);
            const Rendered got = render(result);
            const Rendered want = expected(entry, reference.now.date(), options.weekEndsOn);
            const QString where = QStringLiteral("%1:%2 [%3] \"%4\"")
                                      .arg(entry.file)
                                      .arg(entry.line)
                                      .arg(reference.name, entry.title);
            // The four strings go into one arg call because `where` holds the title: in a chain of
            // calls, a title containing "%2" would have that text replaced by the next value.
            const auto check = [&](const char *name, const QString &wanted, const QString &actual) {
                if (wanted != actual)
                    messages << QStringLiteral("%1: %2 expected \"%3\", got \"%4\"")
                                    .arg(where, QString::fromLatin1(name), wanted, actual);
            };
            check("date", want.date, got.date);
            check("deadline", want.deadline, got.deadline);
            check("dates", want.dates, got.dates);
            check("repeat", want.repeat, got.repeat);
            check("priority", want.priority, got.priority);
            check("spans", want.spans, got.spans);
            check("warnings", want.warnings, got.warnings);
            // Unlike the other fields, an absent "clean" states nothing, so the cleaned title is
            // compared just where the entry gives one.
            if (entry.fields.contains(QStringLiteral("clean")))
                check("clean", entry.fields.value(QStringLiteral("clean")), cleanedTitleOf(result));
        }
    }
    return messages;
}

void expectNoMismatches(const QString &fileName)
{
    const std::vector<CorpusEntry> entries = readCorpus(fileName);
    // A file with nothing but comments would otherwise pass without a single title being parsed.
    // The assertion is fatal and leaves this function, so it needs a void return type.
    ASSERT_FALSE(entries.empty()) << fileName.toStdString();
    const QStringList messages = mismatches(entries);
    // Non-fatal failures let one run report the whole list of differences.
    for (const QString &message : messages)
        ADD_FAILURE() << message.toStdString();
}

TEST(TitleCorpusTest, DayExpressionsOfTheCorpusFormat)
{
    // The expected values are only as good as this reading of them.
    struct Case {
        const char *expression;
        QDate today;
        QDate day;
    };
    const QDate monday(2026, 3, 16);
    const QDate leapDay(2028, 2, 29);
    const QDate monthEnd(2026, 1, 31);
    // Several rows sit on an edge: "mon" on a Monday stays put, "03-03" moves to the next year
    // once past, and "eow" from Saturday 2026-01-31 crosses into February. "01-05>tue" from the
    // leap day first finds Friday 2029-01-05 and then moves on to Tuesday the 9th.
    const Case cases[] = {
        {"today", monday, monday},
        {"mon", monday, monday},
        {"sun", monday, QDate(2026, 3, 22)},
        {"+13d", monday, QDate(2026, 3, 29)},
        {"fri+13d", monday, QDate(2026, 4, 2)},
        {"03-03", monday, QDate(2027, 3, 3)},
        {"03-03", leapDay, QDate(2028, 3, 3)},
        {"02-29", leapDay, leapDay},
        {"2025-03-03", monday, QDate(2025, 3, 3)},
        {"d30", monthEnd, QDate(2026, 3, 30)},
        {"d31", monthEnd, monthEnd},
        {"eom", leapDay, leapDay},
        {"eow", monthEnd, QDate(2026, 2, 1)},
        {"wkend", monthEnd, monthEnd},
        {"nextwkend", QDate(2026, 3, 22), QDate(2026, 3, 28)},
        {"nextwkend", monday, QDate(2026, 3, 28)},
        {"nth2tue", monday, QDate(2026, 4, 14)},
        {"nthLfri", monday, QDate(2026, 3, 27)},
        {"nth1mon", QDate(2026, 3, 3), QDate(2026, 4, 6)},
        {"+1m-1d", monthEnd, QDate(2026, 2, 27)},
        {"01-05>tue", leapDay, QDate(2029, 1, 9)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(evaluateDay(QString::fromLatin1(c.expression), c.today, 7), c.day) << c.expression;
    // Made of letters the pattern lets through, so the refusal comes from the base, which matches
    // no word, pattern or date.
    EXPECT_FALSE(evaluateDay(QStringLiteral("someday"), monday, 7));
}

TEST(TitleCorpusTest, DatesRepeatsAndPriorityMatchTheCorpus)
{
    expectNoMismatches(QStringLiteral("phrases.tsv"));
}

TEST(TitleCorpusTest, BoundsDeadlinesAndCleanedTitlesMatchTheCorpus)
{
    expectNoMismatches(QStringLiteral("bounds.tsv"));
}

TEST(TitleCorpusTest, MustNotMatchTitlesYieldNothing)
{
    const QStringList titles = readTitles(QStringLiteral("must_not_match.txt"));
    // Guards against an empty list, for which the loops below would check nothing.
    ASSERT_FALSE(titles.isEmpty());
    for (const QString &title : titles) {
        for (const ReferenceTime &reference : referenceTimes()) {
            const TitleParseResult result = parseTitle(title, NaturalLanguageOptions{}, reference.now);
            const Rendered got = render(result);
            // Joining the fields into one string gives a single comparison per title and time, and
            // its failure shows what was found in which field.
            const QString found =
                QStringList{got.date, got.deadline, got.repeat, got.priority, got.spans, got.warnings}.join(
                    QStringLiteral(" | "));
            EXPECT_EQ(found, QStringLiteral("- | - | - | - | - | -"))
                << "[" << reference.name.toStdString() << "] \"" << title.toStdString() << "\"";
        }
    }
}

} // namespace
} // namespace quellory::corpus
