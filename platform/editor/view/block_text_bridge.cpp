/*
 * Mirrors one block of the editor state in a QTextDocument, in both directions. Towards the
 * document, an applied transaction leads to reload, which rewrites the text, only restyles it, or
 * does nothing when both sides agree. Towards the state, an edit in the document reaches
 * onContentsChanged, which reduces it to one replaced stretch and applies that as a transaction,
 * so reload runs again while the edit is still being handled. The flag m_writing marks the
 * bridge's own writes so that they are not taken for typing, and m_shown holds the delta last
 * drawn. Syntax colours and marks come from a highlighter on top, and embeds are painted by a text
 * object handler.
 */
#include "platform/editor/view/block_text_bridge.h"

#include "platform/editor/code_highlighter.h"
#include "platform/editor/inline_color.h"

#include "platform/editor/view/block_editor_view.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>

namespace quellory {

namespace {

// Ids from UserObject and UserProperty upwards are the range Qt leaves to applications, so these
// cannot clash with its own formats; the three properties carry a chip's look from the format to
// drawObject.
constexpr int kEmbedObjectType = QTextFormat::UserObject + 1;
constexpr int kEmbedLabelProperty = QTextFormat::UserProperty + 1;
constexpr int kEmbedStruckProperty = QTextFormat::UserProperty + 2;
constexpr int kEmbedColorProperty = QTextFormat::UserProperty + 3;

// An embed is told by an attribute whose value is an object, as plain styles are booleans or
// strings: {"bold": true} is no embed, {"x": {"name": "Plan"}} is one. Attributes that are null
// count as none.
bool isEmbed(const Json &attributes)
{
    if (!attributes.is_object())
        return false;
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        if (it.value().is_object())
            return true;
    }
    return false;
}

// Draws an embed as a rounded chip holding its label, one character wide for the caret.
class EmbedChip : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    // The extra 8 pixels leave 4 on each side of the label, which drawObject centres: a label 40
    // wide gets a chip of 48. Both methods must take the same font and label from the format, or
    // the text would not fit its chip.
    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &format) override
    {
        const QTextCharFormat charFormat = format.toCharFormat();
        const QFontMetricsF metrics(charFormat.font());
        return {metrics.horizontalAdvance(format.stringProperty(kEmbedLabelProperty)) + 8, metrics.height()};
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int, const QTextFormat &format) override
    {
        const QTextCharFormat charFormat = format.toCharFormat();
        // The painter is the one the layout draws the rest of the text with, so the hint, font and
        // pen set here must not outlive the chip.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath chip;
        // Insetting the outline by a pixel above and below keeps chips on neighbouring lines from
        // touching.
        chip.addRoundedRect(rect.adjusted(0.5, 1, -0.5, -1), 4, 4);
        // A format without this property reads as false, so a chip for which the view gave no look
        // is drawn as an ordinary one.
        const bool struck = format.boolProperty(kEmbedStruckProperty);
        // Tinted with the chip's colour (12 %); an item that is gone: fainter (5 %), its name struck
        // through.
        QColor tint = format.hasProperty(kEmbedColorProperty)
                          ? QColor::fromRgba(QRgb(format.property(kEmbedColorProperty).toUInt()))
                          : QColor(128, 128, 128);
        tint.setAlphaF(struck ? 0.05 : 0.12);
        painter->fillPath(chip, tint);
        QFont font = charFormat.font();
        font.setStrikeOut(struck);
        painter->setFont(font);
        QColor ink = charFormat.foreground().color();
        // Halves the ink's own alpha instead of setting a fixed one, so a translucent ink stays in
        // proportion: 0.8 becomes 0.4.
        if (struck)
            ink.setAlphaF(ink.alphaF() * 0.5);
        painter->setPen(ink);
        painter->drawText(rect, Qt::AlignCenter, format.stringProperty(kEmbedLabelProperty));
        painter->restore();
    }
};

// Lays colours over one block's text as extra formats, so the document's own text and formats stay
// as they are: a code block's colouring by language, then the view's marked stretches.
class HighlightLayer : public QSyntaxHighlighter {
public:
    using Marks = std::function<std::vector<TextHighlight>()>;
    using Colors = std::function<std::pair<QColor, QColor>()>;
    // The language of a code block's text ("" for other blocks) and the colours of its roles.
    using Code = std::function<std::pair<QString, QVariantMap>()>;

