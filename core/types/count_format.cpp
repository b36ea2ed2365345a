#include "core/types/count_format.h"

namespace quellory {

QString formatThousands(qint64 value)
{
    // Through the unsigned magnitude, so the most negative value has an absolute value too.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    const QString digits = QString::number(magnitude);
    QString text;
    text.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0) {
        text += QLatin1Char('-');
    }
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += QLatin1Char(',');
        }
        text += digits.at(i);
    }
    return text;
}

QString pluralizeNoun(qint64 count, QStringView noun, std::optional<QStringView> plural)
{
    if (count == 1) {
        return noun.toString();
    }
    if (plural) {
        return plural->toString();
    }
    return noun.toString() + QLatin1Char('s');
}

QString formatCountNoun(qint64 count, QStringView noun, std::optional<QStringView> plural)
{
    return formatThousands(count) + QLatin1Char(' ') + pluralizeNoun(count, noun, plural);
}

QString pluralCount(qint64 count, const QString &noun, const QString &plural)
{
    return QString::number(count) + QLatin1Char(' ') +
           pluralizeNoun(count, noun, plural.isEmpty() ? std::nullopt : std::optional<QStringView>(plural));
}

QString joinWithAnd(const QStringList &texts)
{
    QStringList shown;
    for (const QString &text : texts) {
        if (!text.isEmpty()) {
            shown << text;
        }
    }
    if (shown.size() < 2) {
        return shown.join(QString());
    }
    const QString last = shown.takeLast();
    return shown.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

} // namespace quellory
