#pragma once

#include "platform/json/json.h"

#include <QString>

#include <vector>

namespace quellory::editor {

// An inline reference (mention, tag, priority) is one character of text: U+FFFC carrying the
// embed's attributes. Offsets everywhere are UTF-16 code units, so an embed is one caret step.
inline constexpr char16_t kEmbedCharacter = u'\uFFFC';

// Inline attributes are a JSON object, or null for "none"; an empty object is stored as null so
// that equal attribute sets compare equal whatever form they came in.
namespace attributes {
Json normalized(const Json &attributes);
bool equal(const Json &a, const Json &b);
// b laid over a. Keys keep a's order, new keys of b follow. With keepNull a null in b stays
// (a retain that clears a key); otherwise it removes the key.
Json compose(const Json &a, const Json &b, bool keepNull);
// What turns a into b: changed keys with b's value, keys b lacks as null.
Json diff(const Json &a, const Json &b);
// The attributes that undo applying `change` over `base`.
Json invert(const Json &change, const Json &base);
// b's attributes once a (applied first) is taken into account.
Json transform(const Json &a, const Json &b, bool priority);
} // namespace attributes

struct DeltaOp {
    enum class Kind { Insert, Retain, Delete };

    Kind kind = Kind::Insert;
    QString text;         // Insert only
    qsizetype count = 0;  // Retain and Delete
    Json attributes;      // Insert and Retain; null when none

    static DeltaOp insert(const QString &text, const Json &attributes = Json());
    static DeltaOp retain(qsizetype count, const Json &attributes = Json());
    static DeltaOp remove(qsizetype count);

    bool isInsert() const { return kind == Kind::Insert; }
    bool isRetain() const { return kind == Kind::Retain; }
    bool isDelete() const { return kind == Kind::Delete; }
    qsizetype length() const { return kind == Kind::Insert ? text.size() : count; }

    bool operator==(const DeltaOp &other) const;
};

// A text as insert operations, or a change to a text as retain/insert/delete operations. The
// builder keeps the list normal: empty operations are dropped, neighbours of the same kind with
// equal attributes are merged, and an insert next to a delete goes before it.
class Delta {
public:
    Delta() = default;
    explicit Delta(std::vector<DeltaOp> ops); // pushes each, so the list ends up normal

    Delta &insert(const QString &text, const Json &attributes = Json());
    Delta &retain(qsizetype count, const Json &attributes = Json());
    Delta &remove(qsizetype count);
    Delta &push(DeltaOp op);
    // Drops a final retain without attributes (it changes nothing).
    Delta &chop();

    const std::vector<DeltaOp> &ops() const { return m_ops; }
    bool isEmpty() const { return m_ops.empty(); }
    // Sum of the operations' lengths: for a text, its length in UTF-16 code units.
    qsizetype length() const;
    // The inserted text, embeds included as U+FFFC.
    QString plainText() const;

    // This, then `other`.
    Delta compose(const Delta &other) const;
    // Operations covering [start, end) of this delta's length (end < 0: to the end).
    Delta slice(qsizetype start, qsizetype end = -1) const;
    // The change that undoes this change when applied to the result of this over `base`.
    Delta invert(const Delta &base) const;
    // `other` rewritten to apply after this; with priority this one's inserts go first on a tie.
    Delta transform(const Delta &other, bool priority) const;
    // Where `index` of the old text lands after this change.
    qsizetype transformPosition(qsizetype index, bool priority = false) const;
    // Attributes of the character at `index` (null past the end).
    Json attributesAt(qsizetype index) const;

    // {"insert": text[, "attributes": {...}]}, {"retain": n[, ...]}, {"delete": n}.
    Json toJson() const;
    // Accepts insert, retain and delete operations and skips any entry that is none of them; a
    // value that is not an array gives an empty delta. Does not merge neighbours, so a stored list
    // reads back as written.
    static Delta fromJson(const Json &ops);

    bool operator==(const Delta &other) const;

private:
    std::vector<DeltaOp> m_ops;
};

} // namespace quellory::editor
