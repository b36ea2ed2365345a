/*
 * Maps each tagged item to its list of tag ids and publishes that map as an immutable shared
 * index. Stored link rows pass through entityTagIndexFromRows into an EntityTagIndex, which
 * EntityTagsCache sets as its state; a local edit derives a new index from the current one instead
 * of changing it. Each edit raises m_localEdits, and the first read and the silent refresh compare
 * that count with the one they began with, so rows older than an edit do not replace it. The
 * providers at the end pick out one item's ids and resolve them to tags.
 */
#include "features/organisation/public/entity_tags_cache.h"

#include "core/store/collection_decode.h"
#include "core/store/collections/collection_descriptor.h"
#include "core/store/collections/list_registration.h"
#include "core/types/enum_table.h"
#include "core/types/provider_names.h"
#include "features/organisation/tags/link_row_texts.h"
#include "features/organisation/public/tag_collections.h"
#include "platform/async/detach.h"
#include "platform/async/scheduler.h"
#include "platform/log/log.h"

#include <QCoro/QCoroFuture>
#include <QHashFunctions>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <iterator>

namespace quellory {

namespace {

// A refresh that keeps crossing local edits gives up; the next sync brings the service's links.
constexpr int kRefreshAttempts = 4;

const QString kTypeName = QStringLiteral("EntityTagsCache");

QString noteKey(const QString &noteId)
{
    return entityTagKey(TaggableEntityType::note, noteId);
}

QCoro::Task<bool> nothingToRefresh()
{
    co_return true;
}

QCoro::Task<> nothingToReRead()
{
    co_return;
}

} // namespace

// The kind comes first and the split is made at the first colon, so an id may contain colons of
// its own.
QString entityTagKey(TaggableEntityType kind, const QString &entityId)
{
    return enumJsonWord(kind) + QLatin1Char(':') + entityId;
}

namespace {

// A key's kind and id: the text either side of its first ":".
struct KeyPieces {
    QStringView kind;
    QStringView id;
    // False for a key without a colon, which keeps the key "abc" apart from "abc:" with an empty
    // id.
    bool separated = true;
};

// The pieces are views into the key and last only as long as its text. "note:a:b" splits into
// "note" and "a:b"; "abc" becomes a kind with no id and separated false.
KeyPieces piecesOf(QStringView key)
{
    const qsizetype colon = key.indexOf(u':');
    if (colon < 0)
        return {key, {}, false};
    return {key.first(colon), key.sliced(colon + 1), true};
}

// Room for twice the entries, so probes stay short.
std::size_t slotCountFor(std::size_t entries)
{
    // The count stays a power of two, which lets a hash be reduced with a mask instead of a
    // division. For 20 entries it goes 16, 32, 64 and stops, as 64 is at least 40.
    std::size_t count = 16;
    while (count < entries * 2)
        count *= 2;
    return count;
}

} // namespace

QString EntityTagIndex::Entry::key() const
{
    if (!separated)
        return kind.toString();
    QString key;
    key.reserve(kind.size() + 1 + id.size());
    return key.append(kind).append(u':').append(id);
}

// Going through withEntries gives a repeated key its last list rather than two entries.
EntityTagIndex::EntityTagIndex(std::initializer_list<std::pair<QString, QStringList>> entries)
{
    *this = EntityTagIndex().withEntries(Entries(entries));
}

// The span points into m_ids, so it is valid only while this index lives and its ids are not added
// to.
std::span<const QString> EntityTagIndex::tagIds(const Entry &entry) const
{
    return std::span<const QString>(m_ids).subspan(std::size_t(entry.first), std::size_t(entry.count));
}

QStringList EntityTagIndex::tagIdList(const Entry &entry) const
{
    const std::span<const QString> ids = tagIds(entry);
    return QStringList(ids.begin(), ids.end());
}

std::size_t EntityTagIndex::hashOf(QStringView kind, QStringView id, bool separated)
{
    // The keys' texts are short: hashed eight bytes at a time, as the link texts are.
    const auto bytesOf = [](QStringView text) {
        return std::string_view(reinterpret_cast<const char *>(text.utf16()), std::size_t(text.size()) * 2);
    };
    const std::size_t hash = LinkTextHash{}(bytesOf(kind));
    // The kind's hash is multiplied before the two are combined; with a plain xor, "a:b" and "b:a"
    // would collide and equal pieces would cancel to zero.
    return separated ? LinkTextHash{}(bytesOf(id)) ^ (hash * 0x9E3779B97F4A7C15ull) : hash;
}

// Returns the entry's number if the key is present and a negative value otherwise. -1 means there
// is no table yet; a free slot n comes back as -n - 2, so slot 5 gives -7 and the caller regains
// it as 7 - 2. Slots hold the entry number plus one, leaving 0 to mean free.
qsizetype EntityTagIndex::slotOf(QStringView kind, QStringView id, bool separated, std::size_t hash) const
{
    if (m_slots.empty())
        return -1;
    const std::size_t mask = m_slots.size() - 1;
    // Probing moves to the next slot and wraps round at the end. It stops because the table is
    // kept at least half empty, so a free slot is met sooner or later.
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const qint32 slot = m_slots[at];
        if (slot == 0)
            return -qsizetype(at) - 2; // free: where it would go
        const Entry &entry = m_entries[std::size_t(slot - 1)];
        // The hashes are compared first, so the texts are read only for a likely match.
        if (entry.hash == hash && entry.separated == separated && entry.kind == kind && entry.id == id)
            return slot - 1;
    }
}

