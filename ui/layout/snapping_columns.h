#pragma once

// The geometry of a board's row of equal columns: the column width from the room, the count and the
// density, the scroll offsets that centre each column, and where a released pager settles.

#include <QObject>
#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

namespace quellory {

enum class BoardDensity { fill, comfortable };

// Space at the row's left and right: 12 on narrow windows, 16 on wide ones.
double boardPad(bool compact);

double boardColumnWidth(int count, BoardDensity density, bool compact, double availableWidth);

struct BoardChild {
    double x = 0;     // left edge within the row
    double width = 0; // laid-out width (a column includes its 12-px gap)
};

// The offset that centres each child (columns first, then the trailing element) in the viewport,
// clamped to the scroll range. `columnCount` tells the columns from the trailing element.
std::vector<double> boardSnapOffsets(const std::vector<BoardChild> &children, int columnCount, double pad,
                                     double viewportWidth, double minScroll, double maxScroll);

// The nearest offset; on equal distance the one not beyond `position`, among equal offsets the last.
int nearestSnapIndex(const std::vector<double> &offsets, double position);

// Where a release at `position` with `velocity` settles: the next offset ahead for a fling forward,
// the previous one for a fling back, the nearest for a slow release. None leaves it to the plain
// scroll behaviour (no offsets, at an edge moving outwards, or already there).
std::optional<double> boardSettleTarget(const std::vector<double> &offsets, double position, double velocity,
                                        double minScroll, double maxScroll);

inline constexpr double kSnapDistanceTolerance = 1.0;
inline constexpr double kSnapVelocityTolerance = 20; // pixels per second

QString boardColumnLabel(int index, int count);

// The rules above for QML, which hands in the laid-out row.
class SnappingColumnsRules : public QObject {
    Q_OBJECT

public:
    explicit SnappingColumnsRules(QObject *parent = nullptr);

    Q_INVOKABLE static double pad(bool compact) { return boardPad(compact); }
    // `density` is "fill" or "comfortable".
    Q_INVOKABLE static double columnWidth(int count, const QString &density, bool compact, double availableWidth);
    // `children` holds {x, width} of the columns and the trailing element, in order.
    Q_INVOKABLE static QVariantList snapOffsets(const QVariantList &children, int columnCount, bool compact,
                                                double viewportWidth, double minScroll, double maxScroll);
    // The settled offset, or NaN to leave the position as it is.
    Q_INVOKABLE static double settleTarget(const QVariantList &offsets, double position, double velocity,
                                           double minScroll, double maxScroll);
    Q_INVOKABLE static int currentIndex(const QVariantList &offsets, double position, int dots);
    Q_INVOKABLE static QString columnLabel(int index, int count) { return boardColumnLabel(index, count); }
};

} // namespace quellory
