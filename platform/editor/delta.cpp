#include "platform/editor/delta.h"

#include "platform/json/json_compare.h"

#include <algorithm>
#include <limits>

namespace quellory::editor {

namespace attributes {

Json normalized(const Json &value)
{
    if (!value.is_object() || value.empty())
        return Json();
    return value;
}

bool equal(const Json &a, const Json &b)
{
    const Json left = normalized(a);
    const Json right = normalized(b);
    if (left.is_null() || right.is_null())
        return left.is_null() && right.is_null();
    return jsonDeepEqual(left, right);
}

Json compose(const Json &a, const Json &b, bool keepNull)
{
    Json result = a.is_object() ? a : Json::object();
    if (b.is_object()) {
        for (auto it = b.begin(); it != b.end(); ++it) {
            if (it.value().is_null() && !keepNull)
                result.erase(it.key());
            else
                result[it.key()] = it.value();
        }
    }
    return normalized(result);
}

Json diff(const Json &a, const Json &b)
{
    Json result = Json::object();
    const Json left = a.is_object() ? a : Json::object();
    const Json right = b.is_object() ? b : Json::object();
    for (auto it = left.begin(); it != left.end(); ++it) {
        const auto other = right.find(it.key());
        if (other == right.end())
            result[it.key()] = nullptr;
        else if (!jsonDeepEqual(it.value(), *other))
            result[it.key()] = *other;
    }
    for (auto it = right.begin(); it != right.end(); ++it) {
        if (!left.contains(it.key()))
            result[it.key()] = it.value();
    }
    return normalized(result);
}

Json invert(const Json &change, const Json &base)
{
    Json result = Json::object();
    const Json changed = change.is_object() ? change : Json::object();
    const Json before = base.is_object() ? base : Json::object();
    for (auto it = changed.begin(); it != changed.end(); ++it) {
        const auto old = before.find(it.key());
        if (old == before.end())
            result[it.key()] = nullptr;
        else if (!jsonDeepEqual(*old, it.value()))
            result[it.key()] = *old;
    }
    return normalized(result);
}

Json transform(const Json &a, const Json &b, bool priority)
{
    if (!a.is_object())
        return normalized(b);
    if (!b.is_object())
        return Json();
    if (!priority)
        return normalized(b);
    Json result = Json::object();
    for (auto it = b.begin(); it != b.end(); ++it) {
        if (!a.contains(it.key()))
            result[it.key()] = it.value();
    }
    return normalized(result);
}

} // namespace attributes

DeltaOp DeltaOp::insert(const QString &text, const Json &attrs)
{
    return {Kind::Insert, text, 0, attributes::normalized(attrs)};
}

DeltaOp DeltaOp::retain(qsizetype count, const Json &attrs)
{
    return {Kind::Retain, {}, count, attributes::normalized(attrs)};
}

DeltaOp DeltaOp::remove(qsizetype count)
{
    return {Kind::Delete, {}, count, Json()};
}

bool DeltaOp::operator==(const DeltaOp &other) const
{
    return kind == other.kind && text == other.text && count == other.count
        && attributes::equal(attributes, other.attributes);
}

namespace {

constexpr qsizetype kEndless = std::numeric_limits<qsizetype>::max() / 4;

// Walks a delta in pieces; past the end it answers an endless plain retain.
class OpIterator {
public:
    explicit OpIterator(const std::vector<DeltaOp> &ops) : m_ops(ops) {}

    bool hasNext() const { return peekLength() < kEndless; }

    qsizetype peekLength() const
    {
        if (m_index >= m_ops.size())
            return kEndless;
        return m_ops[m_index].length() - m_offset;
    }

    DeltaOp::Kind peekKind() const
    {
        return m_index < m_ops.size() ? m_ops[m_index].kind : DeltaOp::Kind::Retain;
    }

