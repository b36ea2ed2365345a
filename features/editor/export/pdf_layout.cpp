/*
 * Builds content as a list of horizontal strips holding a height and a deferred paint callback,
 * splits it into pages and paints them. Flow collects the strips and tags each with the frames
 * open at that moment; paginate looks only at heights; paintPage replays one page's range with
 * tops counted from zero. Anything a callback refers to must live until painting.
 */
#include "features/editor/export/pdf_layout.h"

#include <QPainter>
#include <QRectF>
#include <QTextOption>

namespace quellory::pdf {

QFont TextStyle::font(bool bold, bool italicMark) const
{
    QFont font;
    font.setFamilies(families);
    font.setWeight(QFont::Weight(bold ? boldWeight : regularWeight));
    font.setItalic(italic || italicMark);
    font.setPointSizeF(size);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    font.setKerning(true);
    return font;
}

QTextCharFormat TextStyle::charFormat(bool bold, bool italicMark) const
{
    QTextCharFormat format;
    format.setFont(font(bold, italicMark), QTextCharFormat::FontPropertiesAll);
    format.setForeground(color);
    // Comes after setFont, because FontPropertiesAll also copies the font's strike-out flag, which
    // font() leaves off, and would undo this setting.
    format.setFontStrikeOut(lineThrough);
    return format;
}

LaidOutText::LaidOutText(const RichText &text, qreal width, QPaintDevice *device)
    : m_layout(std::make_shared<QTextLayout>(text.text, text.style.font(), device))
    , m_lineSpacing(text.style.lineSpacing)
{
    QTextOption option(text.alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    QList<QTextLayout::FormatRange> formats = text.formats;
    // Runs without a format of their own still take the style's colour and line.
    formats.prepend({0, int(text.text.size()), text.style.charFormat()});
    m_layout->setFormats(formats);
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(width);
        // QTextLine::draw adds the line's own position to the point it is given, so lines stay at
        // the origin and drawLine alone places them.
        line.setPosition(QPointF(0, 0));
    }
    m_layout->endLayout();
}

int LaidOutText::lineCount() const
{
    return m_layout->lineCount();
}

qreal LaidOutText::lineHeight(int line) const
{
    return m_layout->lineAt(line).height();
}

qreal LaidOutText::spaceAbove(int line) const
{
    return line == 0 ? 0 : m_lineSpacing;
}

qreal LaidOutText::height() const
{
    qreal total = 0;
    for (int line = 0; line < lineCount(); ++line)
        total += spaceAbove(line) + lineHeight(line);
    return total;
}

void LaidOutText::drawLine(QPainter &painter, int line, qreal left, qreal top) const
{
    m_layout->lineAt(line).draw(&painter, QPointF(left, top));
}

void LaidOutText::draw(QPainter &painter, qreal left, qreal top) const
{
    for (int line = 0; line < lineCount(); ++line) {
        top += spaceAbove(line);
        drawLine(painter, line, left, top);
        top += lineHeight(line);
    }
}

void Flow::gap(qreal height)
{
    if (height > 0)
        strip(height, {});
}

// Whichever strip comes first uses up a pending attachment, even one added by gap. A 10-high strip
// with an attached minimum of 16 becomes 16 high, and both callbacks receive the same top.
void Flow::strip(qreal height, std::function<void(QPainter &, qreal top)> paint)
{
    if (m_attached) {
        height = std::max(height, m_attachedHeight);
        paint = [first = std::move(m_attached), rest = std::move(paint)](QPainter &painter, qreal top) {
            first(painter, top);
            if (rest)
                rest(painter, top);
        };
        m_attached = {};
    }
    m_strips.push_back({height, std::move(paint), m_open});
}

void Flow::text(std::shared_ptr<const LaidOutText> text, qreal left)
{
    for (int line = 0; line < text->lineCount(); ++line) {
        const qreal above = text->spaceAbove(line);
        // The strip includes the spacing, so the line is drawn `above` lower. The captured
        // shared_ptr keeps the layout alive until painting.
        strip(above + text->lineHeight(line), [text, line, left, above](QPainter &painter, qreal top) {
            text->drawLine(painter, line, left, top + above);
        });
    }
}

void Flow::openFrame(Frame frame)
{
    m_frames.push_back(std::move(frame));
    m_open.push_back(int(m_frames.size()) - 1);
}

// Closes the innermost frame. Needs one still open, since pop_back on an empty vector is
// undefined.
void Flow::closeFrame()
{
    m_open.pop_back();
}

void Flow::attachToNextStrip(std::function<void(QPainter &, qreal top)> extra, qreal minHeight)
{
    m_attached = std::move(extra);
    m_attachedHeight = minHeight;
}

// With a page height of 100, heights 60, 30 and 20 give [0, 2) and [2, 3), because 90 + 20 exceeds
// 100. An empty list still gives one page, [0, 0).
std::vector<std::pair<std::size_t, std::size_t>> paginate(const std::vector<Strip> &strips, qreal pageHeight)
{
    std::vector<std::pair<std::size_t, std::size_t>> pages;
    std::size_t first = 0;
    qreal used = 0;
    for (std::size_t index = 0; index < strips.size(); ++index) {
        // A strip taller than the page is placed anyway; without `index > first` an empty page
        // would come before it.
        if (index > first && used + strips[index].height > pageHeight) {
            pages.emplace_back(first, index);
            first = index;
            used = 0;
        }
        used += strips[index].height;
    }
    pages.emplace_back(first, strips.size());
    return pages;
}

void paintPage(QPainter &painter, const Flow &flow, std::pair<std::size_t, std::size_t> range)
{
    const auto &strips = flow.strips();
    // Each frame spans, on this page, from the top of its first strip here to the bottom of its last.
    std::vector<std::pair<qreal, qreal>> spans(flow.frames().size(), {-1, -1});
    std::vector<int> order;
    qreal top = 0;
    for (std::size_t index = range.first; index < range.second; ++index) {
        for (const int frame : strips[index].frames) {
            // A negative start marks a frame not met yet on this page. Strips list outer frames
            // first, so `order` paints a box before those nested in it.
            if (spans[frame].first < 0) {
                spans[frame].first = top;
                order.push_back(frame);
            }
            spans[frame].second = top + strips[index].height;
        }
        top += strips[index].height;
    }
    for (const int frame : order) {
        const Frame &decoration = flow.frames()[frame];
        decoration.paint(painter, QRectF(decoration.left, spans[frame].first, decoration.width,
                                         spans[frame].second - spans[frame].first));
    }
    top = 0;
    for (std::size_t index = range.first; index < range.second; ++index) {
        if (strips[index].paint)
            strips[index].paint(painter, top);
        top += strips[index].height;
    }
}

} // namespace quellory::pdf
