#pragma once

// The icon set areas, projects and habits choose from (178 icons in twelve categories), the
// keyword table that suggests icons from an item's name, and the layout rules of the icon picker's
// suggestion row and browser grid.

#include "ui/theme/material_icons.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace quellory {

struct IconEntry {
    QString name; // the stored value
    QString label;
    QString category;
    IconGlyph glyph;

    bool operator==(const IconEntry &) const = default;
};

// In set order; the browser, search results and suggestion fill-up all walk this order.
std::span<const IconEntry> iconCatalog();
// The twelve categories, in order.
const QStringList &iconCategories();
const IconEntry *iconEntryByName(const QString &name);

// Makes the set's names readable as stored icon values everywhere icons are drawn.
void installIconCatalogue();

// Whether a lower-case word is the keyword or one of its plain inflections ("studies", "hiking",
// "hiked", "running", "walks").
bool keywordMatches(const QString &word, const QString &keyword);

// At most six icons: the icons the name's words match, then the first match's category in set order.
QList<IconEntry> suggestIconsForName(const QString &name);

// The entry a stored value stands for: a name of the set, or (for older values) a decimal code point
// of the icon font, shown as "Current icon". Nothing for anything else.
std::optional<IconEntry> currentIconEntry(const QString &value);

// The suggestion row: the suggestions, preceded by the current icon when none of them is it.
QList<IconEntry> suggestionRowEntries(const QString &value, const QList<IconEntry> &suggestions);

// What the browser shows: a search (trimmed, any case) matches a label or the start of a name part
// and ignores the category; an empty search shows the category, or the whole set for "All".
QList<IconEntry> iconBrowserResults(const QString &search, const QString &category);

inline const QString kAllIconsCategory = QStringLiteral("All");

// Whether "Browse all" fits at the end of the suggestion row, for the row's width, the row height,
// the button's text width and the widest word of the row's hints.
bool browseButtonFitsInRow(double rowWidth, int rowHeight, double buttonTextWidth, double hintWordWidth);

struct IconGridMetrics {
    int columns = 1;
    double side = 0;
    int visibleRows = 0;
    double height = 0;

    bool operator==(const IconGridMetrics &) const = default;
};

// The browser grid: square cells 8 apart, at most ten columns, at most four rows tall.
IconGridMetrics iconBrowserGrid(double width, int rowHeight, int resultCount);

} // namespace quellory
