#include "platform/ui/keyed_list_model.h"

#include <QSet>

#include <stdexcept>

namespace quellory {

KeyedListModel::KeyedListModel(QHash<int, QByteArray> roles, QObject *parent)
    : QAbstractListModel(parent), m_roles(std::move(roles))
{
    m_roles.insert(KeyRole, QByteArrayLiteral("key"));
}

void KeyedListModel::setItems(std::vector<KeyedItem> items)
{
    QSet<QString> seen;
    for (const auto &item : items) {
        if (seen.contains(item.key))
            throw std::invalid_argument("KeyedListModel: duplicate key " + item.key.toStdString());
        seen.insert(item.key);
    }
    const int before = count();
    removeMissing(items);
    // Every remaining row's key is in the target; walk the target and bring each row into place.
    for (int i = 0; i < int(items.size()); ++i) {
        const int row = i < count() && m_items[i].key == items[i].key ? i : rowOf(items[i].key);
        if (row < 0) {
            beginInsertRows({}, i, i);
            m_items.insert(m_items.begin() + i, std::move(items[i]));
            endInsertRows();
            continue;
        }
        if (row != i)
            moveRow(row, i);
        updateRow(i, std::move(items[i]));
    }
    if (count() != before)
        emit countChanged();
}

void KeyedListModel::removeMissing(const std::vector<KeyedItem> &target)
{
    QSet<QString> keep;
    for (const auto &item : target)
        keep.insert(item.key);
    // From the bottom, one contiguous run at a time, so earlier row numbers stay valid.
    int row = count() - 1;
    while (row >= 0) {
        if (keep.contains(m_items[row].key)) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && !keep.contains(m_items[first - 1].key))
            --first;
        beginRemoveRows({}, first, row);
        m_items.erase(m_items.begin() + first, m_items.begin() + row + 1);
        endRemoveRows();
        row = first - 1;
    }
}

void KeyedListModel::moveRow(int from, int to)
{
    // Rows before `to` are already in place, so the row only ever moves up (from > to).
    beginMoveRows({}, from, from, {}, to);
    auto item = std::move(m_items[from]);
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + to, std::move(item));
    endMoveRows();
}

void KeyedListModel::updateRow(int row, KeyedItem item)
{
    auto &current = m_items[row];
    QList<int> changed;
    for (auto it = item.values.cbegin(); it != item.values.cend(); ++it) {
        if (current.values.value(it.key()) != it.value())
            changed.append(it.key());
    }
    for (auto it = current.values.cbegin(); it != current.values.cend(); ++it) {
        if (!item.values.contains(it.key()))
            changed.append(it.key());
    }
    if (changed.isEmpty())
        return;
    current.values = std::move(item.values);
    const auto index = this->index(row);
    emit dataChanged(index, index, changed);
}

int KeyedListModel::rowOf(const QString &key) const
{
    for (int row = 0; row < count(); ++row) {
        if (m_items[row].key == key)
            return row;
    }
    return -1;
}

QString KeyedListModel::keyAt(int row) const
{
    return row >= 0 && row < count() ? m_items[row].key : QString();
}

int KeyedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant KeyedListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto &item = m_items[index.row()];
    if (role == KeyRole)
        return item.key;
    return item.values.value(role);
}

QHash<int, QByteArray> KeyedListModel::roleNames() const
{
    return m_roles;
}

} // namespace quellory