// The pointer goes into m_entries, so it must not be kept past a change to this index. withEntries
// and without rely on it to identify an entry by its address.
const EntityTagIndex::Entry *EntityTagIndex::find(QStringView key) const
{
    const KeyPieces pieces = piecesOf(key);
    const qsizetype found =
        slotOf(pieces.kind, pieces.id, pieces.separated, hashOf(pieces.kind, pieces.id, pieces.separated));
    return found >= 0 ? &m_entries[std::size_t(found)] : nullptr;
}

const EntityTagIndex::Entry *EntityTagIndex::find(QStringView kind, QStringView id) const
{
    const qsizetype found = slotOf(kind, id, true, hashOf(kind, id, true));
    return found >= 0 ? &m_entries[std::size_t(found)] : nullptr;
}

QStringList EntityTagIndex::value(QStringView key) const
{
    const Entry *entry = find(key);
    return entry ? tagIdList(*entry) : QStringList();
}

// Rebuilds the table from the hashes kept in the entries, so no text is hashed again. It does not
// compare keys: the entries must already be distinct.
void EntityTagIndex::index(std::size_t capacity)
{
    m_slots.assign(slotCountFor(capacity), 0);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        std::size_t at = m_entries[i].hash & mask;
        while (m_slots[at] != 0)
            at = (at + 1) & mask;
        m_slots[at] = qint32(i + 1);
    }
}

// Adds an entry without looking for an equal key, so the caller must have found the key absent.
// The views in like must point into text that m_texts keeps, and ids must not point into m_ids,
// which may be moved by the insert.
void EntityTagIndex::append(const Entry &like, std::span<const QString> ids)
{
    Entry entry = like;
    entry.first = qsizetype(m_ids.size());
    entry.count = qsizetype(ids.size());
    m_ids.insert(m_ids.end(), ids.begin(), ids.end());
    m_entries.push_back(std::move(entry));
    // Holds the table at half full at most: the ninth entry finds 16 slots where 18 are needed,
    // and index builds 64. That rebuild also places the new entry, hence the return.
    if (m_slots.size() < m_entries.size() * 2) {
        index(m_entries.size() * 2);
        return;
    }
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = m_entries.back().hash & mask;
    while (m_slots[at] != 0)
        at = (at + 1) & mask;
    m_slots[at] = qint32(m_entries.size());
}

void EntityTagIndex::appendKey(const QString &key, const QStringList &ids)
{
    // A key of its own: the entries' views point into it.
    m_texts.push_back(std::make_shared<const QString>(key));
    const KeyPieces pieces = piecesOf(*m_texts.back());
    Entry entry;
    entry.kind = pieces.kind;
    entry.id = pieces.id;
    entry.separated = pieces.separated;
    entry.hash = hashOf(entry.kind, entry.id, entry.separated);
    append(entry, std::span<const QString>(ids.cbegin(), ids.cend()));
}

// Builds a new index by asking edit about each entry: nothing keeps its ids, a list replaces them,
// and an empty list drops the entry if dropEmptied is set. The entry passed to edit is this
// index's own, so a caller may compare its address. Entry texts are shared with the new index, not
// copied, and m_texts is what keeps their views valid.
EntityTagIndex EntityTagIndex::edited(const Edit &edit, bool dropEmptied) const
{
    EntityTagIndex next;
    next.m_texts = m_texts;
    next.m_entries.reserve(m_entries.size());
    next.m_ids.reserve(m_ids.size());
    for (const Entry &entry : m_entries) {
        const std::span<const QString> ids = tagIds(entry);
        const std::optional<QStringList> changed = edit(entry, ids);
        if (changed && changed->isEmpty() && dropEmptied)
            continue;
        Entry kept = entry;
        // Offsets are worked out afresh because lists before this one may have changed length:
        // after a list of two ids shrinks to one, the next list starts at 1 instead of 2.
        kept.first = qsizetype(next.m_ids.size());
        if (changed) {
            kept.count = changed->size();
            next.m_ids.insert(next.m_ids.end(), changed->cbegin(), changed->cend());
        } else {
            next.m_ids.insert(next.m_ids.end(), ids.begin(), ids.end());
        }
        next.m_entries.push_back(std::move(kept));
    }
    next.index(next.m_entries.size());
    return next;
}

