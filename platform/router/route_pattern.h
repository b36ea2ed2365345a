#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace quellory {

// An absolute path pattern whose segments are literals or ":name" parameters. Matching is
// case-sensitive and covers the whole path; parameter values are decoded and never empty.
class RoutePattern {
public:
    explicit RoutePattern(QString pattern);

    const QString &text() const { return m_text; }
    // The parameters by name, or none when `segments` (raw, as RouteLocation splits them) differ.
    std::optional<QHash<QString, QString>> match(const QStringList &segments) const;

private:
    QString m_text;
    QStringList m_segments;
};

} // namespace quellory
