/*
 * Colours mention chips and recognised phrases by setting character formats on a document's
 * blocks, without touching its text. One painting of the whole document is cached, and each block
 * being highlighted takes its slice from it. New ink, tokens or ranges drop the cache and
 * rehighlight everything; an edit only drops the cache, and the syntax highlighter then repaints
 * the changed blocks by itself. The list functions at the end of the path from QML convert between
 * variant maps and the C++ types.
 */
#include "ui/mentions/mention_text_highlighter.h"

#include "ui/theme/app_palette.h"

#include <QFont>
#include <QQuickTextDocument>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QVariantMap>

#include <algorithm>

namespace quellory {

// Applies the document-wide pieces to one block at a time. The element is both its QObject parent
// and its unique_ptr holder; members are destroyed before the QObject base deletes its children,
// so it is deleted just once.
class MentionSpanHighlighter : public QSyntaxHighlighter {
public:
    // Owned by the element, not by the document: the field may take its document down first.
    MentionSpanHighlighter(QTextDocument *document, MentionTextHighlighter &owner)
        : QSyntaxHighlighter(static_cast<QObject *>(&owner)), m_owner(owner)
    {
        setDocument(document);
    }

protected:
    void highlightBlock(const QString &) override
    {
        const PaintedText &painted = m_owner.painted();
        if (painted.plain)
            return; // the field's own painting
        const QTextBlock block = currentBlock();
        const qsizetype from = block.position();
        // The block's length includes its separator, so this is where the next block starts.
        // Pieces count the separator too, as toPlainText writes one newline for it: in "ab",
        // newline, "cd" the blocks cover 0 to 3 and 3 to 6.
        const qsizetype to = from + block.length();
        // Pieces are in order: find the first that reaches into this block.
        auto it = std::lower_bound(painted.pieces.begin(), painted.pieces.end(), from,
                                   [](const SpanPiece &piece, qsizetype at) { return piece.end <= at; });
        for (; it != painted.pieces.end() && it->start < to; ++it) {
            // The base class clears a block's formats before each call, so skipping a piece is
            // enough to return its text to the field's style.
            if (it->style == SpanPieceStyle::base)
                continue;
            QTextCharFormat format;
            format.setFontWeight(QFont::Medium);
            format.setForeground(it->foreground);
            if (it->background.isValid())
                format.setBackground(it->background);
            // A piece may span blocks, and setFormat counts from the block's start. A piece from 4
            // to 9 over blocks 0 to 6 and 6 to 12 gives start 4, length 2 in the first and start
            // 0, length 3 in the second.
            const qsizetype start = std::max(it->start, from);
            const qsizetype end = std::min(it->end, to);
            setFormat(int(start - from), int(end - start), format);
        }
    }

private:
    MentionTextHighlighter &m_owner;
};

namespace {

// Unknown words, and the empty word of a missing key, become the "at" trigger.
TokenTrigger triggerNamed(const QString &word)
{
    if (word == QLatin1String("hash"))
        return TokenTrigger::hash;
    if (word == QLatin1String("wikiLink"))
        return TokenTrigger::wikiLink;
    return TokenTrigger::at;
}

QString triggerWord(TokenTrigger trigger)
{
    switch (trigger) {
    case TokenTrigger::hash:
        return QStringLiteral("hash");
    case TokenTrigger::wikiLink:
        return QStringLiteral("wikiLink");
    case TokenTrigger::at:
        break;
    }
    return QStringLiteral("at");
}

} // namespace

MentionTextHighlighter::MentionTextHighlighter(QObject *parent)
    : QObject(parent), m_ink(AppPalette::light().ink.color())
{
}

MentionTextHighlighter::~MentionTextHighlighter()
{
    // The QObject base would drop the connection only after the members are gone, and its lambda
    // writes one of them.
    QObject::disconnect(m_contentsConnection);
}

QQuickTextDocument *MentionTextHighlighter::document() const
{
    return m_quickDocument;
}

void MentionTextHighlighter::setDocument(QQuickTextDocument *document)
{
    if (document == m_quickDocument)
        return;
    m_quickDocument = document;
    setTextDocument(document ? document->textDocument() : nullptr);
    emit documentChanged();
}

void MentionTextHighlighter::setTextDocument(QTextDocument *document)
{
    // The old highlighter and connection go first, so nothing from the previous document can reach
    // the new painting. With a null document the element stays detached and painted() works on an
    // empty text.
    m_highlighter.reset();
    QObject::disconnect(m_contentsConnection);
    m_paintedValid = false;
    if (!document)
        return;
    // Connected before the highlighter exists, so an edit drops the cached painting before the
    // highlighter repaints the changed blocks. Format-only changes keep it.
    m_contentsConnection = connect(document, &QTextDocument::contentsChange, this,
                                   [this](int, int removed, int added) {
                                       if (removed > 0 || added > 0)
                                           m_paintedValid = false;
                                   });
    m_highlighter = std::make_unique<MentionSpanHighlighter>(document, *this);
}

void MentionTextHighlighter::setInk(const QColor &ink)
{
    if (ink == m_ink)
        return;
    m_ink = ink;
    repaint();
    emit inkChanged();
}

void MentionTextHighlighter::setTokens(std::vector<TitleTokenSpan> tokens)
{
    // Setting an equal list again costs no repaint and sends no signal.
    if (tokens == m_tokens)
        return;
    m_tokens = std::move(tokens);
    repaint();
    emit tokensChanged();
}

void MentionTextHighlighter::setHighlightRanges(std::vector<HighlightRange> ranges)
{
    // Ranges hold a std::function, which cannot be compared, so every call repaints and notifies,
    // even with the same ranges.
    m_ranges = std::move(ranges);
    repaint();
    emit highlightRangesChanged();
}

QVariantList tokenSpanList(const std::vector<TitleTokenSpan> &tokens)
{
    QVariantList list;
    for (const TitleTokenSpan &token : tokens)
        list.append(QVariantMap{{QStringLiteral("id"), token.entityId},
                                {QStringLiteral("kind"), token.entityKind},
                                {QStringLiteral("name"), token.label},
                                {QStringLiteral("trigger"), triggerWord(token.trigger)},
                                {QStringLiteral("start"), qlonglong(token.start)},
                                {QStringLiteral("end"), qlonglong(token.end)}});
    return list;
}

// Nothing is rejected here: missing keys become empty strings or 0, and paintMentionSpans later
// skips tokens that do not stand at their place.
std::vector<TitleTokenSpan> tokenSpansFromList(const QVariantList &tokens)
{
    std::vector<TitleTokenSpan> parsed;
    for (const QVariant &entry : tokens) {
        const QVariantMap map = entry.toMap();
        parsed.push_back({map.value(QStringLiteral("id")).toString(), map.value(QStringLiteral("kind")).toString(),
                          map.value(QStringLiteral("name")).toString(),
                          map.value(QStringLiteral("start")).toLongLong(),
                          map.value(QStringLiteral("end")).toLongLong(),
                          triggerNamed(map.value(QStringLiteral("trigger")).toString())});
    }
    return parsed;
}

QVariantList MentionTextHighlighter::tokenList() const
{
    return tokenSpanList(m_tokens);
}

void MentionTextHighlighter::setTokenList(const QVariantList &tokens)
{
    setTokens(tokenSpansFromList(tokens));
}

QVariantList MentionTextHighlighter::rangeList() const
{
    QVariantList list;
    for (const HighlightRange &range : m_ranges)
        list.append(QVariantMap{{QStringLiteral("start"), qlonglong(range.start)},
                                {QStringLiteral("end"), qlonglong(range.end)},
                                {QStringLiteral("color"), range.color}});
    return list;
}

// A list carries no tap action, so ranges set this way have an empty onTap, and reading
// rangeList() and writing it back loses any that were there.
void MentionTextHighlighter::setRangeList(const QVariantList &ranges)
{
    std::vector<HighlightRange> parsed;
    for (const QVariant &entry : ranges) {
        const QVariantMap map = entry.toMap();
        parsed.push_back({map.value(QStringLiteral("start")).toLongLong(),
                          map.value(QStringLiteral("end")).toLongLong(),
                          map.value(QStringLiteral("color")).value<QColor>(), {}});
    }
    setHighlightRanges(std::move(parsed));
}

// Built on first use after a change, so a pass over many blocks cuts the text into pieces once.
// The returned reference shows new content after the next rebuild, so callers should not hold on
// to it.
const PaintedText &MentionTextHighlighter::painted()
{
    if (!m_paintedValid) {
        QTextDocument *document = m_highlighter ? m_highlighter->document() : nullptr;
        m_painted = paintMentionSpans(document ? document->toPlainText() : QString(), m_tokens, m_ranges, m_ink);
        m_paintedValid = true;
    }
    return m_painted;
}

void MentionTextHighlighter::repaint()
{
    // Must come before rehighlight(), which calls highlightBlock at once; with the flag still set,
    // the blocks would be drawn from the old pieces. For the same reason the setters store their
    // new value before calling this.
    m_paintedValid = false;
    if (m_highlighter)
        m_highlighter->rehighlight();
}

} // namespace quellory
