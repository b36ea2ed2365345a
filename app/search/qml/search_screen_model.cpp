/*
 * Turns the state of the search providers into the phase, rows and chips that QML reads. User
 * actions write to provider notifiers, and both they and the provider listeners end in
 * syncResults, which reads the full and the filtered answer again and emits changed. The
 * subscriptions it reads are made in opened, so that has to run before a query is typed.
 */
#include "app/search/qml/search_screen_model.h"

#include "app/search/recent_searches.h"
#include "core/types/entity_kind.h"
#include "platform/async/detach.h"

#include <QColor>
#include <QVariantMap>

#include <utility>

namespace quellory {

namespace {

// An exception_ptr can be examined only by rethrowing it, and it must not be null. The catch-all
// keeps other errors from escaping.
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

// The title with its marks in bold, escaped for a rich-text Text item.
QString markedTitleHtml(const QString &title, const QList<HighlightSpan> &marks)
{
    QString html;
    int at = 0;
    // Marks must be ascending and must not overlap, or text would be repeated. Each piece is
    // escaped separately because escaping the whole title first would shift the offsets. For "Buy
    // milk" with a mark at 4 of length 4, "Buy " is added plain, "milk" in bold, and the rest from
    // 8 is empty.
    for (const auto &mark : marks) {
        html += title.mid(at, mark.start - at).toHtmlEscaped();
        html += u"<b>"_qs + title.mid(mark.start, mark.length).toHtmlEscaped() + u"</b>"_qs;
        at = mark.end();
    }
    return html + title.mid(at).toHtmlEscaped();
}

// Out of line: g++ 12 takes an empty optional<QString> made in place for an uninitialised one.
[[gnu::noinline]] std::optional<QString> noKindFilter()
{
    return std::nullopt;
}

QVariantMap chip(const QString &id, const QString &label, char32_t icon, bool selected)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("label"), label},
            {QStringLiteral("iconCode"), int(icon)},
            {QStringLiteral("selected"), selected}};
}

QStringList kindsInOrder(const RecordList<SearchResult> &results)
{
    QStringList kinds;
    for (const auto &result : results) {
        if (!kinds.contains(result->entityType))
            kinds.append(result->entityType);
    }
    return kinds;
}

} // namespace

