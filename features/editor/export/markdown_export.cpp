#include "features/editor/public/markdown_export.h"

#include "features/editor/conversions/block_parsers.h"
#include "features/editor/document/mention_markup.h"
#include "features/editor/export/block_data.h"
#include "platform/editor/codecs/markdown_decoder.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <map>

namespace quellory {

using editor::Delta;
using editor::Node;

namespace {

QString inlineText(const Node &block)
{
    // A block without text (a "code" block stored without "delta" included) writes the empty text.
    return mentionAwareDeltaToMarkdown(block.delta());
}

QString trimmedEnd(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return text;
}

// Which lines belong to a fenced code block the inline writer put there (fences included): they are
// written as they stand. Text never starts a line with a bare fence, its backticks and tildes are
// escaped.
std::vector<bool> fencedLines(const QStringList &lines)
{
    static const QRegularExpression fenceLine(QStringLiteral("^ {0,3}(`{3,}|~{3,})[ \\t]*$"));
    std::vector<bool> code(std::size_t(lines.size()), false);
    QString open;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch fence = fenceLine.match(lines[i]);
        const bool isFence = fence.hasMatch();
        if (open.isEmpty() && isFence) {
            open = fence.captured(1);
        } else if (!open.isEmpty() && isFence && fence.captured(1).startsWith(open)) {
            code[std::size_t(i)] = true;
            open.clear();
            continue;
        }
        code[std::size_t(i)] = !open.isEmpty();
    }
    return code;
}

// Every non-empty line with `indent` in front; empty lines stay empty and a final "\n" is kept.
QString indentedLines(const QString &text, const QString &indent)
{
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        if (!line.isEmpty())
            line.prepend(indent);
    return lines.join(u'\n');
}

QString lineEndWhenFollowed(const Node &block)
{
    return block.nextSibling() ? QStringLiteral("\n") : QString();
}

QString children(const Node &block)
{
    return encodeChildBlocks(block.children(), true);
}

bool insideTable(const Node &block)
{
    for (const Node *node = &block; node; node = node->parent())
        if (node->type() == QLatin1String("table"))
            return true;
    return false;
}

// A reader drops the white space a line of text starts with (or takes four spaces for code): a
// first space or tab is written as a character reference. A blank line stays blank.
QString keptLeadingSpace(const QString &line)
{
    if (line.trimmed().isEmpty())
        return line;
    if (line.startsWith(u' '))
        return QStringLiteral("&#32;") + line.mid(1);
    if (line.startsWith(u'\t'))
        return QStringLiteral("&#9;") + line.mid(1);
    return line;
}

// The lines of a block's inline text, each kept from starting another block, joined by `joint`. An
// empty line would end the block: the line feed it stands for is written as a character reference
// at the end of the line before (at the start of the next one when it comes first).
QString blockLines(const QString &markdown, const QString &joint = QStringLiteral("\n"))
{
    const QStringList lines = markdown.split(u'\n');
    const std::vector<bool> code = fencedLines(lines);
    QStringList out;
    QString pending;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool literal = code[std::size_t(i)];
        if (!literal && lines[i].trimmed().isEmpty() && i + 1 < lines.size()) {
            (out.isEmpty() ? pending : out.last()) += QStringLiteral("&#10;");
            continue;
        }
        out << (literal ? lines[i] : pending + escapeMarkdownLineStart(keptLeadingSpace(lines[i])));
        pending.clear();
    }
    return out.join(joint);
}

// Whether the text, written as it stands, is read as a raw HTML block: the reader keeps such a
// block as a paragraph of its source, so that paragraph is written back unescaped.
bool readsAsHtmlBlock(const QString &text)
{
    // Such a block starts with "<" after at most three spaces.
    static const QRegularExpression start(QStringLiteral("^ {0,3}<"));
    if (!start.match(text).hasMatch())
        return false;
    const MarkdownBlocks read = markdownBlocks(text);
    return read.blocks.size() == 1 && read.htmlBlocks.count(read.blocks.front().get());
}

