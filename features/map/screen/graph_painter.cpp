/*
 * Paints the connections map in world coordinates: links first, then nodes, then the hover card.
 * GraphFrameCache sits in front of that painter and keeps the picture as tiles, which it reuses
 * shifted or stretched while the camera moves and redraws when the map's content or resting zoom
 * changes. Tiles are painted on pool threads, so the label size cache they share is guarded by a
 * mutex. The rest measures and paints the minimap and the small node glyphs used outside the
 * canvas.
 */
#include "features/map/screen/graph_painter.h"

#include "core/types/count_format.h"
#include "core/types/entity_kind.h"
#include "core/types/graphemes.h"
#include "features/map/graph_metrics.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/async/parallel_for.h"
#include "ui/theme/material_icons.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quellory {

namespace {

// Up to this many links are all drawn; beyond it thinGraphLinks picks. Links on the focus or the
// path may still exceed it.
constexpr std::size_t kMaxLinks = 1000;
constexpr int kMaxLinkLabels = 8;

QColor withAlpha(QColor colour, double alpha)
{
    // Callers multiply several fades together, so the result is held to the 0 to 1 range that
    // setAlphaF accepts.
    colour.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return colour;
}

QColor toColor(ArgbColor colour)
{
    // fromRgba keeps the alpha byte; the plain QColor constructor from a QRgb would drop it.
    return QColor::fromRgba(colour.argb);
}

QColor nodeColour(const GraphNode &node)
{
    // A node's colour depends on completion as well as kind, while link ends are coloured by kind
    // alone.
    return toColor(entityAccentColor(node.type, node.isCompleted));
}

double easeOut(double t)
{
    // The cubic curve (0, 0), (0.58, 1): solved for x by bisection, then y.
    double lo = 0, hi = 1;
    // Thirty halvings narrow the curve parameter to about a billionth. For t = 0.3425 it settles
    // at 0.5, which gives 0.5 back: the fade runs ahead of time early and slows towards the end. t
    // is expected within 0 to 1.
    for (int i = 0; i < 30; ++i) {
        const double mid = (lo + hi) / 2;
        const double x = 3 * (1 - mid) * mid * mid * 0.58 + mid * mid * mid;
        (x < t ? lo : hi) = mid;
    }
    const double s = (lo + hi) / 2;
    return 3 * (1 - s) * s * s + s * s * s;
}

QRectF shapeRect(QPointF centre, double s)
{
    // The node shape is a rounded square about the centre, not a circle of radius s: s = 10 gives
    // a side of 15.6, with corners of radius 3 in the fill and stroke below. graphNodeGlyphShape
    // uses the same proportions, so change them together.
    return QRectF(centre.x() - 0.78 * s, centre.y() - 0.78 * s, 1.56 * s, 1.56 * s);
}

void fillShape(QPainter &painter, QPointF centre, double s, const QColor &colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(shapeRect(centre, s), 0.3 * s, 0.3 * s);
}

void strokeShape(QPainter &painter, QPointF centre, double s, const QColor &colour, double width)
{
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(shapeRect(centre, s), 0.3 * s, 0.3 * s);
}

// A soft disc standing in for a blurred circle: full colour at the centre fading out past the radius.
void halo(QPainter &painter, QPointF centre, double radius, const QColor &colour, double sigma)
{
    // With radius 20 and sigma 12 the disc reaches 32 and the colour stays full up to 0.625 of
    // that, then fades to nothing. The sum must be above zero, as it is the divisor for the middle
    // stop.
    const double outer = radius + sigma;
    QRadialGradient gradient(centre, outer);
    gradient.setColorAt(0, colour);
    gradient.setColorAt(radius / outer, colour);
    gradient.setColorAt(1, withAlpha(colour, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, outer, outer);
}

QFont textFont(double size, int weight, const QString &family = QStringLiteral("Inter"))
{
    QFont font(family);
    // Pixel sizes are whole numbers and must be positive, so a small size is rounded and then held
    // at 1 or more.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(QFont::Weight(weight));
    return font;
}

double linkWidthFactor(double zoom)
{
    // The steps use strict comparisons: zoom 0.81 gives 1, while exactly 0.8 already gives 0.8.
    // Links get thinner in steps as the map is zoomed out, on top of the inverseZoom factor.
    const double f = zoom > 0.8 ? 1 : zoom > 0.4 ? 0.8 : zoom > 0.2 ? 0.5 : 0.3;
    return f * inverseZoom(zoom);
}

void dashedSegment(QPainter &painter, QPointF a, QPointF b)
{
    // Segments shorter than one unit are left out, which also keeps the division below away from
    // zero.
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (length < 1)
        return;
    const QPointF unit = (b - a) / length;
    // Five units drawn, five left open, with the last dash cut at the end point. A length of 12
    // gives dashes from 0 to 5 and from 10 to 12.
    for (double s = 0; s < length; s += 10)
        painter.drawLine(a + unit * s, a + unit * std::min(s + 5, length));
}

// Labels already placed in one drawLinks call. It starts empty on each call, so the label limit
// and the overlap test apply to a single paint.
struct LinkLabels {
    std::vector<QRectF> boxes;
    QSet<QString> texts;
};

void drawLinkLabel(QPainter &painter, const GraphPaintInput &in, LinkLabels &placed, QPointF a, QPointF b,
                   const GraphEdge &link, bool onPath)
{
    if (int(placed.boxes.size()) >= kMaxLinkLabels)
        return;
    const QString text = linkLabelFor(link);
    // Off the highlighted path a text appears once per paint; links on the path may repeat it.
    if (text.isEmpty() || (!onPath && placed.texts.contains(text)))
        return;
    const QPointF m = (a + b) / 2;
    const QColor ink = withAlpha(in.secondaryInk, 0.8);
    const GraphLabelKey key = GraphLabelKey::of(text, 9 * in.textScale, ink.rgba(), std::nullopt);
    const QSizeF laidOut = graphLabelLayouts().size(key);
    const double w = laidOut.width();
    const double h = laidOut.height();
    const double s = inverseZoom(in.zoom);
    // The tested box is in world units and larger than the drawn plate by 3 label units on each
    // side, so two plates keep at least 6 units between them.
    const QRectF box(m.x() - (w + 16) * s / 2, m.y() - (h + 12) * s / 2, (w + 16) * s, (h + 12) * s);
    for (const QRectF &other : placed.boxes) {
        if (box.left() < other.right() && other.left() < box.right() && box.top() < other.bottom()
            && other.top() < box.bottom())
            return;
    }
    // Recorded only after the overlap test, so a text that found no room here can still be placed
    // on a later link.
    placed.boxes.push_back(box);
    placed.texts.insert(text);
    painter.save();
    painter.translate(m);
    painter.scale(s, s);
    painter.setBrush(withAlpha(in.surface, 0.85));
    painter.setPen(QPen(withAlpha(in.secondaryInk, 0.15), 0.5));
    painter.drawRoundedRect(QRectF(-(w + 10) / 2, -(h + 6) / 2, w + 10, h + 6), 4, 4);
    painter.setFont(graphLabelFont(key));
    painter.setPen(ink);
    painter.drawText(QRectF(-w / 2, -h / 2, w + 1, h), Qt::AlignLeft | Qt::AlignTop, text);
    painter.restore();
}

void drawLinks(QPainter &painter, const GraphPaintInput &in)
{
    // Hover takes precedence over selection while both are set.
    const std::optional<QString> focus = in.hovered ? in.hovered : in.selected;
    const QRectF area = in.visibleRect.adjusted(-50, -50, 50, 50);
    const double width = linkWidthFactor(in.zoom);
    LinkLabels labels;
    // Thinning looks at the whole map before the visibility test below, so which links are kept
    // does not depend on the camera or on the tile being drawn.
    for (const GraphEdge *link : thinGraphLinks(in.data->links, focus, in.highlightedPath)) {
        const QString sourceKey = link->sourceKey();
        const QString targetKey = link->targetKey();
        const auto a = in.positions->constFind(sourceKey);
        const auto b = in.positions->constFind(targetKey);
        // A link needs a position for both ends. The area is 50 world units wider than the view,
        // so lines running just outside it are still painted.
        if (a == in.positions->cend() || b == in.positions->cend() || !segmentTouchesRect(*a, *b, area))
            continue;
        const bool onPath = !in.highlightedPath.isEmpty() && in.highlightedPath.contains(linkPairKey(sourceKey, targetKey));
        const bool touchesFocus = onPath || (focus && (*focus == sourceKey || *focus == targetKey));
        // Dimming needs a focus: a highlighted path alone stands out but does not fade the other
        // links.
        const bool dimmed = focus && !touchesFocus;
        QPen pen;
        pen.setCapStyle(Qt::RoundCap);
        // Inferred links are dashed in every state and keep one width; focus and dimming only
        // change their opacity. A dimmed one gets 0.5 × 0.45 = 0.225.
        if (link->inferred()) {
            pen.setColor(withAlpha(in.ink, (touchesFocus ? 0.7 : 0.5) * (dimmed ? 0.45 : 1)));
            pen.setWidthF(1.2 * width);
            painter.setPen(pen);
            dashedSegment(painter, *a, *b);
        } else {
            if (onPath) {
                pen.setColor(withAlpha(toColor(entityKindColor(link->sourceType)), 0.9));
                pen.setWidthF(3 * width);
            } else if (touchesFocus) {
                // The gradient is laid along the link itself, so the colour at each end is that of
                // the item kind found there.
                QLinearGradient gradient(*a, *b);
                gradient.setColorAt(0, withAlpha(toColor(entityKindColor(link->sourceType)), 0.8));
                gradient.setColorAt(1, withAlpha(toColor(entityKindColor(link->targetType)), 0.8));
                pen.setBrush(gradient);
                pen.setWidthF(2.5 * width);
            } else {
                // Strength comes from the tier, width from tier and weight. A primary link of
                // weight 1 on the light theme has opacity 0.5, or 0.175 when dimmed, and width
                // (1.4 + 0.5) × the zoom factor.
                const double alpha = link->tier == EdgeTier::primary     ? (in.dark ? 0.55 : 0.5)
                                     : link->tier == EdgeTier::secondary ? (in.dark ? 0.46 : 0.42)
                                                                         : (in.dark ? 0.37 : 0.34);
                const double base = link->tier == EdgeTier::primary ? 1.4 : link->tier == EdgeTier::secondary ? 0.9 : 0.7;
                pen.setColor(withAlpha(in.ink, alpha * (dimmed ? 0.35 : 1)));
                pen.setWidthF((base + link->weight * 0.5) * width);
            }
            painter.setPen(pen);
            painter.drawLine(*a, *b);
        }
        if (touchesFocus && in.zoom > 0.8)
            drawLinkLabel(painter, in, labels, *a, *b, *link, onPath);
    }
}

QString nodeLabel(const GraphNode &node)
{
    QString text = shortGraphTitle(plainTextFromMentionMarkup(node.title), 20);
    // Only a node with both a size weight and a subtitle gets a second line. drawNodeLabel
    // recognises it by the newline and allows it the extra height.
    if (node.sizeWeight && node.subtitle)
        text += QLatin1Char('\n') + *node.subtitle;
    return text;
}

void drawNodeLabel(QPainter &painter, const GraphPaintInput &in, const GraphNode &node, QPointF at, double r,
                   bool selected, double alpha)
{
    const QString text = nodeLabel(node);
    const double maxWidth = 120 * in.textScale;
    // Keyed by the ink before the fades: the layout is the same at every step of them.
    const QColor ink = selected ? in.ink : in.secondaryInk;
    const GraphLabelKey key = GraphLabelKey::of(text, (selected ? 12 : 11) * in.textScale, ink.rgba(),
                                                selected ? 500 : 400, std::nullopt, maxWidth);
    const QFont font = graphLabelFont(key);
    const QFontMetricsF metrics(font);
    const QSizeF bounds = graphLabelLayouts().size(key);
    const double w = std::min(bounds.width(), maxWidth);
    // The height is capped at one line, or two with a newline. Text that wraps further is clipped
    // by the rectangle it is drawn in.
    const double h = std::min(bounds.height(), metrics.height() * (text.contains(QLatin1Char('\n')) ? 2 : 1));
    const double s = inverseZoom(in.zoom);
    painter.save();
    // The radius is applied before the scale because it is in world units; the offsets after it
    // are in label units.
    painter.translate(at.x(), at.y() + r);
    painter.scale(s, s);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(in.background, alpha * 0.82));
    painter.drawRoundedRect(QRectF(-w / 2 - 3, 5, w + 6, h + 2), 3, 3);
    painter.setFont(font);
    painter.setPen(withAlpha(ink, alpha));
    painter.drawText(QRectF(-w / 2, 6, w, h), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    painter.restore();
}

void drawNodeIcon(QPainter &painter, const GraphPaintInput &in, const GraphNode &node, QPointF at, double r,
                  const QColor &colour, double alpha)
{
    const double g = r * 0.9;
    // The icon is left out while it would be under 6 pixels high. A radius of 10 gives 9 units, so
    // it appears from a zoom of about 0.67.
    if (in.zoom * g < 6)
        return;
    const EntityIcon icon = entityIconOrDefault(node.type, node.isCompleted);
    const QString glyph = materialIconText(int(icon.codePoint));
    if (glyph.isEmpty())
        return;
    QFont font(kMaterialIconsFamily);
    // This size is in world units and is not divided by the zoom, so the icon grows and shrinks
    // with its node, unlike the labels.
    font.setPixelSize(std::max(1, int(std::lround(g))));
    painter.setFont(font);
    painter.setPen(withAlpha(contrastGlyphColor(colour), alpha * 0.95));
    painter.drawText(QRectF(at.x() - g, at.y() - g, 2 * g, 2 * g), Qt::AlignCenter, glyph);
}

void drawNodes(QPainter &painter, const GraphPaintInput &in)
{
    const int n = int(in.data->nodes.size());
    const double z = in.zoom;
    const bool focusSet = in.hovered || in.selected;
    // Maps of more than 30 nodes show labels only above zoom 1.0, smaller ones above 0.65.
    const double labelZoom = n > 30 ? 1.0 : 0.65;
    for (int j = 0; j < n; ++j) {
        const GraphNode &node = in.data->nodes[std::size_t(j)];
        const QString key = node.key();
        const auto found = in.positions->constFind(key);
        if (found == in.positions->cend())
            continue;
        const QPointF at = *found;
        const double r = graphNodeRadius(node.degree, n, node.sizeWeight);
        if (!isGraphNodeVisible(at, r, in.visibleRect))
            continue;
        double alpha = 1;
        if (in.entranceProgress < 1) {
            // Nodes enter from the last to the first, each fading over 0.3 of the progress. With
            // 10 nodes the last starts at 0 and the first at 0.63, finishing at 0.93, so the whole
            // entrance is over before 1.
            const double start = double(n - 1 - j) / n * 0.7;
            alpha = easeOut(std::clamp((in.entranceProgress - start) / 0.3, 0.0, 1.0));
        }
        if (alpha <= 0)
            continue;
        const QColor colour = nodeColour(node);
        const bool selected = in.selected == key;
        const bool hovered = in.hovered == key;
        // Nodes away from the focus fade down to 0.12 of their opacity as dimProgress reaches 1.
        // The selected and hovered nodes are exempt even when they are not in the neighbour set.
        if (focusSet && !in.focusNeighbours.contains(key) && !selected && !hovered)
            alpha *= 1 - in.dimProgress * 0.88;
        // Detail falls with zoom: below 0.2 a dot whose size ignores degree and weight, below 0.4
        // a smaller shape without icon or label, and from 0.4 the complete node.
        if (z < 0.2) {
            const double dot = 3 * inverseZoom(z);
            painter.setPen(QPen(withAlpha(in.ink, alpha * 0.52), inverseZoom(z)));
            painter.setBrush(withAlpha(colour, alpha));
            painter.drawEllipse(at, dot, dot);
        } else if (z < 0.4) {
            fillShape(painter, at, 0.7 * r, withAlpha(colour, alpha));
            strokeShape(painter, at, 0.7 * r, withAlpha(in.ink, alpha * 0.52), inverseZoom(z));
        } else {
            const bool full = z >= 0.8 || n <= 30;
            // This halo goes under the shape; the two further down are painted over it and rely on
            // their low opacity to let the node show through.
            if (full && (selected || hovered))
                halo(painter, at, r * 0.78, withAlpha(colour, alpha * (selected ? 0.5 : 0.4)), selected ? 12 : 8);
            if (selected || hovered)
                strokeShape(painter, at, r + 3, withAlpha(colour, alpha * 0.7), 1.5);
            fillShape(painter, at, r, withAlpha(colour, alpha));
            strokeShape(painter, at, r, withAlpha(in.ink, alpha * 0.52), inverseZoom(z));
            drawNodeIcon(painter, in, node, at, r, colour, alpha);
            // A hovered node that is not selected gets no label, since the hover card already
            // carries its title. A selected one is labelled whatever labelZoom says.
            if (full && (selected || (z > labelZoom && !hovered)))
                drawNodeLabel(painter, in, node, at, r, selected, alpha);
        }
        if (in.searchMatches.contains(key))
            halo(painter, at, r + 8, withAlpha(colour, 0.28), 12);
        if (selected && z >= 0.4)
            halo(painter, at, r + 4, withAlpha(colour, 0.15), 8);
    }
}

void drawHoverCard(QPainter &painter, const GraphPaintInput &in)
{
    // The caller must have checked that hovered is set, as it is dereferenced here. A key that
    // matches no node, or has no position, draws no card.
    const GraphNode *node = nullptr;
    for (const GraphNode &candidate : in.data->nodes) {
        if (candidate.key() == *in.hovered) {
            node = &candidate;
            break;
        }
    }
    if (!node)
        return;
    const auto found = in.positions->constFind(*in.hovered);
    if (found == in.positions->cend())
        return;
    const double r = graphNodeRadius(node->degree, int(in.data->nodes.size()), node->sizeWeight);
    const QColor colour = nodeColour(*node);
    const double wrap = 160 * in.textScale;
    const QFont titleFont = textFont(12 * in.textScale, 700);
    const QFont lineFont = textFont(10 * in.textScale, 400);
    const QString title = shortGraphTitle(plainTextFromMentionMarkup(node->title), 40);
    const QString line = graphHoverCardLine(*node);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF lineMetrics(lineFont);
    QRectF titleBox = titleMetrics.boundingRect(QRectF(0, 0, wrap, 1000), Qt::TextWordWrap, title);
    // The title keeps at most two lines; the card is sized from this reduced height and the
    // remainder is clipped.
    titleBox.setHeight(std::min(titleBox.height(), titleMetrics.lineSpacing() * 2));
    const QRectF lineBox = lineMetrics.boundingRect(QRectF(0, 0, wrap, 1000), Qt::TextWordWrap, line);
    const double w = std::max(titleBox.width(), lineBox.width());
    const double h1 = titleBox.height();
    const double h2 = lineBox.height();
    const double s = inverseZoom(in.zoom);
    painter.save();
    painter.translate(found->x(), found->y() + r + 14 * s);
    painter.scale(s, s);
    // The 18 units are 6 above the title, 4 between the two texts and 8 below the line, matching
    // the offsets h1 + 10 and 6 used when drawing them.
    const QRectF card(-(w + 20) / 2, 0, w + 20, h1 + h2 + 18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(in.shadow, 0.15));
    // The shadow is the card moved down by 2 and grown by 2. It has to come before the card, which
    // covers all but its rim.
    painter.drawRoundedRect(card.translated(0, 2).adjusted(-2, -2, 2, 2), 9, 9);
    painter.setBrush(in.surface);
    painter.drawRoundedRect(card, 8, 8);
    painter.setPen(QPen(withAlpha(colour, 0.5), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card, 8, 8);
    painter.setFont(titleFont);
    painter.setPen(in.ink);
    painter.drawText(QRectF(card.left() + 10, 6, w + 1, h1), Qt::TextWordWrap, title);
    painter.setFont(lineFont);
    painter.setPen(in.secondaryInk);
    painter.drawText(QRectF(card.left() + 10, h1 + 10, w + 1, h2), Qt::TextWordWrap, line);
    painter.restore();
}

} // namespace

QFont graphLabelFont(const GraphLabelKey &key)
{
    // Both measuring and drawing take their font from here, so a cached size fits the text that is
    // painted with the same key.
    return key.fontFamily ? textFont(key.fontSize, key.fontWeight, *key.fontFamily)
                          : textFont(key.fontSize, key.fontWeight);
}

QSizeF GraphLabelLayouts::size(const GraphLabelKey &key)
{
    {
        // The lock is not held while measuring, so threads painting other tiles need not wait for
        // it. Two threads may measure the same key at once; emplace then keeps the first result,
        // and both are equal.
        const std::lock_guard lock(m_mutex);
        if (const auto found = m_sizes.find(key); found != m_sizes.end())
            return found->second;
    }
    const QFontMetricsF metrics(graphLabelFont(key));
    // With a width limit the text is wrapped and its bounding box taken; without one it is a
    // single line, as wide as its advance and as high as the font.
    const QSizeF laidOut =
        key.maxWidth ? metrics.boundingRect(QRectF(0, 0, *key.maxWidth, 1000), Qt::TextWordWrap, key.text).size()
                     : QSizeF(metrics.horizontalAdvance(key.text), metrics.height());
    const std::lock_guard lock(m_mutex);
    // A full cache is emptied in one go instead of dropping single entries, so no record of use is
    // needed. Sizes still wanted are measured again.
    if (m_sizes.size() >= kLimit)
        m_sizes.clear();
    m_sizes.emplace(key, laidOut);
    return laidOut;
}

std::size_t GraphLabelLayouts::kept() const
{
    const std::lock_guard lock(m_mutex);
    return m_sizes.size();
}

GraphLabelLayouts &graphLabelLayouts()
{
    // Created on first use, which the language makes thread-safe, and shared by all painting
    // threads.
    static GraphLabelLayouts layouts;
    return layouts;
}

// The result points into `links` and is valid only while that vector is unchanged. With 1001
// links, 5 of them at the focus, those 5 and the first 995 others are kept.
std::vector<const GraphEdge *> thinGraphLinks(const std::vector<GraphEdge> &links, const std::optional<QString> &focus,
                                              const QSet<QString> &path)
{
    std::vector<const GraphEdge *> kept;
    if (links.size() <= kMaxLinks) {
        for (const GraphEdge &link : links)
            kept.push_back(&link);
        return kept;
    }
    std::vector<bool> chosen(links.size(), false);
    std::size_t count = 0;
    // Focus and path links are marked first and without a limit, so they cannot be crowded out.
    // Without a focus or a path the loop does not run.
    for (std::size_t i = 0; i < links.size() && (focus || !path.isEmpty()); ++i) {
        const QString source = links[i].sourceKey();
        const QString target = links[i].targetKey();
        if ((focus && (*focus == source || *focus == target)) || path.contains(linkPairKey(source, target))) {
            chosen[i] = true;
            ++count;
        }
    }
    for (std::size_t i = 0; i < links.size() && count < kMaxLinks; ++i) {
        if (!chosen[i]) {
            chosen[i] = true;
            ++count;
        }
    }
    // Collecting in a separate pass keeps the links in their original order, so what overlaps what
    // does not depend on how a link was picked.
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (chosen[i])
            kept.push_back(&links[i]);
    }
    return kept;
}

bool segmentTouchesRect(QPointF a, QPointF b, const QRectF &rect)
{
    const auto inside = [&](QPointF p) {
        return p.x() >= rect.left() && p.x() < rect.right() && p.y() >= rect.top() && p.y() < rect.bottom();
    };
    if (inside(a) || inside(b))
        return true;
    // Clips the segment against one edge after another (Liang–Barsky), keeping the part from t0 to
    // t1. For a rectangle from 0 to 10 and a line from (-5, 5) to (15, 5), t0 becomes 0.25 and t1
    // 0.75, so it touches although both ends are outside.
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(), rect.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it either lies wholly beyond it, or the edge
        // sets no limit. This also avoids dividing by zero.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

QString graphHoverCardLine(const GraphNode &node)
{
    QString line = entityKindLabelOrFallback(node.type) + QStringLiteral(" • ")
                   + formatCountNoun(node.degree, u"connection");
    if (node.stackCount >= 2)
        line += QStringLiteral(" • Recurring series • ") + formatCountNoun(node.stackCount, u"occurrence");
    return line;
}

QString shortGraphTitle(const QString &title, int limit)
{
    if (graphemeCount(title) <= limit)
        return title;
    // A limit of 20 asks for 18 graphemes and adds the ellipsis. Counting graphemes instead of
    // QChars keeps an emoji or an accented letter from being split.
    return cutToGraphemes(title, limit - 2, QString()) + QStringLiteral("…");
}

void paintConnectionsGraph(QPainter &painter, const GraphPaintInput &input)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // Below zoom 0.1 links are skipped altogether and only the nodes remain.
    if (input.zoom >= 0.1)
        drawLinks(painter, input);
    drawNodes(painter, input);
    if (input.hovered)
        drawHoverCard(painter, input);
}

namespace {

// Tiles are drawn over the world a little beyond their edges, so that nothing reaching into a tile
// from a node or link just outside it is left out.
constexpr int kTileReach = 128;

// The hover card and the link labels are placed for the whole frame; the map is tiled only
// without them, seen straight through a zoom and a shift.
bool tileable(const GraphPaintInput &in, const QTransform &device)
{
    const bool linkLabels = (in.hovered || in.selected) && in.zoom > 0.8;
    // A tile is stored with one scale and an offset, so rotation, mirroring and unequal axes are
    // ruled out. During the entrance the opacities change from frame to frame, and tiles would be
    // outdated at once.
    return !in.hovered && !linkLabels && in.entranceProgress >= 1 && device.type() <= QTransform::TxScale &&
           device.m11() > 0 && qFuzzyCompare(device.m11(), device.m22());
}

double fraction(double value)
{
    // floor rather than truncation keeps the result from 0 up to 1 for negative offsets too: -0.25
    // gives 0.75.
    return value - std::floor(value);
}

// Two fractions of a pixel that are the same shift, 0.9999999 and 0 alike.
bool samePhase(double a, double b)
{
    const double apart = std::abs(a - b);
    return std::min(apart, 1 - apart) < 1e-6;
}

} // namespace

void GraphFrameCache::clear()
{
    // Content and tiles go together, since tiles mean nothing without the record of what they
    // show.
    m_content.reset();
    m_tiles.clear();
}

bool GraphFrameCache::sameContent(const GraphPaintInput &in, double scale, QPointF phase) const
{
    // Scale and zoom must match exactly, while the phase may differ by rounding noise left from
    // adding up camera shifts.
    return m_content && m_content->scale == scale && samePhase(m_content->phase.x(), phase.x()) &&
           samePhase(m_content->phase.y(), phase.y()) && m_content->input.zoom == in.zoom && sameMap(in);
}

bool GraphFrameCache::sameMap(const GraphPaintInput &in) const
{
    if (!m_content)
        return false;
    const Content &held = *m_content;
    const GraphPaintInput &was = held.input;
    // Compares by value, with the cheap fields first and the full positions and data last. Zoom is
    // left to the callers, because stretching needs the same map at another zoom. visibleRect is
    // left out because each tile sets its own. A new input field that changes the picture must be
    // added here, or old tiles stay on screen.
    return was.hovered == in.hovered && was.selected == in.selected && was.textScale == in.textScale &&
           was.entranceProgress == in.entranceProgress && was.dimProgress == in.dimProgress &&
           was.ink == in.ink && was.secondaryInk == in.secondaryInk && was.surface == in.surface &&
           was.background == in.background && was.shadow == in.shadow && was.dark == in.dark &&
           was.focusNeighbours == in.focusNeighbours && was.searchMatches == in.searchMatches &&
           was.highlightedPath == in.highlightedPath && held.positions == *in.positions &&
           held.data == *in.data;
}

void GraphFrameCache::remember(const GraphPaintInput &in, double scale, QPointF phase)
{
    // Data and positions are copied so that later changes by the caller can be noticed. The
    // pointers in the stored input are then cleared, as they may not outlive this paint.
    Content content{*in.data, *in.positions, in, scale, phase};
    content.input.data = nullptr;
    content.input.positions = nullptr;
    m_content = std::move(content);
}

namespace {

// One tile of the map: `origin` maps the world to the pixels of tile (0, 0).
QImage drawTile(const QTransform &origin, QPoint at, const GraphPaintInput &input)
{
    constexpr int side = GraphFrameCache::kTileSize;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // Tiles stay transparent where nothing is drawn, so whatever was painted behind the map shows
    // through.
    image.fill(Qt::transparent);
    // The tile offset is applied after the world mapping, in pixels: tile (1, 0) moves the picture
    // left by one tile side.
    const QTransform toTile = origin * QTransform::fromTranslate(-at.x() * side, -at.y() * side);
    GraphPaintInput part = input;
    // The tile's own area, widened by the reach and mapped back to the world, replaces the view's
    // rectangle, so only nodes and links near this tile are painted.
    part.visibleRect = toTile.inverted().mapRect(
        QRectF(-kTileReach, -kTileReach, side + 2 * kTileReach, side + 2 * kTileReach));
    QPainter painter(&image);
    painter.setTransform(toTile);
    paintConnectionsGraph(painter, part);
    // The painter has to let go of the image before it is returned.
    painter.end();
    return image;
}

} // namespace

// The tiles are drawn side by side on the shared thread pool; drawn on a pool thread, a tile's
// fills stay on that thread instead of being handed out in pieces. This thread draws them only
// when the pool has no thread free.
void GraphFrameCache::drawTiles(const std::vector<QPoint> &missing, const GraphPaintInput &input)
{
    // Sized up front so that each worker writes only its own slots and needs no lock.
    std::vector<QImage> images(missing.size());
    const QTransform origin = m_origin;
    parallelFor(missing.size(), 1, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            images[i] = drawTile(origin, missing[i], input);
    });
    // m_tiles has no lock, so it is filled here on the calling thread after the parallel part is
    // done.
    for (std::size_t i = 0; i < missing.size(); ++i)
        m_tiles.insert(missing[i], std::move(images[i]));
    m_tilesDrawn += int(missing.size());
}

