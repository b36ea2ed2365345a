/*
 * Fetches tags and the links between tags and items from the API and holds the tag list that the
 * rest of the program reads and edits. TagCollections builds one descriptor for each of the two
 * collections; its fetch goes through fetchRowsUnder, and its decoder turns a JSON row into a
 * typed value. TagsNotifier takes its rows from the tag descriptor, and its edit methods copy the
 * current list, change the copy and publish it through setTags. Link rows pass through per-thread
 * text tables, so equal ids and kinds share one QString.
 */
#include "features/organisation/public/tag_collections.h"

#include "features/organisation/tags/link_row_texts.h"

#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/model/record.h"
#include "core/model/record_json.h"
#include "core/store/collections/collection_catalog.h"
#include "core/store/collections/collection_providers.h"
#include "platform/http/http_client.h"

#include <algorithm>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quellory {

namespace {

// The same few texts fill thousands of link rows (the kinds, the tags, an item's id on each of its
// links): small per-thread tables hand out one shared string for each instead of a copy per row.
// The few kinds and tags are all kept (up to kMostKept, then the table starts over); an item's id
// recurs only on its own few links, so it goes to a small table where a newer id takes the place
// of an older one.
class KeptTexts {
public:
    // Looks the text up by linear probing and adds it on a miss. The same text gives the same
    // shared QString until the table starts over; strings handed out before that stay valid,
    // because each QString holds its own reference to the data.
    QString take(const std::string &text)
    {
        // Rows come item by item, so the text asked for last comes again most often.
        if (m_last && m_last->text == text)
            return m_last->shared;
        // The vector gets its full size here once and is not resized again, so m_last can point
        // into it.
        if (m_slots.empty())
            m_slots.resize(kSlots);
        const std::size_t hash = LinkTextHash{}(text);
        // The mask works as a modulo because kSlots is a power of two: with 8192 slots, a hash of
        // 8195 starts at slot 3, and a probe that passes slot 8191 goes on at slot 0.
        std::size_t at = hash & (kSlots - 1);
        // The loop ends at the first free slot. There is one to find because at most 4096 of the
        // 8192 slots are filled.
        for (; m_slots[at].kept; at = (at + 1) & (kSlots - 1)) {
            const Slot &slot = m_slots[at];
            // The stored hash is compared first, so the texts themselves are compared just when
            // the hashes agree.
            if (slot.hash == hash && slot.text == text) {
                m_last = &slot;
                return slot.shared;
            }
        }
        // Reached only on a miss: with 4096 texts kept, the next new one empties the table and
        // becomes its first entry. The probe position belonged to the full table, so it goes back
        // to the text's home slot, which is now free.
        if (m_kept >= kMostKept) {
            std::fill(m_slots.begin(), m_slots.end(), Slot());
            m_kept = 0;
            at = hash & (kSlots - 1);
        }
        m_slots[at] = Slot{true, hash, text, linkTextOf(text)};
        ++m_kept;
        // Must be set again after a clear, since the old m_last may point at a slot that was just
        // emptied.
        m_last = &m_slots[at];
        return m_last->shared;
    }

private:
    struct Slot {
        // Marks a filled slot; neither the hash nor the text could, as a hash of 0 is a possible
        // value.
        bool kept = false;
        std::size_t hash = 0;
        std::string text;
        QString shared;
    };
    // Open addressing in a table never more than half full.
    static constexpr std::size_t kMostKept = 4096;
    static constexpr std::size_t kSlots = 2 * kMostKept;
    std::vector<Slot> m_slots; // made on first use: most threads never read a link
    std::size_t m_kept = 0;
    const Slot *m_last = nullptr;
};

// A table without probing: each text has one possible slot, and a newcomer overwrites what is
// there. Hashes 1027 and 2051 both land in slot 3 of 1024, so two such ids push each other out,
// which costs a new conversion but not a wrong answer, because the text is compared on each call.
class RecentTexts {
public:
    QString take(const std::string &text)
    {
        if (m_last && m_last->text == text)
            return m_last->shared;
        Slot &slot = m_slots[LinkTextHash{}(text) % m_slots.size()];
        // A null QString marks a slot that has not been used yet.
        if (slot.shared.isNull() || slot.text != text) {
            slot.text = text;
            slot.shared = linkTextOf(text);
        }
        m_last = &slot;
        return slot.shared;
    }

private:
    struct Slot {
        std::string text;
        QString shared;
    };
    std::array<Slot, 1024> m_slots;
    const Slot *m_last = nullptr;
};

// Does not return, so the caller may dereference the optional right after its check.
[[noreturn]] void throwNotText(const char *key)
{
    throw RecordReadError(std::string("EntityTagAssociation: \"") + key + "\" must be text");
}

const Json &rowObject(const Json &row)
{
    if (!row.is_object())
        throw ApiError::unreadableResponse(QStringLiteral("expected an object, got ") + jsonKindPhrase(row));
    return row;
}

// The collection's entry with the repository's own fetch.
template <typename T>
std::shared_ptr<const CollectionDescriptor<T>> describe(const char *kind, const CollectionReadContext &context,
                                                       std::shared_ptr<HttpClient> client, const char *listKey,
                                                       std::function<T(const Json &)> fromJsonRow)
{
    // Path and label are copied into the fetch, which may run long after this function has
    // returned; the captured client pointer keeps the client alive for it.
    const CollectionEntry &entry = collectionEntry(QString::fromLatin1(kind));
    CollectionFetch fetch = [client, path = entry.path, key = QString::fromLatin1(listKey),
                             label = entry.label](RequestContext requestContext) {
        return fetchRowsUnder(client, path, key, label, std::move(requestContext));
    };
    return describeCollection<T>(entry, context, std::move(fetch), std::move(fromJsonRow));
}

} // namespace

