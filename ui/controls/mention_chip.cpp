/*
 * Prepares a mention label for display, places its preview card, and runs the hover state that
 * opens and closes that card. highlightMarkup builds on the runs cut by highlightRuns, while the
 * text and geometry functions hold no state. MentionHover keeps two timers, one to open and one to
 * close; pointer events start or cancel them, and the setters signal only a real change.
 */
#include "ui/controls/mention_chip.h"

#include <QChar>

#include <algorithm>

namespace quellory {

QString repairSurrogates(const QString &text)
{
    const auto paired = [&text](qsizetype i) {
        return i + 1 < text.size() && QChar::isHighSurrogate(text[i].unicode()) &&
               QChar::isLowSurrogate(text[i + 1].unicode());
    };
    // The first pass only looks for a lone surrogate, so text that needs no repair is returned
    // without building a new string.
    bool sound = true;
    for (qsizetype i = 0; i < text.size() && sound; ++i) {
        if (paired(i))
            ++i;
        else if (text[i].isSurrogate())
            sound = false;
    }
    if (sound)
        return text;
    QString repaired;
    repaired.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (paired(i)) {
            repaired.append(text[i]);
            repaired.append(text[++i]);
        } else {
            repaired.append(text[i].isSurrogate() ? QChar(QChar::ReplacementCharacter) : text[i]);
        }
    }
    return repaired;
}

std::vector<HighlightRun> highlightRuns(int length, const std::vector<std::pair<int, int>> &ranges)
{
    std::vector<HighlightRun> runs;
    int cursor = 0;
    for (auto [start, end] : ranges) {
        // Clamping to cursor keeps runs in order without overlap, and cursor never passes length,
        // which std::clamp needs as its upper bound. With length 10, ranges {2,5} and {4,7} give
        // plain 0-2, highlighted 2-5 and 5-7, plain 7-10.
        start = std::clamp(start, cursor, length);
        end = std::clamp(end, start, length);
        if (end <= start)
            continue;
        if (cursor < start)
            runs.push_back({cursor, start, false});
        runs.push_back({start, end, true});
        cursor = end;
    }
    // An empty label still yields one run, {0, 0}, while a label highlighted to its end gets no
    // empty tail.
    if (cursor < length || runs.empty())
        runs.push_back({cursor, length, false});
    return runs;
}

QString highlightMarkup(const QString &text, const std::vector<std::pair<int, int>> &ranges,
                        const QString &highlightColor)
{
    QString markup;
    for (const auto &run : highlightRuns(int(text.size()), ranges)) {
        // Escaping comes after the cut because ranges count positions in the raw text; escaping
        // first would shift them.
        const QString part = text.mid(run.start, run.end - run.start).toHtmlEscaped();
        if (run.highlighted)
            markup += QStringLiteral("<b><font color=\"%1\">%2</font></b>").arg(highlightColor.toHtmlEscaped(), part);
        else
            markup += part;
    }
    return markup;
}

MentionCardPlacement mentionCardPlacement(const QRectF &chip, QSizeF overlay, double cardHeight)
{
    const double centred = chip.center().x() - kMentionCardWidth / 2;
    const double rightmost = overlay.width() - kMentionCardGap - kMentionCardWidth;
    // The left gap is applied last, so it wins when the overlay is too narrow for both. In a 400
    // wide overlay a chip centred at 350 wants x = 250 and gets 192.
    const double x = std::max(kMentionCardGap, std::min(centred, rightmost));
    const bool below = chip.top() < kMentionCardBelowLimit;
    const double y = below ? chip.bottom() + kMentionCardGap : chip.top() - kMentionCardGap - cardHeight;
    return {QPointF(x, y), below};
}

MentionHover::MentionHover(QObject *parent) : MentionHover(SystemScheduler::instance(), parent) {}

MentionHover::MentionHover(Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(scheduler) {}

// The timers die with the chip; a card that outlives it is closed by its view.
MentionHover::~MentionHover() = default;

void MentionHover::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    emit hoveredChanged();
}

void MentionHover::setCardOpen(bool open)
{
    if (open == m_cardOpen)
        return;
    m_cardOpen = open;
    emit cardOpenChanged();
}

void MentionHover::restartHide()
{
    m_hide = m_scheduler.singleShot(hideDelay, [this] { close(); });
}

void MentionHover::chipEntered()
{
    setHovered(true);
    m_hide.cancel();
    m_show = m_scheduler.singleShot(showDelay, [this] { setCardOpen(true); });
}

void MentionHover::chipExited()
{
    setHovered(false);
    // Without this cancel, a pointer that only brushed the chip would still open the card later.
    m_show.cancel();
    restartHide();
}

void MentionHover::cardEntered()
{
    m_hide.cancel();
}

void MentionHover::cardExited()
{
    restartHide();
}

void MentionHover::close()
{
    m_show.cancel();
    m_hide.cancel();
    // Hover state stays as it is: the pointer may still be on the chip when the card closes.
    setCardOpen(false);
}

} // namespace quellory
