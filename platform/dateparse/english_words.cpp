/*
 * Supplies regular expression fragments for English month, weekday, number and unit words, and
 * turns such words into numbers. The fragments are non-capturing groups without word boundaries,
 * so they can be embedded without shifting capture numbers, but the surrounding expression must
 * set the limits. The readers fold case themselves through foldedWord.
 */
#include "platform/dateparse/english_words.h"

#include <array>

namespace quellory::english {

namespace {

// Position gives the value in these tables: "one" is at index 0 and is read as 1, "jan" likewise
// as month 1, while "sun" is weekday 0.
constexpr std::array<const char *, 20> kNumberWords = {
    "one",     "two",     "three",     "four",     "five",     "six",      "seven",
    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen", "fourteen",
    "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};

constexpr std::array<const char *, 12> kMonthPrefixes = {"jan", "feb", "mar", "apr", "may", "jun",
                                                         "jul", "aug", "sep", "oct", "nov", "dec"};
constexpr std::array<const char *, 7> kWeekdayPrefixes = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

// Looks at the first three letters only, so "marble" would be read as March. Callers should pass
// text that a name pattern has matched.
template <std::size_t N>
std::optional<int> indexOfPrefix(QStringView name, const std::array<const char *, N> &prefixes)
{
    if (name.size() < 3) {
        return std::nullopt;
    }
    const QString prefix = foldedWord(name.left(3));
    for (std::size_t i = 0; i < N; ++i) {
        if (prefix == QLatin1String(prefixes[i])) {
            return int(i);
        }
    }
    return std::nullopt;
}

} // namespace

QString foldedWord(QStringView text)
{
    QString folded = text.toString().toLower();
    // Case-insensitive Unicode matching treats the long s (U+017F) as "s", but toLower() leaves it
    // alone. Without this step a matched word could fail the table lookup.
    folded.replace(QChar(0x017F), u's');
    return folded;
}

QString monthNamePattern()
{
    return QStringLiteral("(?:jan(?:uary)?|feb(?:ruary)?|mar(?:ch)?|apr(?:il)?|may|june?|july?|aug(?:ust)?"
                          "|sep(?:t(?:ember)?)?|oct(?:ober)?|nov(?:ember)?|dec(?:ember)?)");
}

QString weekdayNamePattern()
{
    return QStringLiteral("(?:sun(?:day)?|mon(?:day)?|tue(?:s(?:day)?)?|wed(?:s|nesday)?"
                          "|thu(?:r(?:s(?:day)?)?)?|fri(?:day)?|sat(?:urday)?)");
}

QString numberWordPattern()
{
    // "six" is tried before "sixteen", so whatever follows the group must force the longer match,
    // for example a word boundary.
    QString pattern = QStringLiteral("(?:\\d{1,3}|an?");
    for (const char *word : kNumberWords) {
        pattern += QLatin1Char('|') + QLatin1String(word);
    }
    return pattern + QLatin1Char(')');
}

QString timeUnitPattern()
{
    return QStringLiteral(
        "(?:seconds?|secs?|minutes?|mins?|hours?|hrs?|days?|weeks?|wks?|months?|years?|yrs?)");
}

std::optional<int> monthFromName(QStringView name)
{
    const auto index = indexOfPrefix(name, kMonthPrefixes);
    return index ? std::optional<int>(*index + 1) : std::nullopt;
}

std::optional<int> weekdayFromName(QStringView name)
{
    return indexOfPrefix(name, kWeekdayPrefixes);
}

std::optional<int> readNumberWord(QStringView word)
{
    const QString lower = foldedWord(word.trimmed());
    if (lower == QLatin1String("a") || lower == QLatin1String("an")) {
        return 1;
    }
    bool ok = false;
    const int number = lower.toInt(&ok);
    // toInt() also accepts a sign; requiring a leading digit rejects "+5" and "-3". A number too
    // large for int fails the conversion and ends as no value.
    if (ok && !lower.isEmpty() && lower.at(0).isDigit()) {
        return number;
    }
    for (std::size_t i = 0; i < kNumberWords.size(); ++i) {
        if (lower == QLatin1String(kNumberWords[i])) {
            return int(i) + 1;
        }
    }
    return std::nullopt;
}

} // namespace quellory::english
