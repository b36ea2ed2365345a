#pragma once

// Where the editor's selection commands (select all, cursor to the start or end of the document)
// land inside a block. Builders answer start and end positions for a block node; two wrappers add
// a shape check and a note-editor wrapper value around another builder.

#include "platform/json/json.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>

namespace quellory {

// A position in the editor: the block's path and an offset in UTF-16 code units.
struct EditorPosition {
    QList<int> path;
    qsizetype offset = 0;
    friend bool operator==(const EditorPosition &, const EditorPosition &) = default;
};

// A block as builders see it: its type ("paragraph", "divider", ...), path and attributes.
struct BlockNode {
    QString type;
    QList<int> path;
    Json attributes = Json::object();
};

// Reading a block's attributes failed; `kind` names the failure for the log.
class BlockReadError : public std::runtime_error {
public:
    BlockReadError(QString kind, const std::string &message) : std::runtime_error(message), m_kind(std::move(kind)) {}
    const QString &kind() const { return m_kind; }

private:
    QString m_kind;
};

// The length of the block's text: the sum of the lengths of the operations of its "delta"
// attribute (a text insert counts its UTF-16 code units, an embed 1); 0 without a delta list.
// Throws BlockReadError when the delta cannot be read.
qsizetype blockTextLength(const BlockNode &node);

// (path, 0) and (path, text length): the answers of a builder that does not answer itself.
EditorPosition blockStartPosition(const BlockNode &node);
EditorPosition blockEndPosition(const BlockNode &node);

class BlockBuilder {
public:
    virtual ~BlockBuilder() = default;
    virtual bool validate(const BlockNode &) const { return true; }
    virtual EditorPosition start(const BlockNode &node) const { return blockStartPosition(node); }
    virtual EditorPosition end(const BlockNode &node) const { return blockEndPosition(node); }
};

// Whether a node's attributes and text have the shape its block type requires. May throw
// BlockReadError (or any exception) when the node cannot be read.
using BlockShapeCheck = std::function<bool(const BlockNode &)>;

// The generic shape: the delta, when present, is a list of readable operations.
bool hasReadableDelta(const BlockNode &node);

// Answers through the inner builder only for nodes that pass the shape check and the inner
// builder's validation; every other node (including an unreadable one) answers (path, 0).
class ShapeCheckedBlockBuilder : public BlockBuilder {
public:
    explicit ShapeCheckedBlockBuilder(std::shared_ptr<const BlockBuilder> inner,
                                      BlockShapeCheck shapeCheck = hasReadableDelta);
    bool validate(const BlockNode &node) const override { return m_inner->validate(node); }
    EditorPosition start(const BlockNode &node) const override;
    EditorPosition end(const BlockNode &node) const override;
    // The shape check; logs "ShapeCheckedBlockBuilder: unreadable <type>: <kind>" when reading fails.
    bool passesShapeCheck(const BlockNode &node) const;

private:
    bool answersThroughInner(const BlockNode &node) const;

    std::shared_ptr<const BlockBuilder> m_inner;
    BlockShapeCheck m_shapeCheck;
};

// Forwards validation, start and end unchanged; the block it builds carries the note editor's
// wrapper value.
class BlockWrapperBuilder : public BlockBuilder {
public:
    BlockWrapperBuilder(std::shared_ptr<const BlockBuilder> inner, QVariant wrapper);
    bool validate(const BlockNode &node) const override { return m_inner->validate(node); }
    EditorPosition start(const BlockNode &node) const override { return m_inner->start(node); }
    EditorPosition end(const BlockNode &node) const override { return m_inner->end(node); }
    const QVariant &wrapper() const { return m_wrapper; }
    const BlockBuilder &inner() const { return *m_inner; }

private:
    std::shared_ptr<const BlockBuilder> m_inner;
    QVariant m_wrapper;
};

} // namespace quellory