EntityTagIndex EntityTagIndex::withEntries(const Entries &entries) const
{
    // Which given list each present entry takes; the others are added after them.
    std::vector<qsizetype> replacement(m_entries.size(), -1);
    std::vector<std::pair<QString, qsizetype>> added;
    // A key given twice takes its later list, whether it is present already or new.
    for (qsizetype i = 0; i < qsizetype(entries.size()); ++i) {
        const QString &key = entries[std::size_t(i)].first;
        if (const Entry *entry = find(key)) {
            // The entry's distance from the start of m_entries is its number, which the edit below
            // works out in the same way.
            replacement[std::size_t(entry - m_entries.data())] = i;
            continue;
        }
        const auto same = std::ranges::find(added, key, &std::pair<QString, qsizetype>::first);
        if (same != added.end())
            same->second = i;
        else
            added.emplace_back(key, i);
    }
    EntityTagIndex next =
        edited([&](const Entry &entry, std::span<const QString>) -> std::optional<QStringList> {
            const qsizetype given = replacement[std::size_t(&entry - m_entries.data())];
            if (given < 0)
                return std::nullopt;
            return entries[std::size_t(given)].second;
        });
    for (const auto &[key, given] : added)
        next.appendKey(key, entries[std::size_t(given)].second);
    return next;
}

EntityTagIndex EntityTagIndex::without(QStringView key) const
{
    const Entry *gone = find(key);
    if (!gone)
        return *this;
    // The edit returns an empty list for the one entry to remove and the flag turns that into a
    // drop. The other entries are left as they are.
    return edited(
        [gone](const Entry &entry, std::span<const QString>) {
            return &entry == gone ? std::optional(QStringList()) : std::nullopt;
        },
        true);
}

// The order of the entries does not matter, but the order of the tag ids within each one does.
// With equal sizes and distinct keys on both sides, finding each of a's entries in b is enough.
bool operator==(const EntityTagIndex &a, const EntityTagIndex &b)
{
    if (a.size() != b.size())
        return false;
    for (const EntityTagIndex::Entry &entry : a.m_entries) {
        const qsizetype found = b.slotOf(entry.kind, entry.id, entry.separated, entry.hash);
        if (found < 0)
            return false;
        if (!std::ranges::equal(a.tagIds(entry), b.tagIds(b.m_entries[std::size_t(found)])))
            return false;
    }
    return true;
}

namespace {

// Link texts are a few bytes: compared eight at a time in place rather than through a library call.
bool sameLinkText(const std::string &a, const std::string &b)
{
    const std::size_t size = a.size();
    if (size != b.size())
        return false;
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        if (linkTextWord(a.data() + at, 8) != linkTextWord(b.data() + at, 8))
            return false;
    }
    // The rest, shorter than eight bytes, is compared as one word: for 11 bytes, one full word and
    // then 3 bytes. The test for the end comes first so that no empty remainder is read.
    return at == size || linkTextWord(a.data() + at, size - at) == linkTextWord(b.data() + at, size - at);
}

// Texts copied into blocks that are never moved, so that views into them stay valid; the blocks go
// to the index being built. Each text sits in one block.
class TextBlocks {
public:
    explicit TextBlocks(std::vector<std::shared_ptr<const QString>> &into) : m_into(into) {}

