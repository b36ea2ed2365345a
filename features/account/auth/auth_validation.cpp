/*
 * Checks the sign-in and registration fields and returns the message to show, or none when the
 * value is accepted. Both e-mail checks share one routine and differ only in the pattern handed to
 * it. Trimming happens on a copy, so a caller that wants the trimmed text has to trim it itself.
 */
#include "features/account/public/auth_validation.h"

#include <QRegularExpression>

namespace quellory {

namespace {

// \A and \z: "$" would also match before a final line break. Unicode white space for \s.
const QRegularExpression &emailShape()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\A[^@\s]+@[^@\s]+\.[^@\s]+\z)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QRegularExpression &newAccountEmailShape()
{
    // Stricter than emailShape about dots: each label of the domain must be non-empty. The domain
    // "b..c" passes there, since "b." may stand before the last dot, but fails here, as do leading
    // and trailing dots.
    static const QRegularExpression pattern(QStringLiteral(R"(\A[^@\s]+@[^@\s.]+(\.[^@\s.]+)+\z)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

std::optional<QString> checkEmail(const std::optional<QString> &value, const QString &emptyMessage,
                                  bool (*hasShape)(const QString &))
{
    const QString trimmed = value.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return emptyMessage;
    if (hasShape(trimmed))
        return std::nullopt;
    return QStringLiteral("Enter a valid email address");
}

} // namespace

bool hasEmailShape(const QString &text)
{
    return emailShape().match(text).hasMatch();
}

bool hasNewAccountEmailShape(const QString &text)
{
    return newAccountEmailShape().match(text).hasMatch();
}

std::optional<QString> validateEmail(const std::optional<QString> &value, const QString &emptyMessage)
{
    return checkEmail(value, emptyMessage, hasEmailShape);
}

std::optional<QString> validateNewAccountEmail(const std::optional<QString> &value, const QString &emptyMessage)
{
    return checkEmail(value, emptyMessage, hasNewAccountEmailShape);
}

std::optional<QString> validateNewPassword(const std::optional<QString> &value, const QString &emptyMessage)
{
    const QString password = value.value_or(QString());
    if (password.isEmpty())
        return emptyMessage;
    // The length is that of the untrimmed text in UTF-8 bytes, so spaces count, and exactly 8 or
    // exactly 72 bytes pass.
    const qsizetype bytes = password.toUtf8().size();
    if (bytes < 8)
        return QStringLiteral("Use at least 8 characters");
    if (bytes > 72)
        return QStringLiteral("Use 72 characters or fewer");
    return std::nullopt;
}

std::optional<QString> validateDisplayName(const std::optional<QString> &value, bool optional)
{
    const QString name = value.value_or(QString()).trimmed();
    if (name.isEmpty())
        return optional ? std::nullopt : std::optional<QString>(QStringLiteral("Enter a name"));
    // Counted in code points, not QChars: 80 emoji that each take a surrogate pair are 160 QChars
    // and still pass.
    if (name.toUcs4().size() > 80)
        return QStringLiteral("Use 80 characters or fewer");
    return std::nullopt;
}

} // namespace quellory
