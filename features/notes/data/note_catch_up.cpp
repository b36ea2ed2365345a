#include "features/notes/data/note_catch_up.h"

#include "core/api/api_providers.h"
#include "core/model/tasks_notes.h"
#include "core/store/catchup/collection_session.h"
#include "core/sync/wiring/sync_overrides.h"

namespace quellory {

CollectionFetch noteCatchUpFetch(Ref &ref)
{
    CollectionSessionOptions options;
    options.cache = ref.read(syncEntityCacheProvider);
    options.fetch = collectionFetchThrough(ref.watch(apiClientProvider));
    options.kind = QStringLiteral("note");
    options.endpoint = QStringLiteral("/sync/collections/notes");
    // Every page is read row by row; a row the note list could not read fails the page here.
    options.fromJson = [](const Json &row) { static_cast<void>(fromJson<Note>(row)); };
    return collectionRowsFetch(std::move(options));
}

} // namespace quellory