QString encodeParagraph(const Node &block)
{
    // A cell holds inline text only: nothing in it can start a block.
    if (insideTable(block))
        return inlineText(block) + children(block);
    const QString raw = mentionAwareDeltaToMarkdown(block.delta(), MarkdownText::raw);
    const QString text = readsAsHtmlBlock(raw) ? raw : blockLines(inlineText(block));
    return text + u'\n' + children(block);
}

// A heading's text, with a backslash before a final run of "#" that would be read as a closing one.
QString headingText(const Node &block)
{
    QString text = inlineText(block);
    qsizetype run = text.size();
    while (run > 0 && text.at(run - 1) == u'#')
        --run;
    if (run < text.size() && (run == 0 || text.at(run - 1) == u' ' || text.at(run - 1) == u'\t'))
        text.insert(run, u'\\');
    return text;
}

QString encodeHeading(const Node &block)
{
    // Markdown has six heading levels; a stored level outside them is written as the nearest one.
    const int level = int(std::clamp<qint64>(dataInteger(block, "level").value_or(1), 1, 6));
    const QString text = headingText(block);
    // A heading of several lines is underlined, the only form whose text can hold line breaks.
    if (level <= 2 && text.contains(u'\n') && !text.trimmed().isEmpty())
        return blockLines(text) + u'\n' + QString(3, level == 1 ? u'=' : u'-') + lineEndWhenFollowed(block);
    return QString(level, u'#') + u' ' + text + lineEndWhenFollowed(block);
}

// A list item: the marker, the item's text with its further lines indented to where the text
// starts (`width` columns, the list marker's; a to-do's box is part of its text), and the children.
// A tab reaches the text of markers up to four columns wide; under a wider one ("100. ") the
// children are indented with spaces, or they would fall out of the item.
QString listItem(const QString &marker, qsizetype width, const Node &block)
{
    const QString text = marker + blockLines(inlineText(block), u'\n' + QString(width, u' ')) + u'\n';
    if (width <= 4)
        return text + children(block);
    return text + indentedLines(encodeChildBlocks(block.children(), false), QString(width, u' '));
}

QString encodeBullet(const Node &block)
{
    return listItem(QStringLiteral("* "), 2, block);
}

// A numbered item whose start number differs from the item before it begins a list of its own (the
// reader gives every item of a list the list's start). Markdown starts a new list where the marker
// changes, so neighbouring lists take "." and ")" in turn.
QChar numberDelimiter(const Node &block)
{
    bool parenthesis = false;
    for (const Node *item = &block; const Node *before = item->previousSibling(); item = before) {
        if (before->type() != QLatin1String("numbered_list"))
            break;
        parenthesis ^= dataInteger(*before, "number") != dataInteger(*item, "number");
    }
    return parenthesis ? u')' : u'.';
}

QString encodeNumbered(const Node &block)
{
    const QString marker =
        QString::number(dataInteger(block, "number").value_or(1)) + numberDelimiter(block) + u' ';
    return listItem(marker, marker.size(), block);
}

QString encodeTodo(const Node &block)
{
    return listItem(dataTrue(block, "checked") ? QStringLiteral("- [x] ") : QStringLiteral("- [ ] "), 2,
                    block);
}

// The blocks held in a quote or callout (code, tables, callouts), inside it: each one's lines
// behind "> ", after a line of ">" so that it is not read as part of the text before it.
QString quotedChildren(const Node &block)
{
    QString out;
    for (const auto &child : block.children()) {
        out += QStringLiteral(">\n");
        for (const QString &line : trimmedEnd(encodeExportBlock(*child)).split(u'\n'))
            out += line.isEmpty() ? QStringLiteral(">\n") : QStringLiteral("> ") + line + u'\n';
    }
    return out;
}

