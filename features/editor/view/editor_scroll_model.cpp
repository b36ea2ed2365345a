/*
 * Keeps a height per item, measured or estimated, and turns these into a thumb fraction, or a
 * fraction back into a jump target. setItems sizes the per-item arrays that the other methods
 * index, and carries measurements over by key. update records the heights on screen, refits the
 * lines, then derives total extent, offset and fraction, in that order. positionForFraction reads
 * the same state, from the drag's anchor while a drag is on.
 */
#include "features/editor/view/editor_scroll_model.h"

#include "platform/editor/node.h"
#include "platform/json/json.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quellory {

namespace {

// Block keys are decimal ids, so a key that begins with a control character cannot equal one.
const QString kHeaderKey = QStringLiteral("\x01header");
const QString kFooterKey = QStringLiteral("\x01footer");
// Any number, negative ones included, can be a real edge, so NaN marks the absence of one; it must
// be tested with isnan because it compares unequal even to itself.
constexpr double kNoEdge = std::numeric_limits<double>::quiet_NaN();

} // namespace

qint64 blockTextSize(const editor::Node &block)
{
    qint64 size = block.textLength();
    // A block of 10 characters with one child of 5 gives 10 + (5 + 40) = 55; deeper levels add
    // their own 40 through the recursion.
    for (const auto &child : block.children())
        size += blockTextSize(*child) + 40;
    return size;
}

std::vector<ScrollItem> scrollItemsOf(const editor::Document &document, bool hasHeader, bool hasFooter)
{
    std::vector<ScrollItem> items;
    items.reserve(document.root().children().size() + 2);
    if (hasHeader)
        items.push_back({kHeaderKey, kHeaderKey, 0});
    for (const auto &block : document.root().children()) {
        QString kind = block->type();
        // The level becomes part of the kind, so headings of different levels get separate fitted
        // lines.
        if (const auto level = block->data().find("level"); level != block->data().end() && !level->is_null())
            kind += level->is_string() ? jsonString(*level) : QString::fromStdString(level->dump());
        items.push_back({QString::number(block->id()), std::move(kind), blockTextSize(*block)});
    }
    if (hasFooter)
        items.push_back({kFooterKey, kFooterKey, 0});
    return items;
}

void RegressionStats::add(double x, double y)
{
    ++n;
    sumX += x;
    sumY += y;
    sumXX += x * x;
    sumXY += x * y;
}

// Undoes an earlier add, so x and y must be the very pair that was added; otherwise the sums no
// longer describe a set of samples.
void RegressionStats::remove(double x, double y)
{
    --n;
    sumX -= x;
    sumY -= y;
    sumXX -= x * x;
    sumXY -= x * y;
}

void EditorScrollModel::setItems(std::vector<ScrollItem> items)
{
    // Collected before m_items is replaced, because the measured heights and last edges are found
    // by old index.
    QHash<QString, std::pair<qsizetype, double>> kept; // key: (old index, height)
    for (size_t index = 0; index < m_items.size(); ++index)
        if (m_measured[index] >= 0)
            kept.insert(m_items[index].key, {qsizetype(index), m_measured[index]});
    QHash<QString, double> edges; // the last leading edges, by key
    for (const int index : m_lastShown)
        edges.insert(m_items[size_t(index)].key, m_lastLeading[size_t(index)]);
    std::vector<ScrollItem> old = std::exchange(m_items, std::move(items));
    const size_t count = m_items.size();
    m_lastLeading.assign(count, kNoEdge);
    m_lastShown.clear();
    // An edge is taken out once it is placed, so the loop can stop early, and a repeated key gives
    // its edge to the first item that has it.
    for (size_t index = 0; index < count && !edges.isEmpty(); ++index)
        if (const auto edge = edges.constFind(m_items[index].key); edge != edges.cend()) {
            m_lastLeading[index] = *edge;
            m_lastShown.push_back(int(index));
            edges.erase(edge);
        }
    m_kinds.assign(count, 0);
    m_sizes.assign(count, 0);
    m_measured.assign(count, -1);
    for (size_t index = 0; index < count; ++index) {
        const ScrollItem &item = m_items[index];
        auto number = m_kindNumbers.constFind(item.kind);
        // A kind keeps its number for later item lists too, even when no item has it any more, and
        // m_kindStats grows in step with the numbers.
        if (number == m_kindNumbers.cend()) {
            number = m_kindNumbers.insert(item.kind, int(m_kindStats.size()));
            m_kindStats.emplace_back();
        }
        m_kinds[index] = *number;
        m_sizes[index] = double(item.size);
    }
    // A measurement stays with its key while its kind and size are the same; every other sample goes.
    m_kindStats.assign(m_kindStats.size(), {});
    m_globalStats = {};
    // Runs after the kinds and sizes are filled in, because record reads both to feed the sums
    // just cleared.
    for (size_t index = 0; index < count; ++index) {
        const auto found = kept.constFind(m_items[index].key);
        if (found == kept.cend())
            continue;
        const ScrollItem &before = old[size_t(found->first)];
        if (before.kind == m_items[index].kind && before.size == m_items[index].size)
            record(int(index), found->second);
    }
    fitLines();
}

