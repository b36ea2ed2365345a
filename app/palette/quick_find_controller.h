#pragma once

// Quick find joined to the window's search providers: typing writes the query, the chips write the
// kind filter and include switches, every run's progress reaches the state, and activated rows are
// carried out through the seams.

#include "app/palette/quick_find_actions.h"
#include "app/palette/quick_find_state.h"
#include "app/search/search_providers.h"
#include "platform/providers/providers.h"

#include <functional>

namespace quellory {

class QuickFindController {
public:
    QuickFindController(ProviderContainer &container, QuickFindSeams seams, bool assistantAvailable);

    // After the first frame: no query, filter or switch of an earlier opening survives.
    void opened();

    const QuickFindState &state() const { return m_state; }
    void setRecentQueries(QStringList queries) { m_state.setRecentQueries(std::move(queries)); }

    void setText(const QString &text);
    void chooseRecentQuery(const QString &query) { setText(query); }
    void toggleKindChip(const QString &kind);
    void toggleIncludeCompleted();
    void toggleIncludeArchived();
    // The failure view's "Retry".
    void retry();

    QuickFindKeyOutcome handleKey(QuickFindKey key, bool fieldHasFocus);
    void hoverRow(int row, QPointF position) { m_state.hoverRow(row, position); }
    void clickRow(int row) { carryOut(m_state.activate(row)); }

    // Called after the state changed, for the view to redraw.
    std::function<void()> changed;

private:
    void subscribe();
    void syncResults();
    void carryOut(const QuickFindActivation &activation);
    void notifyChanged();

    ProviderContainer &m_container;
    QuickFindSeams m_seams;
    QuickFindState m_state;
    ProviderSubscription<AsyncValue<SearchResponse>> m_results;
    ProviderSubscription<AsyncValue<RecordList<SearchResult>>> m_filtered;
};

} // namespace quellory