// Draws the held tiles resampled to the new camera. If even one needed tile is missing it returns
// false before touching the painter, and the caller draws sharp tiles instead.
bool GraphFrameCache::paintStretched(QPainter &painter, const QTransform &device)
{
    // The held tiles' pixels to the device's.
    const QTransform stretch = m_origin.inverted() * device;
    const QRectF view(0, 0, painter.device()->width(), painter.device()->height());
    const QRectF needed = stretch.inverted().mapRect(view);
    const auto tileOf = [](double pixel) { return int(std::floor(pixel / kTileSize)); };
    // The right and bottom edges are nudged inwards, so a view ending exactly on a tile border
    // does not ask for the tile beyond it.
    const QRect range(QPoint(tileOf(needed.left()), tileOf(needed.top())),
                      QPoint(tileOf(std::nextafter(needed.right(), needed.left())),
                             tileOf(std::nextafter(needed.bottom(), needed.top()))));
    for (int y = range.top(); y <= range.bottom(); ++y) {
        for (int x = range.left(); x <= range.right(); ++x) {
            if (!m_tiles.contains(QPoint(x, y)))
                return false;
        }
    }
    painter.save();
    // Antialiased edges would leave faint seams between neighbouring tiles; smooth resampling
    // inside the images is still wanted.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The product after `stretch` undoes the painter's device scale. At a pixel ratio of 2 it is a
    // scale of 0.5, so the tiles land on device pixels.
    painter.setTransform(stretch * painter.deviceTransform().inverted() * painter.transform());
    for (int y = range.top(); y <= range.bottom(); ++y) {
        for (int x = range.left(); x <= range.right(); ++x)
            painter.drawImage(QPoint(x * kTileSize, y * kTileSize), m_tiles.value(QPoint(x, y)));
    }
    painter.restore();
    return true;
}