double EditorScrollModel::estimatedHeight(int index) const
{
    if (index < 0 || size_t(index) >= m_items.size())
        return 0;
    if (m_measured[size_t(index)] >= 0)
        return m_measured[size_t(index)];
    // With intercept 20 and slope 0.5 an unmeasured item of size 100 is estimated at 70.
    const Line &line = m_lines[size_t(m_kinds[size_t(index)])];
    return std::max(0.0, line.intercept + line.slope * m_sizes[size_t(index)]);
}

void EditorScrollModel::record(int index, double height)
{
    double &stored = m_measured[size_t(index)];
    if (stored == height)
        return;
    RegressionStats &kind = m_kindStats[size_t(m_kinds[size_t(index)])];
    const double size = m_sizes[size_t(index)];
    // An item holds at most one sample: the old height leaves the sums before the new one enters,
    // so a block seen in many updates weighs no more than one seen once.
    if (stored >= 0) {
        kind.remove(size, stored);
        m_globalStats.remove(size, stored);
    }
    stored = height;
    kind.add(size, height);
    m_globalStats.add(size, height);
}

// The fitted lines stay in place until the next fitLines, so estimates still come from the old
// samples until then.
void EditorScrollModel::clearMeasurements()
{
    std::ranges::fill(m_measured, -1.0);
    m_kindStats.assign(m_kindStats.size(), {});
    m_globalStats = {};
}

// A kind's line through its samples (its mean where the sizes do not spread or the line falls);
// a kind never measured takes the mean of all.
void EditorScrollModel::fitLines()
{
    const double globalMean = m_globalStats.n > 0 ? m_globalStats.sumY / double(m_globalStats.n) : 0.0;
    m_lines.assign(m_kindStats.size(), Line{globalMean, 0});
    for (size_t kind = 0; kind < m_kindStats.size(); ++kind) {
        const RegressionStats &stats = m_kindStats[kind];
        if (stats.n <= 0)
            continue;
        const double meanX = stats.sumX / double(stats.n);
        const double meanY = stats.sumY / double(stats.n);
        const double spread = stats.sumXX - stats.sumX * meanX;
        // Samples (10, 30) and (30, 50) give means 20 and 40, spread 1000 - 800 = 200 and slope
        // (1800 - 1600) / 200 = 1, hence intercept 20. Too small a spread would divide by almost
        // zero; the -1 sends it to the mean instead.
        const double slope = spread > 0.000001 ? (stats.sumXY - stats.sumX * meanY) / spread : -1;
        m_lines[kind] = slope >= 0 ? Line{meanY - slope * meanX, slope} : Line{meanY, 0};
    }
}

void EditorScrollModel::update(const std::vector<VisibleItem> &visible, double extent, double width,
                               bool documentChanged)
{
    m_extent = extent;
    // Text wraps differently at another width, so the old heights are dropped and the fraction is
    // taken afresh from the offset below.
    if (m_width && *m_width != width) {
        clearMeasurements();
        m_needsReset = true;
    }
    m_width = width;

    const int count = int(m_items.size());
    std::vector<VisibleItem> shown;
    shown.reserve(visible.size());
    for (const VisibleItem &item : visible)
        if (item.index >= 0 && item.index < count)
            shown.push_back(item);
    // The front item must be the topmost one, since the offset is worked out from it.
    std::ranges::sort(shown, {}, &VisibleItem::index);
    // With nothing usable on screen the offset and fraction stay as they were, and a reset raised
    // above stays pending.
    if (shown.empty() || extent <= 0)
        return;

    for (const VisibleItem &item : shown)
        record(item.index, item.trailing - item.leading);
    // Must follow the records and precede the sums, or the offset and total would rest on outdated
    // lines.
    fitLines();
    const int first = shown.front().index;
    const double before = estimatedSum(0, first);
    const double total = before + estimatedSum(first, count);
    m_totalExtent = total;
    // With 1000 estimated above the first visible item and its top at -30, the offset is 1030.
    m_offset = before - shown.front().leading;

    // Pixels scrolled since the last update, positive downwards: an edge that went from 100 to 40
    // gives 60. A document change counts as no movement, which holds the thumb still; no value
    // means that no earlier edge can be compared.
    std::optional<double> moved;
    if (!m_needsReset) {
        if (documentChanged) {
            moved = 0.0;
        } else {
            for (const VisibleItem &item : shown) {
                if (const double last = m_lastLeading[size_t(item.index)]; !std::isnan(last)) {
                    moved = last - item.leading;
                    break;
                }
            }
        }
    }
    m_needsReset = false;

    const double remaining = m_totalExtent - m_offset - extent;
    if (!moved) {
        const double room = m_totalExtent - extent;
        m_fraction = room > 0 ? std::clamp(m_offset / room, 0.0, 1.0) : 0.0;
    } else if (*moved > 0) {
        // The offset is already the new one, so remaining plus moved is the distance before the
        // move: fraction 0.5, moved 60 and remaining 540 give 0.5 + 0.5 * 60 / 600 = 0.55.
        m_fraction += (1 - m_fraction) * std::min(*moved / (remaining + *moved), 1.0);
    } else if (*moved < 0) {
        m_fraction -= m_fraction * std::min(-*moved / (m_offset - *moved), 1.0);
    }
    // The ends are set outright, which also replaces a share computed from a distance of zero or
    // less.
    if (remaining <= 0.5)
        m_fraction = 1;
    // Tested last, so content that fits the viewport, where both tests hold, leaves the thumb at
    // the top.
    if (m_offset <= 0.5)
        m_fraction = 0;

    // Clears just the entries set last time instead of the whole array.
    for (const int index : m_lastShown)
        m_lastLeading[size_t(index)] = kNoEdge;
    m_lastShown.clear();
    for (const VisibleItem &item : shown) {
        m_lastLeading[size_t(item.index)] = item.leading;
        m_lastShown.push_back(item.index);
    }
}

