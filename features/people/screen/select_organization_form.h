#pragma once

// The "Select Organization" sheet's state: the query and the rows it leaves, "No organization" first;
// picking a row finishes the sheet with the organisation's id (empty for none).

#include "core/model/people_links.h"
#include "core/store/collections/collection_descriptor.h"
#include "platform/providers/providers.h"

#include <QObject>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// The active organisations whose name or domain holds the query (trimmed, case folded); all of them
// for a blank query, in list order.
DecodedList<Organization> organizationsMatching(const DecodedList<Organization> &active, const QString &query);

class SelectOrganizationForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // Maps of "id", "name", "domain", "initials", "tint" (colour), "icon" (stored icon text, empty for
    // none) and "current".
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool noneCurrent READ noneCurrent CONSTANT)
    // Under "No organization" when nothing matches; empty otherwise.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // label() answers "title", "close", "searchHint", "none".

public:
    SelectOrganizationForm(ProviderContainer &container, std::optional<QString> currentId, QObject *parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QVariantList rows() const;
    bool noneCurrent() const { return !m_currentId; }
    QString emptyText() const;
    Q_INVOKABLE QString label(const QString &key) const;

    // An organisation's id, or the empty text for "No organization".
    Q_INVOKABLE void pick(const QString &id);
    Q_INVOKABLE void close();

    // What the sheet closed with: none when closed without a choice.
    const std::optional<QString> &picked() const { return m_picked; }

signals:
    void changed();
    void finished();

private:
    DecodedList<Organization> shown() const;

    ProviderContainer &m_container;
    std::optional<QString> m_currentId;
    QString m_query;
    std::optional<QString> m_picked;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
