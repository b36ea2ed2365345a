#pragma once

// The account pages' texts that follow a rule: the initials of the avatar, the "Member since" line,
// a session's device name, the unsynced-work warning, and which picture addresses are loaded.
#include <QString>

#include <exception>
#include <optional>

namespace quellory {

class DateTime;

// "?" without words; one word: its first character; more: the first of the first and of the last
// word. Upper-cased.
QString profileInitials(const QString &displayName);
// "Member since " and the English month and four-digit year of `createdAt` as parsed (no zone change).
QString memberSinceText(const DateTime &createdAt);
// The device behind a session's user agent: "<product>" or "<product> on <platform>"; "Unknown
// device" for none or a blank one. Our own agent ("Quellory/1.2 (Qt 6.4.2; linux)") names its
// product and platform word; a browser's or another client's is recognised by its tokens.
QString sessionDeviceName(const std::optional<QString> &userAgent);
// The warning's message before signing out with `count` changes waiting (0: only drafts).
QString unsyncedSignOutMessage(int count);
// What a dialog shows for a failed request: the ApiError's message, else `fallback`.
QString apiFailureText(const std::exception_ptr &failure, const QString &fallback);
// The picture the avatar loads: only an https address is fetched; anything else (file:, data:, a
// plain path) shows the initials instead. Empty when nothing is to be loaded.
QString loadableAvatarAddress(const std::optional<QString> &address);

} // namespace quellory