    QStringView add(std::string_view bytes)
    {
        // For ASCII the number of bytes equals the number of characters, so the text can go
        // straight into the block. Other text is decoded first, since its length in UTF-16 is not
        // known beforehand.
        const bool ascii =
            std::all_of(bytes.begin(), bytes.end(), [](char c) { return std::uint8_t(c) < 0x80; });
        if (!ascii)
            return add(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
        QString &block = room(qsizetype(bytes.size()));
        const qsizetype at = block.size();
        block.append(QLatin1String(bytes.data(), qsizetype(bytes.size())));
        return QStringView(block).sliced(at);
    }
    QStringView add(QStringView text)
    {
        QString &block = room(text.size());
        const qsizetype at = block.size();
        block.append(text);
        return QStringView(block).sliced(at);
    }
    // Gives back the room of the text added last.
    void dropLast(QStringView text)
    {
        // Shortens the block only if the text ends exactly where the block does. Text followed by
        // another stays, since cutting it would shift or cut the later one.
        if (m_block && text.data() + text.size() == m_block->constData() + m_block->size())
            m_block->truncate(m_block->size() - text.size());
    }

private:
    static constexpr qsizetype kBlockSize = 16 * 1024;

    // Returns a block with enough spare capacity for size more characters. That is what keeps
    // existing views valid, since an append within the capacity does not move the text. A text
    // longer than kBlockSize gets a block of its own length.
    QString &room(qsizetype size)
    {
        if (!m_block || m_block->capacity() - m_block->size() < size) {
            m_block = std::make_shared<QString>();
            m_block->reserve(std::max(kBlockSize, size));
            // The index shares ownership of the block, so the text outlives this builder.
            m_into.push_back(m_block);
        }
        return *m_block;
    }

    std::vector<std::shared_ptr<const QString>> &m_into;
    std::shared_ptr<QString> m_block;
};

// The distinct texts of one build, each made into a string once and numbered in the order first met,
// found by their bytes in an open table never more than half full. The table keeps a copy of each
// text's bytes: the rows are parsed one at a time, and only a few texts are distinct (kinds, tags).
class TextNumbers {
public:
    qint32 number(const std::string &text)
    {
        // Rows come item by item, so the text asked for last comes again most often.
        if (m_last >= 0 && sameLinkText(m_bytes[std::size_t(m_last)], text))
            return m_last;
        // Tests for room for one more text: with 64 slots the 32nd text still fits, and before the
        // 33rd the table grows to 128.
        if (m_slots.size() < m_texts.size() * 2 + 2)
            grow();
        const std::size_t mask = m_slots.size() - 1;
        const std::size_t hash = LinkTextHash{}(text);
        std::size_t at = hash & mask;
        for (; m_slots[at].number >= 0; at = (at + 1) & mask) {
            const Slot &slot = m_slots[at];
            if (slot.hash == hash && sameLinkText(m_bytes[std::size_t(slot.number)], text))
                return m_last = slot.number;
        }
        m_last = qint32(m_texts.size());
        m_slots[at] = {hash, m_last};
        m_bytes.push_back(text);
        std::optional<QString> word = linkKindWord(text);
        m_texts.push_back(word ? std::move(*word) : linkTextOf(text));
        return m_last;
    }
    // The reference points into a vector that number() may extend, so use it before asking for
    // another number.
    const QString &text(qint32 number) const { return m_texts[std::size_t(number)]; }

private:
    struct Slot {
        std::size_t hash = 0;
        qint32 number = -1;
    };

    void grow()
    {
        std::vector<Slot> table(std::max<std::size_t>(64, m_slots.size() * 2));
        const std::size_t mask = table.size() - 1;
        for (const Slot &slot : m_slots) {
            if (slot.number < 0)
                continue;
            std::size_t at = slot.hash & mask;
            while (table[at].number >= 0)
                at = (at + 1) & mask;
            table[at] = slot;
        }
        m_slots = std::move(table);
    }

    std::vector<Slot> m_slots;
    std::vector<std::string> m_bytes;
    std::vector<QString> m_texts;
    qint32 m_last = -1;
};

} // namespace

