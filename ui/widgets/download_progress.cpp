/*
 * Words a download's caption from an optional fraction and picks the space beside its bar.
 */
#include "ui/widgets/download_progress.h"

#include <cmath>

namespace quellory {

QString downloadProgressText(const QString &label, std::optional<double> progress)
{
    if (!progress)
        return label + QStringLiteral("…");
    // Progress is a fraction: 0.417 becomes 41.7 and shows as 42%.
    return label + QStringLiteral("… ") + QString::number(std::lround(*progress * 100)) + QStringLiteral("%");
}

int downloadProgressGap(bool labelFirst)
{
    return labelFirst ? 12 : 8;
}

} // namespace quellory
