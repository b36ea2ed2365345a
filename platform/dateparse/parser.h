#pragma once

#include "platform/dateparse/date_components.h"
#include "platform/dateparse/trigger_scan.h"

#include <QRegularExpression>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quellory {

struct ParsingOptions {
    // Move what the text left open past the reference: a past month-day without a year to the next year,
    // a past weekday to the next week, a past time without a day to tomorrow. Phrases that look back
    // ("last", "ago", "yesterday") stay where they are.
    bool forwardDate = false;
};

// One date or date range found in the text. index and the length of text are UTF-16 code units.
struct ParsedResult {
    qsizetype index = 0;
    QString text;
    DateComponents start;
    std::optional<DateComponents> end;

    qsizetype endIndex() const { return index + text.size(); }
    QDateTime date() const { return start.toDateTime(); }
};

QString toString(const ParsedResult &result);

// What every parser and refiner sees of one run; it lives no longer than the run's text and reference.
struct ParsingContext {
    const QString &text;
    const ParsingReference &reference;
    ParsingOptions options;

    DateComponents createComponents() const { return DateComponents(reference); }
};

// Finds one kind of phrase. The date parser runs pattern() over the text; extract() turns a match into a
// result or refuses it (the search then resumes one code unit after the match start). A result left with
// an empty text takes the whole match as index and text. A parser whose pattern needs certain words
// says so in mayMatch(), and is not run over a text that lacks them.
class Parser {
public:
    virtual ~Parser() = default;
    virtual const QRegularExpression &pattern() const = 0;
    // False only when the pattern cannot match a text with this scan.
    virtual bool mayMatch(const TriggerScan &) const { return true; }
    virtual std::optional<ParsedResult> extract(const ParsingContext &context,
                                                const QRegularExpressionMatch &match) const = 0;
};

// Reworks the results of all parsers: merges, drops or adjusts them. Runs in the configured order.
class Refiner {
public:
    virtual ~Refiner() = default;
    virtual std::vector<ParsedResult> refine(const ParsingContext &context,
                                             std::vector<ParsedResult> results) const = 0;
};

// A parser given as a pattern and an extraction. The pattern is matched case-insensitively, with ASCII
// \d, \w and \b, and only where it does not start inside a word. Throws std::invalid_argument for an
// invalid pattern. `triggers` are what every match of the pattern holds (none: it always runs).
class PatternParser : public Parser {
public:
    using Extraction =
        std::function<std::optional<DateComponents>(const ParsingContext &, const QRegularExpressionMatch &)>;

    PatternParser(const QString &pattern, Extraction extraction, Triggers triggers = {});

    const QRegularExpression &pattern() const override { return m_pattern; }
    bool mayMatch(const TriggerScan &scan) const override { return m_triggers.mayMatch(scan); }
    std::optional<ParsedResult> extract(const ParsingContext &context,
                                        const QRegularExpressionMatch &match) const override;

private:
    QRegularExpression m_pattern;
    Extraction m_extraction;
    Triggers m_triggers;
};

// A refiner given as a function.
class FunctionRefiner : public Refiner {
public:
    using Function =
        std::function<std::vector<ParsedResult>(const ParsingContext &, std::vector<ParsedResult>)>;

    explicit FunctionRefiner(Function function) : m_function(std::move(function)) {}

    std::vector<ParsedResult> refine(const ParsingContext &context,
                                     std::vector<ParsedResult> results) const override
    {
        return m_function(context, std::move(results));
    }

private:
    Function m_function;
};

// Compiles a case-insensitive pattern once; throws std::invalid_argument when it is not valid.
QRegularExpression compileDatePattern(const QString &pattern);

} // namespace quellory
