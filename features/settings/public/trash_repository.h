#pragma once

// The service's trash: what it holds, deleting one item for good and emptying it. Neither delete is
// kept in the offline outbox: without the service it fails at once.

#include "core/model/record.h"
#include "core/time/date_time.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class HttpClient;

// One item in the service's trash: what it was, when it was deleted and when the service purges it.
// Only the trash reads it, so its generated functions are made where it is read.
struct TrashItem {
    QString kind; // an entity kind word
    QString id;
    std::optional<QString> title;
    DateTime deletedAt;
    DateTime purgeAt;

    static constexpr std::string_view typeName = "TrashItem";
    static constexpr auto fields = FieldTable{
        field("kind", &TrashItem::kind).key("entity_type"),
        field("id", &TrashItem::id),
        field("title", &TrashItem::title),
        field("deletedAt", &TrashItem::deletedAt),
        field("purgeAt", &TrashItem::purgeAt),
    };
};

// Reads one element of the service's "items"; a missing or mistyped required field throws.
TrashItem readTrashItem(const Json &json);

using TrashList = std::vector<TrashItem>;

class TrashRepository {
public:
    // The most the service lists at once; the trash may hold more (emptying takes them all).
    static constexpr int kListLimit = 500;

    explicit TrashRepository(std::shared_ptr<HttpClient> client);

    // GET "/trash?limit=500", in the service's order. An answer without an "items" list, or with an
    // unreadable item, fails with the unreadable-response ApiError.
    QCoro::Task<TrashList> list() const;
    // DELETE "/trash/<kind>/<id>", both percent-encoded.
    QCoro::Task<> deleteForever(QString kind, QString id) const;
    // DELETE "/trash": the number under "deleted", 0 when absent or not a number.
    QCoro::Task<qint64> emptyTrash() const;

private:
    std::shared_ptr<HttpClient> m_client;
};

// Over apiClientProvider; disposed when nothing needs it.
extern const Provider<std::shared_ptr<TrashRepository>> trashRepositoryProvider;

} // namespace quellory