// Builds the index in a single pass, with entries in the order their items are first met. While
// each item's links form one run, a tag's place in tagOfLink is already its final place. As soon
// as an item comes back after another, the links' entries are recorded too and the ids are
// regrouped at the end.
EntityTagIndex entityTagIndexFromRows(const std::vector<CachedRow> &rows, const QString &label)
{
    EntityTagIndex index;
    // Sized for a few items and grown with them: an account's links hold about four per item.
    index.m_slots.assign(slotCountFor(std::min<std::size_t>(rows.size(), 1024)), 0);
    TextNumbers kinds, tagIds;
    TextBlocks texts(index.m_texts);
    std::vector<QStringView> kindTexts; // by kind number
    std::vector<bool> kindHasColon;
    // Each kept link's tag, and once the links stop coming as one run per item, each link's entry.
    // An item's links mostly come one after another and take its entry without a lookup; while every
    // item's links come as one run, the tags are already in the order the index keeps them.
    std::vector<qint32> entryOfLink, tagOfLink;
    tagOfLink.reserve(rows.size());
    index.m_entries.reserve(rows.size() / 4 + 16);
    bool inRuns = true;
    // Each row is parsed for its turn alone; the previous one stays while its texts are compared.
    LinkRowTexts previous;
    std::shared_ptr<const Json> previousParsed;
    qint32 current = -1;
    for (const CachedRow &rowRef : rows) {
        const std::shared_ptr<const Json> parsed = rowRef ? rowRef->json() : nullptr;
        const Json *row = parsed.get();
        const LinkRowTexts link = row ? linkRowTexts(*row) : LinkRowTexts();
        // An incomplete row adds no link. It goes through the decoder purely for the log entry,
        // and since previous is left unchanged, it does not break up a run of links.
        if (!link.complete()) {
            if (row) // named in the log as the decoder names it
                decodeRowOrSkip(entityTagAssociationFromJson, *row, label);
            continue;
        }
        if (!previous.complete() || !sameLinkText(*link.entityId, *previous.entityId) ||
            !sameLinkText(*link.kind, *previous.kind)) {
            EntityTagIndex::Entry entry;
            const qint32 kindNumber = kinds.number(*link.kind);
            // Numbers are given out in sequence, so one equal to the size belongs to a kind met
            // for the first time. This keeps kindTexts and kindHasColon lined up with the kind
            // numbers.
            if (std::size_t(kindNumber) == kindTexts.size()) {
                kindTexts.push_back(texts.add(QStringView(kinds.text(kindNumber))));
                kindHasColon.push_back(kindTexts.back().contains(u':'));
            }
            const QStringView kind = kindTexts[std::size_t(kindNumber)];
            QStringView added;
            if (kindHasColon[std::size_t(kindNumber)]) {
                // Its key's first ":" is inside the kind word: split as the key reads.
                added =
                    texts.add(QStringView(kind.toString() + QLatin1Char(':') + linkTextOf(*link.entityId)));
                const KeyPieces pieces = piecesOf(added);
                entry.kind = pieces.kind;
                entry.id = pieces.id;
            } else {
                entry.kind = kind;
                entry.id = added = texts.add(*link.entityId);
            }
            entry.hash = EntityTagIndex::hashOf(entry.kind, entry.id, true);
            qsizetype found = index.slotOf(entry.kind, entry.id, true, entry.hash);
            if (found >= 0) {
                // The entry found has its own copy of the text, so the one added for the lookup is
                // given back.
                texts.dropLast(added);
                current = qint32(found);
                if (inRuns) {
                    // The links so far came in runs: each entry's are the next `count` links.
                    entryOfLink.reserve(rows.size());
                    // Fills in the entries of the links read so far from the counts: two entries
                    // with 2 and 3 links give 0, 0, 1, 1, 1. The present link is not counted yet;
                    // it is added below, once inRuns is false.
                    for (std::size_t number = 0; number < index.m_entries.size(); ++number)
                        entryOfLink.insert(entryOfLink.end(), std::size_t(index.m_entries[number].count),
                                           qint32(number));
                    inRuns = false;
                }
            } else {
                if ((index.m_entries.size() + 1) * 2 > index.m_slots.size()) {
                    index.index((index.m_entries.size() + 1) * 2);
                    // The free slot found before belongs to the old table, so it has to be looked
                    // up again after growing.
                    found = index.slotOf(entry.kind, entry.id, true, entry.hash);
                }
                current = qint32(index.m_entries.size());
                // Undoes the coding of slotOf for a free slot and stores the entry number plus
                // one.
                index.m_slots[std::size_t(-found - 2)] = current + 1;
                // The right start as long as links come in runs; otherwise the regrouping below
                // sets it anew.
                entry.first = qsizetype(tagOfLink.size());
                index.m_entries.push_back(std::move(entry));
            }
        }
        if (!inRuns)
            entryOfLink.push_back(current);
        tagOfLink.push_back(tagIds.number(*link.tagId));
        ++index.m_entries[std::size_t(current)].count;
        previous = link;
        previousParsed = parsed;
    }
    // The ids in one array, each entry's in link order.
    if (!inRuns) {
        qsizetype at = 0;
        // Turns the counts into start offsets and clears them, because the next loop uses count as
        // its write position and thereby restores it.
        for (EntityTagIndex::Entry &entry : index.m_entries) {
            entry.first = at;
            at += entry.count;
            entry.count = 0;
        }
        std::vector<qint32> ordered(tagOfLink.size());
        for (std::size_t i = 0; i < tagOfLink.size(); ++i) {
            EntityTagIndex::Entry &entry = index.m_entries[std::size_t(entryOfLink[i])];
            // Links keep their order within an entry. With entries 0, 1, 0 and tags t1, t2, t3,
            // entry 0 starts at 0 and entry 1 at 2, which gives t1, t3, t2.
            ordered[std::size_t(entry.first + entry.count++)] = tagOfLink[i];
        }
        tagOfLink = std::move(ordered);
    }
    index.m_ids.reserve(tagOfLink.size());
    for (const qint32 tag : tagOfLink)
        index.m_ids.push_back(tagIds.text(tag));
    return index;
}

