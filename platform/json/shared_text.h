#pragma once

// Text a record takes from a JSON string without a copy of its own where it can. A record decoded
// from a cached row that stays in memory points into that row's string, so a note's document is
// held once, in its row, instead of once there and again, twice as wide, in every record read from
// it. Text from anywhere else (an answer being read, an edit) is held by the SharedText itself.
// Either way the text never changes: rows are replaced, never changed in place.

#include "platform/json/json.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quellory {

class SharedText {
public:
    SharedText() = default;
    SharedText(const QString &text); // NOLINT(google-explicit-constructor): records are filled from text
    SharedText(QStringView text);
    SharedText(const char *) = delete;

    // The string `value` holds: shared with the row being decoded on this thread (see
    // SharedTextSource) when `value` is one of that row's members, copied otherwise.
    static SharedText fromJsonString(const Json &value);

    std::string_view utf8() const { return m_utf8 ? std::string_view(*m_utf8) : std::string_view(); }
    QString toString() const;
    operator QString() const { return toString(); } // NOLINT(google-explicit-constructor)
    bool isEmpty() const { return utf8().empty(); }
    // Identifies the stored text: two SharedTexts with the same address hold the same text.
    const char *address() const { return m_utf8 ? m_utf8->data() : nullptr; }
    // Whether anything besides this one holds the text: another copy, or the row it points into.
    bool isShared() const { return m_utf8.use_count() > 1; }

    friend bool operator==(const SharedText &a, const SharedText &b)
    {
        return a.m_utf8 == b.m_utf8 || a.utf8() == b.utf8();
    }
    friend bool operator==(const SharedText &a, const QString &b) { return a.toString() == b; }

private:
    explicit SharedText(std::shared_ptr<const std::string> utf8) : m_utf8(std::move(utf8)) {}

    std::shared_ptr<const std::string> m_utf8;
};

// A JSON string of the text.
Json toJson(const SharedText &text);

// While one lives on a thread, SharedText::fromJsonString shares the strings of `row`'s own members
// with the row. The row must stay unchanged for as long as any record holds its text, which the
// cache's rows do.
class SharedTextSource {
public:
    explicit SharedTextSource(std::shared_ptr<const Json> row);
    ~SharedTextSource();
    SharedTextSource(const SharedTextSource &) = delete;
    SharedTextSource &operator=(const SharedTextSource &) = delete;

private:
    std::shared_ptr<const Json> m_row;
    const std::shared_ptr<const Json> *m_previous = nullptr;
};

// While one lives on a thread, records read there share one copy of each identifier they refer to
// (their project's, their area's): a hundred thousand tasks in forty projects hold forty copies of
// their project identifiers, not a hundred thousand. Pools nest; the innermost one is used.
class ReferenceTextPool {
public:
    ReferenceTextPool();
    ~ReferenceTextPool();
    ReferenceTextPool(const ReferenceTextPool &) = delete;
    ReferenceTextPool &operator=(const ReferenceTextPool &) = delete;

    // The pool in effect on this thread, if any.
    static ReferenceTextPool *current();
    // `utf8` as text, the same copy for every equal `utf8` asked of this pool.
    QString text(const std::string &utf8);

private:
    std::unordered_map<std::string, QString> m_texts;
    ReferenceTextPool *m_previous = nullptr;
};

} // namespace quellory
