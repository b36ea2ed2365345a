#include "features/chat/assistant_pieces.h"

#include <cmath>
#include <numbers>

namespace quellory {

TypingDot typingDot(int index, std::optional<double> phase)
{
    double s = 0;
    if (phase) {
        const double shifted = std::fmod(*phase + 0.15 * index, 1.0);
        s = std::sin((shifted < 0 ? shifted + 1 : shifted) * std::numbers::pi);
    }
    return {0.45 + 0.55 * s, 3 * s};
}

ReplyCopyState::ReplyCopyState(Scheduler &scheduler, Clipboard clipboard, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_clipboard(std::move(clipboard))
{
}

void ReplyCopyState::copy(const QString &replyText)
{
    if (m_clipboard)
        m_clipboard(replyText);
    setCopied(true);
    std::erase_if(m_clearings, [](const Timer &timer) { return !timer.isActive(); });
    m_clearings.push_back(m_scheduler.singleShot(kReplyCopiedFor, [this] { setCopied(false); }));
}

void ReplyCopyState::setCopied(bool copied)
{
    if (m_copied == copied)
        return;
    m_copied = copied;
    emit copiedChanged();
}

} // namespace quellory
