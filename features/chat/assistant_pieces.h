#pragma once

// The small pieces of the assistant panel: the typing dots of the reply indicator and the copy action
// of a reply.

#include "platform/async/scheduler.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace quellory {

// One dot of the typing indicator: its opacity and how far it is lifted, in px.
struct TypingDot {
    double opacity = 0;
    double lift = 0;

    bool operator==(const TypingDot &) const = default;
};

// Dot `index` (0, 1, 2) at phase t (0..1 of the repeating animation): s = sin(((t + 0.15 index) mod
// 1) pi), opacity 0.45 + 0.55 s, lifted 3 s. Without a phase the dots rest (s = 0).
TypingDot typingDot(int index, std::optional<double> phase);

// How long a reply's bubble shows that it was copied.
inline constexpr Duration kReplyCopiedFor = std::chrono::seconds(2);

// A reply bubble's copy action (copyReplyText): puts the reply on the clipboard as plain text and
// sets `copied`; each copy clears the flag 2 s later, so a second copy meanwhile does not put off
// the first clearing. The clearings end with the bubble.
class ReplyCopyState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)

public:
    using Clipboard = std::function<void(const QString &plainText)>;

    ReplyCopyState(Scheduler &scheduler, Clipboard clipboard, QObject *parent = nullptr);

    bool copied() const { return m_copied; }
    Q_INVOKABLE void copy(const QString &replyText);

signals:
    void copiedChanged();

private:
    void setCopied(bool copied);

    Scheduler &m_scheduler;
    Clipboard m_clipboard;
    bool m_copied = false;
    std::vector<Timer> m_clearings;
};

} // namespace quellory
