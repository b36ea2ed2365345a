#pragma once

// The thumb drag of the editor's scrollbar. It takes a press only inside the scrollbar's
// interactive area, so a press elsewhere stays with the editor beneath.

#include <QPointF>
#include <QQuickItem>

#include <functional>

class QMouseEvent;

namespace quellory {

class EditorScrollbarThumbRecognizer : public QQuickItem {
    Q_OBJECT
    // Without a hit test of its own, a press hits inside this rectangle (the thumb, in this item's
    // coordinates).
    Q_PROPERTY(QRectF hitArea READ hitArea WRITE setHitArea NOTIFY hitAreaChanged)
public:
    // The owning scrollbar's hit test: the event's position (in this item's coordinates) and
    // pointer kind against the scrollbar's interactive area.
    using HitTest = std::function<bool(const QMouseEvent &event)>;

    explicit EditorScrollbarThumbRecognizer(QQuickItem *parent = nullptr);

    void setHitTest(HitTest hitTest);
    QRectF hitArea() const { return m_hitArea; }
    void setHitArea(const QRectF &area);

    // Accepts a press only when the hit test answers true, and then only when a drag can start here:
    // enabled, the primary button alone, and someone listening to the drag.
    bool acceptsPress(const QMouseEvent &event) const;

signals:
    void hitAreaChanged();
    void dragStarted(QPointF position);
    void dragUpdated(QPointF position, QPointF delta);
    void dragEnded();
    void dragCancelled();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    bool dragCanStart(const QMouseEvent &event) const;

    HitTest m_hitTest;
    QRectF m_hitArea;
    QPointF m_lastPosition;
    bool m_dragging = false;
};

} // namespace quellory
