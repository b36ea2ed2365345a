#pragma once

// The rules of the search result list: what its body shows and where it scrolls to keep the
// keyboard-highlighted row in view. Rows have one fixed height, so nothing is measured.

#include <QString>

#include <optional>

namespace quellory {

inline constexpr double kSearchResultRowHeight = 56;

// "searching" (the searching row), "list" (the rows and the trailing action) or "empty" ("No
// results found"). A search in progress hides older results unless a trailing action is shown.
QString searchResultBody(bool searching, int resultCount, bool hasTrailingAction);

// The offset that centres row `highlighted` of `itemCount` rows (results plus the trailing row),
// clamped to 0 and the scroll extent; none for an index outside the rows.
std::optional<double> searchHighlightOffset(int highlighted, int itemCount, double viewportHeight,
                                            double maxScrollExtent);

} // namespace quellory
