/*
 * Brings clipboard content into the document by the first route that fits. pasteFromClipboard
 * reads the formats up front, then choosePasteRoute tries a link over the selection, the editor's
 * own blocks, HTML, Markdown and plain text in that order. A route that declines leaves the paste
 * to the next one. Own blocks, HTML and Markdown go through insertPastedBlocks, which cleans and
 * trims them, while plain text goes straight to insertBlocks. If no route took the paste, an image
 * read may be started, which can finish after the call has returned.
 */
#include "features/editor/clipboard/editor_paste.h"

#include "features/editor/public/editor_clipboard.h"
#include "features/editor/public/links.h"
#include "features/editor/conversions/pasted_html_cleanup.h"
#include "features/editor/public/document_loading.h"
#include "features/editor/document/mention_markup.h"
#include "features/editor/public/stored_document.h"
#include "platform/async/detach.h"
#include "platform/editor/editor_state.h"
#include "platform/editor/paste_blocks.h"
#include "platform/log/log.h"

#include <QMimeData>
#include <QRegularExpression>

namespace quellory {

using editor::Delta;
using editor::DeltaOp;
using editor::EditorState;
using editor::Node;

namespace {

// With Unicode properties on, \s also matches a no-break space and \d also matches digits of other
// scripts.
QRegularExpression pattern(const QString &text)
{
    return QRegularExpression(text, QRegularExpression::UseUnicodePropertiesOption);
}

bool matchesAny(const QString &text, const std::vector<QRegularExpression> &patterns)
{
    return std::any_of(patterns.begin(), patterns.end(), [&](const auto &p) { return p.match(text).hasMatch(); });
}

// One malformed descendant at any depth rejects the whole block.
bool wellFormedTree(const Node &block)
{
    if (!isWellFormedBlock(block))
        return false;
    return std::all_of(block.children().begin(), block.children().end(),
                       [](const auto &child) { return wellFormedTree(*child); });
}

std::vector<const Node *> pointers(const BlockList &blocks)
{
    std::vector<const Node *> out;
    for (const auto &block : blocks)
        out.push_back(block.get());
    return out;
}

// The pointers handed on do not own the blocks, so the list has to stay alive until the editor
// call returns.
void insertBlocks(EditorState &state, const BlockList &blocks)
{
    if (blocks.size() == 1)
        editor::pasteSingleBlock(state, *blocks.front());
    else if (!blocks.empty())
        editor::pasteMultipleBlocks(state, pointers(blocks));
}

// Removes carriage returns anywhere and white space at the end, but keeps the indentation: "  a
// \r" becomes "  a".
QString cleanPastedLine(QString line)
{
    line.remove(QLatin1Char('\r'));
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    return line.left(end);
}

// Null without a selection. For a range it is the block where the range begins in document order,
// whichever way it was selected.
const Node *blockAtStart(const EditorState &state)
{
    return state.selection() ? state.document().nodeAt(state.selection()->normalized().start.path) : nullptr;
}

} // namespace

PasteDecoders::PasteDecoders() : markdown(documentFromMarkupText) {}

EditorClipboardRead readEditorClipboard(SystemEditorClipboard &clipboard)
{
    EditorClipboardRead read;
    SystemClipboard *system = clipboard.system();
    if (!system) {
        const QString text = clipboard.readPlainText();
        // A null string means that there was no text to read, so plainText stays unset. The images
        // stay unset too, which keeps pasteFromClipboard from starting an image read.
        if (!text.isNull())
            read.plainText = text;
        return read;
    }
    const QMimeData *item = system->contents();
    read.html = readClipboardFormat(item, QStringLiteral("text/html"));
    read.plainText = readClipboardFormat(item, QStringLiteral("text/plain"));
    read.blocksPayload = unwrapBlocksEnvelope(clipboard, readClipboardFormat(item, QString::fromLatin1(EditorBlocksFormat::typeId)));
    // The image bytes are not read here. The source just remembers the item, and reading waits
    // until no other route has taken the paste.
    read.images = mimeDataImageSource(item);
    return read;
}

// Hands out the payload only if the envelope names the current owner. Blocks copied under another
// owner are ignored, and the paste goes on with the HTML or text beside them.
std::optional<QString> unwrapBlocksEnvelope(const SystemEditorClipboard &clipboard, const std::optional<QString> &raw)
{
    const std::optional<QString> owner = clipboard.owner();
    if (!raw || !owner)
        return std::nullopt;
    // With exceptions switched off, malformed JSON comes back as a discarded value and is turned
    // down below.
    const Json envelope = Json::parse(raw->toStdString(), nullptr, false);
    if (envelope.is_discarded() || !envelope.is_object())
        return std::nullopt;
    const auto ownerKey = envelope.find("owner");
    const auto blocks = envelope.find("blocks");
    // Each key is compared with end before it is read, so the order of these conditions matters.
    if (ownerKey == envelope.end() || !ownerKey->is_string() || QString::fromStdString(ownerKey->get<std::string>()) != *owner
        || blocks == envelope.end() || !blocks->is_string())
        return std::nullopt;
    return QString::fromStdString(blocks->get<std::string>());
}

// All or nothing: one entry that is no object or holds a malformed block rejects the payload, so a
// damaged copy is never pasted in part. An empty result lets choosePasteRoute go on to the HTML.
std::optional<BlockList> parseBlockClipboardPayload(const std::optional<QString> &payload)
{
    try {
        if (!payload || payload->isEmpty())
            return std::nullopt;
        const Json decoded = parseJson(payload->toUtf8());
        if (!decoded.is_object() || decoded.value("schema", Json()) != Json(1) || !decoded.contains("nodes")
            || !decoded.at("nodes").is_array() || decoded.at("nodes").empty())
            return std::nullopt;
        BlockList blocks;
        for (const Json &item : decoded.at("nodes")) {
            if (!item.is_object())
                return std::nullopt;
            std::unique_ptr<Node> block = editor::nodeFromJson(item);
            if (!wellFormedTree(*block))
                return std::nullopt;
            blocks.push_back(std::move(block));
        }
        return blocks;
    } catch (const std::exception &error) {
        logLine(QStringLiteral("EditorBlocksFormat: payload rejected: ") + errorTypeName(error));
        return std::nullopt;
    }
}

PasteOutcome choosePasteRoute(EditorState &state, const std::optional<QString> &blocksPayload,
                              const std::optional<QString> &html, const std::optional<QString> &plainText,
                              const PasteDecoders &decoders)
{
    // This has to come first, since a copied address would otherwise replace the selected words
    // instead of linking them.
    if (plainText && pasteLinkOverSelection(state, *plainText))
        return PasteOutcome::link;
    if (std::optional<BlockList> blocks = parseBlockClipboardPayload(blocksPayload)) {
        if (replayBlocks(state, std::move(*blocks)))
            return PasteOutcome::internal;
    }
    if (html && !html->isEmpty()) {
        BlockList blocks;
        try {
            // If the decoder throws, blocks stays empty, the condition below fails and the plain
            // text gets its turn. An exception from the insertion itself is not caught here and
            // ends the paste in pasteFromClipboard.
            blocks = decoders.html(*html);
        } catch (const std::exception &error) {
            logLine(QStringLiteral("EditorPasteHandler: clipboard html decode failed: ") + errorTypeName(error));
        }
        // A lone image is left to the image route, which pastes the picture itself.
        if (!blocks.empty() && !isSingleImageBlock(blocks) && insertPastedBlocks(state, std::move(blocks)))
            return PasteOutcome::html;
    }
    // This is the result that lets pasteFromClipboard look for a picture. A clipboard that holds
    // an image and also some text therefore pastes the text.
    if (!plainText || plainText->isEmpty())
        return PasteOutcome::nothing;
    // In a code block the text stays literal: it is not read as Markdown, and addresses in it are
    // not turned into links.
    const bool inCode = selectionInCodeBlock(state);
    if (!inCode && sniffMarkdown(*plainText)) {
        // A Markdown reader that fails must not lose the paste: the text still goes in as it is.
        try {
            if (pasteMarkdown(state, *plainText, decoders))
                return PasteOutcome::markdown;
        } catch (const std::exception &error) {
            logLine(QStringLiteral("EditorPasteHandler: clipboard markdown decode failed: ") + errorTypeName(error));
        }
    }
    // Also reached when pasteMarkdown declined, so text that looked like Markdown goes in with its
    // marks.
    pastePlainText(state, *plainText, !inCode);
    return PasteOutcome::plainText;
}

PasteOutcome pasteFromClipboard(EditorState &state, SystemEditorClipboard &clipboard,
                                const PasteDecoders &decoders, const ClipboardImagePaste &images)
{
    if (!state.selection())
        return PasteOutcome::nothing;
    EditorClipboardRead read;
    try {
        read = readEditorClipboard(clipboard);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("EditorPasteHandler: clipboard read failed: ") + errorTypeName(error));
        // A failed read ends the paste at once, as does a failed route below. The image read is
        // for a clipboard in which the routes found nothing to paste.
        return PasteOutcome::nothing;
    }
    PasteOutcome outcome = PasteOutcome::nothing;
    try {
        outcome = choosePasteRoute(state, read.blocksPayload, stripCfHtmlHeader(read.html), read.plainText,
                                   decoders);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("EditorPasteHandler: paste failed: ") + errorTypeName(error));
        return PasteOutcome::nothing;
    }
    // The image read is detached, so the outcome is still nothing when a picture is on its way.
    if (outcome == PasteOutcome::nothing && images && read.images)
        detach(pasteClipboardImage(read.images, images), QStringLiteral("EditorPasteHandler.image"));
    return outcome;
}

