#include "platform/editor/codecs/markdown_encoder.h"

#include "platform/editor/codecs/html_decoder.h"

#include <algorithm>

namespace quellory::editor {
namespace {

bool flag(const Json &attributes, const char *key)
{
    const auto found = attributes.find(key);
    return found != attributes.end() && found->is_boolean() && found->get<bool>();
}

bool isListType(const QString &type)
{
    return type == u"bulleted_list" || type == u"numbered_list" || type == u"todo_list";
}

QString indented(const QString &text, const QString &indent)
{
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        if (!line.isEmpty())
            line.prepend(indent);
    }
    return lines.join(u'\n');
}

std::optional<qint64> integerData(const Node &block, const char *key)
{
    const auto found = block.data().find(key);
    if (found == block.data().end() || !found->is_number_integer())
        return std::nullopt;
    return found->get<qint64>();
}

QString inlineOf(const Node &block, const MarkdownBlockContext &context)
{
    return context.inlineText ? context.inlineText(block.delta()) : markdownInline(block.delta());
}

QString listItem(const Node &block, const MarkdownBlockContext &context)
{
    QString marker = QStringLiteral("- ");
    if (block.type() == u"numbered_list") {
        marker = QString::number(context.number) + QStringLiteral(". ");
    } else if (block.type() == u"todo_list") {
        const auto checked = block.data().find("checked");
        const bool done = checked != block.data().end() && checked->is_boolean() && checked->get<bool>();
        marker = done ? QStringLiteral("- [x] ") : QStringLiteral("- [ ] ");
    }
    QString out = marker + inlineOf(block, context);
    const QString children = encodeMarkdownChildren(block, QString(block.type() == u"numbered_list" ? marker.size() : 2, u' '), context);
    if (!children.isEmpty())
        out += u'\n' + children;
    return out;
}

QString table(const Node &block, const MarkdownBlockContext &context)
{
    const int columns = int(std::clamp<qint64>(integerData(block, "colsLen").value_or(0), 0, 1000));
    const int rows = int(std::clamp<qint64>(integerData(block, "rowsLen").value_or(0), 0, 100000));
    QStringList lines;
    for (int row = 0; row < rows; ++row) {
        QStringList cells;
        for (int column = 0; column < columns; ++column) {
            const Node *cell = tableCellByOrder(const_cast<Node &>(block), column, row);
            cells << (cell ? encodeMarkdownChildren(*cell, QString(), context).replace(u'\n', u' ') : QString());
        }
        lines << QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |");
        if (row == 0)
            lines << QStringLiteral("|") + QStringList(columns, QStringLiteral(" --- ")).join(u'|') + QStringLiteral("|");
    }
    return lines.join(u'\n');
}

QString standardBlock(const Node &block, const MarkdownBlockContext &context)
{
    const QString &type = block.type();
    if (isListType(type))
        return listItem(block, context);
    QString out;
    if (type == u"heading") {
        const qint64 level = std::clamp<qint64>(integerData(block, "level").value_or(1), 1, 6);
        out = QString(level, u'#') + u' ' + inlineOf(block, context);
    } else if (type == u"quote") {
        QStringList lines = inlineOf(block, context).split(u'\n');
        for (QString &line : lines)
            line.prepend(QStringLiteral("> "));
        out = lines.join(u'\n');
    } else if (type == u"code") {
        const QString language = jsonString(block.data().value("language", Json()));
        out = QStringLiteral("```") + language + u'\n' + block.delta().plainText() + QStringLiteral("\n```");
    } else if (type == u"divider") {
        out = QStringLiteral("---");
    } else if (type == u"image") {
        out = QStringLiteral("![](") + jsonString(block.data().value("url", Json())) + u')';
    } else if (type == u"table") {
        return table(block, context);
    } else if (block.hasDelta()) {
        out = inlineOf(block, context);
    }
    const QString children = encodeMarkdownChildren(block, QString(), context);
    if (!children.isEmpty())
        out += (out.isEmpty() ? QString() : QStringLiteral("\n\n")) + children;
    return out;
}

QString encodeBlocks(const std::vector<const Node *> &blocks, const MarkdownBlockEncoders &encoders,
                     MarkdownInlineWriter inlineText)
{
    QString out;
    const Node *previous = nullptr;
    int number = 1;
    for (const Node *block : blocks) {
        const bool sameList = previous && isListType(block->type()) && previous->type() == block->type();
        if (block->type() == u"numbered_list")
            number = sameList ? number + 1 : int(integerData(*block, "number").value_or(1));
        const MarkdownBlockContext context{number, &encoders, inlineText};
        const auto encoder = std::find_if(encoders.begin(), encoders.end(),
                                          [&](const MarkdownBlockEncoder &e) { return e.type == block->type(); });
        const QString text = encoder != encoders.end() ? encoder->encode(*block, context) : standardBlock(*block, context);
        if (previous)
            out += sameList ? QStringLiteral("\n") : QStringLiteral("\n\n");
        out += text;
        previous = block;
    }
    return out;
}

} // namespace

QString markdownInline(const Delta &delta)
{
    QString out;
    for (const DeltaOp &op : delta.ops()) {
        if (!op.isInsert())
            continue;
        const Json &attributes = op.attributes.is_object() ? op.attributes : Json::object();
        QString text = op.text;
        if (const auto formula = attributes.find("formula"); formula != attributes.end() && formula->is_string()) {
            out += u'$' + jsonString(*formula) + u'$';
            continue;
        }
        if (flag(attributes, "code"))
            text = u'`' + text + u'`';
        if (flag(attributes, "strikethrough"))
            text = QStringLiteral("~~") + text + QStringLiteral("~~");
        if (flag(attributes, "underline"))
            text = QStringLiteral("<u>") + text + QStringLiteral("</u>");
        if (flag(attributes, "italic"))
            text = u'_' + text + u'_';
        if (flag(attributes, "bold"))
            text = QStringLiteral("**") + text + QStringLiteral("**");
        if (const auto href = attributes.find("href"); href != attributes.end() && href->is_string())
            text = u'[' + text + QStringLiteral("](") + jsonString(*href) + u')';
        out += text;
    }
    return out;
}

QString encodeMarkdownChildren(const Node &block, const QString &indent, const MarkdownBlockContext &context)
{
    std::vector<const Node *> children;
    for (const auto &child : block.children())
        children.push_back(child.get());
    static const MarkdownBlockEncoders none;
    return indented(encodeBlocks(children, context.encoders ? *context.encoders : none, context.inlineText), indent);
}

QString encodeMarkdown(const std::vector<const Node *> &blocks, const MarkdownBlockEncoders &first,
                       MarkdownInlineWriter inlineText)
{
    return encodeBlocks(blocks, first, inlineText);
}

} // namespace quellory::editor
