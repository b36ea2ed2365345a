/*
 * Keeps overlays as rows of a list model and settles a future for each one when it closes. push
 * appends a row and hands out the future; close gives the answer and either erases the row at once
 * or marks it closing and leaves the erasing to a timer that calls remove. Rows and open overlays
 * are therefore counted apart: m_openCount drops on close, while the row may stay longer. Callers
 * hold ids, not rows, because rows shift when one below is erased.
 */
#include "platform/ui/overlay_stack.h"

#include <QPointer>

#include <memory>

namespace quellory {

OverlayStack::OverlayStack(QObject *parent) : QAbstractListModel(parent) {}

OverlayStack::OverlayStack(Scheduler &scheduler, QObject *parent)
    : QAbstractListModel(parent), m_scheduler(&scheduler)
{
}

OverlayStack::~OverlayStack()
{
    // Without signals: views are going away with the stack; only the awaiting callers matter.
    // Closing overlays have had their answer already.
    std::vector<Entry> entries;
    // The loop walks a local list, so a caller resumed by an answer cannot change what is being
    // iterated.
    entries.swap(m_entries);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->closing)
            it->completer.complete(std::nullopt);
    }
}

OverlayHandle OverlayStack::push(OverlayRequest request)
{
    Entry entry{m_nextId++, std::move(request), {}};
    OverlayHandle handle{entry.id, entry.completer.future()};
    const int row = int(m_entries.size());
    beginInsertRows({}, row, row);
    m_entries.push_back(std::move(entry));
    ++m_openCount;
    endInsertRows();
    emit countChanged();
    emit opened(handle.id);
    return handle;
}

bool OverlayStack::close(int id, OverlayResult value)
{
    const int row = openRowOf(id);
    if (row < 0)
        return false;
    auto &entry = m_entries[row];
    // A copy, because entry refers into m_entries: the erase below, or a push from a slot, could
    // leave it dangling before the answer is given.
    auto completer = entry.completer;
    --m_openCount;
    // Out of the open overlays first: a caller resumed by the result may push or close others.
    if (m_scheduler && entry.request.exitDurationMs > 0) {
        entry.closing = true;
        // The timer captures the id and looks the row up when it fires, since rows below may have
        // gone by then.
        entry.removal = m_scheduler->singleShot(std::chrono::milliseconds(entry.request.exitDurationMs),
                                                [this, id] { remove(id); });
        const auto index = this->index(row);
        emit dataChanged(index, index, {ClosingRole});
    } else {
        beginRemoveRows({}, row, row);
        m_entries.erase(m_entries.begin() + row);
        endRemoveRows();
    }
    emit countChanged();
    emit closed(id);
    completer.complete(std::move(value));
    return true;
}

void OverlayStack::deleteAfterExit(int id, QObject *object)
{
    if (!object)
        return;
    // An overlay that is still open counts as not closing too, so close it before calling this, or
    // its object goes first.
    if (!isClosing(id)) {
        object->deleteLater();
        return;
    }
    QPointer<QObject> guarded(object);
    // Shared with the lambda, which needs the connection to disconnect itself but is built before
    // connect returns it.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &QAbstractItemModel::rowsRemoved, object, [this, id, guarded, connection] {
        // rowsRemoved also reports other overlays leaving, so wait until this one is no longer
        // closing.
        if (isClosing(id))
            return;
        disconnect(*connection);
        if (guarded)
            guarded->deleteLater();
    });
}

void OverlayStack::remove(int id)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    // The timer that called this goes with its entry: release it so it does not cancel itself.
    m_entries[row].removal.release();
    // m_openCount is left alone and countChanged not emitted: close did both when the overlay
    // stopped being open.
    m_entries.erase(m_entries.begin() + row);
    endRemoveRows();
}

int OverlayStack::topId() const
{
    // With ids 1, 2, 3 from the bottom and 3 closing, this gives 2.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (!it->closing)
            return it->id;
    }
    return 0;
}

bool OverlayStack::isClosing(int id) const
{
    const int row = rowOf(id);
    return row >= 0 && m_entries[row].closing;
}

bool OverlayStack::pop(OverlayResult value)
{
    return !isEmpty() && close(topId(), std::move(value));
}

bool OverlayStack::escape()
{
    // With nothing open topId is 0, which no entry has since ids start at 1, so the row is -1. A
    // topmost overlay that refuses Escape also keeps it from those below.
    const int row = openRowOf(topId());
    if (row < 0 || !m_entries[row].request.closesOnEscape)
        return false;
    return close(topId());
}

bool OverlayStack::barrierClicked(int id)
{
    if (!isTopmost(id))
        return false;
    // isTopmost has shown the overlay to be open, so the row cannot be -1.
    const auto &request = m_entries[openRowOf(id)].request;
    if (!request.barrier || !request.dismissible)
        return false;
    return close(id);
}

bool OverlayStack::setProperties(int id, QVariantMap properties)
{
    const int row = openRowOf(id);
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
    // Looks for the top anew on each pass, so an overlay pushed by a resumed caller meanwhile is
    // closed as well.
    while (pop()) {
    }
}

std::optional<OverlayRequest> OverlayStack::request(int id) const
{
    const int row = openRowOf(id);
    if (row < 0)
        return std::nullopt;
    return m_entries[row].request;
}

int OverlayStack::rowOf(int id) const
{
    for (int row = 0; row < int(m_entries.size()); ++row) {
        if (m_entries[row].id == id)
            return row;
    }
    return -1;
}

int OverlayStack::openRowOf(int id) const
{
    const int row = rowOf(id);
    return row >= 0 && !m_entries[row].closing ? row : -1;
}

int OverlayStack::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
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
    case ClosingRole:
        return entry.closing;
    default:
        return {};
    }
}

QHash<int, QByteArray> OverlayStack::roleNames() const
{
    return {{IdRole, "overlayId"},           {KindRole, "kind"},       {ComponentRole, "component"},
            {PropertiesRole, "properties"},  {BarrierRole, "barrier"}, {BarrierLabelRole, "barrierLabel"},
            {DismissibleRole, "dismissible"}, {ClosingRole, "closing"}};
}

void deleteAfterExit(const QPointer<OverlayStack> &stack, int id, QObject *object)
{
    if (stack)
        stack->deleteAfterExit(id, object);
    else if (object)
        object->deleteLater();
}

} // namespace quellory
