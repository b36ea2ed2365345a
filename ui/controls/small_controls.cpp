/*
 * Small stateless rules for badge text, row entrances and accessible names; opacity and offset
 * both derive from the same spring, so they move in step.
 */
#include "ui/controls/small_controls.h"

#include "platform/router/page.h"

#include <algorithm>
#include <chrono>

namespace quellory {

QString countBadgeText(int count)
{
    if (count < 1)
        return {};
    return count < 10 ? QString::number(count) : QStringLiteral("9+");
}

std::optional<std::chrono::milliseconds> staggeredEntranceDelay(int index)
{
    constexpr int kStaggeredRows = 10;
    if (index < 0 || index >= kStaggeredRows)
        return std::nullopt;
    // Row 0 gets a delay of 0 ms and row 9 one of 225 ms; row 10 gets none.
    return std::chrono::milliseconds(25 * index);
}

double staggeredEntranceSpring(double t)
{
    return SpringCurve{1.0, 200.0, 20.0}.transform(std::clamp(t, 0.0, 1.0));
}

double staggeredEntranceOpacity(double t)
{
    return std::clamp(staggeredEntranceSpring(t), 0.0, 1.0);
}

double staggeredEntranceOffset(double t)
{
    // The spring is not clamped here: a value of 1.05 gives -0.5, so the row passes slightly above
    // its place before settling.
    return 10 * (1 - staggeredEntranceSpring(t));
}

QString pressableSemanticTooltip(const QString &label, const QString &tooltip)
{
    return tooltip == label ? QString() : tooltip;
}

QString navigationCardLabel(const QString &title, const QString &subtitle)
{
    return title + QStringLiteral(". ") + subtitle;
}

} // namespace quellory
