#include "features/sidebar/sidebar_collection_sections.h"

#include "core/api/api_decode.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/model/record_json.h"
#include "core/store/collections/refresh_groups.h"
#include "features/organisation/reorder/optimistic_reorder.h"
#include "platform/http/http_client.h"
#include "platform/router/route_location.h"

#include <algorithm>

namespace quellory {

std::optional<QString> selectedIdUnder(const QString &location, QStringView prefix)
{
    if (!location.startsWith(prefix))
        return std::nullopt;
    return decodePathSegment(QStringView(location).mid(prefix.size()));
}

bool compareTagsByUsage(const Tag &a, const Tag &b)
{
    if (a.usageCount != b.usageCount)
        return a.usageCount > b.usageCount;
    return a.name.toLower() < b.name.toLower();
}

SidebarTagsContent sidebarTagsContent(std::vector<Tag> tags)
{
    SidebarTagsContent content;
    content.total = qsizetype(tags.size());
    content.empty = tags.empty();
    std::erase_if(tags, [](const Tag &tag) { return tag.usageCount == 0; });
    std::ranges::stable_sort(tags, compareTagsByUsage);
    if (qsizetype(tags.size()) > SidebarTagsContent::kShownTags)
        tags.resize(SidebarTagsContent::kShownTags);
    content.shown = std::move(tags);
    const qsizetype shown = qsizetype(content.shown.size());
    if (shown < content.total)
        content.allTagsLink = shown > 0 ? QStringLiteral("All %1 tags").arg(content.total) : QStringLiteral("All tags");
    return content;
}

std::optional<QStringList> filterDropOrder(const QStringList &ids, const QString &dragged, int slot)
{
    const std::optional<ListMove> move = dropMoveFor(ids, dragged, slot);
    if (!move)
        return std::nullopt;
    return moveListItem(ids, *move);
}

namespace {

QCoro::Task<std::vector<Tag>> fetchTags(Ref ref)
{
    RequestOptions options;
    options.method = HttpMethod::get;
    options.path = QStringLiteral("/tags");
    options.query.add(QStringLiteral("limit"), QStringLiteral("1000"));
    const Response response = co_await sendApiRequest(ref.read(apiClientProvider), std::move(options));
    const Json body = response.json();
    // A bare list, or one page of the "items" envelope.
    const Json &rows = body.is_object() && body.contains("items") ? body.at("items") : body;
    co_return decodeApiList(
        rows, [](const Json &row) { return fromJson<Tag>(row); }, QStringLiteral("Tag"));
}

QCoro::Task<bool> readTagsAgain(ProviderContainer &container, RequestContext)
{
    container.invalidate(sidebarTagsProvider);
    co_return true;
}

} // namespace

const FutureProvider<std::vector<Tag>> sidebarTagsProvider(QStringLiteral("sidebarTagsProvider"), fetchTags);

void registerSidebarTags(RefreshRegistry &registry)
{
    registry.addGroupRefresher(InvalidationGroup::tags, readTagsAgain);
}

} // namespace quellory
