#pragma once

#include "widget/today_provider.h"

#include <QList>
#include <QSize>
#include <QString>

#include <optional>

namespace quellory {

enum class WidgetFamily { small, medium, large };

// "small", "medium" or "large"; none for another word.
std::optional<WidgetFamily> widgetFamilyNamed(const QString &name);
// 170×170, 364×170 and 364×382.
QSize sizeOf(WidgetFamily family);
// The rows a data entry shows: none in the small family (its first task's title stands alone), 3 in
// the medium one, 6 in the large one.
int rowLimit(WidgetFamily family);

// A glyph with its words, centred in the widget.
struct WidgetMessage {
    enum class Tint { secondary, green };
    QString glyph;
    Tint tint = Tint::secondary;
    QString title;
    QString subtitle; // empty: none
};

// What one entry shows in one family, decided here so the window only lays it out.
struct TodayLayout {
    enum class Body {
        signedOut,   // "Open Quellory to sign in", no header
        unavailable, // header without a count, "Can't reach Quellory"
        allClear,    // header "0", "All clear"
        firstTitle,  // the small family: the first task's title alone (nothing without tasks)
        rows,        // a row per shown task, then "+N more" for the rest of the total
    };

    Body body = Body::signedOut;
    bool header = false;
    QString count;               // the header's total; empty without one
    bool countProminent = false; // a total above 0 is drawn in the primary colour
    std::optional<WidgetMessage> message;
    QString firstTitle;
    QList<TodayTask> rows;
    QString more; // "+3 more"; empty when every counted task has its row
};

TodayLayout layoutOf(const TodayEntry &entry, WidgetFamily family);

} // namespace quellory
