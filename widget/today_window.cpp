/*
 * Turns an entry into a fixed-size card that paints its own background. showEntry asks layoutOf
 * what fits the family, then build discards the old content widget and makes a new one from
 * m_layout. Everything build creates hangs below m_content, so replacing that one widget drops the
 * old labels and buttons together. User input leaves only as signals: completeRequested from a
 * row's button, activateRequested from the mouse or keys. The window changes nothing itself after
 * either one, apart from disabling the pressed button.
 */
#include "widget/today_window.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace quellory {

namespace {

constexpr int padding = 14;

// The result has the form #AARRGGBB, which Qt style sheets accept, so the alpha is kept:
// QColor(0x2f, 0x6f, 0xeb) becomes "#ff2f6feb".
QString cssColour(const QColor &colour)
{
    return colour.name(QColor::HexArgb);
}

// The label is returned without a parent. The caller must add it to a layout, which gives it to
// m_content and so settles who deletes it.
QLabel *label(const QString &text, const QColor &colour, int pointSize, int weight = QFont::Normal)
{
    auto *item = new QLabel(text);
    QFont font = item->font();
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Weight(weight));
    item->setFont(font);
    QPalette palette = item->palette();
    palette.setColor(QPalette::WindowText, colour);
    item->setPalette(palette);
    return item;
}

} // namespace

WidgetColours WidgetColours::light()
{
    // The values are matched to the fields by position: background, primary, secondary, tertiary,
    // red, green, focus. Reordering the struct would still compile but would swap the colours here
    // and in dark().
    return {QColor(0xf2, 0xf2, 0xf5), QColor(0x1c, 0x1c, 0x1e), QColor(0x6b, 0x6b, 0x70),
            QColor(0x9a, 0x9a, 0x9f), QColor(0xd7, 0x2d, 0x2d), QColor(0x2f, 0x9e, 0x44),
            QColor(0x2f, 0x6f, 0xeb)};
}

WidgetColours WidgetColours::dark()
{
    return {QColor(0x2c, 0x2c, 0x2e), QColor(0xf2, 0xf2, 0xf7), QColor(0xa1, 0xa1, 0xa8),
            QColor(0x76, 0x76, 0x7c), QColor(0xff, 0x5a, 0x52), QColor(0x4c, 0xc3, 0x5f),
            QColor(0x6e, 0x9b, 0xff)};
}

TodayWindow::TodayWindow(WidgetFamily family, WidgetColours colours, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool), m_family(family), m_colours(colours)
{
    // Must come before showEntry below, because build takes the content's geometry from rect() and
    // the room for titles from width().
    setFixedSize(sizeOf(family));
    setWindowTitle(QStringLiteral("Today"));
    setAccessibleName(QStringLiteral("Today"));
    setAccessibleDescription(QStringLiteral("Tasks due today. Activate to open Quellory."));
    setFocusPolicy(Qt::StrongFocus);
    // Leaves the corners outside the rounded rectangle see-through; paintEvent has to draw the
    // whole background itself.
    setAttribute(Qt::WA_TranslucentBackground);
    // Gives m_layout and m_content a first state, so the window can be shown before an entry has
    // arrived.
    showEntry(TodayEntry::sample());
}

// Finds the button by the "taskId" property that build puts on it. The pointer is good only until
// the next showEntry, which replaces the buttons; an id without a row gives nullptr.
QToolButton *TodayWindow::completeButton(const QString &taskId) const
{
    if (!m_content)
        return nullptr;
    for (auto *button : m_content->findChildren<QToolButton *>())
        if (button->property("taskId").toString() == taskId)
            return button;
    return nullptr;
}

void TodayWindow::showEntry(const TodayEntry &entry)
{
    m_layout = layoutOf(entry, m_family);
    build();
}

