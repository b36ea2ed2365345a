/*
 * Removes queries, fragments and record identifiers from text bound for reports.
 * normalizeRouteForTelemetry is the common step: operation names, URL values in data maps and URLs
 * found in messages all pass through it. Message text gets more: URLs are first located inside it,
 * and all-digit path segments are replaced too.
 */
#include "app/errors/telemetry_scrub.h"

#include <QRegularExpression>
#include <QStringList>

namespace quellory {

namespace {

const QRegularExpression &uuidSegment()
{
    // The lookahead leaves the closing "/" unread, so it can open the next match and two
    // identifiers in a row are both replaced. The captured opening "/" is put back by "\1".
    static const QRegularExpression pattern(
        QStringLiteral("(^|/)[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}(?=/|$)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression &digitSegment()
{
    static const QRegularExpression pattern(QStringLiteral("(^|/)[0-9]+(?=/|$)"));
    return pattern;
}

// A URL with a scheme, or an absolute path that does not continue a word or another path.
const QRegularExpression &urlInText()
{
    // The lookbehind keeps the slash in "and/or" from starting a path. Quotes, brackets and spaces
    // end a match, so "(/notes/42)" yields "/notes/42".
    static const QRegularExpression pattern(
        QStringLiteral("(?:[A-Za-z][A-Za-z0-9+.\\-]*://|(?<![\\w/.:~\\-])/)[^\\s\"'<>()\\[\\]{}`]*"));
    return pattern;
}

const QStringList &httpMethods()
{
    static const QStringList methods{
        QStringLiteral("DELETE"), QStringLiteral("GET"),  QStringLiteral("HEAD"), QStringLiteral("OPTIONS"),
        QStringLiteral("PATCH"),  QStringLiteral("POST"), QStringLiteral("PUT")};
    return methods;
}

QString withoutQueryAndFragment(const QString &text)
{
    const qsizetype cut = text.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    return cut < 0 ? text : text.left(cut);
}

// Where the path starts: after the authority of a URL with a scheme, else at the start.
qsizetype pathStart(const QString &url)
{
    const qsizetype scheme = url.indexOf(QStringLiteral("://"));
    if (scheme < 0)
        return 0;
    const qsizetype slash = url.indexOf(QLatin1Char('/'), scheme + 3);
    // With no slash after the authority there is no path, and the end of the text is returned.
    return slash < 0 ? url.size() : slash;
}

QString scrubUrlInText(const QString &url)
{
    // Punctuation ending a sentence is set aside first and put back last. In "/notes/42." the dot
    // would otherwise hide the number from the digit pattern; this way the result is
    // "/notes/:id.".
    static const QRegularExpression trailingPunctuation(QStringLiteral("[.,;:!]+$"));
    const auto trailing = trailingPunctuation.match(url);
    const QString tail = trailing.hasMatch() ? trailing.captured() : QString();
    const QString route = normalizeRouteForTelemetry(url.left(url.size() - tail.size()));
    const qsizetype start = pathStart(route);
    QString path = route.mid(start);
    // Applied to the path alone, so a host written as a plain number is not taken for an id.
    path.replace(digitSegment(), QStringLiteral("\\1:id"));
    return route.left(start) + path + tail;
}

} // namespace

// All-digit segments stay as they are here: "/notes/42?a=1" becomes "/notes/42".
QString normalizeRouteForTelemetry(const QString &text)
{
    QString route = withoutQueryAndFragment(text);
    route.replace(uuidSegment(), QStringLiteral("\\1:id"));
    return route;
}

std::optional<QString> normalizeOperationText(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const qsizetype space = text->indexOf(QLatin1Char(' '));
    // A leading space gives 0 and an absent one -1; neither leaves a word that could be a method.
    if (space > 0) {
        const QString method = text->left(space).toUpper();
        if (httpMethods().contains(method))
            return method + QLatin1Char(' ') + normalizeRouteForTelemetry(text->mid(space + 1));
    }
    if (text->startsWith(QLatin1Char('/')) || text->contains(QStringLiteral("://")))
        return normalizeRouteForTelemetry(*text);
    return text;
}

void scrubTelemetryData(Json *data)
{
    if (!data || !data->is_object())
        return;
    for (const char *key : telemetryQueryKeys)
        data->erase(key);
    for (const char *key : telemetryUrlKeys) {
        // Values that are not text stay unchanged under these keys.
        auto found = data->find(key);
        if (found != data->end() && found->is_string())
            *found =
                normalizeRouteForTelemetry(QString::fromStdString(found->get<std::string>())).toStdString();
    }
}

QString scrubMessageText(const QString &text)
{
    QString result;
    qsizetype copied = 0;
    auto matches = urlInText().globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        result += text.mid(copied, match.capturedStart() - copied);
        result += scrubUrlInText(match.captured());
        // Counts in the original text, not the result. For "GET /notes/42?x=1 failed" the match
        // spans 4 to 17, so copying resumes at " failed" and gives "GET /notes/:id failed".
        copied = match.capturedEnd();
    }
    result += text.mid(copied);
    return result;
}

} // namespace quellory