namespace {

// The index of the rows, built on a background worker for a long list so the event loop never waits
// on it; nothing without rows.
QCoro::Task<std::optional<EntityTagIndex>> indexOfRows(std::optional<std::vector<CachedRow>> rows,
                                                       QString label)
{
    if (!rows)
        co_return std::nullopt;
    // Below this size the index is built at once on the calling thread, and the coroutine finishes
    // without suspending.
    if (rows->size() < kLargeRowCount)
        co_return entityTagIndexFromRows(*rows, label);
    // Started outside the co_await: g++ 12 mishandles lambdas built inside one.
    QFuture<EntityTagIndex> building = QtConcurrent::run(
        [rows = std::move(*rows), label = std::move(label)] { return entityTagIndexFromRows(rows, label); });
    EntityTagIndex index = co_await building;
    co_return index;
}

} // namespace

// What the build's store read found when it completed before the build answered.
struct EntityTagsCache::FirstRead {
    // Set by build once it has looked for a result it can return itself; from then on readStored
    // must publish its result through setState.
    bool answered = false;
    bool completed = false;
    std::optional<EntityTagIndex> index;
};

EntityTagIndexRef EntityTagsCache::build(Ref &ref)
{
    m_links = ref.watch(tagCollectionsProvider)->entityTagAssociations();
    // Ends the hold of an earlier build: its read, if still under way, finds its token dead and
    // publishes nothing.
    m_buildGuard.invalidate();
    auto first = std::make_shared<FirstRead>();
    // The read starts at once and may finish before detach returns, if nothing in it has to wait.
    // The shared FirstRead tells which of the two sides has to deliver the index.
    detach(readStored(this, m_alive.token(), m_buildGuard.token(), m_links, m_localEdits, first), kTypeName);
    first->answered = true;
    // The read is still under way, so an empty index stands in until readStored replaces it; the
    // check for stale links is then made there as well.
    if (!first->completed)
        return std::make_shared<const EntityTagIndex>();
    if (m_links->isStale(maxAge))
        startSilentRefresh();
    return std::make_shared<const EntityTagIndex>(first->index ? std::move(*first->index) : EntityTagIndex{});
}

QCoro::Task<> EntityTagsCache::readStored(EntityTagsCache *self, AliveToken alive, AliveToken build, Links links,
                                          quint64 editsAtStart, std::shared_ptr<FirstRead> first)
{
    std::optional<std::vector<CachedRow>> rows;
    try {
        rows = co_await links->readCachedUndecoded();
    } catch (...) {
        // A failed read is logged and treated like a store without rows, so the code below still
        // gets to ask for a refresh.
        logLine(QStringLiteral("[EntityTagsCache] Reading the stored links failed: ") +
                failureText(std::current_exception()));
    }
    std::optional<EntityTagIndex> index = co_await indexOfRows(std::move(rows), links->label());
    if (!first->answered) {
        first->completed = true;
        first->index = std::move(index);
        co_return;
    }
    // The alive token is tested first because self may be used only while it holds. The build
    // token turns away a read that belongs to an earlier build.
    if (!alive || !build || !self->mounted())
        co_return;
    // An edit made while the store was read is newer than the stored rows.
    if (index && self->m_localEdits == editsAtStart)
        self->setState(std::make_shared<const EntityTagIndex>(std::move(*index)));
    if (links->isStale(maxAge))
        co_await self->silentRefresh();
}

void EntityTagsCache::startSilentRefresh()
{
    // Deferred: the build that asks for it has not published its index yet.
    const AliveToken alive = m_alive.token();
    auto start = [this, alive] {
        if (alive && mounted())
            detach(silentRefresh(), kTypeName);
    };
    // With no scheduler there is nothing to defer to, so the refresh starts right away. The lambda
    // tests the token when it runs, as the cache may be gone by then.
    if (Scheduler *scheduler = m_links->context().scheduler)
        scheduler->microtask(std::move(start));
    else
        start();
}

QCoro::Task<bool> EntityTagsCache::silentRefresh()
{
    if (!m_links)
        return nothingToRefresh();
    return runSilentRefresh(this, m_alive.token(), m_links);
}

// Fetches the links, builds their index and publishes it if no local edit came in between. The
// result is false only when the fetch failed; giving up after crossing edits, or finding the cache
// gone, counts as true.
QCoro::Task<bool> EntityTagsCache::runSilentRefresh(EntityTagsCache *self, AliveToken alive, Links links)
{
    for (int attempt = 1;; ++attempt) {
        // The count is taken anew for each attempt, so only edits made during that attempt's fetch
        // and build cause another one.
        const quint64 editsAtStart = alive ? self->m_localEdits : 0;
        std::optional<std::vector<CachedRow>> rows;
        std::exception_ptr failure;
        try {
            rows = co_await links->refreshUndecoded();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            logLine(QStringLiteral("[EntityTagsCache] Silent refresh failed: ") + failureText(failure));
            co_return false;
        }
        if (!rows || !alive || !self->mounted())
            co_return true;
        // Links fetched before a local edit do not hold it yet: applying them would undo the edit on
        // screen until the next refresh. Ask again instead.
        std::optional<EntityTagIndex> index = co_await indexOfRows(std::move(rows), links->label());
        // Tested again because building a long index suspends too, and the cache may have been
        // destroyed in that time.
        if (!alive || !self->mounted())
            co_return true;
        if (self->m_localEdits == editsAtStart) {
            // The index is present here, since indexOfRows returns nothing only when it is given
            // no rows.
            self->setIfChanged(std::move(*index));
            co_return true;
        }
        if (attempt >= kRefreshAttempts)
            co_return true;
    }
}

