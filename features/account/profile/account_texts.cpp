/*
 * Builds the account pages' strings from plain values; the functions keep no state apart from
 * constant patterns built on first use. Device names take the most rules: the application's own
 * agent format is tried first, then token tables in which the first match wins, and last the
 * agent's first piece.
 */
#include "features/account/profile/account_texts.h"

#include "core/api/api_error.h"
#include "core/time/date_time.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace quellory {

namespace {

struct Label {
    const char *needle;
    const char *label;
};

// The order decides. Edge and Opera agents also contain "Chrome/" and "Safari/", and Chrome's
// contain "Safari/", so the more specific tokens stand first. "Chrome/120.0 Safari/537.36" gives
// Chrome.
constexpr Label kBrowsers[] = {
    {"Edg/", "Edge"}, {"OPR/", "Opera"}, {"Firefox/", "Firefox"}, {"Chrome/", "Chrome"}, {"Safari/", "Safari"}};
// Android agents also contain "Linux", and iPhone agents contain "like Mac OS X", so the general
// tokens have to come after the specific ones.
constexpr Label kPlatforms[] = {{"iPhone", "iPhone"},   {"iPad", "iPad"},         {"Android", "Android"},
                                {"Windows", "Windows"}, {"Mac OS X", "macOS"},    {"Macintosh", "macOS"},
                                {"CrOS", "ChromeOS"},   {"Linux", "Linux"}};
constexpr Label kPlatformWords[] = {{"windows", "Windows"}, {"macos", "macOS"},     {"ios", "iOS"},
                                    {"android", "Android"}, {"linux", "Linux"},     {"fuchsia", "Fuchsia"}};

std::optional<QString> firstContained(const QString &text, const auto &table)
{
    for (const Label &entry : table) {
        if (text.contains(QLatin1String(entry.needle)))
            return QString::fromLatin1(entry.label);
    }
    return std::nullopt;
}

// Compares the whole word, unlike firstContained. An unknown word gives nothing, and the device
// name is then the product alone.
std::optional<QString> platformOfWord(const QString &word)
{
    for (const Label &entry : kPlatformWords) {
        if (word == QLatin1String(entry.needle))
            return QString::fromLatin1(entry.label);
    }
    return std::nullopt;
}

// Our own agent: product/version (Qt <version>; <platform word>).
const QRegularExpression &applicationAgent()
{
    // Captures the product and the platform word. The version after "Qt" may be missing, so
    // "Quellory/2 (Qt; macos)" matches too; a browser's "Mozilla/5.0 (Windows ..." does not,
    // because its parenthesis does not start with "Qt".
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([A-Za-z0-9_][A-Za-z0-9_.\-]*)/\S*\s*\(Qt(?: [^;()]*)?;\s*([a-z]+)\))"));
    return pattern;
}

// The last resort for a name: "curl/8.5.0" gives "curl". An agent that starts with a slash has an
// empty first piece and counts as unknown. A piece over 24 characters is cut to 24 and gets an
// ellipsis.
QString firstPiece(const QString &agent)
{
    static const QRegularExpression separators(QStringLiteral(R"([/\s]+)"));
    const QString piece = agent.split(separators).value(0);
    if (piece.isEmpty())
        return QStringLiteral("Unknown device");
    if (piece.size() <= 24)
        return piece;
    return piece.left(24) + QChar(0x2026);
}

} // namespace

QString profileInitials(const QString &displayName)
{
    static const QRegularExpression space(QStringLiteral(R"(\s+)"));
    const QStringList words = displayName.trimmed().split(space, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    // "Ada Maria Lovelace" gives "AL": the words between the first and the last are ignored.
    QString initials = words.first().left(1);
    if (words.size() > 1)
        initials += words.last().left(1);
    return initials.toUpper();
}

QString memberSinceText(const DateTime &createdAt)
{
    static const char *const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    const DateFields fields = createdAt.fields();
    // Months count from 1 and the table from 0, so 1 gives January and 12 gives December. The year
    // is padded with zeros to four digits.
    return QStringLiteral("Member since %1 %2")
        .arg(QLatin1String(months[(fields.month - 1) % 12]))
        .arg(fields.year, 4, 10, QLatin1Char('0'));
}

QString sessionDeviceName(const std::optional<QString> &userAgent)
{
    const QString agent = userAgent.value_or(QString()).trimmed();
    if (agent.isEmpty())
        return QStringLiteral("Unknown device");
    QString product;
    std::optional<QString> platform;
    if (const QRegularExpressionMatch own = applicationAgent().match(agent); own.hasMatch()) {
        product = own.captured(1);
        platform = platformOfWord(own.captured(2));
    } else {
        // An unknown client can still get a platform: "Example/2 (Android 14)" becomes "Example on
        // Android".
        product = firstContained(agent, kBrowsers).value_or(firstPiece(agent));
        platform = firstContained(agent, kPlatforms);
    }
    return platform ? product + QStringLiteral(" on ") + *platform : product;
}

QString unsyncedSignOutMessage(int count)
{
    // The verb belongs to the lead because it follows the number: 1 gives "One change made here
    // has", 3 gives "3 changes made here have".
    const QString lead = count <= 0   ? QStringLiteral("Unsaved drafts on this device have")
                         : count == 1 ? QStringLiteral("One change made here has")
                                      : QString::number(count) + QStringLiteral(" changes made here have");
    return lead + QStringLiteral(" not reached the server yet. Keep them and they are sent when this account "
                                 "signs in here again.");
}

QString apiFailureText(const std::exception_ptr &failure, const QString &fallback)
{
    // Rethrowing is how the type behind an exception_ptr is found. `failure` must hold an
    // exception, since rethrowing a null pointer is undefined.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        return error.message;
    } catch (...) {
    }
    return fallback;
}

QString loadableAvatarAddress(const std::optional<QString> &address)
{
    if (!address || address->trimmed().isEmpty())
        return {};
    const QUrl url(address->trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return {};
    return url.toString(QUrl::FullyEncoded);
}

} // namespace quellory