    DeltaOp next(qsizetype length = kEndless)
    {
        if (m_index >= m_ops.size())
            return DeltaOp::retain(kEndless);
        const DeltaOp &op = m_ops[m_index];
        const qsizetype offset = m_offset;
        const qsizetype taken = std::min(length, op.length() - offset);
        if (taken == op.length() - offset) {
            ++m_index;
            m_offset = 0;
        } else {
            m_offset += taken;
        }
        switch (op.kind) {
        case DeltaOp::Kind::Insert:
            return DeltaOp::insert(op.text.mid(offset, taken), op.attributes);
        case DeltaOp::Kind::Retain:
            return DeltaOp::retain(taken, op.attributes);
        case DeltaOp::Kind::Delete:
            return DeltaOp::remove(taken);
        }
        return DeltaOp::remove(taken);
    }

private:
    const std::vector<DeltaOp> &m_ops;
    std::size_t m_index = 0;
    qsizetype m_offset = 0;
};

} // namespace

Delta::Delta(std::vector<DeltaOp> ops)
{
    for (auto &op : ops)
        push(std::move(op));
}

Delta &Delta::insert(const QString &text, const Json &attrs)
{
    return push(DeltaOp::insert(text, attrs));
}

Delta &Delta::retain(qsizetype count, const Json &attrs)
{
    return push(DeltaOp::retain(count, attrs));
}

Delta &Delta::remove(qsizetype count)
{
    return push(DeltaOp::remove(count));
}

Delta &Delta::push(DeltaOp op)
{
    if (op.length() <= 0)
        return *this;
    op.attributes = attributes::normalized(op.attributes);
    if (op.isDelete())
        op.attributes = Json();
    if (!m_ops.empty()) {
        DeltaOp &last = m_ops.back();
        if (last.isDelete() && op.isDelete()) {
            last.count += op.count;
            return *this;
        }
        // An insert never follows a delete: it moves in front, merging with an equal insert there.
        if (last.isDelete() && op.isInsert()) {
            if (m_ops.size() >= 2) {
                DeltaOp &before = m_ops[m_ops.size() - 2];
                if (before.isInsert() && attributes::equal(before.attributes, op.attributes)) {
                    before.text += op.text;
                    return *this;
                }
            }
            m_ops.insert(m_ops.end() - 1, std::move(op));
            return *this;
        }
        if (attributes::equal(last.attributes, op.attributes)) {
            if (last.isInsert() && op.isInsert()) {
                last.text += op.text;
                return *this;
            }
            if (last.isRetain() && op.isRetain()) {
                last.count += op.count;
                return *this;
            }
        }
    }
    m_ops.push_back(std::move(op));
    return *this;
}

Delta &Delta::chop()
{
    if (!m_ops.empty() && m_ops.back().isRetain() && m_ops.back().attributes.is_null())
        m_ops.pop_back();
    return *this;
}

qsizetype Delta::length() const
{
    qsizetype total = 0;
    for (const auto &op : m_ops)
        total += op.length();
    return total;
}

QString Delta::plainText() const
{
    QString text;
    for (const auto &op : m_ops) {
        if (op.isInsert())
            text += op.text;
    }
    return text;
}

Delta Delta::compose(const Delta &other) const
{
    OpIterator self(m_ops);
    OpIterator next(other.m_ops);
    Delta result;
    while (self.hasNext() || next.hasNext()) {
        if (next.peekKind() == DeltaOp::Kind::Insert) {
            result.push(next.next());
        } else if (self.peekKind() == DeltaOp::Kind::Delete) {
            result.push(self.next());
        } else {
            const qsizetype length = std::min(self.peekLength(), next.peekLength());
            const DeltaOp mine = self.next(length);
            const DeltaOp theirs = next.next(length);
            if (theirs.isRetain()) {
                const Json attrs = attributes::compose(mine.attributes, theirs.attributes,
                                                       mine.isRetain());
                if (mine.isRetain())
                    result.push(DeltaOp::retain(length, attrs));
                else
                    result.push(DeltaOp::insert(mine.text, attrs));
            } else if (theirs.isDelete() && mine.isRetain()) {
                result.push(theirs);
            }
        }
    }
    result.chop();
    return result;
}

Delta Delta::slice(qsizetype start, qsizetype end) const
{
    if (end < 0)
        end = kEndless;
    Delta result;
    OpIterator it(m_ops);
    qsizetype index = 0;
    while (index < end && it.hasNext()) {
        if (index < start) {
            const DeltaOp skipped = it.next(start - index);
            index += skipped.length();
        } else {
            const DeltaOp taken = it.next(end - index);
            index += taken.length();
            result.push(taken);
        }
    }
    return result;
}

Delta Delta::invert(const Delta &base) const
{
    Delta inverted;
    qsizetype baseIndex = 0;
    for (const auto &op : m_ops) {
        if (op.isInsert()) {
            inverted.remove(op.length());
        } else if (op.isRetain() && op.attributes.is_null()) {
            inverted.retain(op.count);
            baseIndex += op.count;
        } else {
            const Delta removed = base.slice(baseIndex, baseIndex + op.length());
            for (const auto &baseOp : removed.ops()) {
                if (op.isDelete())
                    inverted.push(baseOp);
                else
                    inverted.retain(baseOp.length(),
                                    attributes::invert(op.attributes, baseOp.attributes));
            }
            baseIndex += op.length();
        }
    }
    inverted.chop();
    return inverted;
}

Delta Delta::transform(const Delta &other, bool priority) const
{
    OpIterator self(m_ops);
    OpIterator next(other.m_ops);
    Delta result;
    while (self.hasNext() || next.hasNext()) {
        if (self.peekKind() == DeltaOp::Kind::Insert
            && (priority || next.peekKind() != DeltaOp::Kind::Insert)) {
            result.retain(self.next().length());
        } else if (next.peekKind() == DeltaOp::Kind::Insert) {
            result.push(next.next());
        } else {
            const qsizetype length = std::min(self.peekLength(), next.peekLength());
            const DeltaOp mine = self.next(length);
            const DeltaOp theirs = next.next(length);
            if (mine.isDelete())
                continue;
            if (theirs.isDelete())
                result.push(theirs);
            else
                result.retain(length,
                              attributes::transform(mine.attributes, theirs.attributes, priority));
        }
    }
    result.chop();
    return result;
}

qsizetype Delta::transformPosition(qsizetype index, bool priority) const
{
    qsizetype offset = 0;
    for (const auto &op : m_ops) {
        if (offset > index)
            break;
        const qsizetype length = op.length();
        if (op.isDelete()) {
            index -= std::min(length, index - offset);
            continue;
        }
        if (op.isInsert() && (offset < index || !priority))
            index += length;
        offset += length;
    }
    return index;
}

Json Delta::attributesAt(qsizetype index) const
{
    qsizetype offset = 0;
    for (const auto &op : m_ops) {
        if (index < offset + op.length())
            return op.attributes;
        offset += op.length();
    }
    return Json();
}

Json Delta::toJson() const
{
    Json ops = Json::array();
    for (const auto &op : m_ops) {
        Json entry = Json::object();
        switch (op.kind) {
        case DeltaOp::Kind::Insert:
            entry["insert"] = quellory::toJson(op.text);
            break;
        case DeltaOp::Kind::Retain:
            entry["retain"] = op.count;
            break;
        case DeltaOp::Kind::Delete:
            entry["delete"] = op.count;
            break;
        }
        if (!op.isDelete() && op.attributes.is_object() && !op.attributes.empty())
            entry["attributes"] = op.attributes;
        ops.push_back(std::move(entry));
    }
    return ops;
}

Delta Delta::fromJson(const Json &ops)
{
    Delta delta;
    if (!ops.is_array())
        return delta;
    for (const auto &entry : ops) {
        if (!entry.is_object())
            continue;
        const auto attrs = entry.find("attributes");
        const Json attributes = attrs != entry.end() ? *attrs : Json();
        DeltaOp op;
        if (const auto insert = entry.find("insert"); insert != entry.end()) {
            if (!insert->is_string())
                continue;
            op = DeltaOp::insert(jsonString(*insert), attributes);
        } else if (const auto retain = entry.find("retain"); retain != entry.end()) {
            if (!retain->is_number_integer())
                continue;
            op = DeltaOp::retain(retain->get<qsizetype>(), attributes);
        } else if (const auto removed = entry.find("delete"); removed != entry.end()) {
            if (!removed->is_number_integer())
                continue;
            op = DeltaOp::remove(removed->get<qsizetype>());
        } else {
            continue;
        }
        if (op.length() > 0)
            delta.m_ops.push_back(std::move(op));
    }
    return delta;
}

bool Delta::operator==(const Delta &other) const
{
    return m_ops == other.m_ops;
}

} // namespace quellory::editor
