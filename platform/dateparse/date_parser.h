#pragma once

#include "platform/dateparse/parser.h"

#include <memory>
#include <vector>

namespace quellory {

// A configured English date parser: parsers tried in order, then refiners run over all results.
// A configuration is immutable once shared; parse() is pure and may run on any thread.
class DateParser {
public:
    DateParser() = default;
    DateParser(std::vector<std::shared_ptr<const Parser>> parsers,
               std::vector<std::shared_ptr<const Refiner>> refiners);

    // Everyday English: casual words, weekdays, month names, numeric dates (day first when dayFirst,
    // else month first), times and time ranges, relative phrases; overlaps resolved, dates merged with
    // their times and into ranges, forward dates when asked.
    static DateParser casualEnglish(bool dayFirst = false);

    // Own parsers placed ahead of the configured ones (in the given order), tried first.
    void prependParsers(std::vector<std::shared_ptr<const Parser>> parsers);
    void addParser(std::shared_ptr<const Parser> parser);
    void addRefiner(std::shared_ptr<const Refiner> refiner);

    const std::vector<std::shared_ptr<const Parser>> &parsers() const { return m_parsers; }
    const std::vector<std::shared_ptr<const Refiner>> &refiners() const { return m_refiners; }

    // Results in order of position. Exceptions from parsers or refiners propagate to the caller.
    std::vector<ParsedResult> parse(const QString &text, const ParsingReference &reference,
                                    ParsingOptions options = {}) const;

private:
    std::vector<std::shared_ptr<const Parser>> m_parsers;
    std::vector<std::shared_ptr<const Refiner>> m_refiners;
};

} // namespace quellory
