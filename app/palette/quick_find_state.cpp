/*
 * Keeps what quick find shows without touching any provider or seam. The text alone decides the
 * mode, and the mode decides which list a row number refers to: commands, filtered results or
 * quick actions. Search runs are reported from outside as started, failed or answered, while keys
 * and pointer share one selected index. Activation only returns what was chosen; the caller
 * carries it out.
 */
#include "app/palette/quick_find_state.h"

#include "core/types/entity_kind.h"

namespace quellory {

QuickFindState::QuickFindState(std::optional<QString> currentLocation, bool assistantAvailable,
                               PaletteComposers composers)
    : m_location(std::move(currentLocation)), m_assistantAvailable(assistantAvailable),
      m_quickActions(quellory::quickActions(m_location, composers))
{
}

// Command text yields an empty query, and each edit returns the selection to the first row.
void QuickFindState::setText(const QString &text)
{
    m_text = text;
    m_selected = 0;
    m_query = (!text.isEmpty() && !text.startsWith(kCommandSign)) ? text : QString();
}

QuickFindMode QuickFindState::mode() const
{
    if (m_text.startsWith(kCommandSign))
        return QuickFindMode::command;
    if (!m_text.isEmpty() && !m_query.isEmpty())
        return QuickFindMode::results;
    return QuickFindMode::idle;
}

QList<PaletteCommand> QuickFindState::commands() const
{
    return visibleCommands(m_text, m_location, m_assistantAvailable);
}

// Only the phase changes, so the rows of the last answer stay in place until the next one arrives.
void QuickFindState::runStarted()
{
    m_phase = QuickFindResultsPhase::loading;
}

void QuickFindState::runFailed(bool networkFailure)
{
    m_phase = QuickFindResultsPhase::failed;
    m_networkFailure = networkFailure;
}

void QuickFindState::runAnswered(const SearchResponse &unfiltered, RecordList<SearchResult> filtered)
{
    m_answered = true;
    m_degraded = unfiltered.degraded;
    // Kinds come from the unfiltered answer in order of first appearance, so picking one chip does
    // not remove the others: task, note, task gives task and note.
    m_unfilteredKinds.clear();
    for (const auto &result : unfiltered.results) {
        if (!m_unfilteredKinds.contains(result->entityType))
            m_unfilteredKinds.append(result->entityType);
    }
    m_filtered = std::move(filtered);
    // The unfiltered list decides emptiness, so a kind filter that hides every row still counts as
    // answered.
    m_phase = unfiltered.results.isEmpty() ? QuickFindResultsPhase::empty : QuickFindResultsPhase::answered;
}

QString QuickFindState::failureText() const
{
    return m_networkFailure ? offlineText : searchFailedText;
}

char32_t QuickFindState::failureIcon() const
{
    return m_networkFailure ? 0xF02BD : 0xF712;
}

QString QuickFindState::emptyText() const
{
    return QStringLiteral("No results for \"%1\"").arg(m_query);
}

bool QuickFindState::showsDegradedNotice() const
{
    return m_phase == QuickFindResultsPhase::answered && m_degraded;
}

QList<QuickFindResultGroup> QuickFindState::resultGroups() const
{
    QList<QuickFindResultGroup> groups;
    // Groups hold row numbers into m_filtered, not results: kinds task, note, task give task rows
    // 0 and 2 and note row 1.
    for (int row = 0; row < m_filtered.size(); ++row) {
        const auto &kind = m_filtered.at(row)->entityType;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const QuickFindResultGroup &each) { return each.entityType == kind; });
        if (group == groups.end()) {
            groups.append({kind, entityKindPluralLabel(kind), {}});
            group = std::prev(groups.end());
        }
        group->rows.append(row);
    }
    return groups;
}

QStringList QuickFindState::kindChips() const
{
    return m_unfilteredKinds;
}

std::optional<QString> QuickFindState::toggleKindChip(const QString &kind)
{
    // At most one kind is active: the same chip again clears it, another replaces it.
    if (m_kindFilter == kind)
        m_kindFilter.reset();
    else
        m_kindFilter = kind;
    return m_kindFilter;
}

int QuickFindState::selectableCount() const
{
    switch (mode()) {
    case QuickFindMode::command:
        return int(commands().size());
    case QuickFindMode::results:
        return m_answered ? int(m_filtered.size()) : 0;
    case QuickFindMode::idle:
        return int(m_quickActions.size());
    }
    return 0;
}

void QuickFindState::moveSelection(int step)
{
    m_hoverAnchor = m_lastPointer;
    const int count = selectableCount();
    if (count == 0) {
        m_selected = 0;
        return;
    }
    // Adding count keeps the remainder from being negative, as C++ gives -1 % 5 as -1. With five
    // rows, up from row 0 gives 4 and down from row 4 gives 0.
    m_selected = ((m_selected + step) % count + count) % count;
}

QuickFindKeyOutcome QuickFindState::handleKey(QuickFindKey key, bool fieldHasFocus)
{
    QuickFindKeyOutcome outcome;
    switch (key) {
    case QuickFindKey::down:
        moveSelection(1);
        break;
    case QuickFindKey::up:
        moveSelection(-1);
        break;
    case QuickFindKey::enter:
        if (fieldHasFocus)
            outcome.activation = activateSelected();
        break;
    case QuickFindKey::escape:
        // With text present Escape only empties it; a second press then closes.
        if (m_text.isEmpty()) {
            outcome.close = true;
        } else {
            setText(QString());
            outcome.textCleared = true;
        }
        break;
    }
    return outcome;
}

void QuickFindState::hoverRow(int row, QPointF position)
{
    m_lastPointer = position;
    if (m_hoverAnchor) {
        // A pointer resting where it was at the last arrow key must not take the selection back.
        if (*m_hoverAnchor == position)
            return;
        m_hoverAnchor.reset();
    }
    if (row >= 0 && row < selectableCount())
        m_selected = row;
}

// A row outside the current mode's list gives an empty activation. Results come back as copies, so
// they outlast a later change of the list.
QuickFindActivation QuickFindState::activate(int row) const
{
    if (row < 0)
        return {};
    switch (mode()) {
    case QuickFindMode::command: {
        const auto visible = commands();
        if (row < visible.size())
            return visible.at(row);
        return {};
    }
    case QuickFindMode::results:
        if (m_answered && row < m_filtered.size())
            return *m_filtered.at(row);
        return {};
    case QuickFindMode::idle:
        if (row < m_quickActions.size())
            return m_quickActions.at(row);
        return {};
    }
    return {};
}

} // namespace quellory