void TodayWindow::build()
{
    // Read before the old content is hidden, since hiding moves the focus off its buttons. It is
    // false when the window itself has the focus, which then stays where it is.
    const bool hadFocus = m_content && m_content->isAncestorOf(focusWidget());
    // The rows may be rebuilt from inside a round button's own click: the old ones leave the window
    // now and are deleted once that click has returned.
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    // The window has no layout of its own, so the content is placed by hand. Once is enough
    // because the window's size is fixed.
    m_content->setGeometry(rect());
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(6);
    const auto &c = m_colours;

    if (m_layout.header) {
        auto *header = new QHBoxLayout;
        header->addWidget(label(QStringLiteral("Today"), c.primary, 12, QFont::DemiBold));
        header->addStretch();
        auto *count =
            label(m_layout.count, m_layout.countProminent ? c.primary : c.secondary, 12, QFont::DemiBold);
        count->setObjectName(QStringLiteral("count"));
        // A screen reader gets the bare number with its meaning: "5" is read as "5 due today".
        count->setAccessibleName(QStringLiteral("%1 due today").arg(m_layout.count));
        header->addWidget(count);
        column->addLayout(header);
    }

    // A message wins over the body: while one is set, neither the first title nor the rows are
    // drawn. The stretches above and below it centre it vertically.
    if (m_layout.message) {
        const auto &message = *m_layout.message;
        column->addStretch();
        auto *glyph =
            label(message.glyph, message.tint == WidgetMessage::Tint::green ? c.green : c.secondary, 22);
        glyph->setAlignment(Qt::AlignHCenter);
        glyph->setAccessibleName(QString());
        column->addWidget(glyph);
        auto *title = label(message.title, c.secondary, 9);
        title->setObjectName(QStringLiteral("messageTitle"));
        title->setAlignment(Qt::AlignHCenter);
        title->setWordWrap(true);
        column->addWidget(title);
        if (!message.subtitle.isEmpty()) {
            auto *subtitle = label(message.subtitle, c.tertiary, 8);
            subtitle->setObjectName(QStringLiteral("messageSubtitle"));
            subtitle->setAlignment(Qt::AlignHCenter);
            column->addWidget(subtitle);
        }
        column->addStretch();
    } else if (m_layout.body == TodayLayout::Body::firstTitle) {
        column->addStretch();
        auto *title = label(m_layout.firstTitle, c.primary, 11, QFont::Medium);
        title->setObjectName(QStringLiteral("firstTitle"));
        title->setWordWrap(true);
        // At most two lines.
        title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
        column->addWidget(title);
        column->addStretch();
    } else {
        for (const auto &task : m_layout.rows) {
            auto *row = new QHBoxLayout;
            row->setSpacing(8);
            auto *button = new QToolButton;
            button->setText(QStringLiteral("\u25CB"));
            // The id travels with the button, so the click handler and completeButton need no
            // reference into m_layout.rows, which the next entry replaces.
            button->setProperty("taskId", task.id);
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::StrongFocus);
            button->setAccessibleName(QStringLiteral("Complete %1").arg(task.title));
            button->setToolTip(QStringLiteral("Complete"));
            button->setCursor(Qt::PointingHandCursor);
            // The border is 2px wide in every state and merely transparent without focus, so the
            // ring can appear without changing the button's size or moving the row.
            button->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: 2px solid transparent; "
                                                 "border-radius: 11px; font-size: 15pt; padding: 0 2px; }"
                                                 "QToolButton:hover { color: %2; }"
                                                 "QToolButton:focus { border-color: %3; }"
                                                 "QToolButton:disabled { color: %4; }")
                                      .arg(cssColour(c.secondary), cssColour(c.primary), cssColour(c.focus),
                                           cssColour(c.tertiary)));
            // Disabled before the signal goes out, so a second click cannot ask for the same task
            // again while the first request is under way.
            connect(button, &QToolButton::clicked, this, [this, button] {
                button->setEnabled(false);
                Q_EMIT completeRequested(button->property("taskId").toString());
            });
            row->addWidget(button);
            // Created empty because eliding needs the metrics of the label's final font. The text
            // may use the window's width less 130 pixels, so 200 in a window 330 wide; the
            // accessible name keeps the full title.
            auto *title = label(QString(), c.primary, 10);
            title->setText(title->fontMetrics().elidedText(task.title, Qt::ElideRight, width() - 130));
            title->setAccessibleName(task.title);
            row->addWidget(title, 1);
            row->addSpacing(4);
            const auto time = displayDueTime(task);
            // An overdue task with a time shows that time in red, and one without a time gets the
            // mark instead. A task that is neither timed nor overdue ends with its title.
            if (time) {
                auto *marker = label(*time, task.overdue ? c.red : c.secondary, 8);
                marker->setObjectName(QStringLiteral("dueTime"));
                row->addWidget(marker);
            } else if (task.overdue) {
                auto *marker = label(QStringLiteral("\u2757"), c.red, 8);
                marker->setObjectName(QStringLiteral("overdueMark"));
                marker->setAccessibleName(QStringLiteral("Overdue"));
                row->addWidget(marker);
            }
            column->addLayout(row);
        }
        if (!m_layout.more.isEmpty()) {
            auto *more = label(m_layout.more, c.secondary, 8);
            more->setObjectName(QStringLiteral("more"));
            column->addWidget(more);
        }
        // Takes up the spare height, so a short list stays at the top instead of spreading over
        // the card.
        column->addStretch();
    }
    // A child added to a window that is already visible stays hidden until it is shown explicitly.
    m_content->show();
    const auto buttons = m_content->findChildren<QToolButton *>();
    // Keeps keyboard users in place after a rebuild: the focus goes to the first new button, or to
    // the window when no rows are left.
    if (hadFocus)
        (buttons.isEmpty() ? static_cast<QWidget *>(this) : buttons.first())->setFocus();
    update();
}

void TodayWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // hasFocus() is true only for the window itself, so the outer ring is absent while a row's
    // button has the focus and shows its own.
    painter.setPen(hasFocus() ? QPen(m_colours.focus, 2) : Qt::NoPen);
    painter.setBrush(m_colours.background);
    // The 2-pixel pen is centred on the outline. Moving the outline in by 1 keeps the ring within
    // pixels 0 to 2 of each edge, where it is not cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 18, 18);
}

void TodayWindow::mousePressEvent(QMouseEvent *event)
{
    // Taken here, so the release comes back to this window wherever in it the press began.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void TodayWindow::mouseReleaseEvent(QMouseEvent *event)
{
    // The window keeps receiving the mouse while the button is held, even outside its bounds.
    // Dragging out before letting go therefore cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT activateRequested();
}

// The window's own ring shows while it has the keys (Enter then opens the application).
void TodayWindow::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void TodayWindow::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

// Gets the keys pressed while the window has the focus, and those a focused child leaves
// unhandled. Space on a focused row button is taken there as a click and does not open the
// application.
void TodayWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT activateRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace quellory
