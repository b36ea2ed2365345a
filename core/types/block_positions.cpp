#include "core/types/block_positions.h"

#include "platform/log/log.h"

namespace quellory {

namespace {

qsizetype operationLength(const Json &operation)
{
    if (!operation.is_object())
        throw BlockReadError(QStringLiteral("TypeError"), "a delta operation is not an object");
    if (const auto insert = operation.find("insert"); insert != operation.end()) {
        if (insert->is_string())
            return jsonString(*insert).size();
        if (insert->is_object())
            return 1; // an embed (mention, tag, ...) stands for one character
        throw BlockReadError(QStringLiteral("TypeError"), "a delta insert is neither text nor an embed");
    }
    for (const char *key : {"retain", "delete"}) {
        if (const auto count = operation.find(key); count != operation.end()) {
            if (!count->is_number_integer() || count->get<qint64>() < 0)
                throw BlockReadError(QStringLiteral("TypeError"), "a delta count is not a whole number");
            return qsizetype(count->get<qint64>());
        }
    }
    throw BlockReadError(QStringLiteral("FormatError"), "a delta operation has no insert, retain or delete");
}

} // namespace

qsizetype blockTextLength(const BlockNode &node)
{
    const auto delta = node.attributes.is_object() ? node.attributes.find("delta") : node.attributes.end();
    if (!node.attributes.is_object() || delta == node.attributes.end() || !delta->is_array())
        return 0;
    qsizetype length = 0;
    for (const auto &operation : *delta)
        length += operationLength(operation);
    return length;
}

EditorPosition blockStartPosition(const BlockNode &node)
{
    return {node.path, 0};
}

EditorPosition blockEndPosition(const BlockNode &node)
{
    return {node.path, blockTextLength(node)};
}

bool hasReadableDelta(const BlockNode &node)
{
    if (!node.attributes.is_object())
        throw BlockReadError(QStringLiteral("TypeError"), "block attributes are not an object");
    const auto delta = node.attributes.find("delta");
    if (delta == node.attributes.end() || delta->is_null())
        return true;
    if (!delta->is_array())
        return false;
    blockTextLength(node); // throws for an operation that cannot be read
    return true;
}

ShapeCheckedBlockBuilder::ShapeCheckedBlockBuilder(std::shared_ptr<const BlockBuilder> inner,
                                                   BlockShapeCheck shapeCheck)
    : m_inner(std::move(inner)), m_shapeCheck(std::move(shapeCheck))
{
}

bool ShapeCheckedBlockBuilder::passesShapeCheck(const BlockNode &node) const
{
    try {
        return m_shapeCheck(node);
    } catch (const BlockReadError &error) {
        logLine(QStringLiteral("ShapeCheckedBlockBuilder: unreadable ") + node.type + QStringLiteral(": ") +
                error.kind());
    } catch (const std::exception &error) {
        logLine(QStringLiteral("ShapeCheckedBlockBuilder: unreadable ") + node.type + QStringLiteral(": ") +
                QString::fromUtf8(error.what()));
    }
    return false;
}

bool ShapeCheckedBlockBuilder::answersThroughInner(const BlockNode &node) const
{
    return passesShapeCheck(node) && m_inner->validate(node);
}

EditorPosition ShapeCheckedBlockBuilder::start(const BlockNode &node) const
{
    return answersThroughInner(node) ? m_inner->start(node) : blockStartPosition(node);
}

EditorPosition ShapeCheckedBlockBuilder::end(const BlockNode &node) const
{
    // An unusable node ends where it starts, not at its text length: its text may be what failed.
    return answersThroughInner(node) ? m_inner->end(node) : blockStartPosition(node);
}

BlockWrapperBuilder::BlockWrapperBuilder(std::shared_ptr<const BlockBuilder> inner, QVariant wrapper)
    : m_inner(std::move(inner)), m_wrapper(std::move(wrapper))
{
}

} // namespace quellory
