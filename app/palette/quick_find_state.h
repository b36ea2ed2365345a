#pragma once

// Quick find's state without a screen: the field text and the query it makes, the mode, the lists
// each mode shows, the selected row with its keyboard and pointer rules, and what activating a row
// means. The owner feeds in the recent queries and each search run's outcome, and carries out the
// activation it gets back (see quick_find_actions.h).

#include "app/palette/palette_command.h"
#include "app/search/search_result.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace quellory {

enum class QuickFindMode { idle, command, results };

// What the list area shows in results mode.
enum class QuickFindResultsPhase { loading, failed, empty, answered };

// One heading of the results list and the rows under it, as indices into the filtered results
// (the service's order).
struct QuickFindResultGroup {
    QString entityType;
    QString label;
    QList<int> rows;

    bool operator==(const QuickFindResultGroup &) const = default;
};

enum class QuickFindKey { down, up, enter, escape };

// A row to act on: a command or quick action, or a search result; none when nothing applies.
using QuickFindActivation = std::variant<std::monostate, PaletteCommand, SearchResult>;

struct QuickFindKeyOutcome {
    // Escape on an empty field: the palette closes.
    bool close = false;
    // Escape emptied the field: the view clears its text and refocuses it.
    bool textCleared = false;
    // Return chose a row.
    QuickFindActivation activation;
};

class QuickFindState {
public:
    inline static const QString searchHint = QStringLiteral("Search or type > for commands…");
    inline static const QString recentHeading = QStringLiteral("Recent");
    inline static const QString clearRecentLabel = QStringLiteral("Clear");
    inline static const QString quickActionsHeading = QStringLiteral("Quick actions");
    inline static const QString noMatchingCommandsText = QStringLiteral("No matching commands");
    inline static const QString offlineText = QStringLiteral("You're offline, check your connection.");
    inline static const QString searchFailedText = QStringLiteral("Search failed");
    inline static const QString retryLabel = QStringLiteral("Retry");
    inline static const QString degradedNotice = QStringLiteral("Some results may be missing right now");
    inline static const QString includeCompletedLabel = QStringLiteral("Include completed");
    inline static const QString includeArchivedLabel = QStringLiteral("Include archived");

    // `currentLocation`: the router's location when the palette opened (none when unknown).
    QuickFindState(std::optional<QString> currentLocation, bool assistantAvailable, PaletteComposers composers = {});

    // The field's text changed: the selection returns to the first row, the query follows the text
    // (empty in command mode, which never searches).
    void setText(const QString &text);
    const QString &text() const { return m_text; }
    const QString &query() const { return m_query; }
    QuickFindMode mode() const;

    // Idle view.
    void setRecentQueries(QStringList queries) { m_recentQueries = std::move(queries); }
    const QStringList &recentQueries() const { return m_recentQueries; }
    bool showsRecent() const { return mode() == QuickFindMode::idle && !m_recentQueries.isEmpty(); }
    // A recent chip was tapped: its query fills the field and is searched.
    void chooseRecentQuery(const QString &query) { setText(query); }
    const QList<PaletteCommand> &quickActions() const { return m_quickActions; }

    // Command mode.
    QList<PaletteCommand> commands() const;
    bool showsNoMatchingCommands() const { return mode() == QuickFindMode::command && commands().isEmpty(); }

    // Results mode: a run started, failed or answered. `filtered` is the answer under the kind filter
    // and include switches. A failure keeps the last answer for the row count.
    void runStarted();
    void runFailed(bool networkFailure);
    void runAnswered(const SearchResponse &unfiltered, RecordList<SearchResult> filtered);
    QuickFindResultsPhase resultsPhase() const { return m_phase; }
    // The failure's sentence and icon.
    QString failureText() const;
    char32_t failureIcon() const;
    QString emptyText() const;
    bool showsDegradedNotice() const;
    const RecordList<SearchResult> &filteredResults() const { return m_filtered; }
    QList<QuickFindResultGroup> resultGroups() const;
    // The kinds of the unfiltered answer in order of first occurrence: one filter chip each.
    QStringList kindChips() const;
    const std::optional<QString> &kindFilter() const { return m_kindFilter; }
    // Selects the kind, or clears the filter when the kind is the selected one; answers the new filter.
    std::optional<QString> toggleKindChip(const QString &kind);

    // Selection.
    int selectableCount() const;
    int selectedIndex() const { return m_selected; }
    QuickFindKeyOutcome handleKey(QuickFindKey key, bool fieldHasFocus);
    // The pointer moved over `row` at `position`.
    void hoverRow(int row, QPointF position);
    QuickFindActivation activate(int row) const;
    QuickFindActivation activateSelected() const { return activate(m_selected); }

private:
    void moveSelection(int step);

    std::optional<QString> m_location;
    bool m_assistantAvailable;
    QList<PaletteCommand> m_quickActions;
    QString m_text;
    QString m_query;
    QStringList m_recentQueries;
    QuickFindResultsPhase m_phase = QuickFindResultsPhase::loading;
    bool m_networkFailure = false;
    bool m_degraded = false;
    bool m_answered = false;
    QStringList m_unfilteredKinds;
    RecordList<SearchResult> m_filtered;
    std::optional<QString> m_kindFilter;
    int m_selected = 0;
    std::optional<QPointF> m_lastPointer;
    std::optional<QPointF> m_hoverAnchor;
};

} // namespace quellory
