#include "platform/dateparse/date_parser.h"
#include "platform/dateparse/quick_match.h"

#include "platform/dateparse/english_parsers.h"
#include "platform/dateparse/english_refiners.h"

#include <algorithm>

namespace quellory {

namespace {

void collectMatches(const Parser &parser, const ParsingContext &context, std::vector<ParsedResult> &results)
{
    const QString &text = context.text;
    qsizetype position = 0;
    while (position <= text.size()) {
        // The text was checked once in parse(); checking it again on every call would make a long text
        // with many candidate matches quadratic.
        const QRegularExpressionMatch match = quickMatch(
            parser.pattern(), text, position, QRegularExpression::DontCheckSubjectStringMatchOption);
        if (!match.hasMatch()) {
            return;
        }
        auto result = parser.extract(context, match);
        if (result && result->text.isEmpty()) {
            result->index = match.capturedStart();
            result->text = match.captured(0);
        }
        if (result && !result->text.isEmpty()) {
            position = std::max(result->endIndex(), match.capturedStart() + 1);
            if (results.capacity() == 0)
                results.reserve(2); // a title seldom holds more; growing one by one moves each result again
            results.push_back(std::move(*result));
        } else {
            position = match.capturedStart() + 1;
        }
    }
}

QString withoutLoneSurrogates(const QString &text)
{
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (c.isHighSurrogate() && i + 1 < result.size() && result.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            result[i] = QChar::ReplacementCharacter;
        }
    }
    return result;
}

} // namespace

DateParser::DateParser(std::vector<std::shared_ptr<const Parser>> parsers,
                       std::vector<std::shared_ptr<const Refiner>> refiners)
    : m_parsers(std::move(parsers)), m_refiners(std::move(refiners))
{
}

DateParser DateParser::casualEnglish(bool dayFirst)
{
    return DateParser(english::casualParsers(dayFirst), english::casualRefiners());
}

void DateParser::prependParsers(std::vector<std::shared_ptr<const Parser>> parsers)
{
    m_parsers.insert(m_parsers.begin(), parsers.begin(), parsers.end());
}

void DateParser::addParser(std::shared_ptr<const Parser> parser)
{
    m_parsers.push_back(std::move(parser));
}

void DateParser::addRefiner(std::shared_ptr<const Refiner> refiner)
{
    m_refiners.push_back(std::move(refiner));
}

std::vector<ParsedResult> DateParser::parse(const QString &text, const ParsingReference &reference,
                                            ParsingOptions options) const
{
    // Lone surrogates become U+FFFD: same length, so every index still refers to the text as given.
    const QString checkedText = QStringView(text).isValidUtf16() ? text : withoutLoneSurrogates(text);
    const ParsingContext context{checkedText, reference, options};
    const TriggerScan scan = TriggerScan::of(checkedText);
    std::vector<ParsedResult> results;
    for (const auto &parser : m_parsers) {
        if (parser->mayMatch(scan)) {
            collectMatches(*parser, context, results);
        }
    }
    // Stable, so that on equal positions the parser configured first comes first; results mostly come in
    // order already, and a sort of them would still take its buffer.
    const auto byIndex = [](const ParsedResult &a, const ParsedResult &b) { return a.index < b.index; };
    if (!std::is_sorted(results.begin(), results.end(), byIndex))
        std::stable_sort(results.begin(), results.end(), byIndex);
    for (const auto &refiner : m_refiners) {
        results = refiner->refine(context, std::move(results));
    }
    if (!std::is_sorted(results.begin(), results.end(), byIndex))
        std::stable_sort(results.begin(), results.end(), byIndex);
    return results;
}

} // namespace quellory
