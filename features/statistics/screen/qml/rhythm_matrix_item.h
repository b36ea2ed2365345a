#pragma once

// The rhythm matrix's plot (its implicit height follows its width): 7 weekday rows of 24 hour cells shaded by
// the page model's levels, the row and hour labels, and the outline of the cell under the pointer. Each label
// text is laid out once and kept for the item's life.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QQuickPaintedItem>
#include <QStaticText>
#include <QVariantList>
#include <QtQml/qqml.h>

namespace quellory {

class RhythmMatrixItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(RhythmMatrixPlot)
    // 168 shades, row by row (Sunday first), 0 for the empty colour, else 1 … the scale's length.
    Q_PROPERTY(QVariantList shades READ shades WRITE setShades NOTIFY shadesChanged)
    // The heat scale, faintest first.
    Q_PROPERTY(QVariantList scale READ scale WRITE setScale NOTIFY coloursChanged)
    Q_PROPERTY(QColor emptyColor READ emptyColor WRITE setEmptyColor NOTIFY coloursChanged)
    Q_PROPERTY(QColor labelColor READ labelColor WRITE setLabelColor NOTIFY coloursChanged)
    Q_PROPERTY(QFont labelFont READ labelFont WRITE setLabelFont NOTIFY coloursChanged)
    // The cell under the pointer, -1 for none; a press keeps it.
    Q_PROPERTY(int selectedDay READ selectedDay NOTIFY selectedChanged)
    Q_PROPERTY(int selectedHour READ selectedHour NOTIFY selectedChanged)

public:
    explicit RhythmMatrixItem(QQuickItem *parent = nullptr);

    QVariantList shades() const { return m_shades; }
    void setShades(const QVariantList &shades);
    QVariantList scale() const { return m_scale; }
    void setScale(const QVariantList &scale);
    QColor emptyColor() const { return m_empty; }
    void setEmptyColor(const QColor &color);
    QColor labelColor() const { return m_label; }
    void setLabelColor(const QColor &color);
    QFont labelFont() const { return m_font; }
    void setLabelFont(const QFont &font);
    int selectedDay() const { return m_selectedDay; }
    int selectedHour() const { return m_selectedHour; }
    // Selects the cell under a point of the plot, or none.
    Q_INVOKABLE void selectAt(double x, double y);
    Q_INVOKABLE void clearSelection();

    void paint(QPainter *painter) override;

signals:
    void shadesChanged();
    void coloursChanged();
    void selectedChanged();

protected:
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void select(int day, int hour);
    const QStaticText &labelText(const QString &text);

    QVariantList m_shades;
    QVariantList m_scale;
    QColor m_empty;
    QColor m_label;
    QFont m_font;
    int m_selectedDay = -1;
    int m_selectedHour = -1;
    QHash<QString, QStaticText> m_labels;
};

} // namespace quellory
