#pragma once

// Reading a change-feed page from its text without building its rows' trees: each row is kept as
// the text the service wrote, with the few members the pull reads of it.

#include "core/sync/feed/change_feed.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quellory {

// The page `body` holds, as parseChangesPage reads the same text parsed. Nothing for text this
// reader leaves to that one: text that is not JSON or is nested too deeply, a byte-order mark, a
// repeated member name or an escaped one among the names it looks for.
std::optional<ChangesPage> readChangesPageText(const QByteArray &body, const QString &cursorSent);

} // namespace quellory
