#pragma once

// The user's favourites on the service: read, add, remove and reorder. Favourites are not kept in the
// local store; every read asks the service.

#include "core/model/organisation.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <vector>

namespace quellory {

class HttpClient;

using FavoriteList = std::vector<Favorite>;

// "project", "area", "person", "organization", "filter", "task", "note".
QString favoriteTypeWord(FavoriteType type);

// Reads one favourite. An absent "entity_type", or one that is not a known word, throws
// std::invalid_argument listing the supported words; other malformed fields throw RecordReadError.
Favorite readFavorite(const Json &json);
// The five keys in their order: "id", "entity_id", "entity_type", "sort_order", "created_at".
Json writeFavorite(const Favorite &favorite);

// The favourite of (entityId, type) in `favorites`, or null. A favourite is found by this pair only.
const Favorite *findFavorite(const FavoriteList &favorites, const QString &entityId, FavoriteType type);

// Transport failures become ApiError; an answer that does not read passes the reader's error on.
class FavoriteRepository {
public:
    explicit FavoriteRepository(std::shared_ptr<HttpClient> client);

    // GET "/favorites": a body that is not a list reads as no favourites.
    QCoro::Task<FavoriteList> fetchFavorites() const;
    // POST "/favorites". When the service had already applied the request, the favourite is looked up
    // in a fresh fetch; missing there, it fails with the unreadable ApiError "favorite not listed".
    QCoro::Task<Favorite> addFavorite(QString entityId, FavoriteType type) const;
    // DELETE "/favorites/<type word>/<entity id>".
    QCoro::Task<> removeFavorite(QString entityId, FavoriteType type) const;
    // PUT "/favorites/reorder" with the pairs in order; answers the service's list (a fresh fetch when
    // the service had already applied the request).
    QCoro::Task<FavoriteList> reorderFavorites(FavoriteList favorites) const;

private:
    std::shared_ptr<HttpClient> m_client;
};

// Over apiClientProvider.
extern const Provider<std::shared_ptr<FavoriteRepository>> favoriteRepositoryProvider;

} // namespace quellory
