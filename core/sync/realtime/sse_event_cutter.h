#pragma once

#include "platform/http/response_limits.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace quellory {

// Cuts the text of an event stream into event blocks. Lines may end in "\n", "\r\n" or "\r" (also
// when a "\r\n" pair is split across chunks); a blank line ends an event. Each block comes out with
// its lines joined by "\n". An event that grows past the limit without ending is dropped whole, so a
// stream without blank lines cannot grow the carry-over without bound.
class SseEventCutter {
public:
    // Characters; as many as the bytes the transport lets one line of the stream have.
    static qsizetype defaultLimit();

    explicit SseEventCutter(qsizetype limit = defaultLimit()) : m_limit(limit) {}

    // The events completed by `chunk`, in order.
    QStringList push(QStringView chunk);
    // Characters held for the next chunk.
    qsizetype pendingSize() const { return m_block.size() + m_line.size(); }
    void reset();

private:
    void append(QStringView text);
    void endLine(QStringList &events);
    void checkLimit();

    qsizetype m_limit;
    QString m_block;
    QString m_line;
    bool m_afterCr = false;
    bool m_lineHasText = false;
    bool m_dropping = false;
};

} // namespace quellory
