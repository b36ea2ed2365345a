#include "core/store/collection_page.h"

#include "core/store/entity_cache.h"

namespace quellory {

namespace {

bool hasMember(const Json &row, const char *key)
{
    const auto found = row.find(key);
    return found != row.end() && !found->is_null();
}

bool isTrue(const Json &row, const char *key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_boolean() && found->get<bool>();
}

} // namespace

namespace {

// The entry's data, moved out when the page is handed over.
template <bool Consume> Json takeData(std::conditional_t<Consume, PageEntry, const PageEntry> &entry)
{
    if (!entry.data)
        return parseJson(entry.text);
    if constexpr (Consume)
        return std::move(*entry.data);
    else
        return *entry.data;
}

// The entry's row as the cache holds it: made from its text when it came as text.
template <bool Consume>
CachedRow takeRow(std::conditional_t<Consume, PageEntry, const PageEntry> &entry, const QString &knownId)
{
    if (!entry.data)
        return CompactRow::fromText(entry.text, knownId);
    return CompactRow::of(takeData<Consume>(entry), knownId);
}

template <bool Consume, typename Entries>
PageMergeResult mergePage(CachedRows &cached, Entries &entries, PageMergeMode mode,
                          const std::map<QString, PendingMark> &pendingMarks)
{
    PageMergeResult result;
    QSet<QString> seenInPage;
    // Entries in identifier order (a page's usually are) go in at the end of the rows to write without
    // a search; the cached kind is searched once per entry, and the place found is where the row goes.
    for (auto &entry : entries) {
        if (pendingMarks.contains(entry.id)) {
            // The store keeps the local data and records this copy as the server shadow.
            if (entry.hasRow())
                result.rowsToWrite.insert_or_assign(result.rowsToWrite.end(), entry.id,
                                                    takeRow<Consume>(entry, QString()));
            else
                result.gone.push_back(entry.id);
            continue;
        }
        const bool firstInPage = !seenInPage.contains(entry.id);
        seenInPage.insert(entry.id);
        const auto slot = cached.lower_bound(entry.id);
        const bool found = slot != cached.end() && slot->first == entry.id;
        const bool useCached = found && !(mode == PageMergeMode::Corrupted && firstInPage);
        const CompactRow *current = useCached ? slot->second.get() : nullptr;
        const qint64 cachedVersion = current ? current->version().value_or(0) : 0;
        if (entry.version && *entry.version < cachedVersion)
            continue;
        if (!entry.hasRow()) {
            if (found)
                cached.erase(slot);
            result.deleted.push_back(entry.id);
            continue;
        }
        const QString &knownId = found ? slot->first : entry.id;
        auto shared = (current && entry.version == cachedVersion)
                          ? CompactRow::of(carryRichText(*current->json(), takeData<Consume>(entry)), knownId)
                          : takeRow<Consume>(entry, knownId);
        result.rowsToWrite.insert_or_assign(result.rowsToWrite.end(), entry.id, shared);
        if (found)
            slot->second = std::move(shared);
        else
            cached.emplace_hint(slot, entry.id, std::move(shared));
    }
    return result;
}

} // namespace

PageMergeResult mergeCollectionPage(CachedRows &cached, const std::vector<PageEntry> &entries,
                                    PageMergeMode mode, const std::map<QString, PendingMark> &pendingMarks)
{
    return mergePage<false>(cached, entries, mode, pendingMarks);
}

PageMergeResult mergeCollectionPage(CachedRows &cached, std::vector<PageEntry> &&entries, PageMergeMode mode,
                                    const std::map<QString, PendingMark> &pendingMarks)
{
    return mergePage<true>(cached, entries, mode, pendingMarks);
}

namespace {

// The incoming members over the cached row's: the cached members in their order, each with the
// incoming value where there is one, then the incoming members the cached row lacks. Each value is
// copied once (a note's cached body is not copied only to be overwritten).
Json overlay(const Json &cached, const Json &incoming)
{
    if (!cached.is_object() || !incoming.is_object()) {
        Json row = cached;
        for (auto it = incoming.begin(); it != incoming.end(); ++it)
            row[it.key()] = it.value();
        return row;
    }
    Json row = Json::object();
    // The members are distinct by construction, so they go in without the map's search for a match.
    auto &members = static_cast<Json::object_t::Container &>(row.get_ref<Json::object_t &>());
    members.reserve(cached.size() + incoming.size());
    for (auto it = cached.begin(); it != cached.end(); ++it) {
        const auto fromService = incoming.find(it.key());
        members.emplace_back(it.key(), fromService != incoming.end() ? *fromService : it.value());
    }
    for (auto it = incoming.begin(); it != incoming.end(); ++it) {
        if (!cached.contains(it.key()))
            members.emplace_back(it.key(), it.value());
    }
    return row;
}

} // namespace

Json carryRichText(const Json &cached, const Json &incoming)
{
    Json row = overlay(cached, incoming);
    for (const auto &[text, delta] :
         {std::pair{"description", "description_delta"}, std::pair{"content", "content_delta"}}) {
        if (!cached.contains(delta))
            continue;
        if (cached.contains(text))
            row[text] = cached[text];
        else
            row.erase(text);
    }
    return row;
}

RowState rowStateOf(const Json &row)
{
    return RowState{.deleted = hasMember(row, "deleted_at"),
                    .completed = hasMember(row, "completed_at"),
                    .archived = hasMember(row, "archived_at"),
                    .dailyNote = isTrue(row, "is_daily_note"),
                    .scratchPad = isTrue(row, "is_scratch_pad")};
}

bool isActiveTask(const RowState &row)
{
    return !row.completed;
}
bool isActiveArea(const RowState &row)
{
    return !row.archived;
}
bool isActiveNote(const RowState &row)
{
    return !row.archived && !row.dailyNote && !row.scratchPad;
}
bool isArchivedNote(const RowState &row)
{
    return row.archived && !row.dailyNote && !row.scratchPad;
}
bool isDeletedRow(const RowState &row)
{
    return row.deleted;
}

bool isActiveTask(const Json &row)
{
    return isActiveTask(rowStateOf(row));
}
bool isActiveArea(const Json &row)
{
    return isActiveArea(rowStateOf(row));
}
bool isActiveNote(const Json &row)
{
    return isActiveNote(rowStateOf(row));
}
bool isArchivedNote(const Json &row)
{
    return isArchivedNote(rowStateOf(row));
}
bool isDeletedRow(const Json &row)
{
    return isDeletedRow(rowStateOf(row));
}

} // namespace quellory
