#pragma once

// Keyboard driving of the attribute picker lists while their text field keeps the focus: the
// highlighted row, previous / next / choose, type-ahead onto the best match, bringing the
// highlighted row into view, and the project list's short wait for a ranking.

#include "platform/async/scheduler.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quellory {

// The host's key slots; the list on show writes its own callbacks into them.
struct PickerKeyHandlers {
    std::function<void()> previous;
    std::function<void()> next;
    std::function<void()> choose;
};

// Rows of the tag, location, section, priority and project lists.
inline constexpr double kPickerRowHeightCompact = 44;
inline constexpr double kPickerRowHeight = 36;
double pickerRowHeight(bool compactWindow);

// The highlight moved by `delta` over `rowCount` rows (at least one), wrapping at both ends.
int wrappedHighlight(int highlight, int delta, int rowCount);

// How well a row's label answers a query that is already trimmed and lower-cased: 3 equal, 2
// starts with it, 1 contains it, 0 otherwise or for an empty label.
int matchScore(const QString &label, const QString &normalizedQuery);

// The first row with the highest score; 0 for an empty query or when nothing matches.
int bestMatchIndex(const QStringList &labels, const QString &query);

// The priority list's type-ahead over High, Medium, Low: the first whose name starts with the query
// or whose letter is the query; none leaves the highlight where it was.
std::optional<int> priorityTypeAhead(const QString &query);

// The scroll offset that centres row `index`, kept within [0, maxExtent].
double rowScrollTarget(int index, double rowExtent, double viewportHeight, double maxExtent);

// The highlight of one list and what its keys do with it. The rows are read at each key.
class PickerListNavigation {
public:
    struct Hooks {
        std::function<QStringList()> rows;      // the labels shown now
        std::function<void(int index)> choose;  // choose the row at index
        std::function<void(int index)> reveal;  // bring the row at index into view
    };

    explicit PickerListNavigation(Hooks hooks) : m_hooks(std::move(hooks)) {}

    int highlight() const { return m_highlight; }
    bool highlightPending() const { return m_pending; }

    // Writes previous, next and choose into the host's record.
    void registerWith(PickerKeyHandlers &handlers);
    void move(int delta);
    void choose();
    // A new query: the next build puts the highlight on its best match.
    void queryChanged() { m_pending = true; }
    // A build showing `labels` for `query`; an empty list keeps the pending flag.
    void built(const QStringList &labels, const QString &query);
    // A build of `rowCount` rows: a highlight past the end goes back to the first row.
    void keepWithin(int rowCount);
    // The highlight put on `index` and brought into view (a picker's first highlight).
    void highlightRow(int index);

private:
    Hooks m_hooks;
    int m_highlight = 0;
    bool m_pending = false;
};

// The project list waits at most 300 ms for a ranking of its projects; one that comes later is
// never shown, so the rows do not jump under the user's pointer.
class RankingWait {
public:
    static constexpr Duration kWait = std::chrono::milliseconds(300);

    explicit RankingWait(Scheduler &scheduler) : m_scheduler(scheduler) {}

    // Starts the wait when ranking is allowed and there is a subject; answers whether it did.
    bool start(bool allowed, bool hasSubject);
    bool waiting() const { return m_timer.isActive(); }
    // A ranking arrived: taken (and the wait over) only while waiting.
    bool deliver();
    // Typing in the list, closing it, or the time running out end the wait.
    void stop() { m_timer.cancel(); }

private:
    Scheduler &m_scheduler;
    Timer m_timer;
};

} // namespace quellory
