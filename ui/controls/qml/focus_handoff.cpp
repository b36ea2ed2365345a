#include "ui/controls/qml/focus_handoff.h"

#include "ui/controls/row_keys.h"

#include <QQuickWindow>
#include <QTimer>

namespace quellory {
namespace {

QQuickItem *nearestScope(QQuickItem *row)
{
    for (QQuickItem *item = row->parentItem(); item; item = item->parentItem()) {
        if (item->flags() & QQuickItem::ItemIsFocusScope)
            return item;
    }
    return row->window() ? row->window()->contentItem() : nullptr;
}

void collectTraversable(QQuickItem *item, QList<QQuickItem *> &nodes)
{
    if (!item->isVisible() || !item->isEnabled())
        return;
    if (item->activeFocusOnTab())
        nodes.append(item);
    for (QQuickItem *child : item->childItems())
        collectTraversable(child, nodes);
}

} // namespace

void FocusHandoff::setRow(QQuickItem *row)
{
    if (row == m_row)
        return;
    disconnect(m_focusConnection);
    m_row = row;
    if (row)
        m_focusConnection = connect(row, &QQuickItem::activeFocusChanged, this, &FocusHandoff::rowFocusChanged);
    setSuccessor(nullptr);
    emit rowChanged();
}

bool FocusHandoff::isListRow(const QQuickItem *item)
{
    return item && item->property("focusableListRow").toBool();
}

QList<QQuickItem *> FocusHandoff::scopeNodes(QQuickItem *row)
{
    QList<QQuickItem *> nodes;
    QQuickItem *scope = row ? nearestScope(row) : nullptr;
    if (!scope)
        return nodes;
    for (QQuickItem *child : scope->childItems())
        collectTraversable(child, nodes);
    return nodes;
}

QQuickItem *FocusHandoff::successorOf(QQuickItem *row)
{
    const QList<QQuickItem *> items = scopeNodes(row);
    std::vector<FocusNode> nodes;
    nodes.reserve(std::size_t(items.size()));
    for (int i = 0; i < items.size(); ++i) {
        FocusNode node;
        node.id = i;
        if (isListRow(items[i]))
            node.rowOf = i;
        for (QQuickItem *up = items[i]; up; up = up->parentItem()) {
            if (isListRow(up)) {
                const qsizetype index = items.indexOf(up);
                if (index >= 0)
                    node.insideRow = int(index);
                break;
            }
        }
        nodes.push_back(node);
    }
    const qsizetype rowIndex = items.indexOf(row);
    if (rowIndex < 0)
        return nullptr;
    const auto found = focusSuccessor(nodes, int(rowIndex));
    return found ? items[*found] : nullptr;
}

bool FocusHandoff::prepare()
{
    setSuccessor(m_row ? successorOf(m_row) : nullptr);
    return m_successor != nullptr;
}

void FocusHandoff::setSuccessor(QQuickItem *item)
{
    if (item == m_successor)
        return;
    m_successor = item;
    emit successorChanged();
}

void FocusHandoff::rowFocusChanged(bool hasFocus)
{
    // The keys left the row: it forgets which of its controls had them, so Tab from outside stops
    // on the row itself again rather than going straight to that control.
    if (!hasFocus && m_row)
        if (QQuickItem *inner = m_row->scopedFocusItem())
            inner->setFocus(false);
    if (hasFocus || !m_successor)
        return;
    // The row loses the focus before it is taken out, so whether it went away is seen a turn later;
    // the window carries the check because the row and this object may be gone by then.
    QQuickWindow *window = m_successor->window();
    if (!window)
        return;
    QPointer<QQuickItem> row = m_row;
    QPointer<QQuickItem> successor = m_successor;
    setSuccessor(nullptr);
    QTimer::singleShot(0, window, [row, successor, window] {
        const bool rowGone = !row || row->window() != window || !row->isVisible() || !row->parentItem();
        // Focus that went to another stop was moved there by the user; a removal leaves it nowhere
        // (or on the enclosing scope).
        QQuickItem *now = window->activeFocusItem();
        const bool focusDropped = !now || now == window->contentItem() || !now->activeFocusOnTab();
        if (!rowGone || !focusDropped || !successor || successor->window() != window || !successor->isVisible())
            return;
        successor->forceActiveFocus(Qt::OtherFocusReason);
    });
}

} // namespace quellory
