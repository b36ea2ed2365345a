#pragma once

#include "features/tasks/parsing/natural_language_options.h"
#include "features/tasks/parsing/title_parse_result.h"
#include "platform/dateparse/date_parser.h"

#include <QDateTime>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quellory {

// "day after tomorrow": today plus 2 days.
std::shared_ptr<const Parser> dayAfterTomorrowParser();
// "tod 5pm", "tom 9", "tmrw 12am": today or tomorrow at an hour.
std::shared_ptr<const Parser> quickAddRelativeDayParser();

// "end of day/week/month/year", "eod", "eow", "eom". Reads the end-of-day time and the week's last day from
// options that the caller replaces before every run.
class EndOfPeriodParser : public Parser {
public:
    EndOfPeriodParser();

    void setOptions(const NaturalLanguageOptions &options);
    NaturalLanguageOptions options() const;

    const QRegularExpression &pattern() const override { return m_parser.pattern(); }
    bool mayMatch(const TriggerScan &scan) const override { return m_parser.mayMatch(scan); }
    std::optional<ParsedResult> extract(const ParsingContext &context,
                                        const QRegularExpressionMatch &match) const override;

private:
    std::optional<DateComponents> extractPeriodEnd(const ParsingContext &context,
                                                   const QRegularExpressionMatch &match) const;

    PatternParser m_parser;
    mutable std::mutex m_mutex;
    NaturalLanguageOptions m_options;
};

// With month-first numeric dates, a dotted "5.3" still reads day first (5 March).
std::shared_ptr<const Refiner> dottedDayFirstRefiner();

// A count written as digits, "a"/"an" (1) or one to twelve; anything unreadable counts 1.
int countWordValue(const QString &text);

// "in 2 weeks", "in a week", "next week" (the matched text, trimmed): the number of weeks from today, or
// none.
std::optional<int> weeksAhead(const QString &matchedText);

// One date-parser configuration: the casual English parser with the own parsers ahead of the built-in ones.
struct TitleDateParserConfiguration {
    DateParser parser;
    std::shared_ptr<EndOfPeriodParser> endOfPeriod;
};

TitleDateParserConfiguration buildTitleDateParserConfiguration(bool dayFirst);

// While one lives on a thread, the date parser's reference for a `now` is worked out once: the zone of a
// local time is otherwise looked up afresh on every run, and one title runs the parser several times.
// The reference is forgotten when the outermost one ends, so a change of the system's zone counts from
// the next title on; local date-times made for earlier titles are kept until the zone changes.
class OneReferencePerTitle {
public:
    OneReferencePerTitle();
    ~OneReferencePerTitle();
    OneReferencePerTitle(const OneReferencePerTitle &) = delete;
    OneReferencePerTitle &operator=(const OneReferencePerTitle &) = delete;
};

// The local date-time of a wall time, as QDateTime(day, time) makes it. While a OneReferencePerTitle lives
// on the thread, a wall time made before in the same system zone is handed out again.
QDateTime localDateTimeAt(QDate day, QTime time);

// The date-parser results for text read against now (a local date-time), in order of position; empty when
// the parser fails in any way.
std::vector<ParsedResult> runTitleDateParser(const QString &text, const QDateTime &now,
                                             const NaturalLanguageOptions &options);

// A components value as a local date-time; a stated time-zone offset sets the zone its wall time is read in.
QDateTime toLocalDateTime(const DateComponents &components);

// Moves a date the text left open to on or after referenceDay: a bare weekday to its next occurrence (when
// forwardOnly), a month and day without a year to a later year. Anything else stays.
QDateTime adjustDateForward(const DateComponents &components, const QDateTime &date, QDate referenceDay,
                            bool forwardOnly);

// What the dates family reads from the other families' results.
struct TitleDateContext {
    std::vector<TextRange> occupied; // repeat spans and the unreadable range
    std::vector<TextRange> rangeSpans;
    bool hasRule = false;
    std::optional<qsizetype> cutoff;
};

struct TitleDates {
    std::optional<QDateTime> date;
    bool hasDate = false;
    bool hasTime = false;
    // The local day of the primary date's range end.
    std::optional<QDateTime> rangeEnd;
    std::vector<QDateTime> dates;
    std::vector<NaturalLanguageToken> spans;
    std::vector<NaturalLanguageWarning> warnings;
};

TitleDates parseDatesInTitle(const QString &text, const QDateTime &now, const NaturalLanguageOptions &options,
                             const TitleDateContext &context);

} // namespace quellory