QString encodeQuote(const Node &block)
{
    // A quote holding a raw HTML block keeps its lines as they are: a hard break would be HTML text.
    const QString raw = trimmedEnd(mentionAwareDeltaToMarkdown(block.delta(), MarkdownText::raw));
    const QString text =
        readsAsHtmlBlock(raw)
            ? QStringLiteral("> ") + QString(raw).replace(u'\n', QStringLiteral("\n> ")) + u'\n'
            : quoteLines(block.delta());
    return text + quotedChildren(block);
}

bool whollyBold(const Delta &delta)
{
    return !delta.ops().empty() && std::all_of(delta.ops().begin(), delta.ops().end(), [](const editor::DeltaOp &op) {
        return op.attributes.is_object() && op.attributes.value("bold", false) == true;
    });
}

// A callout as a marked quote, "> [!tip] Title": a first line wholly in bold is its title, written
// after the marker without the bold (it reads back bold); otherwise the marker stands on a line of
// its own above the text. Its kind comes back from the marker's word.
QString encodeCallout(const Node &block)
{
    const QString marker = QStringLiteral("[!") +
                           calloutMarkerWord(dataString(block, "calloutType"), dataString(block, "icon")) + u']';
    const Delta &text = block.delta();
    const qsizetype lineEnd = text.plainText().indexOf(u'\n');
    const qsizetype titleLength = lineEnd < 0 ? text.length() : lineEnd;
    if (titleLength > 0 && whollyBold(text.slice(0, titleLength))) {
        Json plain = Json::object();
        plain["bold"] = nullptr;
        return quoteLines(text.compose(Delta().retain(titleLength, plain)), marker + u' ') + quotedChildren(block);
    }
    Delta lines;
    lines.insert(QStringLiteral("\n"));
    for (const editor::DeltaOp &op : text.ops())
        lines.push(op);
    return quoteLines(lines, marker) + quotedChildren(block);
}

QString encodeCode(const Node &block)
{
    const QString label = dataString(block, "label");
    const QString heading = label.isEmpty() ? QString() : QStringLiteral("**") + label + QStringLiteral("**\n");
    // Code is written as it is: the fence, not escaping, keeps it from being read as Markdown.
    const QString code = mentionAwareDeltaToMarkdown(block.delta(), MarkdownText::raw);
    const QString language = dataString(block, "language");
    const QString fence = markdownCodeFence(code, language);
    return heading + fence + language + u'\n' + code + u'\n' + fence + lineEndWhenFollowed(block);
}

QString encodeItemCard(const Node &block)
{
    const auto label = block.data().find("label");
    const QString labelText = label == block.data().end() ? QStringLiteral("Label") : jsonString(*label);
    const QString example = dataString(block, "example");
    return QStringLiteral("**") + labelText + QStringLiteral("**: ") + inlineText(block) +
           (example.isEmpty() ? QString() : QStringLiteral("\n  _") + example + u'_') + lineEndWhenFollowed(block);
}

QString encodeToggle(const Node &block)
{
    const QString body = trimmedEnd(encodeChildBlocks(block.children(), false));
    return QStringLiteral("<details") + (dataTrue(block, "collapsed") ? QString() : QStringLiteral(" open")) +
           QStringLiteral(">\n<summary>") +
           escapeHtmlText(mentionAwareDeltaToMarkdown(block.delta(), MarkdownText::insideHtml)) +
           QStringLiteral("</summary>\n") + (body.isEmpty() ? QString() : u'\n' + body + u'\n') +
           QStringLiteral("\n</details>\n") + lineEndWhenFollowed(block);
}

QString encodeTask(const Node &block)
{
    const QString taskId = dataString(block, "task_id");
    if (taskId.isEmpty())
        return {};
    // The task's live state is not looked up: the box is always unchecked.
    const QString title = dataString(block, "title");
    const QString label = isBracketFreeLabel(title)
                              ? QStringLiteral("[@") + title + QStringLiteral("](task:") + taskId + u')'
                              : title;
    return QStringLiteral("- [ ] ") + label + lineEndWhenFollowed(block);
}

QString encodeImage(const Node &block)
{
    return QStringLiteral("![](") + dataString(block, "url") + u')';
}