    // The document becomes the parent and so owns the layer. The callbacks are asked again on each
    // pass, which is why a change of marks or colours needs only a rehighlight and no new layer.
    HighlightLayer(QTextDocument *document, Marks marks, Colors colors, Code code)
        : QSyntaxHighlighter(document), m_marks(std::move(marks)), m_colors(std::move(colors)), m_code(std::move(code))
    {
    }

protected:
    // Runs once per line, while marks count from the start of the whole text, so offsets are
    // shifted by the line's position. Code colours go first because the marks build on the formats
    // they leave.
    void highlightBlock(const QString &text) override
    {
        const int blockStart = currentBlock().position();
        colourCode(text, blockStart);
        const auto [plain, current] = m_colors();
        for (const TextHighlight &mark : m_marks()) {
            // Cuts the mark to this line: a mark at 12 of length 5, on a line starting at 10 with
            // 4 characters, gives 2 to 4. For a mark on another line the end is not above the
            // start, and the loop does nothing.
            const int from = std::max(mark.start - blockStart, 0);
            const int to = std::min(mark.start + mark.length - blockStart, int(text.size()));
            for (int at = from; at < to; ++at) {
                // setFormat replaces what was there, and the syntax colour may change within a
                // mark, so each character's format is read back and only its background altered.
                QTextCharFormat format = QSyntaxHighlighter::format(at);
                format.setBackground(mark.current ? current : plain);
                setFormat(at, 1, format);
            }
        }
    }

private:
    // The highlighter works on the whole code, since a line alone does not show whether it lies
    // inside a longer construct; each line then takes its own part of the runs.
    void colourCode(const QString &text, int blockStart)
    {
        const auto [language, colors] = m_code();
        if (!language.isEmpty() && m_sourceRevision != document()->revision()) {
            // Read once per edit, not once per line of the block.
            m_sourceRevision = document()->revision();
            m_source = document()->toPlainText();
            // The mask keeps the hash at zero or above, so it cannot equal -1, the state of a line
            // without code colours.
            m_sourceHash = int(qHash(m_source) & 0x7fffffff);
        }
        // No language, or no runs for the text, leaves the line without colours of its own; the
        // marks are still laid over it afterwards.
        const auto runs = language.isEmpty() ? std::nullopt : editor::CodeHighlighter::shared().runsFor(language, m_source);
        // A change anywhere can recolour the lines after it (a comment opened above).
        setCurrentBlockState(runs ? m_sourceHash : -1);
        if (!runs)
            return;
        // A role missing from the colours sets no foreground, so the text keeps the colour of the
        // document's own format.
        const auto styled = [&](const QString &role, bool italic = false, bool bold = false) {
            QTextCharFormat format;
            if (const QColor color = colors.value(role).value<QColor>(); color.isValid())
                format.setForeground(color);
            if (italic)
                format.setFontItalic(true);
            if (bold)
                format.setFontWeight(QFont::Bold);
            return format;
        };
        // A run stores only its end and begins where the one before ended. With runs ending at 4
        // and 12 and a line of 10 characters starting at 5, the first gives 0 to -1 and is
        // skipped, the second colours 0 to 7.
        qsizetype start = 0;
        for (const editor::CodeRun &run : *runs) {
            const qsizetype from = std::max<qsizetype>(start - blockStart, 0);
            const qsizetype to = std::min<qsizetype>(run.end - blockStart, text.size());
            start = run.end;
            if (to <= from)
                continue;
            if (const auto style = editor::codeScopeStyle(run.scope)) {
                setFormat(int(from), int(to - from), styled(style->role, style->italic, style->bold));
                continue;
            }
            // The base colour covers the whole stretch first and punctuation is then set over it.
            // The punctuation offsets count from the cut-out piece, hence the added start.
            setFormat(int(from), int(to - from), styled(QStringLiteral("base")));
            for (const auto &[at, length] : editor::codePunctuation(text.mid(from, to - from)))
                setFormat(int(from + at), int(length), styled(QStringLiteral("punctuation")));
        }
    }

