#pragma once

// The page of "/memories/manage": the calendar dates hidden from Looking Back and the memory
// sources hidden for good, each restored with one click.

#include "core/model/knowledge_chat.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

class KeyedListModel;

class MemoriesManageModel : public QObject {
    Q_OBJECT
    // "loading", "error" or "data".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(bool nothingHidden READ nothingHidden NOTIFY changed)
    // Rows keyed "dates", "items" (the section labels), "date-<MM-DD>" and "item-<kind>/<id>".
    Q_PROPERTY(QObject *rows READ rows CONSTANT)

public:
    enum Role { ValuesRole = Qt::UserRole + 1 };

    MemoriesManageModel(ProviderContainer &container, std::function<void()> back, QObject *parent = nullptr);
    ~MemoriesManageModel() override;

    QString state() const { return m_state; }
    bool nothingHidden() const { return m_dates.empty() && m_items.empty(); }
    QObject *rows() const;
    Q_INVOKABLE QString label(const QString &key) const;

    Q_INVOKABLE void back();
    // Loading, then both lists (or the failure of either).
    Q_INVOKABLE void load();
    Q_INVOKABLE void restore(const QString &key);

    // Awaitable (tests).
    QCoro::Task<> reload();
    QCoro::Task<> restoreRow(QString key);

signals:
    void changed();

private:
    void rebuild();

    ProviderContainer &m_container;
    std::function<void()> m_back;
    QString m_state = QStringLiteral("loading");
    std::vector<HiddenDate> m_dates;
    std::vector<SuppressedItem> m_items;
    std::unique_ptr<KeyedListModel> m_rows;
};

// "Note", "Task", "Goal", or the kind word itself.
QString hiddenItemKindLabel(const QString &kind);
// The title, or "No longer available" when it is missing or blank.
QString hiddenItemTitle(const SuppressedItem &item);

} // namespace quellory
