#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <QVariant>

#include <vector>

namespace quellory {

// One row of a KeyedListModel: a key unique within the model and its role values.
struct KeyedItem {
    QString key;
    QHash<int, QVariant> values;

    bool operator==(const KeyedItem &) const = default;
};

// A list model whose rows are identified by key. setItems turns the current rows into the target
// by removals, moves, inserts and dataChanged, never a reset, so views keep each row's state
// (delegates, selection, running animations) across reorders and updates.
class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    // The row's key; the caller's roles start above it.
    static constexpr int KeyRole = Qt::UserRole;

    // `roles` names the caller's roles for QML; "key" is added for KeyRole.
    explicit KeyedListModel(QHash<int, QByteArray> roles, QObject *parent = nullptr);

    // Throws std::invalid_argument when two target items share a key (rows would be ambiguous).
    void setItems(std::vector<KeyedItem> items);

    const std::vector<KeyedItem> &items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    // -1 when no row has the key.
    Q_INVOKABLE int rowOf(const QString &key) const;
    Q_INVOKABLE QString keyAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void removeMissing(const std::vector<KeyedItem> &target);
    void moveRow(int from, int to);
    void updateRow(int row, KeyedItem item);

    QHash<int, QByteArray> m_roles;
    std::vector<KeyedItem> m_items;
};

} // namespace quellory