// Turns the selected text into a link when the clipboard holds a single address, and leaves the
// words as they are. A false result means that the document was not touched.
bool pasteLinkOverSelection(EditorState &state, const QString &plainText)
{
    if (!state.selection() || state.selection()->isCollapsed())
        return false;
    const QString link = plainText.trimmed();
    if (link.isEmpty() || std::any_of(link.begin(), link.end(), [](QChar c) { return c.isSpace(); }) || !looksLikeLink(link))
        return false;
    const std::vector<FoundLink> found = findAutoLinks(link);
    // The address must be the entire text. For 20 characters the one link found has to run from 0
    // to 20; a match that ends at 19 declines the route.
    if (found.size() != 1 || found.front().start != 0 || found.front().end != link.size())
        return false;
    const editor::Selection range = state.selection()->normalized();
    const std::vector<Node *> touched = state.nodesIn(range);
    // One block without text or one code block in the range declines the whole route, rather than
    // linking just the blocks around it.
    if (std::any_of(touched.begin(), touched.end(), [](const Node *node) { return isNonTextOrCodeBlock(*node); }))
        return false;
    editor::Transaction transaction = state.transaction();
    for (const Node *node : touched) {
        const editor::NodePath path = node->path();
        const qsizetype from = path == range.start.path ? range.start.offset : 0;
        const qsizetype to = path == range.end.path ? range.end.offset : node->textLength();
        const Delta selected = node->delta().slice(from, to);
        for (const DeltaOp &op : selected.ops())
            if (opCarriesEmbed(op))
                return false;
        // The length is 0 when a range ends at offset 0 of its last block, and there is nothing to
        // format there. The link target is the url that findAutoLinks reports, not the pasted
        // text.
        if (to > from)
            transaction.formatText(path, from, to - from, Json{{"href", found.front().url.toStdString()}});
    }
    // Keeps the words selected after they have been linked.
    transaction.selectionAfter = state.selection();
    state.apply(transaction);
    return true;
}

