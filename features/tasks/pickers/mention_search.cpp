#include "features/tasks/public/mention_search.h"

#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/api_request.h"
#include "core/model/record_json.h"
#include "features/editor/public/mention_candidates.h"
#include "core/items/tokens/title_tokens.h"

#include <QVariantMap>

#include <algorithm>

namespace quellory {

namespace {

const QString kMentionsPath = QStringLiteral("/search/mentions");

} // namespace

QueryParameters mentionSearchQuery(const QString &query, const QStringList &kinds)
{
    QueryParameters parameters{{QStringLiteral("q"), query},
                               {QStringLiteral("limit"), QString::number(kMentionResultLimit)}};
    if (!kinds.isEmpty())
        parameters.add(QStringLiteral("types"), kinds.join(QLatin1Char(',')));
    return parameters;
}

QCoro::Task<std::vector<SearchResult>> searchMentions(std::shared_ptr<HttpClient> client, QString query,
                                                      CancelToken cancel, QStringList kinds)
{
    RequestOptions options = apiRequest(HttpMethod::get, kMentionsPath);
    options.query = mentionSearchQuery(query, kinds);
    options.cancelToken = std::move(cancel);
    const Json answer = co_await sendApiRequestForJson(std::move(client), std::move(options));
    SearchResponse response = decodeApiObject(
        answer, [](const Json &body) { return fromJson<SearchResponse>(body); },
        QStringLiteral("MentionSearchRepository.search"));
    std::vector<SearchResult> results;
    for (const auto &result : response.results)
        results.push_back(*result);
    co_return results;
}

// Waits for typing to pause, then asks the service; a newer query cancels both steps. A failed
// search shows nothing beyond what was found before (the next keystroke asks again).
QCoro::Task<> runMentionSearch(QPointer<MentionPopupModel> popup, Scheduler *scheduler,
                               std::shared_ptr<HttpClient> client, QString query, CancelToken cancel)
{
    std::vector<SearchResult> results;
    try {
        co_await scheduler->sleep(std::chrono::milliseconds(kMentionSearchDebounceMs), cancel);
        results = co_await searchMentions(std::move(client), std::move(query), cancel);
    } catch (const ApiError &) {
        results.clear();
    } catch (...) {
        co_return;
    }
    if (popup && !cancel.isCancelled())
        popup->show(std::move(results));
}

MentionPopupModel::MentionPopupModel(Scheduler &scheduler, std::shared_ptr<HttpClient> client, QString query,
                                     QObject *parent)
    : PickerListModel(parent), m_scheduler(scheduler), m_client(std::move(client))
{
    setQuery(query);
}

MentionPopupModel::~MentionPopupModel()
{
    if (m_cancel)
        m_cancel->cancel();
}

void MentionPopupModel::setQuery(const QString &query)
{
    if (query == m_query && m_cancel)
        return;
    m_query = query;
    if (m_cancel)
        m_cancel->cancel();
    m_cancel = std::make_unique<CancelSource>();
    // Nothing is known for the new query until the service answers.
    m_results.clear();
    m_loading = true;
    m_navigation.highlightRow(0);
    emit changed();
    runMentionSearch(this, &m_scheduler, m_client, m_query, m_cancel->token());
}

void MentionPopupModel::show(std::vector<SearchResult> results)
{
    m_results = std::move(results);
    m_loading = false;
    m_navigation.highlightRow(0);
    emit changed();
}

QVariantList MentionPopupModel::rows() const
{
    return mentionResultRows(m_results);
}

void MentionPopupModel::moveBy(int delta)
{
    if (m_results.empty())
        return;
    m_navigation.highlightRow(std::clamp(highlight() + delta, 0, rowCount() - 1));
}

void MentionPopupModel::chooseRow(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    const SearchResult chosen = m_results[std::size_t(index)];
    emit resultChosen(chosen);
}

} // namespace quellory
