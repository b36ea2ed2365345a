#pragma once

// The drag and key rules of a side panel's resize handle. The handle only asks for a width; the
// panel's owner clamps and stores it and passes it back.

#include <QObject>
#include <QString>

namespace quellory {

inline constexpr double kPanelResizeStep = 16;

// The handle stands on the panel's left edge: moving the pointer left by N asks for N more.
double draggedPanelWidth(double startWidth, double startX, double pointerX);

// "400 pixels" for 399.6.
QString panelWidthAccessibleValue(double width);

// One drag of the handle: where it started, and the width each pointer position asks for.
class PanelResizeDrag : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(double step READ step CONSTANT)

public:
    explicit PanelResizeDrag(QObject *parent = nullptr);

    bool dragging() const { return m_dragging; }
    QString hint() const { return QStringLiteral("Left arrow widens, right arrow narrows"); }
    static double step() { return kPanelResizeStep; }

    Q_INVOKABLE void begin(double width, double screenX);
    // The width asked for at this pointer position; the start width when no drag runs.
    Q_INVOKABLE double move(double screenX) const;
    Q_INVOKABLE void end();

    Q_INVOKABLE static double widened(double width) { return width + kPanelResizeStep; }
    Q_INVOKABLE static double narrowed(double width) { return width - kPanelResizeStep; }
    Q_INVOKABLE static QString valueText(double width) { return panelWidthAccessibleValue(width); }

signals:
    void draggingChanged();

private:
    bool m_dragging = false;
    double m_startWidth = 0;
    double m_startX = 0;
};

} // namespace quellory
