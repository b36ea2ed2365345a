#include "platform/ui/overlay_stack.h"

namespace quellory {

OverlayStack::OverlayStack(QObject *parent) : QAbstractListModel(parent) {}

OverlayStack::~OverlayStack()
{
    // Without signals: views are going away with the stack; only the awaiting callers matter.
    std::vector<Entry> entries;
    entries.swap(m_entries);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        it->completer.complete(std::nullopt);
}

OverlayHandle OverlayStack::push(OverlayRequest request)
{
    Entry entry{m_nextId++, std::move(request), {}};
    OverlayHandle handle{entry.id, entry.completer.future()};
    const int row = count();
    beginInsertRows({}, row, row);
    m_entries.push_back(std::move(entry));
    endInsertRows();
    emit countChanged();
    emit opened(handle.id);
    return handle;
}

bool OverlayStack::close(int id, OverlayResult value)
{
    const int row = rowOf(id);
    if (row < 0)
        return false;
    // Out of the model first: a caller resumed by the result may push or close other overlays.
    beginRemoveRows({}, row, row);
    auto completer = m_entries[row].completer;
    m_entries.erase(m_entries.begin() + row);
    endRemoveRows();
    emit countChanged();
    emit closed(id);
    completer.complete(std::move(value));
    return true;
}

bool OverlayStack::pop(OverlayResult value)
{
    return !isEmpty() && close(topId(), std::move(value));
}

bool OverlayStack::escape()
{
    if (isEmpty() || !m_entries.back().request.closesOnEscape)
        return false;
    return close(topId());
}

bool OverlayStack::barrierClicked(int id)
{
    if (!isTopmost(id))
        return false;
    const auto &request = m_entries.back().request;
    if (!request.barrier || !request.dismissible)
        return false;
    return close(id);
}

bool OverlayStack::setProperties(int id, QVariantMap properties)
{
    const int row = rowOf(id);
    if (row < 0)
        return false;
    auto &current = m_entries[row].request.properties;
    if (current == properties)
        return true;
    current = std::move(properties);
    const auto index = this->index(row);
    emit dataChanged(index, index, {PropertiesRole});
    return true;
}

void OverlayStack::dismissAll()
{
    while (pop()) {
    }
}

std::optional<OverlayRequest> OverlayStack::request(int id) const
{
    const int row = rowOf(id);
    if (row < 0)
        return std::nullopt;
    return m_entries[row].request;
}

int OverlayStack::rowOf(int id) const
{
    for (int row = 0; row < count(); ++row) {
        if (m_entries[row].id == id)
            return row;
    }
    return -1;
}

int OverlayStack::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant OverlayStack::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto &entry = m_entries[index.row()];
    switch (role) {
    case IdRole:
        return entry.id;
    case KindRole:
        return entry.request.kind;
    case ComponentRole:
        return entry.request.component;
    case PropertiesRole:
        return entry.request.properties;
    case BarrierRole:
        return entry.request.barrier;
    case BarrierLabelRole:
        return entry.request.barrierLabel;
    case DismissibleRole:
        return entry.request.dismissible;
    default:
        return {};
    }
}

QHash<int, QByteArray> OverlayStack::roleNames() const
{
    return {{IdRole, "overlayId"},           {KindRole, "kind"},       {ComponentRole, "component"},
            {PropertiesRole, "properties"},  {BarrierRole, "barrier"}, {BarrierLabelRole, "barrierLabel"},
            {DismissibleRole, "dismissible"}};
}

} // namespace quellory