// Turns a failure into false, so choosePasteRoute can still try the HTML or the text from the same
// clipboard.
bool replayBlocks(EditorState &state, BlockList blocks)
{
    try {
        return insertPastedBlocks(state, std::move(blocks));
    } catch (const std::exception &error) {
        logLine(QStringLiteral("EditorPasteHandler: blocks replay failed: ") + errorTypeName(error));
        return false;
    }
}

bool insertPastedBlocks(EditorState &state, BlockList blocks)
{
    // Cleaning comes before trimming, so that trimming also sees blocks at the edges which the
    // cleaning has emptied. If nothing is left, the false result sends the paste to the next
    // route.
    sanitizePastedBlocks(blocks);
    trimEmptyEdgeBlocks(blocks);
    if (blocks.empty())
        return false;
    insertBlocks(state, blocks);
    return true;
}

bool pasteMarkdown(EditorState &state, const QString &text, const PasteDecoders &decoders)
{
    editor::Document document = decoders.markdown(text);
    BlockList blocks;
    // Takes the first child until the root is empty, which moves the blocks out of the document
    // and keeps their order.
    while (document.root().childCount() > 0)
        blocks.push_back(document.root().takeChild(0));
    // A lone heading or list item becomes a block only in place of a whole paragraph. Pasted into
    // the middle of a sentence, "# Title" is declined here and goes in as plain text. A lone
    // paragraph, such as "**bold**", is not held back.
    if (blocks.size() == 1 && blocks.front()->type() != QLatin1String("paragraph") && !wholeParagraphSelected(state))
        return false;
    autoLinkTextDelta(blocks);
    return insertPastedBlocks(state, std::move(blocks));
}

void pastePlainText(EditorState &state, const QString &text, bool detectLinks)
{
    BlockList blocks;
    // Each line becomes a paragraph, and empty lines count: "a\n\nb" gives three, the middle one
    // empty. This route skips insertPastedBlocks, so empty lines at the start and end stay as
    // well.
    for (const QString &line : text.split(QLatin1Char('\n')))
        blocks.push_back(editor::makeTextNode(QStringLiteral("paragraph"), Delta().insert(cleanPastedLine(line))));
    if (detectLinks)
        autoLinkTextDelta(blocks);
    insertBlocks(state, blocks);
}