    Marks m_marks;
    Colors m_colors;
    Code m_code;
    // The code's whole text as of the document's revision, for the lines' passes.
    int m_sourceRevision = -1;
    QString m_source;
    int m_sourceHash = 0;
};

// The raw text of a document separates paragraphs and lines with Unicode separators where a delta
// has a newline. Each is replaced by exactly one character, so offsets mean the same in both.
QString toEditorText(QString raw)
{
    return raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
}

} // namespace

BlockTextBridge::BlockTextBridge(QObject *parent) : QObject(parent)
{
    connect(this, &BlockTextBridge::chipInkChanged, this, &BlockTextBridge::redrawChips);
}

BlockTextBridge::~BlockTextBridge() = default;

// Goes through the object values in order and falls back to a bullet when none holds a text, so
// that a chip has something visible to show.
QString BlockTextBridge::defaultEmbedLabel(const Json &attributes)
{
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        if (!it.value().is_object())
            continue;
        const Json &embed = it.value();
        if (const auto name = embed.find("name"); name != embed.end() && name->is_string())
            return jsonString(*name);
        for (auto field = embed.begin(); field != embed.end(); ++field) {
            if (field.value().is_string())
                return jsonString(field.value());
        }
    }
    return QStringLiteral("•");
}

QTextCharFormat BlockTextBridge::formatFor(const Json &attributes)
{
    QTextCharFormat format;
    if (!attributes.is_object())
        return format;
    // Only a real boolean true switches a style on; a number or a text such as "true" is ignored.
    const auto on = [&](const char *key) {
        const auto it = attributes.find(key);
        return it != attributes.end() && it->is_boolean() && it->get<bool>();
    };
    const auto text = [&](const char *key) {
        const auto it = attributes.find(key);
        return it != attributes.end() && it->is_string() ? jsonString(*it) : QString();
    };
    if (on("bold"))
        format.setFontWeight(QFont::Bold);
    format.setFontItalic(on("italic"));
    format.setFontUnderline(on("underline") || !text("href").isEmpty());
    format.setFontStrikeOut(on("strikethrough"));
    if (on("code"))
        format.setFontFixedPitch(true);
    if (const QString href = text("href"); !href.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(href);
    }
    if (const std::optional<quint32> color = editor::readInlineColor(text("font_color")))
        format.setForeground(QColor::fromRgba(*color));
    if (const std::optional<quint32> color = editor::readInlineColor(text("bg_color")))
        format.setBackground(QColor::fromRgba(*color));
    // The object type makes the layout hand this character to EmbedChip for measuring and painting
    // instead of drawing a glyph.
    if (isEmbed(attributes)) {
        format.setObjectType(kEmbedObjectType);
        format.setProperty(kEmbedLabelProperty, defaultEmbedLabel(attributes));
    }
    return format;
}

namespace {

// Whether every character in [from, to) of `document` has `format`.
bool formattedAs(const QTextDocument &document, int from, int to, const QTextCharFormat &format)
{
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            // Only fragments overlapping the range count: for 3 to 5, a fragment at 0 of length 3
            // ends where the range begins and is passed over. Formats compare by their stored
            // properties, so an italic set to false differs from one never set; compare with
            // formats that styled() built.
            if (part.position() < to && part.position() + part.length() > from && part.charFormat() != format)
                return false;
        }
    }
    return true;
}

} // namespace

void BlockTextBridge::redrawChips()
{
    QTextDocument *shown = textDocument();
    if (!shown || !m_shown.plainText().contains(editor::kEmbedCharacter))
        return;
    // The lists chips name change far more often than any one chip's look: a block whose chips
    // look as they did is not laid out again.
    int at = 0;
    for (const auto &op : m_shown.ops()) {
        if (!op.isInsert())
            continue;
        const int end = at + int(op.text.size());
        // One chip that looks different is enough to stop, because restyle goes over all runs of
        // the block.
        if (isEmbed(op.attributes) && !formattedAs(*shown, at, end, styled(op.attributes))) {
            restyle(*shown, m_shown);
            return;
        }
        at = end;
    }
}

