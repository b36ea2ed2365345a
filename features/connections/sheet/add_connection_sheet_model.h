#pragma once

// The "Add connection" sheet of one item: a search over every kind of item, three ways to relate the
// match ("Related", "References", "Similar") and the matches; choosing one links it to the item.

#include "core/model/organisation.h"
#include "core/items/lookups/item_lookups.h"
#include "platform/async/alive_flag.h"
#include "platform/async/cancel_token.h"
#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class AddConnectionSheetModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // {label, selected}, in the order shown.
    Q_PROPERTY(QVariantList relations READ relations NOTIFY changed)
    // {key, name, kindLabel, icon (a design code point), color, accessibleLabel}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool searching READ searching NOTIFY changed)
    // A link is being made: the matches take no taps.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kSearchPause{250};

    using Search = std::function<QCoro::Task<std::vector<SearchResult>>(QString query, CancelToken cancel)>;
    // `search` defaults to mentionSearchProvider's; `close` takes the sheet away.
    AddConnectionSheetModel(ProviderContainer &providers, EntityReference source, std::function<void()> close,
                            Search search = {}, QObject *parent = nullptr);
    ~AddConnectionSheetModel() override;

    QString query() const { return m_query; }
    // Searches once typing has paused for kSearchPause.
    void setQuery(const QString &query);
    QVariantList relations() const;
    QVariantList rows() const;
    bool searching() const { return m_searching; }
    bool busy() const { return m_busy; }

    Q_INVOKABLE void chooseRelation(int index);
    // Links the match to the item; a tap while a link is being made does nothing.
    Q_INVOKABLE void connectTo(int index);
    // The sheet went away: nothing it started reports back.
    Q_INVOKABLE void closed();

signals:
    void changed();

private:
    // Waits for typing to pause; a newer key press cancels the wait.
    static QCoro::Task<> waitThenSearch(QPointer<AddConnectionSheetModel> sheet, Scheduler *scheduler, QString query,
                                        CancelToken cancel);
    QCoro::Task<> runSearch(QString query, CancelToken cancel);
    QCoro::Task<> runConnect(SearchResult match);
    void startSearch(QString query, bool now);

    ProviderContainer &m_providers;
    EntityReference m_source;
    std::function<void()> m_close;
    Search m_search;
    QString m_query;
    int m_relation = 0;
    std::vector<SearchResult> m_matches;
    bool m_searching = false;
    bool m_busy = false;
    bool m_closed = false;
    std::unique_ptr<CancelSource> m_cancel;
    AliveFlag m_alive;
};

class Surfaces;

inline constexpr auto kAddConnectionSheetComponent = "AddConnectionSheet";

// Opens the sheet for `source` on the window's surfaces (popover, dialog or sheet by width); the
// model goes with the surface.
QCoro::Task<> openAddConnectionSheet(QPointer<Surfaces> surfaces, ProviderContainer *providers, EntityReference source);

} // namespace quellory
