/*
 * Splits locations into raw path segments and decoded query items, and builds locations from
 * patterns and values. Text is split before it is decoded and encoded before it is joined, so a
 * separator inside a value stays part of that value.
 */
#include "platform/router/route_location.h"

#include <QUrl>

namespace quellory {

namespace {

bool isSafeIdChar(QChar c)
{
    const char16_t u = c.unicode();
    // Plain ASCII ranges, so a letter such as "é" is refused here.
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
}

QString encodeQueryPart(const QString &text)
{
    // Qt leaves "." and "~" unencoded unless they are listed. The result is pure ASCII, so
    // fromLatin1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray(), QByteArrayLiteral(".~")));
}

QueryItems parseQuery(QStringView query)
{
    QueryItems items;
    for (QStringView part : query.split(u'&', Qt::SkipEmptyParts)) {
        // Only the first "=" separates: "q=a=b" gives "q" and "a=b". A part without one becomes a
        // key with an empty value.
        const qsizetype equals = part.indexOf(u'=');
        const QStringView key = equals < 0 ? part : part.left(equals);
        const QStringView value = equals < 0 ? QStringView() : part.mid(equals + 1);
        items.append({decodePathSegment(key), decodePathSegment(value)});
    }
    return items;
}

} // namespace

bool isSafeRouteId(QStringView id)
{
    if (id.isEmpty())
        return false;
    for (QChar c : id) {
        if (!isSafeIdChar(c))
            return false;
    }
    return true;
}

std::optional<QString> safeRouteId(const QString &id)
{
    if (!isSafeRouteId(id))
        return std::nullopt;
    return id;
}

QString encodePathSegment(QStringView segment)
{
    return encodeQueryPart(segment.toString());
}

QString decodePathSegment(QStringView segment)
{
    return QUrl::fromPercentEncoding(segment.toUtf8());
}

QString itemRoutePath(QStringView collection, QStringView id, const QStringList &fixedSiblings)
{
    QString segment = encodePathSegment(id);
    // With "today" among the siblings, the id "today" becomes "%74oday", which differs from the
    // literal but decodes to the same id.
    if (!id.isEmpty() && fixedSiblings.contains(id.toString())) {
        // Only ASCII letters, digits, "_" and "-" are left unencoded, so the first one is a byte.
        segment = QStringLiteral("%%1").arg(segment.at(0).unicode(), 2, 16, QLatin1Char('0')).toUpper()
                  + segment.mid(1);
    }
    return collection.toString() + QLatin1Char('/') + segment;
}

std::optional<RouteLocation> RouteLocation::parse(QStringView location)
{
    // The fragment is cut first, so a "?" after the "#" does not start a query.
    const qsizetype hash = location.indexOf(u'#');
    if (hash >= 0)
        location = location.left(hash);
    const qsizetype question = location.indexOf(u'?');
    const QStringView path = question < 0 ? location : location.left(question);
    if (!path.startsWith(u'/'))
        return std::nullopt;

    RouteLocation parsed;
    parsed.path = path.toString();
    // "/" is left out because splitting its empty rest would give one empty segment and refuse the
    // root.
    if (path.size() > 1) {
        for (QStringView segment : path.mid(1).split(u'/')) {
            // Compares the raw text, so an id ".." encoded as "%2E%2E" passes as an ordinary
            // segment.
            if (segment.isEmpty() || segment == u"." || segment == u"..")
                return std::nullopt;
            parsed.segments.append(segment.toString());
        }
    }
    if (question >= 0)
        parsed.query = parseQuery(location.mid(question + 1));
    return parsed;
}

std::optional<QString> RouteLocation::queryValue(const QString &key) const
{
    for (const auto &[name, value] : query) {
        if (name == key)
            return value;
    }
    return std::nullopt;
}

std::optional<QString> buildLocation(QStringView pattern, const QHash<QString, QString> &parameters,
                                     const QueryItems &query)
{
    QString location;
    for (QStringView segment : pattern.split(u'/', Qt::SkipEmptyParts)) {
        location += u'/';
        if (!segment.startsWith(u':')) {
            location += segment;
            continue;
        }
        // value() gives an empty string for a missing name, so one test covers missing and empty.
        const QString value = parameters.value(segment.mid(1).toString());
        if (value.isEmpty())
            return std::nullopt;
        location += encodePathSegment(value);
    }
    // The pattern "/" has no segments and leaves nothing to append.
    if (location.isEmpty())
        location = QStringLiteral("/");
    QStringList parts;
    // For "/tasks/:id" with id "a b" and the query item q = "x&y", the result is
    // "/tasks/a%20b?q=x%26y".
    for (const auto &[key, value] : query)
        parts.append(encodeQueryPart(key) + u'=' + encodeQueryPart(value));
    if (!parts.isEmpty())
        location += u'?' + parts.join(u'&');
    return location;
}

} // namespace quellory
