#pragma once

// The page layout under the PDF export: a flow of horizontal strips that the pages break between,
// decorated frames (shaded boxes, quote bars) that follow their strips across a break, and rich
// text laid out line by line so that a long paragraph continues on the next page.

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class QRectF;

namespace quellory::pdf {

// How a text looks: the faces of its family chosen by the bold and italic marks.
struct TextStyle {
    QStringList families;
    int regularWeight = QFont::Normal;
    int boldWeight = QFont::Bold;
    bool italic = false;
    qreal size = 12;
    qreal letterSpacing = 0;
    qreal lineSpacing = 0; // extra space between two lines
    QColor color;
    bool lineThrough = false;

    QFont font(bool bold = false, bool italicMark = false) const;
    // Font and colour as a character format, for one run of a rich text.
    QTextCharFormat charFormat(bool bold = false, bool italicMark = false) const;
};

// One paragraph: its text, the formats of its runs, and the style of the whole.
struct RichText {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    TextStyle style;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// A rich text broken into lines of `width` on `device`; the lines sit one under the other with the
// style's line spacing between them.
class LaidOutText {
public:
    LaidOutText(const RichText &text, qreal width, QPaintDevice *device);
    int lineCount() const;
    // The line's own height, and the space above it (the line spacing, none for the first line).
    qreal lineHeight(int line) const;
    qreal spaceAbove(int line) const;
    qreal height() const;
    // Draws one line with its top at `top` (its spacing above not included).
    void drawLine(QPainter &painter, int line, qreal left, qreal top) const;
    void draw(QPainter &painter, qreal left, qreal top) const;

private:
    std::shared_ptr<QTextLayout> m_layout;
    qreal m_lineSpacing = 0;
};

// A horizontal slice of a page; pages break only between strips.
struct Strip {
    qreal height = 0;
    std::function<void(QPainter &, qreal top)> paint; // empty for a gap
    std::vector<int> frames;                           // the frames around it, outermost first
};

// A decoration around consecutive strips, painted once per page on the part of it that page holds.
struct Frame {
    qreal left = 0;
    qreal width = 0;
    std::function<void(QPainter &, const QRectF &)> paint;
};

class Flow {
public:
    void gap(qreal height);
    void strip(qreal height, std::function<void(QPainter &, qreal top)> paint);
    // Every line of the text as a strip of its own, at `left`.
    void text(std::shared_ptr<const LaidOutText> text, qreal left);
    void openFrame(Frame frame);
    void closeFrame();
    // Draws `extra` at the top of the next strip added (a list item's marker beside its first line),
    // which is then at least `minHeight` high.
    void attachToNextStrip(std::function<void(QPainter &, qreal top)> extra, qreal minHeight);

    const std::vector<Strip> &strips() const { return m_strips; }
    const std::vector<Frame> &frames() const { return m_frames; }

private:
    std::vector<Strip> m_strips;
    std::vector<Frame> m_frames;
    std::vector<int> m_open;
    std::function<void(QPainter &, qreal top)> m_attached;
    qreal m_attachedHeight = 0;
};

// The strips of each page, as [first, last) index pairs: a strip that does not fit below the ones
// already on a page starts the next page.
std::vector<std::pair<std::size_t, std::size_t>> paginate(const std::vector<Strip> &strips, qreal pageHeight);

// Paints one page's strips from the top of the body, the frames around them first.
void paintPage(QPainter &painter, const Flow &flow, std::pair<std::size_t, std::size_t> range);

} // namespace quellory::pdf