// Starts from the default look and lets the view override it. Without a view, or when the view has
// no look for the embed, the default label stays.
QTextCharFormat BlockTextBridge::styled(const Json &attributes) const
{
    QTextCharFormat format = formatFor(attributes);
    if (format.objectType() != kEmbedObjectType)
        return format;
    // No brush means that the run had no font colour of its own; one that has keeps it over the
    // chip ink.
    if (format.foreground().style() == Qt::NoBrush)
        format.setForeground(m_chipInk);
    if (!m_view)
        return format;
    if (const std::optional<EmbedLook> look = m_view->embedLook(attributes)) {
        format.setProperty(kEmbedLabelProperty, look->label);
        format.setProperty(kEmbedStruckProperty, look->struck);
        // A colour of 0 stands for none, and drawObject then tints the chip grey.
        if (look->color != 0)
            format.setProperty(kEmbedColorProperty, look->color);
        format.setToolTip(look->description);
    }
    return format;
}

// View, key and document may be set in whatever order: each setter calls attach, which does
// nothing beyond clearing the old wiring until all three are there.
void BlockTextBridge::setView(BlockEditorView *view)
{
    if (m_view == view)
        return;
    m_view = view;
    attach();
    emit viewChanged();
}

void BlockTextBridge::setEdit(QQuickItem *edit)
{
    if (m_edit == edit)
        return;
    // The former item must lose the filter, or its events would go on passing through this bridge.
    if (m_edit)
        m_edit->removeEventFilter(this);
    m_edit = edit;
    if (edit)
        edit->installEventFilter(this);
    emit editChanged();
}

