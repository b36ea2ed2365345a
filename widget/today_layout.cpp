/*
 * Maps one entry and one widget size to the words, marks and rows to draw, without touching a
 * window. layoutOf tries its cases in order and returns at the first that fits: signed out,
 * unavailable, nothing due, the small family, then the row list. Fields that a case does not set
 * keep their empty defaults, which tell the reader of the layout to draw nothing there.
 */
#include "widget/today_layout.h"

#include <algorithm>

namespace quellory {

namespace {

// Glyphs that the desktop's common fonts draw.
const QString personGlyph = QStringLiteral("\u263A");
const QString warningGlyph = QStringLiteral("\u26A0");
const QString checkGlyph = QStringLiteral("\u2714");

} // namespace

// The comparison is case-sensitive: "Large" gives none.
std::optional<WidgetFamily> widgetFamilyNamed(const QString &name)
{
    if (name == QLatin1String("small"))
        return WidgetFamily::small;
    if (name == QLatin1String("medium"))
        return WidgetFamily::medium;
    if (name == QLatin1String("large"))
        return WidgetFamily::large;
    return std::nullopt;
}

QSize sizeOf(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::small:
        return {170, 170};
    case WidgetFamily::medium:
        return {364, 170};
    case WidgetFamily::large:
        return {364, 382};
    }
    return {170, 170};
}

int rowLimit(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::small:
        return 0;
    case WidgetFamily::medium:
        return 3;
    case WidgetFamily::large:
        return 6;
    }
    return 1;
}

TodayLayout layoutOf(const TodayEntry &entry, WidgetFamily family)
{
    TodayLayout layout;
    switch (entry.state) {
    case TodayEntry::State::signedOut:
        layout.body = TodayLayout::Body::signedOut;
        layout.message = WidgetMessage{
            personGlyph, WidgetMessage::Tint::secondary, QStringLiteral("Open Quellory to sign in"), {}};
        return layout;
    case TodayEntry::State::unavailable:
        layout.body = TodayLayout::Body::unavailable;
        layout.header = true;
        layout.message = WidgetMessage{
            warningGlyph, WidgetMessage::Tint::secondary, QStringLiteral("Can't reach Quellory"),
            family == WidgetFamily::small ? QString() : QStringLiteral("Tap to open the app")};
        return layout;
    case TodayEntry::State::data:
        break;
    }
    const auto &payload = entry.payload;
    layout.header = true;
    layout.count = QString::number(payload.total);
    layout.countProminent = payload.total > 0;
    // The total decides, not the length of the task list.
    if (payload.total == 0) {
        layout.body = TodayLayout::Body::allClear;
        layout.message =
            WidgetMessage{checkGlyph, WidgetMessage::Tint::green, QStringLiteral("All clear"), {}};
        return layout;
    }
    // Has to be settled before the row code: the small family's row limit is 0, so it would end up
    // with no rows and only the "more" line.
    if (family == WidgetFamily::small) {
        layout.body = TodayLayout::Body::firstTitle;
        if (!payload.tasks.isEmpty())
            layout.firstTitle = payload.tasks.first().title;
        return layout;
    }
    layout.body = TodayLayout::Body::rows;
    // The explicit type is needed because size() is a qsizetype and rowLimit an int, and std::min
    // deduces a single type.
    const auto shown = std::min<qsizetype>(payload.tasks.size(), rowLimit(family));
    layout.rows = payload.tasks.mid(0, shown);
    // Counted from the total, not from the tasks sent. With a total of 8, 5 tasks sent and the
    // medium family, 3 rows are shown and the line reads "+5 more".
    if (const auto rest = payload.total - qint64(shown); rest > 0)
        layout.more = QStringLiteral("+%1 more").arg(rest);
    return layout;
}

} // namespace quellory