QCoro::Task<> EntityTagsCache::reloadFromCache()
{
    if (!m_links)
        return nothingToReRead();
    return runReload(this, m_alive.token(), m_links);
}

// Reads the stored links again without asking the service. When there are no rows the index on
// show stays. An exception from the read is not caught here and goes to whoever awaits the task.
QCoro::Task<> EntityTagsCache::runReload(EntityTagsCache *self, AliveToken alive, Links links)
{
    auto rows = co_await links->readCachedUndecoded();
    std::optional<EntityTagIndex> index = co_await indexOfRows(std::move(rows), links->label());
    if (index && alive && self->mounted())
        self->setIfChanged(std::move(*index));
}

void EntityTagsCache::setIfChanged(EntityTagIndex index)
{
    const EntityTagIndexRef &now = state();
    // An index with equal contents is not published, so a refresh that brings nothing new leaves
    // the state and its pointer as they are.
    if (now && *now == index)
        return;
    setState(std::make_shared<const EntityTagIndex>(std::move(index)));
}

// Gives the edits an index to start from even before a state exists. The reference belongs to the
// present state, so it should not be used after the next setState.
const EntityTagIndex &EntityTagsCache::current() const
{
    static const EntityTagIndex none;
    const EntityTagIndexRef &now = state();
    return now ? *now : none;
}

// Local edits must come through here: the raised count tells a read in progress that its rows are
// older than what is on screen.
void EntityTagsCache::publishEdit(EntityTagIndex index)
{
    ++m_localEdits;
    setState(std::make_shared<const EntityTagIndex>(std::move(index)));
}

void EntityTagsCache::setEntry(TaggableEntityType kind, const QString &entityId, QStringList tagIds)
{
    publishEdit(current().withEntries({{entityTagKey(kind, entityId), std::move(tagIds)}}));
}

void EntityTagsCache::removeEntry(TaggableEntityType kind, const QString &entityId)
{
    publishEdit(current().without(entityTagKey(kind, entityId)));
}

// Takes the tag out of all entries and returns the keys that had it, so that restoreTagOnKeys can
// undo the removal. An entry left without tags is dropped. If no entry had the tag, nothing is
// published and m_localEdits stays.
QStringList EntityTagsCache::removeTagEverywhere(const QString &tagId)
{
    QStringList keys;
    EntityTagIndex next = current().edited(
        [&](const EntityTagIndex::Entry &entry, std::span<const QString> ids) -> std::optional<QStringList> {
            if (std::ranges::find(ids, tagId) == ids.end())
                return std::nullopt;
            keys << entry.key();
            QStringList kept;
            std::ranges::copy_if(ids, std::back_inserter(kept),
                                 [&](const QString &id) { return id != tagId; });
            return kept;
        },
        true);
    if (!keys.isEmpty())
        publishEdit(std::move(next));
    // In key order, whatever order the index keeps.
    keys.sort();
    return keys;
}

void EntityTagsCache::restoreTagOnKeys(const QString &tagId, const QStringList &keys)
{
    if (keys.isEmpty())
        return;
    const EntityTagIndex &now = current();
    EntityTagIndex::Entries entries;
    for (const QString &key : keys) {
        if (std::ranges::find(entries, key, &std::pair<QString, QStringList>::first) != entries.end())
            continue;
        // A key whose entry was dropped reads as an empty list, so the entry comes back with this
        // tag alone. In an entry that still exists the tag goes to the end, not to its former
        // place.
        QStringList ids = now.value(key);
        if (!ids.contains(tagId))
            ids.append(tagId);
        entries.emplace_back(key, std::move(ids));
    }
    publishEdit(now.withEntries(entries));
}