// Reads one link row; a missing kind, item id or tag id throws instead of giving a half-filled
// link.
EntityTagAssociation entityTagAssociationFromJson(const Json &row)
{
    // One set of tables per thread, so no lock is needed.
    thread_local KeptTexts kinds, tagIds;
    thread_local RecentTexts entityIds;
    const LinkRowTexts texts = linkRowTexts(row);
    if (!texts.kind)
        throwNotText("entity_type");
    if (!texts.entityId)
        throwNotText("entity_id");
    if (!texts.tagId)
        throwNotText("tag_id");
    // A kind that linkKindWord knows uses its word; another kind is kept as the text that came,
    // not refused.
    std::optional<QString> word = linkKindWord(*texts.kind);
    return {word ? std::move(*word) : kinds.take(*texts.kind), entityIds.take(*texts.entityId),
            tagIds.take(*texts.tagId)};
}

// Parameters are taken by value because the coroutine goes on after its caller's arguments are
// gone.
QCoro::Task<std::vector<Json>> fetchRowsUnder(std::shared_ptr<HttpClient> client, QString path, QString key,
                                              QString label, RequestContext context)
{
    RequestOptions options = context.apply(RequestOptions());
    options.method = HttpMethod::get;
    options.path = std::move(path);
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    const Json body = response.json();
    Json list = Json::array();
    // The rows may be the body itself or stand under `key` in an object. An object without that
    // key counts as an empty list, while a body of another kind is handed on unchanged for
    // decodeApiList to judge.
    if (body.is_array()) {
        list = body;
    } else if (body.is_object()) {
        const auto found = body.find(key.toStdString());
        if (found != body.end())
            list = *found;
    } else {
        list = body;
    }
    std::vector<Json> rows = decodeApiList(
        list, [](const Json &row) { return rowObject(row); }, label);
    co_return rows;
}