void GraphFrameCache::paint(QPainter &painter, const QTransform &camera, const GraphPaintInput &input,
                            bool moving)
{
    m_stretched = false;
    const auto direct = [&] {
        painter.save();
        painter.setTransform(camera, true);
        paintConnectionsGraph(painter, input);
        painter.restore();
    };
    const QTransform device = camera * painter.deviceTransform();
    if (!input.data || !input.positions || !painter.device() || !tileable(input, device)) {
        clear();
        direct();
        return;
    }
    const double scale = device.m11();
    // Tiles are drawn with the sub-pixel part of the offset built in. Those made at dx = 100.25
    // hold a phase of 0.25 and serve sharply at 137.25 too, but not at 137.5.
    const QPointF phase(fraction(device.dx()), fraction(device.dy()));
    const bool sameZoom = sameContent(input, scale, phase);
    // Moving at the zoom the tiles were drawn at, they serve shifted by whole pixels; the fraction
    // of a pixel left over is put right once the camera rests.
    const bool sameScale = sameZoom || (moving && m_content && m_content->scale == scale &&
                                        m_content->input.zoom == input.zoom && sameMap(input));
    // During a zoom the old tiles are reused only if everything but the zoom is unchanged. They
    // are kept, not redrawn, so the next step can stretch them again.
    if (moving && !sameScale && !m_tiles.isEmpty() && sameMap(input) && paintStretched(painter, device)) {
        m_stretched = true;
        return;
    }
    // Set when the tiles fit in scale but sit a fraction of a pixel off.
    m_stretched = sameScale && !sameZoom;
    // Out of sharp tiles part-way through a move: a ring around the view for the next steps.
    const int ring = moving && !sameScale ? 1 : 0;
    // Tiles, content record and origin describe one rendering and are replaced together. m_origin
    // must be set before the shift is computed and before drawTiles reads it.
    if (!sameScale) {
        m_tiles.clear();
        remember(input, scale, phase);
        m_origin = QTransform(scale, 0, 0, scale, phase.x(), phase.y());
    }
    // The tiles were drawn for the same map shifted by whole device pixels.
    const QPoint shift(qRound(device.dx() - m_origin.dx()), qRound(device.dy() - m_origin.dy()));
    // The device area expressed in tile pixels. QRect's right and bottom are the last pixels
    // inside, so they name the last tile needed without any correction.
    const QRect shown = QRect(0, 0, painter.device()->width(), painter.device()->height()).translated(-shift);
    // Rounds down below zero as well: pixel -1 belongs to tile -1, where integer division would
    // give 0.
    const auto tileOf = [](int pixel) { return int(std::floor(double(pixel) / kTileSize)); };
    const QRect range = QRect(QPoint(tileOf(shown.left()), tileOf(shown.top())),
                              QPoint(tileOf(shown.right()), tileOf(shown.bottom())))
                            .adjusted(-ring, -ring, ring, ring);
    std::vector<QPoint> missing;
    for (int y = range.top(); y <= range.bottom(); ++y) {
        for (int x = range.left(); x <= range.right(); ++x) {
            if (!m_tiles.contains(QPoint(x, y)))
                missing.emplace_back(x, y);
        }
    }
    if (!missing.empty())
        drawTiles(missing, input);
    painter.save();
    // In device pixels: the painter's own scale (the screen's pixel ratio) undone.
    painter.setTransform(painter.deviceTransform().inverted() * painter.transform());
    for (int y = range.top(); y <= range.bottom(); ++y) {
        for (int x = range.left(); x <= range.right(); ++x)
            painter.drawImage(QPoint(x * kTileSize + shift.x(), y * kTileSize + shift.y()),
                              m_tiles.value(QPoint(x, y)));
    }
    painter.restore();
    // One tile around the range is kept for small moves back and forth; the others are dropped,
    // which bounds the memory used while panning.
    const QRect kept = range.adjusted(-1, -1, 1, 1);
    for (auto it = m_tiles.begin(); it != m_tiles.end();)
        it = kept.contains(it.key()) ? std::next(it) : m_tiles.erase(it);
}

