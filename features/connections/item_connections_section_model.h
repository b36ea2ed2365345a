#pragma once

// The folding "Connections" section at the foot of an item's page: its header counts the item's
// connections ("3 connections", "20+ connections"), and it opens by itself once the item turns out
// to have some, unless the user has folded or opened it. Folded, it reads the counts once and stops
// listening.

#include "features/connections/connections_panel_model.h"
#include "core/items/lookups/item_lookups.h"
#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"

#include <QObject>

#include <chrono>
#include <optional>

namespace quellory {

// "Connections" for none, else the total with "," every three digits, "+" when more exist, and
// "connection" or "connections".
QString connectionsHeaderText(const ConnectionsSummary &summary);

class ItemConnectionsSectionModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString headerText READ headerText NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    // Off for area and project pages: there the section opens only when the user asks.
    Q_PROPERTY(bool autoExpand READ autoExpand WRITE setAutoExpand NOTIFY changed)
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QString itemId READ itemId CONSTANT)

public:
    static constexpr std::chrono::milliseconds kStartDelay{250};

    ItemConnectionsSectionModel(ProviderContainer &providers, EntityReference item, QObject *parent = nullptr);
    ~ItemConnectionsSectionModel() override;

    QString headerText() const { return connectionsHeaderText(m_summary); }
    bool expanded() const { return m_userChoice.value_or(m_autoExpanded); }
    bool autoExpand() const { return m_autoExpand; }
    void setAutoExpand(bool on);
    QString kind() const { return m_item.entityType; }
    QString itemId() const { return m_item.entityId; }
    bool listening() const { return m_summarySub.has_value(); }

    // The user's choice from now on.
    Q_INVOKABLE void toggle();

signals:
    void changed();

private:
    void subscribe();
    void receive(const ConnectionsSummary &summary);

    ProviderContainer &m_providers;
    EntityReference m_item;
    ConnectionsSummary m_summary;
    std::optional<bool> m_userChoice;
    bool m_autoExpanded = false;
    bool m_autoExpand = true;
    std::optional<ProviderSubscription<ConnectionsSummary>> m_summarySub;
    Timer m_start;
    Timer m_stopListening;
};

} // namespace quellory