TagCollections::TagCollections(std::shared_ptr<HttpClient> client, CollectionReadContext context)
    : m_client(std::move(client))
{
    m_tags = describe<Tag>("tag", context, m_client, "tags", fromJson<Tag>);
    m_associations = describe<EntityTagAssociation>("entity_tag_association", context, m_client, "associations",
                                                    entityTagAssociationFromJson);
}

const Provider<std::shared_ptr<TagCollections>>
    tagCollectionsProvider(QStringLiteral("tagCollectionsProvider"), [](Ref &ref) {
        return std::make_shared<TagCollections>(ref.watch(apiClientProvider),
                                               ref.watch(collectionReadContextProvider));
    });

const CollectionDescriptorProvider<Tag> tagsCollectionProvider(
    QStringLiteral("tagsCollectionProvider"), [](Ref &ref) { return ref.watch(tagCollectionsProvider)->tags(); });

TagsNotifier::TagsNotifier()
    : CacheBackedNotifier<Tag>({QStringLiteral("TagsNotifier"), tagsCollectionProvider, std::chrono::seconds(300), false})
{
}

// Returns a copy that callers may edit. A state without a value gives an empty list, so here "not
// loaded" and "no tags" look alike.
TagsNotifier::List TagsNotifier::currentTags() const
{
    const State &current = state();
    return current.hasValue() ? current.value() : List{};
}

std::optional<Tag> TagsNotifier::findTag(const QString &id) const
{
    for (const auto &tag : currentTags()) {
        if (tag && tag->id == id)
            return *tag;
    }
    return std::nullopt;
}

void TagsNotifier::setTags(List tags)
{
    setState(State::data(std::move(tags)));
}

// Keeps the place of a listed tag and adds an unknown one at the end: B2 put into A, B gives A,
// B2. A new object is made each time because the held tags are const and may be shared with
// earlier states.
void TagsNotifier::upsertTag(const Tag &tag)
{
    List tags = currentTags();
    const auto found = std::ranges::find_if(tags, [&](const auto &held) { return held && held->id == tag.id; });
    if (found == tags.end())
        tags.push_back(std::make_shared<const Tag>(tag));
    else
        *found = std::make_shared<const Tag>(tag);
    setTags(std::move(tags));
}

// Unlike upsertTag, leaves out a tag that is not listed, so a late answer to an update does not
// bring back a tag removed in the meantime.
void TagsNotifier::replaceTag(const Tag &tag)
{
    List tags = currentTags();
    const auto found = std::ranges::find_if(tags, [&](const auto &held) { return held && held->id == tag.id; });
    if (found != tags.end())
        *found = std::make_shared<const Tag>(tag);
    setTags(std::move(tags));
}

void TagsNotifier::removeTag(const QString &id)
{
    List tags = currentTags();
    std::erase_if(tags, [&](const auto &held) { return held && held->id == id; });
    setTags(std::move(tags));
}

// Does not look for the id first, so it is meant for a tag that is not in the list; upsertTag is
// the one that checks.
void TagsNotifier::appendTag(const Tag &tag)
{
    List tags = currentTags();
    tags.push_back(std::make_shared<const Tag>(tag));
    setTags(std::move(tags));
}

const NotifierProvider<TagsNotifier> tagsProvider(QStringLiteral("tagsProvider"), KeepAlive::yes);

std::vector<Tag> tagValues(const TagsNotifier::State &state)
{
    std::vector<Tag> tags;
    if (state.hasValue()) {
        for (const auto &tag : state.value()) {
            if (tag)
                tags.push_back(*tag);
        }
    }
    return tags;
}

// The map shares the list's tag objects instead of copying them, and is empty while the list has
// no value.
const Provider<TagsById> tagsByIdProvider(QStringLiteral("tagsByIdProvider"), [](Ref &ref) {
    TagsById byId;
    const auto tags = ref.watch(tagsProvider);
    if (tags.hasValue()) {
        for (const auto &tag : tags.value()) {
            if (tag)
                byId.insert(tag->id, tag);
        }
    }
    return byId;
});

} // namespace quellory