// Used for text of one line, where a stray mark is easily mistaken for Markdown. List numbers have
// at most three digits, so "2024. A year" is no list. Emphasis must hug its words and stand apart
// from others, so "2 * 3 * 4" and "snake_case_name" do not match.
bool looksLikeMarkdownStrict(const QString &line)
{
    static const std::vector<QRegularExpression> patterns{
        pattern(QStringLiteral("^#{1,6}\\s+\\S")),
        pattern(QStringLiteral("^[-*+]\\s+\\S")),
        pattern(QStringLiteral("^\\d{1,3}\\.\\s+\\S")),
        pattern(QStringLiteral("^>\\s+\\S")),
        pattern(QStringLiteral("\\*\\*[^\\s*](?:[^*]*[^\\s*])?\\*\\*")),
        pattern(QStringLiteral("(?:^|\\s)__[^\\s_](?:[^_]*[^\\s_])?__(?=\\s|$|[.,;:!?])")),
        pattern(QStringLiteral("(?:^|\\s)([*_])[^\\s*_](?:[^*_]*[^\\s*_])?\\1(?=\\s|$|[.,;:!?])")),
        pattern(QStringLiteral("`[^`\\s][^`]*`")),
        pattern(QStringLiteral("\\[[^\\]]+\\]\\([^)\\s]+\\)")),
    };
    return matchesAny(line, patterns);
}

bool sniffMarkdown(const QString &text)
{
    // Trailing white space goes first, so "# Title" followed by a line break is still judged as a
    // single line by the strict patterns.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    const QStringList lines = text.left(end).split(QLatin1Char('\n'));
    if (lines.size() == 1)
        return looksLikeMarkdownStrict(lines.front().trimmed());

    static const QRegularExpression heading = pattern(QStringLiteral("^#{1,6}\\s+\\S"));
    // Looser than the strict patterns, for instance with numbers of any length, because a list
    // needs a second kind of mark to count.
    static const std::vector<QRegularExpression> list{pattern(QStringLiteral("^[-*+]\\s+\\S")),
                                                      pattern(QStringLiteral("^\\d+\\.\\s+\\S")),
                                                      pattern(QStringLiteral("^[-*+]\\s+\\[[ xX]\\]\\s+"))};
    static const QRegularExpression rule = pattern(QStringLiteral("^[-*_]{3,}\\s*$"));
    static const std::vector<QRegularExpression> inlineMarks{
        pattern(QStringLiteral("\\*\\*.+?\\*\\*")), pattern(QStringLiteral("__.+?__")), pattern(QStringLiteral("`.+?`")),
        pattern(QStringLiteral("\\[.+?\\]\\(.+?\\)"))};
    bool hasHeading = false, hasList = false, hasQuote = false, hasFence = false, hasRule = false, hasInline = false;
    for (const QString &line : lines) {
        qsizetype lead = 0;
        while (lead < line.size() && line.at(lead).isSpace())
            ++lead;
        // Without the indentation, nested list items and indented quotes are recognized by
        // patterns that are tied to the start of the line.
        const QString s = line.mid(lead);
        hasHeading = hasHeading || heading.match(s).hasMatch();
        hasList = hasList || matchesAny(s, list);
        hasQuote = hasQuote || s.startsWith(QLatin1String("> "));
        hasFence = hasFence || s.startsWith(QLatin1String("```"));
        hasRule = hasRule || rule.match(s).hasMatch();
        hasInline = hasInline || matchesAny(line, inlineMarks);
        // Counts kinds of marks, not lines. Ten lines starting with "- " make one kind and are not
        // enough, while one such line and a "**bold**" anywhere in the text make two.
        if (int(hasHeading) + int(hasList) + int(hasQuote) + int(hasFence) + int(hasRule) + int(hasInline) >= 2)
            return true;
    }
    // A heading or a code fence is enough by itself. A list, a quote, a rule or inline marks alone
    // leave the text plain.
    return hasHeading || hasFence;
}

// The block where the selection starts decides: a range from a paragraph into a code block does
// not count as being in code.
bool selectionInCodeBlock(const EditorState &state)
{
    const Node *block = blockAtStart(state);
    return block && block->type() == QLatin1String("code");
}

// A caret in an empty paragraph counts as well, since its range of 0 equals a text length of 0. A
// lone Markdown heading can therefore be pasted onto an empty line.
bool wholeParagraphSelected(const EditorState &state)
{
    if (!state.selection() || !state.selection()->isSingleBlock())
        return false;
    const editor::Selection range = state.selection()->normalized();
    const Node *block = state.document().nodeAt(range.start.path);
    return block && block->hasDelta() && block->type() == QLatin1String("paragraph")
        && range.end.offset - range.start.offset == block->textLength();
}

// An image together with other blocks is no lone image, so choosePasteRoute still inserts it
// through the HTML route.
bool isSingleImageBlock(const BlockList &blocks)
{
    return blocks.size() == 1 && blocks.front()->type() == QLatin1String("image");
}

} // namespace quellory