// The positions, in order, that the table's cells take within its stated length.
std::vector<qint64> positionsPresent(const Node &table, const char *key, qint64 length)
{
    std::vector<qint64> positions;
    for (const auto &cell : table.children())
        if (const auto position = dataInteger(*cell, key); position && *position >= 0 && *position < length)
            positions.push_back(*position);
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

// The grid runs over the rows and columns that cells stand in, never over the stated lengths alone:
// a table whose "rowsLen" and "colsLen" claim far more than it holds is written with what it holds.
QString encodeTable(const Node &block)
{
    const std::vector<qint64> rows =
        positionsPresent(block, "rowPosition", dataInteger(block, "rowsLen").value_or(0));
    const std::vector<qint64> columns =
        positionsPresent(block, "colPosition", dataInteger(block, "colsLen").value_or(0));
    if (rows.empty() || columns.empty())
        return {};
    std::map<std::pair<qint64, qint64>, const Node *> cells;
    for (const auto &cell : block.children()) {
        const auto row = dataInteger(*cell, "rowPosition");
        const auto column = dataInteger(*cell, "colPosition");
        if (row && column)
            cells.emplace(std::pair(*row, *column), cell.get());
    }
    QString text;
    for (const qint64 row : rows) {
        for (const qint64 column : columns) {
            const auto cell = cells.find({row, column});
            // A pipe in the text would end the cell, a line feed the row: a row is one line.
            const QString cellText =
                u'|' + (cell != cells.end() ? encodeChildBlocks(cell->second->children(), false) : QString())
                           .replace(u'|', QStringLiteral("\\|"))
                           .replace(u'\n', u' ');
            text += cellText == QLatin1String("|") ? QStringLiteral("| ") : cellText;
        }
        text += QStringLiteral("|\n");
    }
    text.chop(1);
    QString separator;
    for (std::size_t column = 0; column + 1 < columns.size(); ++column)
        separator += QStringLiteral("|-");
    separator += QStringLiteral("|-|");
    QStringList lines = text.split(u'\n');
    lines.insert(1, separator);
    return lines.join(u'\n') + lineEndWhenFollowed(block);
}

QString encodeNothing(const Node &)
{
    // A table of contents has no text of its own; the loop skips it.
    return {};
}

QString encodeDivider(const Node &)
{
    return QStringLiteral("---\n");
}

enum class ListGroup { none, bullet, number, todo };

ListGroup listGroup(const Node &block)
{
    const QString &type = block.type();
    if (type == QLatin1String("bulleted_list"))
        return ListGroup::bullet;
    if (type == QLatin1String("numbered_list"))
        return ListGroup::number;
    if (type == QLatin1String("todo_list") || type == QLatin1String("task"))
        return ListGroup::todo;
    return ListGroup::none;
}

bool sameListGroup(const Node &a, const Node &b)
{
    const ListGroup group = listGroup(a);
    return group != ListGroup::none && group == listGroup(b);
}

} // namespace

const std::vector<MarkdownExportEncoder> &markdownExportEncoders()
{
    static const std::vector<MarkdownExportEncoder> encoders = {
        {QStringLiteral("paragraph"), encodeParagraph},   {QStringLiteral("heading"), encodeHeading},
        {QStringLiteral("bulleted_list"), encodeBullet},  {QStringLiteral("numbered_list"), encodeNumbered},
        {QStringLiteral("todo_list"), encodeTodo},        {QStringLiteral("quote"), encodeQuote},
        {QStringLiteral("callout"), encodeCallout},       {QStringLiteral("code"), encodeCode},
        {QStringLiteral("item_card"), encodeItemCard},    {QStringLiteral("toggle_list"), encodeToggle},
        {QStringLiteral("task"), encodeTask},             {QStringLiteral("toc"), encodeNothing},
        {QStringLiteral("image"), encodeImage},           {QStringLiteral("table"), encodeTable},
        {QStringLiteral("divider"), encodeDivider},
    };
    return encoders;
}

