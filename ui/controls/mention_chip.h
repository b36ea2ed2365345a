#pragma once

// The mention chip: its label's text repair and highlight runs, where its preview card opens, and
// the hover timing that opens and closes the card.

#include "platform/async/scheduler.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <utility>
#include <vector>

namespace quellory {

// The same text when every surrogate is paired; otherwise each lone surrogate becomes U+FFFD.
QString repairSurrogates(const QString &text);

struct HighlightRun {
    int start = 0;
    int end = 0;
    bool highlighted = false;
    bool operator==(const HighlightRun &) const = default;
};

// The label cut into plain and highlighted runs. Ranges are expected sorted and apart; any part of
// a range past the label, before the previous range's end or inverted is dropped.
std::vector<HighlightRun> highlightRuns(int length, const std::vector<std::pair<int, int>> &ranges);

// The label as styled text: escaped runs, the highlighted ones bold in `highlightColor`.
QString highlightMarkup(const QString &text, const std::vector<std::pair<int, int>> &ranges,
                        const QString &highlightColor);

inline constexpr double kMentionCardWidth = 200;
inline constexpr double kMentionCardGap = 8;
// A chip whose top is closer than this to the overlay's top opens its card below.
inline constexpr double kMentionCardBelowLimit = 78;

struct MentionCardPlacement {
    QPointF position;
    bool below = false;
};

// The card's top-left corner in overlay coordinates: centred on the chip, kept 8 px inside the
// overlay's left and right edges, 8 px below or above the chip.
MentionCardPlacement mentionCardPlacement(const QRectF &chip, QSizeF overlay, double cardHeight);

// The card opens 300 ms after the pointer rests on the chip and closes 150 ms after it left both
// chip and card; going back onto either within that time keeps it open.
class MentionHover : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool cardOpen READ cardOpen NOTIFY cardOpenChanged)

public:
    static constexpr auto showDelay = std::chrono::milliseconds(300);
    static constexpr auto hideDelay = std::chrono::milliseconds(150);

    // QML-made chips wait on the system scheduler.
    explicit MentionHover(QObject *parent = nullptr);
    explicit MentionHover(Scheduler &scheduler, QObject *parent = nullptr);
    ~MentionHover() override;

    bool hovered() const { return m_hovered; }
    bool cardOpen() const { return m_cardOpen; }

    Q_INVOKABLE void chipEntered();
    Q_INVOKABLE void chipExited();
    Q_INVOKABLE void cardEntered();
    Q_INVOKABLE void cardExited();
    // Closes the card at once and cancels both timers.
    Q_INVOKABLE void close();

signals:
    void hoveredChanged();
    void cardOpenChanged();

private:
    void setCardOpen(bool open);
    void setHovered(bool hovered);
    void restartHide();

    Scheduler &m_scheduler;
    bool m_hovered = false;
    bool m_cardOpen = false;
    Timer m_show;
    Timer m_hide;
};

} // namespace quellory