// Accepting a ShortcutOverride tells Qt to deliver the key as an ordinary key press instead of
// triggering a shortcut. Whether text is selected is passed along because a command's claim may
// depend on it.
bool BlockTextBridge::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && watched == m_edit && m_view) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool selects = !m_edit->property("selectedText").toString().isEmpty();
        if (m_view->claimsShortcut(m_key, key->key(), int(key->modifiers()), selects)) {
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void BlockTextBridge::setBlockKey(const QString &key)
{
    if (m_key == key)
        return;
    m_key = key;
    attach();
    emit blockKeyChanged();
}

void BlockTextBridge::setDocument(QQuickTextDocument *document)
{
    if (m_document == document)
        return;
    m_document = document;
    attach();
    emit documentChanged();
}

// An empty result, be it for a missing node, another block type or a language that is not a text,
// turns code colouring off in the highlighter.
QString BlockTextBridge::codeLanguage() const
{
    const editor::Node *node = m_view ? m_view->nodeForKey(m_key) : nullptr;
    if (!node || node->type() != QLatin1String("code"))
        return {};
    const auto language = node->data().find("language");
    return language != node->data().end() && language->is_string() ? jsonString(*language) : QString();
}

int BlockTextBridge::embedAt(qreal x, qreal y) const
{
    QTextDocument *document = textDocument();
    if (!document)
        return -1;
    const int position = document->documentLayout()->hitTest(QPointF(x, y), Qt::ExactHit);
    if (position < 0)
        return -1;
    QTextCursor cursor(document);
    cursor.setPosition(position);
    // A cursor reports the format of the character before it, so it steps over the hit character
    // to read that one's format and not its neighbour's.
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    return cursor.charFormat().objectType() == kEmbedObjectType ? position : -1;
}

QTextDocument *BlockTextBridge::textDocument() const
{
    return m_document ? m_document->textDocument() : nullptr;
}

// Drops the old wiring before checking whether new wiring is possible, so a bridge that lost its
// view, document or key no longer reacts to the former ones. Deleting the highlighter also ends
// the colour connections that have it as receiver.
void BlockTextBridge::attach()
{
    disconnect(m_contents);
    disconnect(m_transactions);
    disconnect(m_highlights);
    disconnect(m_embeds);
    delete m_highlighter;
    QTextDocument *document = textDocument();
    if (!m_view || !document || m_key.isEmpty())
        return;
    // Registered ahead of the reload below, which may insert chips that the layout has to measure.
    document->documentLayout()->registerHandler(kEmbedObjectType, new EmbedChip(document));
    m_contents = connect(document, &QTextDocument::contentsChanged, this, &BlockTextBridge::onContentsChanged);
    // This fires for transactions on other blocks too; reload compares text and attributes first,
    // so those cost no new layout here.
    m_transactions = connect(&m_view->state(), &editor::EditorState::transactionApplied, this,
                             [this](const editor::TransactionEvent &event) {
                                 if (event.phase != editor::TransactionEvent::Phase::After)
                                     return;
                                 reload();
                                 // A code block given another language is coloured again.
                                 if (const QString language = codeLanguage(); language != m_language && m_highlighter) {
                                     // A new language leaves the text as it was, so nothing in the
                                     // document would make the highlighter run by itself.
                                     m_language = language;
                                     m_highlighter->rehighlight();
                                 }
                             });
    // Forced, because the document may still hold the text of the block shown before, and m_shown
    // may describe that one.
    reload(true);
    m_highlighter = new HighlightLayer(
        document, [this] { return m_view ? m_view->highlightsIn(m_key) : std::vector<TextHighlight>{}; },
        [this] { return std::pair(m_highlightColor, m_currentHighlightColor); },
        [this] { return std::pair(codeLanguage(), m_codeColors); });
    m_language = codeLanguage();
    m_drawnMarks = !m_view->highlightsIn(m_key).empty();
    m_highlights = connect(m_view, &BlockEditorView::highlightsChanged, this, &BlockTextBridge::redrawHighlights);
    // New chip looks (a renamed or deleted item, another appearance): the chips are drawn again,
    // the text untouched.
    m_embeds = connect(m_view, &BlockEditorView::embedsChanged, this, &BlockTextBridge::redrawChips);
    connect(this, &BlockTextBridge::highlightColorsChanged, m_highlighter, &QSyntaxHighlighter::rehighlight,
            Qt::UniqueConnection);
    connect(this, &BlockTextBridge::codeColorsChanged, m_highlighter, &QSyntaxHighlighter::rehighlight,
            Qt::UniqueConnection);
}

void BlockTextBridge::redrawHighlights()
{
    // A row without marks before or after needs no new pass over its text.
    const bool marked = m_view && !m_view->highlightsIn(m_key).empty();
    // The remembered state gives the backgrounds one last pass when marks vanish: marked is false
    // but m_drawnMarks true, so they are cleared, and the next call with no marks does nothing.
    if (m_highlighter && (marked || m_drawnMarks))
        m_highlighter->rehighlight();
    m_drawnMarks = marked;
}

// Three outcomes: equal text and attributes leave the document alone, equal text with other
// attributes is restyled, and different text is written anew. With force the comparison is left
// out and the text is always rewritten, which costs the caret and selection.
void BlockTextBridge::reload(bool force)
{
    QTextDocument *document = textDocument();
    const editor::Node *node = m_view ? m_view->nodeForKey(m_key) : nullptr;
    if (!document || !node)
        return;
    const editor::Delta delta = node->delta();
    if (!force && toEditorText(document->toRawText()) == delta.plainText()) {
        // Typed text is shown already; a change of attributes alone is drawn in place, so the
        // TextEdit keeps its caret and selection.
        if (delta != m_shown && !(m_typed && delta == *m_typed))
            restyle(*document, delta);
        m_shown = delta;
        return;
    }
    m_shown = delta;
    // Each removal and insertion below reports a content change; without the flag,
    // onContentsChanged would take the half-written text for typing and send it to the state.
    m_writing = true;
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    for (const auto &op : delta.ops()) {
        if (op.isInsert())
            cursor.insertText(op.text, styled(op.attributes));
    }
    m_writing = false;
    if (m_lineHeight > 0)
        applyLineHeight(*document);
}

void BlockTextBridge::setLineHeight(qreal lineHeight)
{
    // qFuzzyCompare is relative and does not work against 0, which is a regular value here, so
    // both sides are moved up by 1: 0 and 24 are compared as 1 and 25.
    if (qFuzzyCompare(m_lineHeight + 1, lineHeight + 1))
        return;
    m_lineHeight = lineHeight;
    if (QTextDocument *document = textDocument())
        applyLineHeight(*document);
    emit lineHeightChanged();
}

// Merging touches the line height alone and keeps the other block properties. A height of 0 writes
// single height explicitly, which undoes a fixed one set earlier.
void BlockTextBridge::applyLineHeight(QTextDocument &document)
{
    m_writing = true;
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    if (m_lineHeight > 0)
        format.setLineHeight(m_lineHeight, QTextBlockFormat::FixedHeight);
    else
        format.setLineHeight(0, QTextBlockFormat::SingleHeight);
    cursor.mergeBlockFormat(format);
    m_writing = false;
}

// The document must already hold exactly the delta's text, as positions are counted from its
// inserts: "ab" and "cde" style 0 to 2 and 2 to 5. Formats are replaced and not merged, so an
// attribute taken away disappears from the text.
void BlockTextBridge::restyle(QTextDocument &document, const editor::Delta &delta)
{
    m_writing = true;
    QTextCursor cursor(&document);
    int at = 0;
    for (const auto &op : delta.ops()) {
        if (!op.isInsert())
            continue;
        cursor.setPosition(at);
        cursor.setPosition(at + int(op.text.size()), QTextCursor::KeepAnchor);
        cursor.setCharFormat(styled(op.attributes));
        at += int(op.text.size());
    }
    m_writing = false;
}

// The signal also comes for changes of format alone, and these end at the text comparison.
// Otherwise the old text in the node is compared with the new text in the document, so the node
// must not have been updated before this runs.
void BlockTextBridge::onContentsChanged()
{
    if (m_writing || !m_view)
        return;
    editor::Node *node = m_view->nodeForKey(m_key);
    QTextDocument *document = textDocument();
    if (!node || !document)
        return;
    const QString now = toEditorText(document->toRawText());
    const QString before = node->delta().plainText();
    if (now == before)
        return;
    // The TextEdit has already taken the change, so the block's text is written back over it.
    if (m_view->readOnly()) {
        reload(true);
        return;
    }
    // What changed: the stretch between the common start and the common end.
    qsizetype prefix = 0;
    while (prefix < now.size() && prefix < before.size() && now[prefix] == before[prefix])
        ++prefix;
    // The suffix may not reach into the prefix. Going from "aa" to "aaa", the prefix is 2 and
    // nothing is left of the old text, so the suffix stays 0 and one "a" is inserted; without the
    // bound it would count 2 and the removed length would be -2.
    qsizetype suffix = 0;
    while (suffix < now.size() - prefix && suffix < before.size() - prefix
           && now[now.size() - 1 - suffix] == before[before.size() - 1 - suffix])
        ++suffix;
    const QString inserted = now.mid(prefix, now.size() - prefix - suffix);
    // An overwrite is one insertion and one removal: "cat" to "cut" has a prefix and suffix of 1,
    // so "u" goes in and 1 character goes out.
    const qsizetype removed = before.size() - prefix - suffix;

    editor::EditorState &state = m_view->state();
    const editor::NodePath path = node->path();
    // Asked before the transaction is applied, while the state still describes the text as it was
    // before the typing.
    const Json attributes = state.typedTextAttributes({path, prefix});
    editor::Transaction transaction = state.transaction();
    transaction.replaceText(path, prefix, removed, inserted, attributes);
    transaction.selectionAfter = editor::Selection::collapsed(path, prefix + inserted.size());
    // The TextEdit holds the typed text already and styles it below: the reload that the change
    // sets off restyles the block only when it became something else (a pass that made a chip).
    m_typed = m_shown.compose(editor::Delta().retain(prefix).insert(inserted, attributes).remove(removed));
    state.apply(transaction);
    // Valid only for the reload inside apply; if kept, a later change leading to the same delta
    // would be left undrawn.
    m_typed.reset();

    // The typed text takes the editor's attributes, not those the TextEdit copied from its
    // neighbour (after a chip, that would make the typed text a chip).
    // Mostly it copied the same ones, and a format set again would lay the block out a second time.
    const QTextCharFormat format = styled(attributes);
    if (formattedAs(*document, int(prefix), int(prefix + inserted.size()), format))
        return;
    m_writing = true;
    QTextCursor cursor(document);
    cursor.setPosition(int(prefix));
    cursor.setPosition(int(prefix + inserted.size()), QTextCursor::KeepAnchor);
    // After a pure deletion the selection is empty, and this sets only the local cursor's format,
    // not that of the text.
    cursor.setCharFormat(format);
    m_writing = false;
}

} // namespace quellory

#include "block_text_bridge.moc"