QString encodeExportBlock(const Node &block)
{
    for (const MarkdownExportEncoder &encoder : markdownExportEncoders())
        if (encoder.type == block.type())
            return encoder.encode(block);
    return {};
}

QString exportMarkdownBody(const editor::Document &document)
{
    QString out;
    for (const auto &block : document.root().children()) {
        const QString text = encodeExportBlock(*block);
        if (text.trimmed().isEmpty())
            continue;
        out += text;
        // The test looks at the next block even when that one turns out empty and is skipped.
        if (const Node *next = block->nextSibling(); next && !sameListGroup(*block, *next))
            out += u'\n';
    }
    return trimmedEnd(out);
}

QString exportMarkdownCopy(const editor::Document &document)
{
    // The plain description kept beside the document: no line feed after the last block, as
    // descriptions were always stored.
    return trimmedEnd(encodeChildBlocks(document.root().children(), false));
}

QString encodeChildBlocks(const std::vector<std::unique_ptr<Node>> &blocks, bool indent)
{
    QString out;
    for (const auto &block : blocks)
        out += encodeExportBlock(*block);
    return indent ? indentedLines(out, QStringLiteral("\t")) : out;
}

std::vector<Delta> splitTextLines(const Delta &delta)
{
    const QString text = delta.plainText();
    std::vector<Delta> lines;
    qsizetype start = 0;
    for (qsizetype feed = text.indexOf(u'\n'); feed >= 0; feed = text.indexOf(u'\n', start)) {
        lines.push_back(delta.slice(start, feed));
        start = feed + 1;
    }
    lines.push_back(delta.slice(start, text.size()));
    return lines;
}

QString quoteLines(const Delta &delta, const QString &prefix)
{
    QStringList lines = mentionAwareDeltaToMarkdown(delta).split(u'\n');
    while (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    const std::vector<bool> code = fencedLines(lines);
    QString out = QStringLiteral("> ") + prefix;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool literal = code[std::size_t(i)];
        QString line = lines[i];
        // The first line follows a non-empty prefix and cannot start a block.
        if (!literal && (i > 0 || prefix.isEmpty()))
            line = escapeMarkdownLineStart(line);
        out += line;
        if (i + 1 == lines.size())
            break;
        // Text lines end in a hard break; a fenced block's lines, and the line before one, end as
        // they are. A line's own final backslash, when nothing escapes it yet, is doubled so that it
        // reads literally before the hard break.
        if (!literal && !code[std::size_t(i + 1)])
            out +=
                editor::isBackslashEscaped(line, line.size()) ? QStringLiteral("\\\\") : QStringLiteral("\\");
        out += QStringLiteral("\n> ");
    }
    return out + u'\n';
}

QString escapeMarkdownLineStart(const QString &line)
{
    static const QRegularExpression orderedMarker(QStringLiteral("^( {0,3}\\d{1,9})[.)](?:[ \\t]|$)"));
    static const QRegularExpression blockMarker(QStringLiteral(
        "^( {0,3})(?:#{1,6}(?:[ \\t]|$)|>|[-+*](?:[ \\t]|$)|```|~~~|=+[ \\t]*$|-+[ \\t]*$|(?:-[ \\t]*){3,}$|"
        "(?:\\*[ \\t]*){3,}$|(?:_[ \\t]*){3,}$)"));
    if (const auto match = orderedMarker.match(line); match.hasMatch())
        return QString(line).insert(match.capturedEnd(1), u'\\');
    if (const auto match = blockMarker.match(line); match.hasMatch())
        return QString(line).insert(match.capturedEnd(1), u'\\');
    return line;
}

QString escapeHtmlText(const QString &text)
{
    QString out = text;
    out.replace(u'&', QStringLiteral("&amp;"));
    out.replace(u'<', QStringLiteral("&lt;"));
    out.replace(u'>', QStringLiteral("&gt;"));
    return out;
}

bool isBracketFreeLabel(const QString &text)
{
    return !text.isEmpty() && !text.contains(u'[') && !text.contains(u']');
}

} // namespace quellory
