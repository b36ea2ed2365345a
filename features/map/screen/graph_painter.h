#pragma once

// Draws the connections map on one canvas in world coordinates: links, then nodes (with a level of
// detail that follows the zoom), then the hovered node's card.

#include "core/model/screen_state.h"
#include "features/map/force_graph_layout.h"
#include "features/map/graph_data.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QTransform>

#include <cstddef>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

class QFont;

class QPainter;

namespace quellory {

struct GraphPaintInput {
    const GraphData *data = nullptr;
    const GraphPositions *positions = nullptr;
    double zoom = 1;
    QRectF visibleRect;
    std::optional<QString> hovered;
    std::optional<QString> selected;
    QSet<QString> focusNeighbours;
    QSet<QString> searchMatches;
    QSet<QString> highlightedPath;
    double textScale = 1;
    double entranceProgress = 1;
    double dimProgress = 1;
    QColor ink, secondaryInk, surface, background, shadow;
    bool dark = false;
};

// The box laid-out label text fills: one line, or wrapped at the key's maximum width when it has
// one. Each key is laid out once and kept, for the threads that draw tiles too; a key equal to a
// kept one (the same text, size, colour, weight, family and width) is answered from it.
class GraphLabelLayouts {
public:
    // Beyond this many keys the kept boxes are dropped and labels laid out afresh.
    static constexpr std::size_t kLimit = 4096;

    QSizeF size(const GraphLabelKey &key);
    std::size_t kept() const;

private:
    mutable std::mutex m_mutex;
    std::unordered_map<GraphLabelKey, QSizeF> m_sizes;
};
// The layouts the map's labels are drawn with.
GraphLabelLayouts &graphLabelLayouts();
// A label key's font: its family (Inter when it names none), its size in whole pixels, its weight.
QFont graphLabelFont(const GraphLabelKey &key);

// The painter's transform must already map world coordinates to the view.
void paintConnectionsGraph(QPainter &painter, const GraphPaintInput &input);

// The map drawn as tiles of device pixels, side by side on the thread pool, and kept between
// paints while only the camera's position changes: a drag draws just the tiles it brings into
// view and copies the rest. A frame that changes anything else (zoom, items, positions, focus,
// colours, the text size) draws its tiles afresh. A frame with the hover card or link labels,
// which are placed over the whole frame, or during the entrance, is drawn directly.
//
// While the camera is `moving` (a wheel or pinch zoom, an animated move), a frame that differs
// from the tiles held only in where the camera looks shows those tiles scaled and moved to it, as
// long as they cover the view: a step costs a scaled copy. At the zoom the tiles were drawn at,
// they serve shifted by whole pixels and only the tiles it brings into view are drawn. When they
// no longer cover the view (zooming out), it draws sharp tiles with a ring of one tile around the
// view, which the next steps can stretch. The caller paints once more with `moving` false when
// the camera rests, and that frame is drawn sharp where it came to rest.
class GraphFrameCache {
public:
    // Paints the frame of `input` seen through `camera` (world to the painter's coordinates, a
    // zoom and a translation) onto `painter`.
    void paint(QPainter &painter, const QTransform &camera, const GraphPaintInput &input,
               bool moving = false);
    void clear();
    // How many tiles it has drawn so far.
    int tilesDrawn() const { return m_tilesDrawn; }
    // Whether the last frame showed tiles drawn for another view: stretched from another zoom or
    // shifted by a fraction of a pixel, to be drawn sharp once the camera rests.
    bool stretched() const { return m_stretched; }

    static constexpr int kTileSize = 256;

private:
    struct Content {
        GraphData data;
        GraphPositions positions;
        GraphPaintInput input; // without its pointers and visible rect
        double scale = 0;
        QPointF phase; // the fraction of a device pixel the map is shifted by
    };
    // The same map apart from the zoom and where it is seen from.
    bool sameMap(const GraphPaintInput &input) const;
    bool sameContent(const GraphPaintInput &input, double scale, QPointF phase) const;
    void remember(const GraphPaintInput &input, double scale, QPointF phase);
    void drawTiles(const std::vector<QPoint> &missing, const GraphPaintInput &input);
    // Draws the held tiles through `device` if they cover the painter's device; false otherwise.
    bool paintStretched(QPainter &painter, const QTransform &device);

    std::optional<Content> m_content; // of the last frame
    QTransform m_origin;              // world to tile pixels for the tiles held
    QHash<QPoint, QImage> m_tiles;
    int m_tilesDrawn = 0;
    bool m_stretched = false;
};

// Links beyond 1000: those of the focus and the path first, then the others in order up to 1000.
std::vector<const GraphEdge *> thinGraphLinks(const std::vector<GraphEdge> &links, const std::optional<QString> &focus,
                                              const QSet<QString> &path);
bool segmentTouchesRect(QPointF a, QPointF b, const QRectF &rect);
// The hover card's second line: "Task • 3 connections • Recurring series • 12 occurrences".
QString graphHoverCardLine(const GraphNode &node);
// A title cut to `limit` characters (graphemes): the first limit - 2 and "…" when longer.
QString shortGraphTitle(const QString &title, int limit);

// The minimap: the laid-out map fitted into a small card, its aspect kept and centred.
inline constexpr std::size_t kMinimapNodes = 100; // shown from this many items
inline constexpr QSizeF kMinimapSize{160, 120};

struct MinimapTransform {
    QRectF bounds;
    double scale = 0;
    QPointF offset;

    // Bounds with no width or height map nothing.
    bool valid() const { return scale > 0; }
    QPointF toMinimap(QPointF world) const;
    QPointF toWorld(QPointF minimap) const;
};
MinimapTransform minimapTransform(const QRectF &bounds, QSizeF size);
// Every position's box widened by 50 on each side; empty without positions.
QRectF mapContentBounds(const GraphPositions &positions);
// 1.5, or for a group of relative size w, sqrt(w) × 4.5 + 1.5.
double minimapDotRadius(const GraphNode &node);
void paintGraphMinimap(QPainter &painter, QSizeF size, const GraphData &data, const GraphPositions &positions,
                       const QRectF &visible, const QRectF &bounds, const QColor &frame);

// A node's shape at a glyph's size: a rounded square of side 1.56 s and corners 0.3 s, with s
// half the shorter side less 1, centred.
struct GlyphShape {
    QRectF rect;
    double radius = 0;
};
GlyphShape graphNodeGlyphShape(QSizeF size);
// That shape filled with `fill` and outlined 1 wide in `ring` at alpha 0.52: a kind looks the same
// in a list, the legend and the settings as on the map.
void paintGraphNodeGlyph(QPainter &painter, QSizeF size, const QColor &fill, const QColor &ring);
// The kind's dot: the node glyph with the kind's icon over it in the ink that reads best on `fill`.
void paintKindDot(QPainter &painter, QSizeF size, const QColor &fill, const QColor &ring, const QString &icon,
                  const QFont &iconFont);
// Dark ink or white, whichever contrasts more with `colour`.
QColor contrastGlyphColor(const QColor &colour);

} // namespace quellory
