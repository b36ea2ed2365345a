#include "ui/controls/small_controls.h"

#include "ui/controls/cubic_ease.h"

#include <algorithm>
#include <chrono>

namespace quellory {

QString countBadgeText(int count)
{
    if (count < 1)
        return {};
    return count < 10 ? QString::number(count) : QStringLiteral("9+");
}

double staggeredRiseValue(int index, double parent)
{
    const double start = std::clamp(index * 0.18, 0.0, 1.0);
    const double end = std::clamp(start + 0.6, 0.0, 1.0);
    if (end <= start)
        return parent >= end ? 1.0 : 0.0;
    const double local = std::clamp((parent - start) / (end - start), 0.0, 1.0);
    return cubicEase(0.215, 0.61, 0.355, 1.0, local);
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
