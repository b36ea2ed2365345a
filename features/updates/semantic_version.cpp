#include "features/updates/semantic_version.h"

#include <QRegularExpression>

#include <stdexcept>

namespace quellory {

namespace {

// Numbers without leading zeros; identifiers of ASCII letters, digits and "-".
const QRegularExpression &versionPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(\A(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)\.(0|[1-9][0-9]*))"
        R"((?:-([0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*))?(?:\+([0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*))?\z)"));
    return pattern;
}

bool isNumeric(const QString &identifier)
{
    for (const QChar c : identifier) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !identifier.isEmpty();
}

// Numeric identifiers by value and below text ones, text ones by their characters.
std::strong_ordering compareIdentifier(const QString &a, const QString &b)
{
    const bool numericA = isNumeric(a);
    const bool numericB = isNumeric(b);
    if (numericA && numericB) {
        if (a.size() != b.size()) // no leading zeros: the longer number is the larger
            return a.size() <=> b.size();
        return a.compare(b) <=> 0;
    }
    if (numericA != numericB)
        return numericA ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.compare(b, Qt::CaseSensitive) <=> 0;
}

std::strong_ordering compareIdentifiers(const QStringList &a, const QStringList &b)
{
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
        if (const auto order = compareIdentifier(a[i], b[i]); order != 0)
            return order;
    }
    return a.size() <=> b.size();
}

int number(const QString &digits, const QString &text)
{
    bool ok = false;
    const int value = digits.toInt(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("Could not parse \"%1\".").arg(text).toStdString());
    return value;
}

} // namespace

SemanticVersion SemanticVersion::parse(const QString &text)
{
    const QRegularExpressionMatch match = versionPattern().match(text);
    if (!match.hasMatch())
        throw std::invalid_argument(QStringLiteral("Could not parse \"%1\".").arg(text).toStdString());
    SemanticVersion version;
    version.major = number(match.captured(1), text);
    version.minor = number(match.captured(2), text);
    version.patch = number(match.captured(3), text);
    if (match.hasCaptured(4))
        version.preRelease = match.captured(4).split(QLatin1Char('.'));
    if (match.hasCaptured(5))
        version.build = match.captured(5).split(QLatin1Char('.'));
    return version;
}

SemanticVersion SemanticVersion::withoutBuild() const
{
    SemanticVersion copy = *this;
    copy.build.clear();
    return copy;
}

std::strong_ordering SemanticVersion::operator<=>(const SemanticVersion &other) const
{
    if (const auto order = std::tie(major, minor, patch) <=> std::tie(other.major, other.minor, other.patch);
        order != 0)
        return order;
    // A release ranks above its pre-releases.
    if (preRelease.isEmpty() != other.preRelease.isEmpty())
        return preRelease.isEmpty() ? std::strong_ordering::greater : std::strong_ordering::less;
    if (const auto order = compareIdentifiers(preRelease, other.preRelease); order != 0)
        return order;
    if (build.isEmpty() != other.build.isEmpty())
        return build.isEmpty() ? std::strong_ordering::less : std::strong_ordering::greater;
    return compareIdentifiers(build, other.build);
}

} // namespace quellory
