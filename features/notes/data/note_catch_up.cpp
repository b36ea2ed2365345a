#include "features/notes/data/note_catch_up.h"

#include "core/api/api_providers.h"
#include "core/model/tasks_notes.h"
#include "core/store/catchup/collection_session.h"
#include "core/sync/wiring/sync_overrides.h"

namespace quellory {

namespace {

QCoro::Task<std::vector<Json>> runNoteCatchUp(std::shared_ptr<CollectionSession> session,
                                              RequestContext context)
{
    const std::vector<CachedRow> rows = co_await session->run(std::move(context));
    std::vector<Json> answer;
    answer.reserve(rows.size());
    for (const CachedRow &row : rows)
        answer.push_back(*row);
    co_return answer;
}

} // namespace

CollectionFetch noteCatchUpFetch(Ref &ref)
{
    CollectionSessionOptions options;
    options.cache = ref.read(syncEntityCacheProvider);
    options.fetch = collectionFetchThrough(ref.watch(apiClientProvider));
    options.kind = QStringLiteral("note");
    options.endpoint = QStringLiteral("/sync/collections/notes");
    // Every page is read row by row; a row the note list could not read fails the page here.
    options.fromJson = [](const CachedRow &row) { static_cast<void>(fromJson<Note>(*row)); };
    auto session = std::make_shared<CollectionSession>(std::move(options));
    return [session](RequestContext context) { return runNoteCatchUp(session, std::move(context)); };
}

} // namespace quellory
