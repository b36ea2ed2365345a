/*
 * Connects the quick find state to the search providers and the window's seams. Text and kind
 * filter changes go to the state first and then to a provider; runs come back through two
 * subscriptions that lead to one sync step. That step moves the state to loading, failed or
 * answered and tells the view. The subscriptions are made on opening, so opened must run before
 * results can arrive.
 */
#include "app/palette/quick_find_controller.h"

#include "core/api/api_error.h"

namespace quellory {

namespace {

// An exception_ptr can be inspected only by rethrowing it. The pointer must not be null, which the
// caller ensures by checking hasError first; errors other than ApiError count as no network
// failure.
bool isNetworkFailure(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &apiError) {
        return apiError.isNetworkFailure;
    } catch (...) {
        return false;
    }
}

bool isSupersededRun(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SearchQueryChanged &) {
        return true;
    } catch (...) {
        return false;
    }
}

std::optional<QString> locationOf(const QuickFindSeams &seams)
{
    if (!seams.currentLocation)
        return std::nullopt;
    return seams.currentLocation();
}

// Out of line: g++ 12 warns that a disengaged optional's string "may be used uninitialized" when
// an empty optional is built inline and moved into the provider.
[[gnu::noinline]] std::optional<QString> noKindFilter()
{
    return std::nullopt;
}

} // namespace

QuickFindController::QuickFindController(ProviderContainer &container, QuickFindSeams seams,
                                         bool assistantAvailable)
    : m_container(container), m_seams(std::move(seams)),
      m_state(locationOf(m_seams), assistantAvailable,
              PaletteComposers{bool(m_seams.openQuickAddComposer), bool(m_seams.openNewNote)})
{
}

void QuickFindController::opened()
{
    // The inputs are reset before subscribing, so the listeners start on cleared values.
    // Subscribing again replaces the subscriptions of an earlier opening.
    m_container.notifier(searchQueryProvider).set(QString());
    m_container.notifier(searchFilterProvider).update([](const std::optional<QString> &) {
        return noKindFilter();
    });
    m_container.notifier(includeCompletedTasksProvider).set(false);
    m_container.notifier(includeArchivedProvider).set(false);
    subscribe();
    notifyChanged();
}

void QuickFindController::subscribe()
{
    m_results =
        m_container.listen(searchResultsProvider, [this](const auto &, const auto &) { syncResults(); });
    m_filtered = m_container.listen(filteredSearchResultsProvider,
                                    [this](const auto &, const auto &) { syncResults(); });
}

void QuickFindController::syncResults()
{
    const auto results = m_results.read();
    if (results.isLoading()) {
        m_state.runStarted();
    } else if (results.hasError()) {
        // A superseded run is replaced by a newer one; it is never shown.
        if (isSupersededRun(results.error()))
            return;
        m_state.runFailed(isNetworkFailure(results.error()));
    } else if (results.hasValue()) {
        // An answer needs both lists: the full one for chips and phase, the filtered one for rows.
        // While the filtered one is not ready the state stays as it is, and its own listener calls
        // here again.
        const auto filtered = m_filtered.read();
        if (!filtered.hasValue() || filtered.isLoading())
            return;
        m_state.runAnswered(results.value(), filtered.value());
    }
    notifyChanged();
}

void QuickFindController::setText(const QString &text)
{
    m_state.setText(text);
    // The state drops command text from the query, so typing a command writes an empty query here
    // rather than searching for it.
    m_container.notifier(searchQueryProvider).set(m_state.query());
    notifyChanged();
}

void QuickFindController::toggleKindChip(const QString &kind)
{
    m_container.notifier(searchFilterProvider).set(m_state.toggleKindChip(kind));
    notifyChanged();
}

void QuickFindController::toggleIncludeCompleted()
{
    auto &include = m_container.notifier(includeCompletedTasksProvider);
    include.set(!m_container.read(includeCompletedTasksProvider));
}

void QuickFindController::toggleIncludeArchived()
{
    auto &include = m_container.notifier(includeArchivedProvider);
    include.set(!m_container.read(includeArchivedProvider));
}

void QuickFindController::retry()
{
    m_container.invalidate(searchResultsProvider);
}

QuickFindKeyOutcome QuickFindController::handleKey(QuickFindKey key, bool fieldHasFocus)
{
    auto outcome = m_state.handleKey(key, fieldHasFocus);
    // Escape has already cleared the state's own text; the provider's copy must follow or it would
    // keep the old query.
    if (outcome.textCleared)
        m_container.notifier(searchQueryProvider).set(QString());
    if (outcome.close)
        m_seams.closePalette();
    notifyChanged();
    carryOut(outcome.activation);
    return outcome;
}

void QuickFindController::carryOut(const QuickFindActivation &activation)
{
    // Arrow keys, Escape and rows out of range yield neither type, so nothing runs.
    if (const auto *command = std::get_if<PaletteCommand>(&activation))
        runPaletteCommand(m_seams, *command);
    else if (const auto *result = std::get_if<SearchResult>(&activation))
        openSearchResult(m_seams, m_state.query(), *result);
}

void QuickFindController::notifyChanged()
{
    if (changed)
        changed();
}

} // namespace quellory
