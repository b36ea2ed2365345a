/*
 * Splits text into lines and lines into blocks, holding the unfinished rest between calls of
 * push(). Once too much is held, everything up to the next blank line is discarded and cutting
 * resumes after it.
 */
#include "core/sync/realtime/sse_event_cutter.h"

#include "platform/log/log.h"

#include <utility>

namespace quellory {

qsizetype SseEventCutter::defaultLimit()
{
    return qsizetype(responseLimitsFor(ResponseKind::eventStream).maxLineBytes);
}

QStringList SseEventCutter::push(QStringView chunk)
{
    QStringList events;
    qsizetype start = 0;
    for (qsizetype i = 0; i < chunk.size(); ++i) {
        const QChar c = chunk[i];
        if (c != u'\r' && c != u'\n')
            continue;
        // With "a\r" in one chunk and "\n" in the next, the "\n" belongs to the line already
        // ended. Counted again, it would look like a blank line and end the event early.
        const bool secondHalfOfCrLf = c == u'\n' && m_afterCr && i == start;
        m_afterCr = c == u'\r';
        append(chunk.mid(start, i - start));
        start = i + 1;
        if (!secondHalfOfCrLf)
            endLine(events);
    }
    if (start < chunk.size()) {
        m_afterCr = false;
        append(chunk.mid(start));
    }
    checkLimit();
    return events;
}

void SseEventCutter::reset()
{
    m_block.clear();
    m_line.clear();
    m_afterCr = false;
    m_lineHasText = false;
    m_dropping = false;
}

void SseEventCutter::append(QStringView text)
{
    if (text.isEmpty())
        return;
    // Recorded even while dropping, since endLine() needs it to tell a blank line, the end of the
    // dropped event, from one with text.
    m_lineHasText = true;
    if (!m_dropping)
        m_line += text;
}

void SseEventCutter::endLine(QStringList &events)
{
    const bool blank = !std::exchange(m_lineHasText, false);
    if (blank) {
        if (!m_block.isEmpty() && !m_dropping)
            events.append(m_block);
        m_block.clear();
        m_dropping = false;
        return;
    }
    if (m_dropping) {
        m_line.clear();
        return;
    }
    if (!m_block.isEmpty())
        m_block += u'\n';
    m_block += m_line;
    m_line.clear();
    checkLimit();
}

void SseEventCutter::checkLimit()
{
    if (m_dropping || pendingSize() <= m_limit)
        return;
    logLine(QStringLiteral("[Realtime] event longer than %1 characters dropped").arg(m_limit));
    m_block.clear();
    m_line.clear();
    m_dropping = true;
}

} // namespace quellory
