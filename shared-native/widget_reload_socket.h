#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quellory {

// How the application asks the desktop widget program to fetch again: one line, "reload" for every
// widget kind or "reload <kind>" for one, written to the widget's socket, which only the user can
// open.
namespace widget_reload {

inline constexpr auto todayKind = "QuelloryTodayWidget";
inline constexpr auto socketName = "quellory-widget.sock";

// "$XDG_RUNTIME_DIR/quellory-widget.sock" (the runtime location Qt reports when that is unset).
QString socketPath();
QByteArray encode(const std::optional<QString> &kind);
// The kind asked for (none: every kind); none at all when the line is not a reload request.
std::optional<std::optional<QString>> decode(const QByteArray &line);

} // namespace widget_reload

} // namespace quellory
