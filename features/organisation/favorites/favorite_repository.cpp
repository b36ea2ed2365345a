/*
 * Turns favourite operations into service requests and the JSON answers back into records. The
 * repository's methods hand over to free coroutines here, which send through one shared helper and
 * read the answer. Adding and reordering have a second path: when the response is marked as
 * already applied, its body is not read and the whole list is fetched instead. No list is cached
 * between calls.
 */
#include "features/organisation/favorites/favorite_repository.h"

#include "core/api/api_request.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/handlers/idempotency_interceptor.h"
#include "core/model/record_json.h"
#include "core/types/enum_table.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"

#include <QUrl>

#include <optional>
#include <stdexcept>

namespace quellory {

namespace {

const QString kFavoritesPath = QStringLiteral("/favorites");
const QString kReorderPath = QStringLiteral("/favorites/reorder");
const QString kNotListed = QStringLiteral("favorite not listed");

std::string supportedWords()
{
    std::string words;
    for (const FavoriteType type : enumValues<FavoriteType>()) {
        if (!words.empty())
            words += ", ";
        words += favoriteTypeWord(type).toStdString();
    }
    return words;
}

// Only the pair goes into a request body; the record's id, sort order and creation time are not
// sent.
Json pairOf(const QString &entityId, FavoriteType type)
{
    Json pair = Json::object();
    pair["entity_id"] = entityId.toStdString();
    pair["entity_type"] = favoriteTypeWord(type).toStdString();
    return pair;
}

// A single malformed item throws out of the loop, so the caller gets the whole list or an error,
// not a partial one.
FavoriteList readFavoriteList(const Json &body)
{
    FavoriteList favorites;
    if (!body.is_array())
        return favorites;
    favorites.reserve(body.size());
    for (const Json &item : body)
        favorites.push_back(readFavorite(item));
    return favorites;
}

// Sends through the client; its own failures become ApiError.
QCoro::Task<Response> send(std::shared_ptr<HttpClient> client, HttpMethod method, QString path,
                           RequestBody body)
{
    RequestOptions options;
    options.method = method;
    options.path = std::move(path);
    options.body = std::move(body);
    return sendApiRequest(std::move(client), std::move(options));
}

QCoro::Task<FavoriteList> fetchAll(std::shared_ptr<HttpClient> client)
{
    const Response response = co_await send(std::move(client), HttpMethod::get, kFavoritesPath, NoBody{});
    FavoriteList favorites = readFavoriteList(response.json());
    co_return favorites;
}

QCoro::Task<Favorite> add(std::shared_ptr<HttpClient> client, QString entityId, FavoriteType type)
{
    JsonBody body{pairOf(entityId, type)};
    // The client is copied here, not moved, because the already applied path below sends a second
    // request with it.
    const Response response = co_await send(client, HttpMethod::post, kFavoritesPath, std::move(body));
    if (!responseIdempotencyApplied(response)) {
        Favorite added = readFavorite(response.json());
        co_return added;
    }
    const FavoriteList listed = co_await fetchAll(client);
    const Favorite *found = findFavorite(listed, entityId, type);
    if (!found)
        throw ApiError::unreadableResponse(kNotListed);
    // The pointer leads into the local list, which ends with this coroutine, so the entry is
    // copied out first.
    Favorite copy = *found;
    co_return copy;
}

QCoro::Task<> remove(std::shared_ptr<HttpClient> client, QString entityId, FavoriteType type)
{
    // Encoding keeps an id within one path segment: "a/b" becomes "a%2Fb" and adds no extra slash.
    QString path = kFavoritesPath + QLatin1Char('/') + favoriteTypeWord(type) + QLatin1Char('/') +
                   QString::fromLatin1(QUrl::toPercentEncoding(entityId));
    co_await send(std::move(client), HttpMethod::del, std::move(path), NoBody{});
}

QCoro::Task<FavoriteList> reorder(std::shared_ptr<HttpClient> client, FavoriteList favorites)
{
    Json items = Json::array();
    // The order travels as the position in this array; the entries' own sort orders are left out.
    for (const Favorite &favorite : favorites)
        items.push_back(pairOf(favorite.entityId, favorite.type));
    Json object = Json::object();
    object["items"] = std::move(items);
    JsonBody body{std::move(object)};
    const Response response = co_await send(client, HttpMethod::put, kReorderPath, std::move(body));
    if (!responseIdempotencyApplied(response)) {
        FavoriteList answered = readFavoriteList(response.json());
        co_return answered;
    }
    FavoriteList fetched = co_await fetchAll(client);
    co_return fetched;
}

} // namespace

QString favoriteTypeWord(FavoriteType type)
{
    return enumJsonWord(type);
}

Favorite readFavorite(const Json &json)
{
    if (json.is_object()) {
        const auto word = json.find("entity_type");
        // The tests run in this order because an end iterator must not be dereferenced and a
        // non-string must not be read as one.
        const bool known = word != json.end() && word->is_string() &&
                           enumFromJsonWord<FavoriteType>(QString::fromStdString(word->get<std::string>()));
        if (!known)
            throw std::invalid_argument("Favorite: \"entity_type\" must be one of " + supportedWords());
    }
    return fromJson<Favorite>(json);
}

Json writeFavorite(const Favorite &favorite)
{
    return toJson(favorite);
}

// The pointer stays valid only while the list is neither changed nor destroyed.
const Favorite *findFavorite(const FavoriteList &favorites, const QString &entityId, FavoriteType type)
{
    for (const Favorite &favorite : favorites) {
        if (favorite.entityId == entityId && favorite.type == type)
            return &favorite;
    }
    return nullptr;
}

FavoriteRepository::FavoriteRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

// The shared client is passed by value into the coroutine's frame, so a request in flight keeps it
// alive even if the repository goes first. The other three methods do the same.
QCoro::Task<FavoriteList> FavoriteRepository::fetchFavorites() const
{
    return fetchAll(m_client);
}

QCoro::Task<Favorite> FavoriteRepository::addFavorite(QString entityId, FavoriteType type) const
{
    return add(m_client, std::move(entityId), type);
}

QCoro::Task<> FavoriteRepository::removeFavorite(QString entityId, FavoriteType type) const
{
    return remove(m_client, std::move(entityId), type);
}

QCoro::Task<FavoriteList> FavoriteRepository::reorderFavorites(FavoriteList favorites) const
{
    return reorder(m_client, std::move(favorites));
}

const Provider<std::shared_ptr<FavoriteRepository>>
    favoriteRepositoryProvider(QStringLiteral("favoriteRepositoryProvider"), [](Ref &ref) {
        return std::make_shared<FavoriteRepository>(ref.watch(apiClientProvider));
    });

} // namespace quellory
