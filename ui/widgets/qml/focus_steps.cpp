#include "ui/widgets/qml/focus_steps.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QSet>

#include <algorithm>

namespace quellory {

namespace {

// The nearest item around `item` that keeps the keys (an open overlay); none on a page.
QQuickItem *tabHolder(QQuickItem *item)
{
    for (QQuickItem *at = item; at; at = at->parentItem())
        if (at->property("keepsTabInside").toBool())
            return at;
    return nullptr;
}

} // namespace

bool FocusSteps::passTab(QQuickItem *from, int key, int modifiers)
{
    const auto others = Qt::KeyboardModifiers(modifiers) & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (!from || others != Qt::NoModifier || (key != Qt::Key_Tab && key != Qt::Key_Backtab))
        return false;
    const bool forward = key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier);
    // Inside an overlay the focus goes on around the overlay's own controls, never to the page behind.
    moveWithin(from, tabHolder(from), forward);
    return true;
}

bool FocusSteps::moveWithin(QQuickItem *from, QQuickItem *holder, bool forward)
{
    // The chain of the page behind need not lead back to `from`: give up on meeting an item twice.
    QSet<QQuickItem *> seen{from};
    QQuickItem *next = from->nextItemInFocusChain(forward);
    while (holder && next && !holder->isAncestorOf(next) && !seen.contains(next)) {
        seen.insert(next);
        next = next->nextItemInFocusChain(forward);
    }
    if (!next || next == from || (holder && !holder->isAncestorOf(next)))
        return false;
    next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool FocusSteps::stepToRow(QQuickItem *from, int key, int modifiers)
{
    if (!from || (Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier) != Qt::NoModifier ||
        (key != Qt::Key_Up && key != Qt::Key_Down))
        return false;
    const QString name = from->objectName();
    const qsizetype cut = name.indexOf(u'_');
    if (cut <= 0)
        return false;
    const QString rowPrefix = name.left(cut + 1);
    const bool down = key == Qt::Key_Down;
    const qreal top = from->mapToScene(QPointF(0, 0)).y();
    // The nearest row on the side asked for. The chain goes round the window in the order the rows
    // were made, which a list that moves its rows (a new sort) no longer keeps, so the whole chain
    // is read; meeting an item twice ends it.
    QQuickItem *nearest = nullptr;
    qreal nearestGap = 0;
    QSet<QQuickItem *> seen{from};
    for (QQuickItem *next = from->nextItemInFocusChain(down); next && !seen.contains(next);
         next = next->nextItemInFocusChain(down)) {
        seen.insert(next);
        if (!next->objectName().startsWith(rowPrefix) || !next->isVisible())
            continue;
        const qreal gap =
            down ? next->mapToScene(QPointF(0, 0)).y() - top : top - next->mapToScene(QPointF(0, 0)).y();
        if (gap > 0 && (!nearest || gap < nearestGap)) {
            nearest = next;
            nearestGap = gap;
        }
    }
    if (nearest)
        nearest->forceActiveFocus(down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool FocusSteps::presses(int key, int modifiers)
{
    return (Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier) == Qt::NoModifier &&
           (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space);
}

void TabKeeper::setHolder(QQuickItem *holder)
{
    if (holder == m_holder)
        return;
    disconnect(m_windowConnection);
    m_holder = holder;
    if (holder)
        m_windowConnection = connect(holder, &QQuickItem::windowChanged, this, &TabKeeper::watchWindow);
    watchWindow();
    emit holderChanged();
}

void TabKeeper::watchWindow()
{
    QQuickWindow *window = m_holder ? m_holder->window() : nullptr;
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

bool TabKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_holder || watched != m_window)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    QQuickItem *focused = m_window->activeFocusItem();
    if (!focused || !m_holder->isAncestorOf(focused))
        return false;
    // A control that claims the key (a field whose open list takes Tab to choose) has it.
    QKeyEvent claim(QEvent::ShortcutOverride, key->key(), key->modifiers());
    claim.ignore();
    QCoreApplication::sendEvent(focused, &claim);
    if (claim.isAccepted())
        return false;
    FocusSteps::moveWithin(focused, m_holder,
                           key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
    return true;
}

TabOrderByLayout::TabOrderByLayout(QObject *parent) : QObject(parent)
{
    // Once the layout of this turn is done: rows move many times while a list fills.
    m_later.setSingleShot(true);
    m_later.setInterval(0);
    connect(&m_later, &QTimer::timeout, this, &TabOrderByLayout::restack);
}

void TabOrderByLayout::setContainer(QQuickItem *container)
{
    if (container == m_container)
        return;
    if (m_container)
        disconnect(m_container, nullptr, this, nullptr);
    m_container = container;
    if (container) {
        connect(container, &QQuickItem::childrenChanged, this, &TabOrderByLayout::watchChildren);
        watchChildren();
    }
    emit containerChanged();
}

void TabOrderByLayout::watchChildren()
{
    if (!m_container)
        return;
    for (QQuickItem *child : m_container->childItems()) {
        connect(child, &QQuickItem::yChanged, &m_later, qOverload<>(&QTimer::start), Qt::UniqueConnection);
        connect(child, &QQuickItem::xChanged, &m_later, qOverload<>(&QTimer::start), Qt::UniqueConnection);
    }
    m_later.start();
}

void TabOrderByLayout::restack()
{
    if (!m_container)
        return;
    const QList<QQuickItem *> children = m_container->childItems();
    QList<QQuickItem *> laidOut = children;
    std::stable_sort(laidOut.begin(), laidOut.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    if (laidOut == children)
        return;
    for (qsizetype at = 1; at < laidOut.size(); ++at)
        laidOut[at]->stackAfter(laidOut[at - 1]);
}

} // namespace quellory
