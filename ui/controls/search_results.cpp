#include "ui/controls/search_results.h"

#include <algorithm>

namespace quellory {

QString searchResultBody(bool searching, int resultCount, bool hasTrailingAction)
{
    if (searching && !hasTrailingAction)
        return QStringLiteral("searching");
    if (resultCount > 0 || hasTrailingAction)
        return QStringLiteral("list");
    return QStringLiteral("empty");
}

std::optional<double> searchHighlightOffset(int highlighted, int itemCount, double viewportHeight,
                                            double maxScrollExtent)
{
    if (highlighted < 0 || highlighted > itemCount - 1)
        return std::nullopt;
    const double centred = highlighted * kSearchResultRowHeight + kSearchResultRowHeight / 2 - viewportHeight / 2;
    return std::clamp(centred, 0.0, std::max(0.0, maxScrollExtent));
}

} // namespace quellory
