/*
 * Holds small stateless text helpers for searching, comparing, hashing and titling. The query
 * functions normalise the query once with trimText and lower-casing, then leave each text to
 * containsIgnoringCase, which expects a query already in that form.
 */
#include "core/types/small_helpers.h"

#include "platform/json/json_compare.h"

#include <QCryptographicHash>

namespace quellory {

namespace {

bool isTrimmedSpace(QChar c)
{
    return c.isSpace() || c == QChar(0xFEFF);
}

} // namespace

QString trimText(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmedSpace(text.at(begin))) {
        ++begin;
    }
    // For blank text the first loop has moved begin up to end, so this one stops at once and the
    // result is empty.
    while (end > begin && isTrimmedSpace(text.at(end - 1))) {
        --end;
    }
    return text.mid(begin, end - begin).toString();
}

bool containsIgnoringCase(const std::optional<QString> &text, QStringView lowerCaseQuery)
{
    if (!text || text->isEmpty()) {
        return false;
    }
    return text->toLower().contains(lowerCaseQuery);
}

bool matchesQuery(const std::optional<QString> &text, QStringView query)
{
    const QString needle = trimText(query).toLower();
    // The blank test must come first, because containsIgnoringCase returns false for absent or
    // empty text whatever the query.
    return needle.isEmpty() || containsIgnoringCase(text, needle);
}

bool anyTextMatchesQuery(const QList<std::optional<QString>> &texts, QStringView query)
{
    const QString needle = trimText(query).toLower();
    // Also makes a blank query match an empty list, for which any_of would return false.
    if (needle.isEmpty()) {
        return true;
    }
    return std::any_of(texts.begin(), texts.end(), [&](const std::optional<QString> &text) {
        return containsIgnoringCase(text, needle);
    });
}

bool jsonTextsDeepEqual(const std::optional<QString> &a, const std::optional<QString> &b)
{
    if (a == b) {
        return true;
    }
    if (!a || !b) {
        return false;
    }
    // Passing plain strings selects the platform/json overload; passing the optionals would call
    // this function again.
    return jsonTextsDeepEqual(*a, *b);
}

QString sha256Hex(QStringView text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QCoro::Task<> delay(Scheduler &scheduler, Duration duration)
{
    return scheduler.sleep(duration);
}

QString displayTitle(const std::optional<QString> &displayTitle, const QString &title)
{
    // The fallback depends on presence, not content: a display title of two spaces with title
    // "Plan" gives "Untitled".
    const QString trimmed = trimText(displayTitle.value_or(title));
    return trimmed.isEmpty() ? QStringLiteral("Untitled") : trimmed;
}

QString clickWord(bool capitalised)
{
    return capitalised ? QStringLiteral("Click") : QStringLiteral("click");
}

} // namespace quellory
