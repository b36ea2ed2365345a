#pragma once

// The field checks of the sign-in and registration forms. Each answers the message to show, or
// none when the value passes.
#include <QString>

#include <optional>

namespace quellory {

// Trimmed; "Enter your email" (or `emptyMessage`) when empty, "Enter a valid email address" unless
// it has the shape ^[^@\s]+@[^@\s]+\.[^@\s]+$ (white space in the Unicode sense: a no-break space
// inside the address fails).
std::optional<QString> validateEmail(const std::optional<QString> &value,
                                     const QString &emptyMessage = QStringLiteral("Enter your email"));
// The same with the stricter shape of a new account: no empty label after the at-sign.
std::optional<QString> validateNewAccountEmail(const std::optional<QString> &value,
                                               const QString &emptyMessage = QStringLiteral("Enter your email"));
// Not trimmed; counted in UTF-8 bytes: fewer than 8 or more than 72 fail.
std::optional<QString> validateNewPassword(const std::optional<QString> &value,
                                           const QString &emptyMessage = QStringLiteral("Enter a password"));
// Trimmed; counted in code points: more than 80 fail. Empty passes only when optional.
std::optional<QString> validateDisplayName(const std::optional<QString> &value, bool optional = false);

// Whether the whole text (no trimming) has the address shape; the patterns end at the very end, so a
// trailing line break never passes.
bool hasEmailShape(const QString &text);
bool hasNewAccountEmailShape(const QString &text);

} // namespace quellory