QPointF MinimapTransform::toMinimap(QPointF world) const
{
    return offset + (world - bounds.topLeft()) * scale;
}

QPointF MinimapTransform::toWorld(QPointF minimap) const
{
    // The inverse of toMinimap. It divides by the scale, which therefore must not be zero.
    return bounds.topLeft() + (minimap - offset) / scale;
}

MinimapTransform minimapTransform(const QRectF &bounds, QSizeF size)
{
    MinimapTransform transform;
    transform.bounds = bounds;
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return transform;
    // The smaller ratio fits the whole map, and the offset centres it along the other axis. Bounds
    // of 200 × 100 in a 100 × 100 minimap give scale 0.5 and offset (0, 25). Empty bounds return
    // earlier with the default scale, so callers check valid().
    transform.scale = std::min(size.width() / bounds.width(), size.height() / bounds.height());
    transform.offset = QPointF((size.width() - bounds.width() * transform.scale) / 2,
                               (size.height() - bounds.height() * transform.scale) / 2);
    return transform;
}

QRectF mapContentBounds(const GraphPositions &positions)
{
    if (positions.isEmpty())
        return {};
    double left = std::numeric_limits<double>::max();
    double top = left;
    // lowest(), not min(), which for a double is the smallest positive value and would be wrong
    // for negative coordinates.
    double right = std::numeric_limits<double>::lowest();
    double bottom = right;
    for (const QPointF &at : positions) {
        left = std::min(left, at.x());
        right = std::max(right, at.x());
        top = std::min(top, at.y());
        bottom = std::max(bottom, at.y());
    }
    // The margin also gives a single node, or nodes in one line, a width and height above zero, as
    // minimapTransform requires.
    return QRectF(QPointF(left - 50, top - 50), QPointF(right + 50, bottom + 50));
}