// Replaces the source tags by the target and keeps one copy of it, at the first place where either
// occurs. With sources a and c and target t, the list a, b, c becomes t, b.
void EntityTagsCache::applyMerge(const QStringList &sourceTagIds, const QString &targetTagId)
{
    QSet<QString> sources(sourceTagIds.begin(), sourceTagIds.end());
    // A target named among its own sources would count as a change in each list that holds it,
    // though nothing would differ.
    sources.remove(targetTagId);
    if (sources.isEmpty())
        return;
    bool changed = false;
    EntityTagIndex next = current().edited(
        [&](const EntityTagIndex::Entry &, std::span<const QString> ids) -> std::optional<QStringList> {
            if (std::ranges::none_of(ids, [&](const QString &id) { return sources.contains(id); }))
                return std::nullopt;
            QStringList merged;
            for (const QString &id : ids) {
                const QString &kept = sources.contains(id) ? targetTagId : id;
                if (!merged.contains(kept))
                    merged.append(kept);
            }
            changed = true;
            return merged;
        });
    if (changed)
        publishEdit(std::move(next));
}

// Publishes even if the tag was not in the list, so the edit count rises and a refresh under way
// fetches again.
void EntityTagsCache::removeNoteTag(const QString &noteId, const QString &tagId)
{
    const QString key = noteKey(noteId);
    QStringList ids = current().value(key);
    ids.removeAll(tagId);
    publishEdit(current().withEntries({{key, std::move(ids)}}));
}

void EntityTagsCache::addNoteTag(const QString &noteId, const QString &tagId)
{
    const QString key = noteKey(noteId);
    QStringList ids = current().value(key);
    // The tag is there already, so neither the index nor the edit count changes and a refresh
    // under way can still be applied.
    if (current().find(key) && ids.contains(tagId))
        return;
    ids.append(tagId);
    publishEdit(current().withEntries({{key, std::move(ids)}}));
}

const NotifierProvider<EntityTagsCache> entityTagsCacheProvider(QStringLiteral("entityTagsCacheProvider"),
                                                                KeepAlive::yes);

QString providerArgText(const TaggedEntity &entity)
{
    return recordArgumentText(entity.kind, entity.id);
}

std::size_t hashValue(const TaggedEntity &entity)
{
    return qHashMulti(0, int(entity.kind), entity.id);
}

namespace {

// Keeps the order of the ids and leaves out those without a known tag, so the result can be
// shorter than ids.
DecodedList<Tag> tagsWithIds(const QStringList &ids, const TagsById &byId)
{
    DecodedList<Tag> tags;
    for (const QString &id : ids) {
        if (const auto tag = byId.value(id))
            tags.push_back(tag);
    }
    return tags;
}

} // namespace

const ProviderFamily<QStringList, TaggedEntity> cachedEntityTagIdsProvider(
    QStringLiteral("cachedEntityTagIdsProvider"), [](Ref &ref, const TaggedEntity &entity) {
        // The key is built once and kept in the selector, not put together again for each index
        // that is looked at.
        return ref.watch(select(entityTagsCacheProvider,
                                [key = entityTagKey(entity.kind, entity.id)](const EntityTagIndexRef &index) {
                                    return index ? index->value(key) : QStringList();
                                }));
    });

const ProviderFamily<DecodedList<Tag>, TaggedEntity> entityTagsFromCacheProvider(
    QStringLiteral("entityTagsFromCacheProvider"), [](Ref &ref, const TaggedEntity &entity) {
        const QStringList ids = ref.watch(cachedEntityTagIdsProvider(entity));
        // The tags are watched only when there are ids to look up, so an item without tags does
        // not depend on the tag list.
        return ids.isEmpty() ? DecodedList<Tag>() : tagsWithIds(ids, ref.watch(tagsByIdProvider));
    });

// Gives the same list as entityTagsFromCacheProvider from values the caller already holds, without
// watching a provider. A null index yields no tags.
DecodedList<Tag> cachedEntityTags(const EntityTagIndexRef &index, const TagsById &byId,
                                  const TaggedEntity &entity)
{
    return index ? tagsWithIds(index->value(entityTagKey(entity.kind, entity.id)), byId) : DecodedList<Tag>();
}

void registerTagLists(RefreshRegistry &registry)
{
    registerCacheBackedList(registry, tagsProvider, InvalidationGroup::tags, QStringLiteral("tag"));
    registry.addGroupRefresher(InvalidationGroup::entityTags, [](ProviderContainer &container, RequestContext) {
        return container.notifier(entityTagsCacheProvider).silentRefresh();
    });
    registry.setCacheReader(QStringLiteral("entity_tag_association"), [](ProviderContainer &container) {
        // A cache that has not been created has no index to bring up to date, and its build will
        // read the store itself. Asking the container for the notifier is left until it is known
        // to exist.
        if (!container.exists(entityTagsCacheProvider))
            return nothingToReRead();
        return container.notifier(entityTagsCacheProvider).reloadFromCache();
    });
}

} // namespace quellory
