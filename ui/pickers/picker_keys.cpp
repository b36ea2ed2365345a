/*
 * Holds the arithmetic of a picker's highlight (wrapping, matching, scrolling) and the navigation
 * object that applies it when a key or a rebuild comes in. A changed query only marks the
 * highlight as pending; the next build with rows moves it to the best match and reveals it. The
 * wait for a ranking is kept apart, as a timer whose running state is the only thing read.
 */
#include "ui/pickers/picker_keys.h"

#include <algorithm>

namespace quellory {

double pickerRowHeight(bool compactWindow)
{
    return compactWindow ? kPickerRowHeightCompact : kPickerRowHeight;
}

int wrappedHighlight(int highlight, int delta, int rowCount)
{
    // One added rowCount covers a single step back: with 5 rows, 0 - 1 gives 4. A larger jump can
    // stay negative, as -12 from row 0 gives -2, which the next step turns into 3.
    int next = (highlight + delta + rowCount) % rowCount;
    if (next < 0)
        next += rowCount;
    return next;
}

int matchScore(const QString &label, const QString &normalizedQuery)
{
    if (label.isEmpty())
        return 0;
    const QString lowered = label.toLower();
    if (lowered == normalizedQuery)
        return 3;
    if (lowered.startsWith(normalizedQuery))
        return 2;
    if (lowered.contains(normalizedQuery))
        return 1;
    return 0;
}

int bestMatchIndex(const QStringList &labels, const QString &query)
{
    const QString normalized = query.trimmed().toLower();
    if (normalized.isEmpty())
        return 0;
    int best = 0;
    int bestScore = 0;
    for (int i = 0; i < labels.size(); ++i) {
        const int score = matchScore(labels[i], normalized);
        // Strictly greater, so the first of several equally good rows wins.
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

std::optional<int> priorityTypeAhead(const QString &query)
{
    static const char *const names[] = {"high", "medium", "low"};
    const QString lowered = query.toLower();
    if (lowered.isEmpty())
        return std::nullopt;
    for (int i = 0; i < 3; ++i) {
        const QString name = QString::fromLatin1(names[i]);
        if (name.startsWith(lowered) || lowered == name.left(1))
            return i;
    }
    return std::nullopt;
}

double rowScrollTarget(int index, double rowExtent, double viewportHeight, double maxExtent)
{
    // Puts the row's middle at the viewport's middle: row 10 of 36 in a viewport of 200 gives 360
    // + 18 - 100 = 278. Early rows come out negative and are clamped to 0.
    const double target = index * rowExtent + rowExtent / 2 - viewportHeight / 2;
    return std::clamp(target, 0.0, std::max(0.0, maxExtent));
}

void PickerListNavigation::registerWith(PickerKeyHandlers &handlers)
{
    // The callbacks hold a plain pointer to this object, so they must not be called once it is
    // gone.
    handlers.previous = [this] { move(-1); };
    handlers.next = [this] { move(1); };
    handlers.choose = [this] { choose(); };
}

void PickerListNavigation::move(int delta)
{
    const int count = m_hooks.rows ? int(m_hooks.rows().size()) : 0;
    // wrappedHighlight divides by the count, so an empty list has to stop here.
    if (count == 0)
        return;
    m_highlight = wrappedHighlight(m_highlight, delta, count);
    if (m_hooks.reveal)
        m_hooks.reveal(m_highlight);
}

void PickerListNavigation::choose()
{
    const int count = m_hooks.rows ? int(m_hooks.rows().size()) : 0;
    // The rows may have shrunk since the highlight was set, so it is checked against the current
    // count.
    if (m_highlight >= 0 && m_highlight < count && m_hooks.choose)
        m_hooks.choose(m_highlight);
}

void PickerListNavigation::built(const QStringList &labels, const QString &query)
{
    // The flag survives an empty build, so rows that arrive later still get their best match
    // highlighted.
    if (labels.isEmpty() || !m_pending)
        return;
    m_pending = false;
    m_highlight = bestMatchIndex(labels, query);
    if (m_hooks.reveal)
        m_hooks.reveal(m_highlight);
}

void PickerListNavigation::keepWithin(int rowCount)
{
    if (m_highlight >= rowCount)
        m_highlight = 0;
}

void PickerListNavigation::highlightRow(int index)
{
    m_highlight = index;
    if (m_hooks.reveal)
        m_hooks.reveal(m_highlight);
}

bool RankingWait::start(bool allowed, bool hasSubject)
{
    if (!allowed || !hasSubject)
        return false;
    // The callback is empty because waiting() asks the timer itself whether time is left.
    // Assigning a new timer replaces the one from an earlier start.
    m_timer = m_scheduler.singleShot(kWait, [] {});
    return true;
}

bool RankingWait::deliver()
{
    if (!waiting())
        return false;
    // Ends the wait at once, so a second ranking is refused until start() is called again.
    stop();
    return true;
}

} // namespace quellory