double minimapDotRadius(const GraphNode &node)
{
    // The square root makes area, not radius, follow the weight: 0.25 gives 3.75 and 1 gives 6.
    return node.sizeWeight ? std::sqrt(*node.sizeWeight) * 4.5 + 1.5 : 1.5;
}

void paintGraphMinimap(QPainter &painter, QSizeF size, const GraphData &data, const GraphPositions &positions,
                       const QRectF &visible, const QRectF &bounds, const QColor &frame)
{
    const MinimapTransform transform = minimapTransform(bounds, size);
    if (!transform.valid())
        return;
    painter.save();
    // The view frame drawn last can reach beyond the map's bounds, so everything is clipped to the
    // minimap.
    painter.setClipRect(QRectF(QPointF(0, 0), size));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const GraphNode &node : data.nodes) {
        const auto at = positions.constFind(node.key());
        if (at == positions.cend())
            continue;
        const double radius = minimapDotRadius(node);
        painter.setBrush(withAlpha(nodeColour(node), 0.7));
        // Only the centre goes through the transform; the radius is in minimap units, so dots keep
        // their size however large the map is.
        painter.drawEllipse(transform.toMinimap(*at), radius, radius);
    }
    const QRectF shown(transform.toMinimap(visible.topLeft()), transform.toMinimap(visible.bottomRight()));
    painter.setPen(QPen(withAlpha(frame, 0.5), 1));
    painter.setBrush(withAlpha(frame, 0.06));
    painter.drawRect(shown);
    painter.restore();
}

