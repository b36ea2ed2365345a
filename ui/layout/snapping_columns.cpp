/*
 * Works out how wide the columns of a sideways scrolling board are, which scroll positions centre
 * them and where a scroll should come to rest. boardSnapOffsets() gives one offset per child, in
 * child order, and both the settling and the current index search that list. The settling expects
 * it in ascending order. SnappingColumnsRules offers the same steps to QML, converting lists and
 * maps on the way.
 */
#include "ui/layout/snapping_columns.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quellory {

double boardPad(bool compact)
{
    return compact ? 12 : 16;
}

double boardColumnWidth(int count, BoardDensity density, bool compact, double availableWidth)
{
    const double room = availableWidth - 2 * boardPad(compact);
    // Compact boards ignore count and density: a width of 375 leaves 351 of room, which is cut to
    // 320.
    if (compact)
        return std::clamp(room, 240.0, 320.0);
    // Must come before the divisions below: converting a non-finite number to int is undefined,
    // and a count below 1 would give std::clamp crossed bounds.
    if (count < 1 || !std::isfinite(room))
        return 240;
    if (density == BoardDensity::fill) {
        // 252 is the least width of 240 plus the gap of 12. A width of 1000 leaves 968, which fits
        // 3 columns of about 311; if the board has only 2, each would get 472 and is cut to 360.
        const int shown = std::clamp(int(std::floor(room / 252)), 1, count);
        return std::clamp(room / shown - 12, 240.0, 360.0);
    }
    // The limit is checked against the full width, not the room. At 1200 with 4 columns, 1168 / 4
    // - 12 gives 280.
    if (availableWidth >= 1100)
        return std::clamp(room / std::clamp(count, 1, 5) - 12, 240.0, 320.0);
    return std::clamp(room / std::clamp(count, 1, 3) - 12, 240.0, 280.0);
}

std::vector<double> boardSnapOffsets(const std::vector<BoardChild> &children, int columnCount, double pad,
                                     double viewportWidth, double minScroll, double maxScroll)
{
    std::vector<double> offsets;
    offsets.reserve(children.size());
    for (std::size_t k = 0; k < children.size(); ++k) {
        const BoardChild &child = children[k];
        // The first columnCount children are columns whose width includes the gap of 12 after
        // them; later children have none. Without the gap taken off, a column would sit 6 off
        // centre.
        const double visible = int(k) < columnCount ? child.width - 12 : child.width;
        // With x 584, width 292, pad 16 and a viewport of 1200, this is 584 + 16 + 140 - 600 =
        // 140.
        const double offset = child.x + pad + visible / 2 - viewportWidth / 2;
        offsets.push_back(std::clamp(offset, minScroll, std::max(minScroll, maxScroll)));
    }
    return offsets;
}

// Returns 0 for an empty list, so callers check for that first. On a tie the later offset wins
// only if it is not past the position: at 50 between 0 and 100 the answer is 0.
int nearestSnapIndex(const std::vector<double> &offsets, double position)
{
    int best = 0;
    for (int i = 1; i < int(offsets.size()); ++i) {
        const double distance = std::abs(offsets[std::size_t(i)] - position);
        const double bestDistance = std::abs(offsets[std::size_t(best)] - position);
        if (distance < bestDistance || (distance == bestDistance && offsets[std::size_t(i)] <= position))
            best = i;
    }
    return best;
}

std::optional<double> boardSettleTarget(const std::vector<double> &offsets, double position, double velocity,
                                        double minScroll, double maxScroll)
{
    // At an edge and not moving away from it, there is nothing to settle.
    if ((velocity <= 0 && position <= minScroll) || (velocity >= 0 && position >= maxScroll))
        return std::nullopt;
    if (offsets.empty())
        return std::nullopt;
    double target = 0;
    // A fast scroll goes to the next offset in its direction, a slow one to the nearest. With
    // offsets 0, 300 and 600, and tolerances well under 100, position 400 settles at 600 when
    // flung forward and at 300 otherwise.
    if (velocity > kSnapVelocityTolerance) {
        const auto ahead = std::ranges::find_if(
            offsets, [&](double offset) { return offset > position + kSnapDistanceTolerance; });
        target = ahead != offsets.end() ? *ahead : offsets.back();
    } else if (velocity < -kSnapVelocityTolerance) {
        const auto behind = std::find_if(offsets.rbegin(), offsets.rend(), [&](double offset) {
            return offset < position - kSnapDistanceTolerance;
        });
        target = behind != offsets.rend() ? *behind : offsets.front();
    } else {
        target = offsets[std::size_t(nearestSnapIndex(offsets, position))];
    }
    // Already close enough, so no further scroll is asked for.
    if (std::abs(target - position) < kSnapDistanceTolerance)
        return std::nullopt;
    return target;
}

QString boardColumnLabel(int index, int count)
{
    return QStringLiteral("Column %1 of %2").arg(index + 1).arg(count);
}

namespace {

std::vector<double> toOffsets(const QVariantList &list)
{
    std::vector<double> offsets;
    offsets.reserve(std::size_t(list.size()));
    for (const QVariant &value : list)
        offsets.push_back(value.toDouble());
    return offsets;
}

} // namespace

SnappingColumnsRules::SnappingColumnsRules(QObject *parent) : QObject(parent) {}

double SnappingColumnsRules::columnWidth(int count, const QString &density, bool compact, double availableWidth)
{
    // Any text other than "fill" means comfortable.
    const BoardDensity chosen = density == u"fill" ? BoardDensity::fill : BoardDensity::comfortable;
    return boardColumnWidth(count, chosen, compact, availableWidth);
}

QVariantList SnappingColumnsRules::snapOffsets(const QVariantList &children, int columnCount, bool compact,
                                               double viewportWidth, double minScroll, double maxScroll)
{
    std::vector<BoardChild> laidOut;
    for (const QVariant &child : children) {
        const QVariantMap rect = child.toMap();
        // A missing x or width reads as 0.
        laidOut.push_back({rect.value(QStringLiteral("x")).toDouble(), rect.value(QStringLiteral("width")).toDouble()});
    }
    QVariantList offsets;
    for (double offset : boardSnapOffsets(laidOut, columnCount, boardPad(compact), viewportWidth, minScroll, maxScroll))
        offsets.append(offset);
    return offsets;
}

double SnappingColumnsRules::settleTarget(const QVariantList &offsets, double position, double velocity,
                                          double minScroll, double maxScroll)
{
    // NaN tells QML there is no target. It is unequal even to itself, so callers have to test it
    // with isNaN.
    return boardSettleTarget(toOffsets(offsets), position, velocity, minScroll, maxScroll)
        .value_or(std::numeric_limits<double>::quiet_NaN());
}

int SnappingColumnsRules::currentIndex(const QVariantList &offsets, double position, int dots)
{
    if (offsets.isEmpty() || dots < 1)
        return 0;
    // There can be more offsets than dots: with 5 offsets and 4 dots, nearest index 4 shows as dot
    // 3.
    return std::clamp(nearestSnapIndex(toOffsets(offsets), position), 0, dots - 1);
}

} // namespace quellory