SearchScreenModel::SearchScreenModel(ProviderContainer &container, QuickFindRowContext rowContext,
                                     SearchScreenSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_rowContext(std::move(rowContext)), m_seams(std::move(seams))
{
    m_failure.setRetry([this] { retry(); });
}

QString SearchScreenModel::phase() const
{
    switch (m_phase) {
    case Phase::loading:
        return QStringLiteral("loading");
    case Phase::failed:
        return QStringLiteral("failed");
    case Phase::empty:
        return QStringLiteral("empty");
    case Phase::answered:
        return QStringLiteral("answered");
    case Phase::idle:
        break;
    }
    return QStringLiteral("idle");
}

QString SearchScreenModel::emptyText() const
{
    return QStringLiteral("No results for \"%1\"").arg(m_text.trimmed());
}

QVariantList SearchScreenModel::chips() const
{
    if (m_phase == Phase::idle)
        return {};
    const bool completed = m_container.read(includeCompletedTasksProvider);
    const bool archived = m_container.read(includeArchivedProvider);
    QVariantList list{
        chip(includeCompletedChip, includeCompletedLabel, completed ? 0xF635 : 0xF634, completed),
        chip(includeArchivedChip, includeArchivedLabel, archived ? 0xF56F : 0xEE82, archived)};
    const std::optional<QString> filter = m_container.read(searchFilterProvider);
    QStringList kinds = m_answerKinds;
    // A chosen kind missing from the answer goes last: kinds task and note with the filter person
    // give task, note, person. This works on a copy, so m_answerKinds stays as the answer left it.
    if (filter && !kinds.contains(*filter))
        kinds.append(*filter);
    for (const auto &kind : std::as_const(kinds))
        list.append(chip(kindChipPrefix + kind, entityKindPluralLabel(kind), entityKindIcon(kind).codePoint,
                         filter == kind));
    return list;
}

void SearchScreenModel::toggleChip(const QString &id)
{
    if (id == includeCompletedChip) {
        m_container.notifier(includeCompletedTasksProvider).update([](bool on) { return !on; });
    } else if (id == includeArchivedChip) {
        m_container.notifier(includeArchivedProvider).update([](bool on) { return !on; });
    } else if (id.startsWith(kindChipPrefix)) {
        // "kind:task" yields "task". Choosing it while the filter is already "task" clears the
        // filter; with no filter or another one, it becomes "task".
        const QString kind = id.mid(kindChipPrefix.size());
        m_container.notifier(searchFilterProvider).update([&kind](const std::optional<QString> &current) {
            return current == kind ? noKindFilter() : std::optional<QString>(kind);
        });
    } else {
        return;
    }
    syncResults();
}

void SearchScreenModel::opened()
{
    // Nothing of an earlier search survives: no query, no kind filter, both switches off.
    m_text.clear();
    m_container.notifier(searchQueryProvider).set(QString());
    m_container.notifier(searchFilterProvider).set(noKindFilter());
    m_container.notifier(includeCompletedTasksProvider).set(false);
    m_container.notifier(includeArchivedProvider).set(false);
    // The callbacks ignore their arguments, since syncResults needs both answers together and
    // reads them itself.
    m_results =
        m_container.listen(searchResultsProvider, [this](const auto &, const auto &) { syncResults(); });
    m_filtered = m_container.listen(filteredSearchResultsProvider,
                                    [this](const auto &, const auto &) { syncResults(); });
    m_recentSubscription = m_container.listen(recentSearchesProvider, [this](const auto &, const auto &) {
        m_recent = m_recentSubscription.read();
        emit changed();
    });
    // The listener reports later changes; the list as it stands now is read here, before
    // syncResults emits changed.
    m_recent = m_recentSubscription.read();
    syncResults();
}

void SearchScreenModel::setText(const QString &text)
{
    if (text == m_text)
        return;
    // Stored before the provider is set, so a listener that runs during the set already sees the
    // new text.
    m_text = text;
    m_container.notifier(searchQueryProvider).set(text);
    syncResults();
}

void SearchScreenModel::chooseRecentQuery(const QString &query)
{
    // Set before the signal: if the view then hands the same text back through setText, it is
    // equal to m_text and starts nothing.
    setText(query);
    emit textReplaced(query);
}

void SearchScreenModel::clearRecent()
{
    detach(m_container.notifier(recentSearchesProvider).clear(), QStringLiteral("SearchScreen.clearRecent"));
}

void SearchScreenModel::retry()
{
    m_container.invalidate(searchResultsProvider);
    syncResults();
}

void SearchScreenModel::openRow(int index)
{
    if (index < 0 || index >= m_answer.size())
        return;
    // Copied, because remembering the query or opening the item may lead to a new answer that
    // replaces m_answer.
    const SearchResult result = *m_answer.at(index);
    if (!m_text.trimmed().isEmpty())
        detach(m_container.notifier(recentSearchesProvider).add(m_text),
               QStringLiteral("SearchScreen.addRecent"));
    if (m_seams.openResult)
        m_seams.openResult(result);
}

void SearchScreenModel::syncResults()
{
    // Blank text is settled without reading the providers, so a late answer to an earlier query
    // cannot bring its rows back.
    if (m_text.trimmed().isEmpty()) {
        m_phase = Phase::idle;
        m_answer.clear();
        m_answerKinds.clear();
        m_rows.clear();
        m_degraded = false;
    } else {
        const auto results = m_results.read();
        // Loading is tested first, so a rerun counts as loading even if it still carries an older
        // value or error. Rows and kinds are left alone here and on failure, which keeps the kind
        // chips in place meanwhile.
        if (results.isLoading()) {
            m_phase = Phase::loading;
        } else if (results.hasError()) {
            // A superseded run's failure is never shown: the newer run's answer replaces it.
            if (isSupersededRun(results.error()))
                return;
            m_failure.setError(results.error());
            m_phase = Phase::failed;
        } else if (results.hasValue()) {
            // The kind filter follows the answer; until it has, the screen keeps what it shows.
            const auto filtered = m_filtered.read();
            // Returns without emitting changed; the listener on the filtered answer calls again
            // once it moves on.
            if (filtered.isLoading() || !filtered.hasValue())
                return;
            showAnswer(results.value(), filtered.value());
        }
    }
    emit changed();
}

void SearchScreenModel::showAnswer(const SearchResponse &response, const RecordList<SearchResult> &filtered)
{
    m_answer = filtered;
    // Kinds come from the whole answer, rows from the filtered one: three tasks and a note under
    // the filter "note" give one row but chips for both kinds.
    m_answerKinds = kindsInOrder(response.results);
    m_degraded = response.degraded;
    m_rows.clear();
    for (int i = 0; i < m_answer.size(); ++i) {
        const SearchResult &result = *m_answer.at(i);
        const QuickFindRow row = quickFindRow(result, m_text, m_rowContext);
        const ArgbColor kindColour = entityKindColor(result.entityType);
        // The index is the position in m_answer, which openRow takes back, so rows and m_answer
        // must be replaced together. An empty iconColor means the row does not use its kind's
        // colour.
        m_rows.append(QVariantMap{
            {QStringLiteral("index"), i},
            {QStringLiteral("id"), result.id},
            {QStringLiteral("kind"), result.entityType},
            {QStringLiteral("iconCode"), int(row.icon)},
            {QStringLiteral("iconColor"),
             row.usesKindColor ? QColor::fromRgba(kindColour.argb).name(QColor::HexArgb) : QString()},
            {QStringLiteral("title"), row.title},
            {QStringLiteral("titleHtml"), markedTitleHtml(row.title, row.titleMarks)},
            {QStringLiteral("secondLine"), row.secondLine},
            {QStringLiteral("kindLabel"), row.kindLabel},
            {QStringLiteral("struck"), row.struckThrough},
            {QStringLiteral("archived"), row.archived}});
    }
    // Judged after filtering: an answer of three tasks under the filter "person" counts as empty.
    // The caller emits changed.
    m_phase = m_answer.isEmpty() ? Phase::empty : Phase::answered;
}

} // namespace quellory
