/*
 * Runs the sheet in which one item is linked to another: it searches, lists the matches and
 * creates the chosen link. A changed query cancels the search before it, waits for a pause and
 * then fills the matches; connecting takes one match by index together with the chosen relation.
 * Work goes on across awaits, so each coroutine checks that the model is alive, open and not
 * cancelled before it touches members again. openAddConnectionSheet ties the model to its surface
 * and marks it closed once the surface has gone.
 */
#include "features/connections/sheet/add_connection_sheet_model.h"

#include "core/types/entity_kind.h"
#include "features/connections/public/link_mutations.h"
#include "features/connections/sheet/mention_search_service.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/log/log.h"
#include "ui/surfaces/surfaces.h"
#include "ui/toast/toast_controller.h"

#include <QColor>
#include <QVariantMap>

#include <exception>

namespace quellory {

namespace {

struct RelationChoice {
    const char *label;
    // Becomes nullopt in the link request when null.
    const char *relationType; // none: a plain related link
};
// m_relation is an index into this table, so the order here is both the order shown and the
// meaning of chooseRelation's argument; entry 0 is chosen at the start.
constexpr RelationChoice kRelations[] = {{"Related", nullptr}, {"References", "references"}, {"Similar", "similar_to"}};

// Takes the service by value, so the coroutine frame keeps it alive through the await even if the
// provider drops it for a new one meanwhile.
QCoro::Task<std::vector<SearchResult>> searchWith(std::shared_ptr<MentionSearchService> service, QString query,
                                                  CancelToken cancel)
{
    std::vector<SearchResult> matches = co_await service->search(std::move(query), std::move(cancel));
    co_return matches;
}

} // namespace

AddConnectionSheetModel::AddConnectionSheetModel(ProviderContainer &providers, EntityReference source,
                                                 std::function<void()> close, Search search, QObject *parent)
    : QObject(parent), m_providers(providers), m_source(std::move(source)), m_close(std::move(close)),
      m_search(std::move(search))
{
    if (!m_search) {
        // The provider is read at each search, not once, so a search uses the service that is
        // current when it starts.
        m_search = [&providers](QString query, CancelToken cancel) {
            return searchWith(providers.read(mentionSearchProvider), std::move(query), std::move(cancel));
        };
    }
    // What there is to link before anything is typed.
    startSearch(QString(), true);
}

AddConnectionSheetModel::~AddConnectionSheetModel()
{
    // Ends a pause or a search still under way when the model goes.
    if (m_cancel)
        m_cancel->cancel();
}

void AddConnectionSheetModel::setQuery(const QString &query)
{
    // Setting the same text again must not cancel and restart a running search.
    if (query == m_query)
        return;
    m_query = query;
    emit changed();
    startSearch(query, false);
}

void AddConnectionSheetModel::startSearch(QString query, bool now)
{
    // After closing, a late query change from QML is still stored but starts nothing.
    if (m_closed)
        return;
    // The pause and the service search share one token: a newer key press ends both.
    if (m_cancel)
        m_cancel->cancel();
    m_cancel = std::make_unique<CancelSource>();
    const CancelToken cancel = m_cancel->token();
    if (now) {
        runSearch(std::move(query), cancel);
        return;
    }
    waitThenSearch(this, &m_providers.scheduler(), std::move(query), cancel);
}

// Static, with a guarded pointer, because the sheet may be deleted during the pause; no member is
// touched until the pointer has been checked.
QCoro::Task<> AddConnectionSheetModel::waitThenSearch(QPointer<AddConnectionSheetModel> sheet, Scheduler *scheduler,
                                                      QString query, CancelToken cancel)
{
    try {
        co_await scheduler->sleep(kSearchPause, cancel);
    } catch (...) {
        co_return;
    }
    // The token is checked again because a cancel can also come after the sleep has ended
    // normally.
    if (sheet && !cancel.isCancelled())
        sheet->runSearch(std::move(query), cancel);
}

QCoro::Task<> AddConnectionSheetModel::runSearch(QString query, CancelToken cancel)
{
    // Taken before the first await: afterwards it alone tells whether `this` may still be used.
    const auto alive = m_alive.token();
    m_searching = true;
    emit changed();
    std::vector<SearchResult> matches;
    std::exception_ptr failure;
    try {
        matches = co_await m_search(query, cancel);
    } catch (...) {
        failure = std::current_exception();
    }
    // A real failure is logged and then treated as an empty result, so the old matches are cleared
    // and searching ends. A cancelled search is no failure and stays out of the log.
    if (failure && !cancel.isCancelled())
        logLine(QStringLiteral("[AddConnectionSheet] mention search failed: ") + exceptionMessage(failure));
    // A cancelled search leaves m_searching on: the newer search that replaced it will turn it
    // off.
    if (!alive || m_closed || cancel.isCancelled())
        co_return;
    // Never the item itself.
    std::erase_if(matches, [this](const SearchResult &match) {
        // Kind and id are compared together, so an item of another kind with the same id stays in
        // the list.
        return match.entityType == m_source.entityType && match.id == m_source.entityId;
    });
    m_matches = std::move(matches);
    m_searching = false;
    emit changed();
}

QVariantList AddConnectionSheetModel::relations() const
{
    QVariantList choices;
    for (int i = 0; i < int(std::size(kRelations)); ++i)
        choices.push_back(QVariantMap{{QStringLiteral("label"), QString::fromLatin1(kRelations[i].label)},
                                      {QStringLiteral("selected"), i == m_relation}});
    return choices;
}

QVariantList AddConnectionSheetModel::rows() const
{
    QVariantList rows;
    for (const SearchResult &match : m_matches) {
        const QString name = mentionTokensToPlainText(match.name);
        const QString kind = entityKindLabelOrFallback(match.entityType);
        // The key joins kind and id: a task with id 42 gets "task:42", distinct from a note with
        // id 42.
        rows.push_back(QVariantMap{
            {QStringLiteral("key"), match.entityType + QLatin1Char(':') + match.id},
            {QStringLiteral("name"), name},
            {QStringLiteral("kindLabel"), kind},
            {QStringLiteral("icon"), int(entityKindIcon(match.entityType).codePoint)},
            {QStringLiteral("color"), QColor::fromRgba(entityKindColor(match.entityType).argb).name(QColor::HexArgb)},
            {QStringLiteral("accessibleLabel"), QStringLiteral("Connect to %1, %2").arg(name, kind)}});
    }
    return rows;
}

void AddConnectionSheetModel::chooseRelation(int index)
{
    // This check keeps m_relation within kRelations, which runConnect relies on when it indexes
    // the table unchecked.
    if (index < 0 || index >= int(std::size(kRelations)) || index == m_relation)
        return;
    m_relation = index;
    emit changed();
}

void AddConnectionSheetModel::connectTo(int index)
{
    if (m_busy || m_closed || index < 0 || index >= int(m_matches.size()))
        return;
    // The match is passed by value, so a search that replaces m_matches during the request can't
    // change what is being linked.
    runConnect(m_matches[std::size_t(index)]);
}

QCoro::Task<> AddConnectionSheetModel::runConnect(SearchResult match)
{
    const auto alive = m_alive.token();
    ProviderContainer *providers = &m_providers;
    m_busy = true;
    emit changed();
    // Copied before the await, so choosing another relation meanwhile doesn't alter this request.
    const RelationChoice relation = kRelations[m_relation];
    // "Similar" sends "related" with "similar_to"; "Related" sends "related" with no relation
    // type.
    CreateLinkRequest request{m_source.entityType, m_source.entityId, match.entityType, match.id,
                              QStringLiteral("related"),
                              relation.relationType ? std::optional(QString::fromLatin1(relation.relationType))
                                                    : std::nullopt};
    const QString name = mentionTokensToPlainText(match.name);
    std::exception_ptr failure;
    try {
        co_await LinkMutations(*providers).create(request, match.name);
    } catch (...) {
        failure = std::current_exception();
    }
    // Closing the sheet doesn't cancel the creation; it only silences its outcome, success or
    // failure.
    if (!alive || m_closed)
        co_return;
    if (failure) {
        logLine(QStringLiteral("[AddConnectionSheet] connect failed: ") + exceptionMessage(failure));
        // Busy is lifted only on failure, so the user can try again; after a success the sheet
        // closes and takes no more taps.
        m_busy = false;
        emit changed();
        showErrorToast(providers->notifier(toastControllerProvider), QStringLiteral("Couldn't create the connection"));
        co_return;
    }
    // Marked closed before the surface is told to go, so nothing reports back while it leaves.
    // What follows m_close uses locals only, as the model may be on its way out.
    closed();
    if (m_close)
        m_close();
    showToast(providers->notifier(toastControllerProvider), QStringLiteral("Connected to ") + name);
}

void AddConnectionSheetModel::closed()
{
    // Never reset, and harmless to repeat: a successful connect calls this, and
    // openAddConnectionSheet calls it again when the surface has closed.
    m_closed = true;
    if (m_cancel)
        m_cancel->cancel();
}

QCoro::Task<> openAddConnectionSheet(QPointer<Surfaces> surfaces, ProviderContainer *providers, EntityReference source)
{
    if (!surfaces || !surfaces->stack())
        co_return;
    QPointer<OverlayStack> stack = surfaces->stack();
    // The close callback is made before the surface has an id, so both share this box, which is
    // filled once the surface is shown.
    const auto overlayId = std::make_shared<int>(0);
    QPointer<AddConnectionSheetModel> sheet = new AddConnectionSheetModel(
        *providers, std::move(source),
        [stack, overlayId] {
            if (stack)
                stack->close(*overlayId);
        },
        {}, surfaces);
    AnchoredSurfaceOptions options;
    options.title = QStringLiteral("Add connection");
    SharedFuture<OverlayResult> closing = surfaces->showAnchoredSurface(
        {QString::fromLatin1(kAddConnectionSheetComponent),
         QVariantMap{{QStringLiteral("sheet"), QVariant::fromValue(static_cast<QObject *>(sheet.data()))}}},
        SurfaceIntent::compose, std::move(options));
    *overlayId = stack->topId();
    co_await closing.task();
    if (sheet) {
        sheet->closed();
        deleteAfterExit(stack, *overlayId, sheet.data());
    }
}

} // namespace quellory
