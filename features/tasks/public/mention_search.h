#pragma once

// The "@" search of a title field: the service's mention search, and the popup that shows its
// results while the user types. The field keeps the focus and relays the keys; a choice is
// reported as the result to put into the text as a mention token.

#include "core/model/organisation.h"
#include "features/tasks/pickers/picker_list_model.h"
#include "platform/async/cancel_token.h"
#include "platform/async/scheduler.h"
#include "platform/http/http_client.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QPointer>

#include <memory>
#include <vector>

namespace quellory {

// The service's mention search answers at most this many results.
inline constexpr int kMentionResultLimit = 8;
// Typing waits this long before the service is asked.
inline constexpr int kMentionSearchDebounceMs = 150;

// "q", "limit" and, with kinds given, "types" as the kinds joined by ",".
QueryParameters mentionSearchQuery(const QString &query, const QStringList &kinds);

// GET "/search/mentions"; a client failure is thrown as ApiError, an unreadable answer too.
QCoro::Task<std::vector<SearchResult>> searchMentions(std::shared_ptr<HttpClient> client, QString query,
                                                      CancelToken cancel, QStringList kinds = {});

// The "@" popup: the results of the typed query, one highlighted; a new query cancels the running
// search and asks again after the debounce.
class MentionPopupModel : public quellory::PickerListModel {
    Q_OBJECT
    Q_PROPERTY(QString query READ query NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)

public:
    MentionPopupModel(Scheduler &scheduler, std::shared_ptr<HttpClient> client, QString query,
                      QObject *parent = nullptr);
    ~MentionPopupModel() override;

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool loading() const { return m_loading; }
    const std::vector<SearchResult> &results() const { return m_results; }
    // [{id, name, entityType, subtitle, matchedAlias}], names and aliases as plain text.
    QVariantList rows() const override;

signals:
    void resultChosen(const quellory::SearchResult &result);

protected:
    int rowCount() const override { return int(m_results.size()); }
    void chooseRow(int index) override;
    // The highlight stops at the first and last result.
    void moveBy(int delta) override;

private:
    // A search's answer, while it is the latest one asked.
    void show(std::vector<SearchResult> results);
    friend QCoro::Task<> runMentionSearch(QPointer<MentionPopupModel>, Scheduler *, std::shared_ptr<HttpClient>,
                                          QString, CancelToken);

    Scheduler &m_scheduler;
    std::shared_ptr<HttpClient> m_client;
    QString m_query;
    std::vector<SearchResult> m_results;
    bool m_loading = true;
    std::unique_ptr<CancelSource> m_cancel;
};

} // namespace quellory
