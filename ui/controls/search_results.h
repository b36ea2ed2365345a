#pragma once

// The rules of the search result list: what its body shows and where it scrolls to keep the
// keyboard-highlighted row in view. Rows have one fixed height, so nothing is measured.

#include <QString>

#include <optional>

namespace quellory {

inline constexpr double kSearchResultRowHeight = 56;

// What one result row shows, from a result whose name and alias are already plain text.
struct SearchResultLook {
    QString initial;
    QString title; // the alias the query matched, else the name
    std::optional<QString> subtitle;
    QString kindLabel;
    QString kindColor; // "#AARRGGBB"
    bool operator==(const SearchResultLook &) const = default;
};

// The first user-perceived character of `title` after one leading "@", in upper case; "?" when
// nothing is left.
QString resultInitial(const QString &title);
// Without an alias the subtitle; with one, the name and then " · " and the subtitle when there is one.
std::optional<QString> resultSubtitle(const QString &name, const std::optional<QString> &subtitle, bool hasAlias);
SearchResultLook searchResultLook(const QString &kind, const QString &name, const std::optional<QString> &alias,
                                  const std::optional<QString> &subtitle);

// "searching" (the searching row), "list" (the rows and the trailing action) or "empty" ("No
// results found"). A search in progress hides older results unless a trailing action is shown.
QString searchResultBody(bool searching, int resultCount, bool hasTrailingAction);

// The offset that centres row `highlighted` of `itemCount` rows (results plus the trailing row),
// clamped to 0 and the scroll extent; none for an index outside the rows.
std::optional<double> searchHighlightOffset(int highlighted, int itemCount, double viewportHeight,
                                            double maxScrollExtent);

} // namespace quellory
