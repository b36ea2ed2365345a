#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace quellory {

// An ordered list of name/value pairs. Order is kept as given because it is observable on the wire;
// names compare with the case rule the subclass picks.
class NameValueList {
public:
    using Entry = std::pair<QString, QString>;

    // Appends, keeping earlier entries of the same name.
    void add(QString name, QString value);
    // Replaces the first entry of the name in place (or appends) and drops any later ones.
    void set(QString name, QString value);
    void remove(const QString &name);

    bool contains(const QString &name) const;
    std::optional<QString> value(const QString &name) const;
    QStringList values(const QString &name) const;

    const std::vector<Entry> &entries() const { return m_entries; }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    bool isEmpty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }

    bool operator==(const NameValueList &other) const = default;

protected:
    NameValueList(Qt::CaseSensitivity nameCase, std::initializer_list<Entry> entries);

private:
    bool matches(const Entry &entry, const QString &name) const;

    Qt::CaseSensitivity m_case;
    std::vector<Entry> m_entries;
};

// HTTP header fields: names are case-insensitive.
class HttpHeaders : public NameValueList {
public:
    HttpHeaders(std::initializer_list<Entry> entries = {}) : NameValueList(Qt::CaseInsensitive, entries) {}
};

// URL query parameters: names are case-sensitive and may repeat.
class QueryParameters : public NameValueList {
public:
    QueryParameters(std::initializer_list<Entry> entries = {}) : NameValueList(Qt::CaseSensitive, entries) {}
};

} // namespace quellory
