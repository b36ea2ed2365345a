#pragma once

// The scroll estimate of a long note: the editor's list builds and measures only the blocks near
// the viewport, so the content's height is never known. From the heights measured so far the model
// estimates every other block's (by a line fitted over the text sizes of measured blocks of its
// kind), and moves the thumb by the share of its remaining travel that the content moved of its
// estimated remaining distance, so a changing estimate never makes the thumb jump and the thumb
// reaches the very top and bottom at the ends. A thumb drag becomes a jump to an item index with
// an alignment.

#include <QHash>
#include <QString>

#include <algorithm>

#include <optional>
#include <vector>

namespace quellory {

namespace editor {
class Document;
class Node;
} // namespace editor

// One list item: the header, a top-level block or the footer.
struct ScrollItem {
    QString key;
    // The block type, with a heading's level after it ("heading2").
    QString kind;
    // blockTextSize of the block; 0 for the header and the footer.
    qint64 size = 0;
    friend bool operator==(const ScrollItem &, const ScrollItem &) = default;
};

// The characters of the block's text, and each child's size plus 40.
qint64 blockTextSize(const editor::Node &block);
// The items of a document's top-level blocks, with a header item first and a footer item last
// when the editor shows them.
std::vector<ScrollItem> scrollItemsOf(const editor::Document &document, bool hasHeader, bool hasFooter);

// Running sums of (size, height) samples: the line through them is a closed form.
struct RegressionStats {
    qint64 n = 0;
    double sumX = 0;
    double sumY = 0;
    double sumXX = 0;
    double sumXY = 0;
    void add(double x, double y);
    void remove(double x, double y);
};

// A visible item: its index and its edges in pixels from the viewport's top.
struct VisibleItem {
    int index = 0;
    double leading = 0;
    double trailing = 0;
};

// Where the list jumps to: an item index and the item's top as a share of the viewport (negative
// when it starts above the top).
struct ScrollTarget {
    int index = 0;
    double alignment = 0;
    friend bool operator==(const ScrollTarget &, const ScrollTarget &) = default;
};

class EditorScrollModel {
public:
    // A new item list (built again after a document change): the measurements of keys no longer in
    // it are forgotten.
    void setItems(std::vector<ScrollItem> items);
    // The visible items, the viewport's height and width, and whether the document changed since
    // the last update. One pass over the items.
    void update(const std::vector<VisibleItem> &visible, double extent, double width, bool documentChanged);

    double estimatedHeight(int index) const;
    double totalExtent() const { return m_totalExtent; }
    // The estimated pixels above the viewport's top.
    double offset() const { return m_offset; }
    // The thumb's place, 0 (top) to 1 (bottom).
    double fraction() const { return m_fraction; }
    double maxExtent() const { return std::max(m_totalExtent - m_extent, 0.0); }
    const std::vector<ScrollItem> &items() const { return m_items; }

    // A thumb drag: it starts at the current fraction and offset, and each place the thumb is
    // dragged to is a fraction (kept while dragging) and a jump target.
    void beginDrag();
    ScrollTarget dragTo(double fraction);
    void endDrag();
    bool dragging() const { return m_dragAnchor.has_value(); }
    ScrollTarget positionForFraction(double fraction) const;

private:
    // The line each kind's unmeasured items are estimated by: intercept + slope × size, at least 0.
    struct Line {
        double intercept = 0;
        double slope = 0;
    };
    void record(int index, double height);
    void clearMeasurements();
    void fitLines();
    // The estimated heights of the items [from, to).
    double estimatedSum(int from, int to) const;

    std::vector<ScrollItem> m_items;
    // Per item: its kind's number, its size, and its measured height (negative while unmeasured).
    std::vector<int> m_kinds;
    std::vector<double> m_sizes;
    std::vector<double> m_measured;
    QHash<QString, int> m_kindNumbers;
    std::vector<RegressionStats> m_kindStats;
    std::vector<Line> m_lines;
    RegressionStats m_globalStats;
    double m_extent = 0;
    std::optional<double> m_width;
    double m_totalExtent = 0;
    double m_offset = 0;
    double m_fraction = 0;
    // Per item: its leading edge at the last update (NaN where it was not on screen), and the items
    // that were.
    std::vector<double> m_lastLeading;
    std::vector<int> m_lastShown;
    bool m_needsReset = true;
    struct Anchor {
        double fraction = 0;
        double offset = 0;
    };
    std::optional<Anchor> m_dragAnchor;
};

} // namespace quellory
