#pragma once

// Text that the copies of a record share instead of each holding its own: a note's text is held
// once however many lists, filters and memos keep the note. The text never changes.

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

    // The string `value` holds.
    static SharedText fromJsonString(const Json &value);

    std::string_view utf8() const { return m_utf8 ? std::string_view(*m_utf8) : std::string_view(); }
    QString toString() const;
    operator QString() const { return toString(); } // NOLINT(google-explicit-constructor)
    bool isEmpty() const { return utf8().empty(); }
    // Identifies the stored text: two SharedTexts with the same address hold the same text.
    const char *address() const { return m_utf8 ? m_utf8->data() : nullptr; }
    // Whether anything besides this one holds the text.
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
