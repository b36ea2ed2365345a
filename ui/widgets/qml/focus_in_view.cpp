/*
 * Scrolls a flickable when its window's focus lands on an item inside it. Two connections form a
 * chain: a change of the flickable's window renews the listener on that window's focus item, and
 * each focus change measures the item and may shift contentY. Each connection is dropped before it
 * is made again, so one flickable and one window are followed at a time.
 */
#include "ui/widgets/qml/focus_in_view.h"

#include <QQuickWindow>

#include <algorithm>

namespace quellory {

void FocusInView::setFlickable(QQuickItem *flickable)
{
    if (flickable == m_flickable)
        return;
    disconnect(m_windowConnection);
    m_flickable = flickable;
    if (flickable)
        m_windowConnection = connect(flickable, &QQuickItem::windowChanged, this, &FocusInView::watchWindow);
    watchWindow();
    emit flickableChanged();
}

void FocusInView::setMargin(qreal margin)
{
    if (qFuzzyCompare(margin, m_margin))
        return;
    m_margin = margin;
    emit marginChanged();
}

qreal FocusInView::scrollToShow(const QRectF &box, qreal viewHeight, qreal margin)
{
    // With a view of 400 and a margin of 16 the room is 368: a box from 380 to 420 gives 420 - 384
    // = 36, and one starting at -10 gives -26.
    const qreal room = std::max<qreal>(0, viewHeight - 2 * margin);
    if (box.top() < margin || box.height() > room)
        return box.top() - margin;
    if (box.bottom() > viewHeight - margin)
        return box.bottom() - (viewHeight - margin);
    return 0;
}

void FocusInView::watchWindow()
{
    disconnect(m_focusConnection);
    if (QQuickWindow *window = m_flickable ? m_flickable->window() : nullptr)
        m_focusConnection =
            connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusInView::focusMoved);
}

void FocusInView::focusMoved()
{
    QQuickWindow *window = m_flickable ? m_flickable->window() : nullptr;
    QQuickItem *focused = window ? window->activeFocusItem() : nullptr;
    // An item is not its own ancestor, so focus on the flickable itself does not scroll.
    if (!focused || !m_flickable->isAncestorOf(focused) || !m_flickable->isVisible())
        return;
    const QRectF box = focused->mapRectToItem(m_flickable, QRectF(0, 0, focused->width(), focused->height()));
    const qreal shift = scrollToShow(box, m_flickable->height(), m_margin);
    if (qFuzzyIsNull(shift))
        return;
    const qreal origin = m_flickable->property("originY").toReal();
    // The floor of 0 keeps lowest from falling below origin when the content is shorter than the
    // view; std::clamp requires that order.
    const qreal lowest =
        origin + std::max<qreal>(0, m_flickable->property("contentHeight").toReal() - m_flickable->height());
    const qreal contentY =
        std::clamp<qreal>(m_flickable->property("contentY").toReal() + shift, origin, lowest);
    m_flickable->setProperty("contentY", contentY);
}

} // namespace quellory
