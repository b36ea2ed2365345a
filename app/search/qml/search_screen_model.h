#pragma once

// The search screen as QML sees it: the typed query over the window's search providers (debounced,
// cancellable, keyword or hybrid by length), the include switches and kind chips, the rows of the
// latest answer under the kind filter with their icons and marks, the user's recent searches, and
// the loading, empty and failed states.

#include "app/palette/quick_find_row.h"
#include "app/search/search_providers.h"
#include "platform/providers/providers.h"
#include "ui/errors/error_state_view_model.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <functional>

namespace quellory {

struct SearchScreenSeams {
    // Opens a chosen result (task, note, person ...) where the window shows items.
    std::function<void(const SearchResult &)> openResult;
};

class SearchScreenModel : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SearchScreenModel)
    QML_UNCREATABLE("Made by the window with its provider container")
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QStringList recentQueries READ recentQueries NOTIFY changed)
    Q_PROPERTY(bool degraded READ degraded NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QString loadingLabel READ loadingLabel CONSTANT)
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
    Q_PROPERTY(int failureIcon READ failureIcon NOTIFY changed)
    Q_PROPERTY(bool showsRetry READ showsRetry NOTIFY changed)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)

public:
    SearchScreenModel(ProviderContainer &container, QuickFindRowContext rowContext, SearchScreenSeams seams,
                      QObject *parent = nullptr);

    inline static const QString hintText = QStringLiteral("Search tasks, notes, people…");
    inline static const QString recentHeading = QStringLiteral("Recent");
    inline static const QString clearLabel = QStringLiteral("Clear");
    inline static const QString degradedText = QStringLiteral("Some results may be missing right now");
    inline static const QString includeCompletedLabel = QStringLiteral("Include completed");
    inline static const QString includeArchivedLabel = QStringLiteral("Include archived");
    inline static const QString includeCompletedChip = QStringLiteral("completed");
    inline static const QString includeArchivedChip = QStringLiteral("archived");
    // Kind chips are named by this prefix and the kind word: "kind:task".
    inline static const QString kindChipPrefix = QStringLiteral("kind:");

    QString text() const { return m_text; }
    QString hint() const { return hintText; }
    // "idle" (no query: the recent searches), "loading", "failed", "empty" or "answered".
    QString phase() const;
    // {id, kind, iconCode, iconColor, titleHtml, title, secondLine, kindLabel, struck, archived} per
    // result, in the service's order. iconCode is a design code point for Theme.iconText.
    QVariantList rows() const { return m_rows; }
    QStringList recentQueries() const { return m_recent; }
    bool degraded() const { return m_degraded; }
    QString emptyText() const;
    QString loadingLabel() const { return QStringLiteral("Loading search results"); }
    QString failureText() const { return m_failure.message(); }
    int failureIcon() const { return m_failure.content().icon; }
    bool showsRetry() const { return m_failure.showsRetry(); }
    // While a query is typed: {id, label, iconCode, selected} for the two include switches, then one
    // chip per kind of the latest unfiltered answer in order of first occurrence (the chosen kind
    // stays even when a newer answer lacks it, so the filter can always be cleared).
    QVariantList chips() const;

    // After the first frame: a fresh query, and the providers watched.
    Q_INVOKABLE void opened();
    Q_INVOKABLE void setText(const QString &text);
    // Runs a recent query: the field shows it and the search starts.
    Q_INVOKABLE void chooseRecentQuery(const QString &query);
    Q_INVOKABLE void clearRecent();
    Q_INVOKABLE void retry();
    // A switch chip flips its switch (a new search); a kind chip chooses its kind, or clears the
    // filter when it is the chosen one (the answer is filtered again, nothing is sent).
    Q_INVOKABLE void toggleChip(const QString &id);
    // Remembers the query among the recent searches, then opens the row's item.
    Q_INVOKABLE void openRow(int index);

signals:
    void changed();
    // The field's text was set from outside (a recent query): the view puts it in the field.
    void textReplaced(const QString &text);

private:
    enum class Phase { idle, loading, failed, empty, answered };

    void syncResults();
    void showAnswer(const SearchResponse &response, const RecordList<SearchResult> &filtered);

    ProviderContainer &m_container;
    QuickFindRowContext m_rowContext;
    SearchScreenSeams m_seams;
    ProviderSubscription<AsyncValue<SearchResponse>> m_results;
    ProviderSubscription<AsyncValue<RecordList<SearchResult>>> m_filtered;
    ProviderSubscription<QStringList> m_recentSubscription;
    ErrorStateViewModel m_failure;
    QString m_text;
    Phase m_phase = Phase::idle;
    RecordList<SearchResult> m_answer; // under the kind filter
    QStringList m_answerKinds;
    QVariantList m_rows;
    QStringList m_recent;
    bool m_degraded = false;
};

} // namespace quellory
