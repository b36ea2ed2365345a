#pragma once

// Paints a text field's mention chips and recognised phrases into the field's own document, so the
// text stays plain and editable while the chips show. One element per field: QML gives it the
// field's `textDocument`; the field's owner gives it the tokens and ranges whenever they move.

#include "ui/mentions/mention_spans.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QVariantList>

#include <memory>
#include <vector>

class QTextDocument;

namespace quellory {

class MentionSpanHighlighter;

// Tokens as QML hands them to the painter: [{id, kind, name, trigger, start, end}].
QVariantList tokenSpanList(const std::vector<TitleTokenSpan> &tokens);
std::vector<TitleTokenSpan> tokenSpansFromList(const QVariantList &tokens);

class MentionTextHighlighter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    // The palette's primary ink; the light palette's until the view binds its theme.
    Q_PROPERTY(QColor ink READ ink WRITE setInk NOTIFY inkChanged)
    // [{id, kind, name, trigger: "at" | "hash" | "wikiLink", start, end}]
    Q_PROPERTY(QVariantList tokens READ tokenList WRITE setTokenList NOTIFY tokensChanged)
    // [{start, end, color}]
    Q_PROPERTY(QVariantList highlightRanges READ rangeList WRITE setRangeList NOTIFY highlightRangesChanged)

public:
    explicit MentionTextHighlighter(QObject *parent = nullptr);
    ~MentionTextHighlighter() override;

    QQuickTextDocument *document() const;
    void setDocument(QQuickTextDocument *document);
    // The same on a plain document (tests, and fields drawn without Qt Quick).
    void setTextDocument(QTextDocument *document);

    QColor ink() const { return m_ink; }
    void setInk(const QColor &ink);

    const std::vector<TitleTokenSpan> &tokens() const { return m_tokens; }
    void setTokens(std::vector<TitleTokenSpan> tokens);
    const std::vector<HighlightRange> &highlightRanges() const { return m_ranges; }
    void setHighlightRanges(std::vector<HighlightRange> ranges);

    QVariantList tokenList() const;
    void setTokenList(const QVariantList &tokens);
    QVariantList rangeList() const;
    void setRangeList(const QVariantList &ranges);

    // What the document shows now (its text as painted and the pieces).
    const PaintedText &painted();

signals:
    void documentChanged();
    void inkChanged();
    void tokensChanged();
    void highlightRangesChanged();

private:
    friend class MentionSpanHighlighter;
    void repaint();

    QPointer<QQuickTextDocument> m_quickDocument;
    std::unique_ptr<MentionSpanHighlighter> m_highlighter;
    QColor m_ink;
    std::vector<TitleTokenSpan> m_tokens;
    std::vector<HighlightRange> m_ranges;
    QMetaObject::Connection m_contentsConnection;
    // The painting of the document's current text, shared by the blocks of one pass.
    PaintedText m_painted;
    bool m_paintedValid = false;
};

} // namespace quellory