// Four running sums side by side: each addition waits only for the one four items before it.
double EditorScrollModel::estimatedSum(int from, int to) const
{
    const double *measured = m_measured.data();
    const double *sizes = m_sizes.data();
    const int *kinds = m_kinds.data();
    const Line *lines = m_lines.data();
    const auto height = [&](int index) {
        const Line &line = lines[kinds[index]];
        const double estimate = std::max(0.0, line.intercept + line.slope * sizes[index]);
        return measured[index] >= 0 ? measured[index] : estimate;
    };
    double sums[4] = {0, 0, 0, 0};
    int index = from;
    // From 3 to 13 this takes 3 to 6 and 7 to 10; the loop below adds 11 and 12.
    for (; index + 4 <= to; index += 4) {
        sums[0] += height(index);
        sums[1] += height(index + 1);
        sums[2] += height(index + 2);
        sums[3] += height(index + 3);
    }
    for (; index < to; ++index)
        sums[0] += height(index);
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

void EditorScrollModel::beginDrag()
{
    // Fixed for the whole drag, because dragTo overwrites m_fraction and updates during the drag
    // change m_offset.
    m_dragAnchor = Anchor{m_fraction, m_offset};
}

ScrollTarget EditorScrollModel::dragTo(double fraction)
{
    // Stored before the lookup, so without an anchor a fraction below 1 would map to the current
    // offset and the list would not move.
    m_fraction = std::clamp(fraction, 0.0, 1.0);
    return positionForFraction(m_fraction);
}

void EditorScrollModel::endDrag()
{
    m_dragAnchor.reset();
}

ScrollTarget EditorScrollModel::positionForFraction(double fraction) const
{
    if (m_items.empty() || m_extent <= 0)
        return {};
    const int last = int(m_items.size()) - 1;
    // Aligns the last item's bottom with the viewport's: a height of 200 in an extent of 800 gives
    // 0.75.
    if (fraction >= 1)
        return {last, 1 - estimatedHeight(last) / m_extent};
    const double anchorFraction = m_dragAnchor ? m_dragAnchor->fraction : m_fraction;
    const double anchorOffset = m_dragAnchor ? m_dragAnchor->offset : m_offset;
    double target = 0;
    // Two straight stretches meet at the anchor, so the first drag step does not jump. With the
    // anchor at 0.5 and 400, and a maximum of 1000, 0.75 gives 700 and 0.25 gives 200.
    if (fraction >= anchorFraction)
        target = anchorFraction >= 1 ? anchorOffset
                                     : anchorOffset + (fraction - anchorFraction) / (1 - anchorFraction) *
                                                          (maxExtent() - anchorOffset);
    else
        target = anchorFraction > 0 ? anchorOffset * fraction / anchorFraction : 0;
    double start = 0;
    for (int index = 0; index <= last; ++index) {
        const double end = start + estimatedHeight(index);
        // Target 700 over items of 300 lands in index 2, which starts at 600; with an extent of
        // 500 the alignment is -0.2. A target right on a boundary picks the item that starts
        // there.
        if (end > target)
            return {index, (start - target) / m_extent};
        start = end;
    }
    return {last, 0};
}

} // namespace quellory