QColor contrastGlyphColor(const QColor &colour)
{
    // WCAG relative luminance: each channel is made linear, then weighted by how bright the eye
    // sees it. Alpha is ignored.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const QColor dark(0x24, 0x1F, 0x1B);
    const QColor light(Qt::white);
    const auto ratio = [&](const QColor &a, const QColor &b) {
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    // The ink with the higher contrast ratio wins, and a tie goes to the dark one.
    return ratio(colour, dark) >= ratio(colour, light) ? dark : light;
}

GlyphShape graphNodeGlyphShape(QSizeF size)
{
    // One unit is left free around the reference size for the ring. A 20 × 20 area gives s = 9, a
    // side of 14.04 and a corner radius of 2.7.
    const double s = std::min(size.width(), size.height()) / 2 - 1;
    const double side = 1.56 * s;
    const QPointF centre(size.width() / 2, size.height() / 2);
    return {QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), 0.3 * s};
}

void paintGraphNodeGlyph(QPainter &painter, QSizeF size, const QColor &fill, const QColor &ring)
{
    const GlyphShape shape = graphNodeGlyphShape(size);
    // At 2 units or less on the shorter side nothing remains after that margin, and no glyph is
    // drawn.
    if (shape.rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withAlpha(ring, 0.52), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(shape.rect, shape.radius, shape.radius);
    painter.restore();
}

void paintKindDot(QPainter &painter, QSizeF size, const QColor &fill, const QColor &ring, const QString &icon,
                  const QFont &iconFont)
{
    paintGraphNodeGlyph(painter, size, fill, ring);
    if (icon.isEmpty())
        return;
    painter.save();
    painter.setFont(iconFont);
    // The icon's ink is chosen against the fill it lies on, so it stays readable on light and dark
    // kinds alike.
    painter.setPen(contrastGlyphColor(fill));
    painter.drawText(QRectF(QPointF(0, 0), size), Qt::AlignCenter, icon);
    painter.restore();
}

} // namespace quellory
