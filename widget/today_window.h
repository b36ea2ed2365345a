#pragma once

#include "widget/today_layout.h"

#include <QColor>
#include <QWidget>

class QToolButton;

namespace quellory {

struct WidgetColours {
    QColor background;
    QColor primary;
    QColor secondary;
    QColor tertiary;
    QColor red;
    QColor green;
    QColor focus;

    static WidgetColours light();
    static WidgetColours dark();
};

// The widget's frameless window: draws one entry in one family. Each task row starts with a round
// button that asks for the task's completion and then stays disabled until the next entry; a click
// (or Enter or Space) anywhere else asks to open the application.
class TodayWindow : public QWidget {
    Q_OBJECT
public:
    explicit TodayWindow(WidgetFamily family, WidgetColours colours = WidgetColours::light(),
                         QWidget *parent = nullptr);

    void showEntry(const TodayEntry &entry);
    WidgetFamily family() const { return m_family; }
    const TodayLayout &layout() const { return m_layout; }
    // The round button of the task, while its row is shown.
    QToolButton *completeButton(const QString &taskId) const;

Q_SIGNALS:
    void completeRequested(const QString &taskId);
    void activateRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void build();

    WidgetFamily m_family;
    WidgetColours m_colours;
    TodayLayout m_layout;
    QWidget *m_content = nullptr;
};

} // namespace quellory
