/*
 * Turns editor drafts into JSON rows and back, and keeps them through the three functions of an
 * EditorDraftRows, here backed by the entity cache. Each item has one row for its live draft and
 * another for a draft set aside. Restoring reads the live row and applies it, drops it or reports
 * that it diverged; setting aside moves it to the second row, from which it can later be handed to
 * a callback.
 */
#include "features/notes/public/editor_draft_store.h"

#include "core/store/collections/collection_descriptor.h"
#include "core/store/entity_cache.h"
#include "platform/log/log.h"

#include <exception>

namespace quellory {

namespace {

const QString kDraftKind = QStringLiteral("editor_draft");

// `content_delta` must be a string. The other two fields may be absent or null, but a wrong type
// in either rejects the whole row, so no half-read draft gets out.
std::optional<EditorDraft> draftFromJson(const Json &row)
{
    if (!row.is_object() || !row.contains("content_delta") || !row.at("content_delta").is_string())
        return std::nullopt;
    EditorDraft draft;
    draft.contentDelta = QString::fromStdString(row.at("content_delta").get<std::string>());
    if (const auto title = row.find("title"); title != row.end()) {
        if (!title->is_string() && !title->is_null())
            return std::nullopt;
        if (title->is_string())
            draft.title = QString::fromStdString(title->get<std::string>());
    }
    if (const auto version = row.find("base_version"); version != row.end()) {
        if (!version->is_number_integer() && !version->is_null())
            return std::nullopt;
        if (version->is_number_integer())
            draft.baseVersion = version->get<qint64>();
    }
    return draft;
}


} // namespace

// Unset fields are left out rather than written as null; draftFromJson reads them back as unset.
Json editorDraftToJson(const EditorDraft &draft)
{
    Json row = Json::object();
    row["content_delta"] = draft.contentDelta.toStdString();
    if (draft.title)
        row["title"] = draft.title->toStdString();
    if (draft.baseVersion)
        row["base_version"] = *draft.baseVersion;
    return row;
}

// The functions hold the cache weakly: once it has gone, reads give none, and puts and removals do
// nothing.
EditorDraftRows entityCacheDraftRows(QPointer<EntityCache> cache)
{
    EditorDraftRows rows;
    rows.read = [cache](QString id) -> QCoro::Task<std::optional<Json>> {
        return cache ? cache->readOne(kDraftKind, std::move(id)) : []() -> QCoro::Task<std::optional<Json>> {
            co_return std::nullopt;
        }();
    };
    rows.put = [cache](const QString &id, const Json &row) {
        if (cache)
            cache->putOne(kDraftKind, id, row);
    };
    rows.remove = [cache](const QString &id) {
        if (cache)
            cache->removeRow(kDraftKind, id);
    };
    return rows;
}

QString EditorDraftStore::keyOf(const QString &kind, const QString &id)
{
    return kind + u':' + id;
}

QString EditorDraftStore::setAsideKeyOf(const QString &kind, const QString &id)
{
    // For "note" and "42" this is "note_set_aside:42" beside the live "note:42", so saving or
    // clearing the live draft leaves this one alone.
    return kind + QStringLiteral("_set_aside:") + id;
}

void EditorDraftStore::save(const QString &kind, const QString &id, const EditorDraft &draft)
{
    m_rows.put(keyOf(kind, id), editorDraftToJson(draft));
}

void EditorDraftStore::clear(const QString &kind, const QString &id)
{
    m_rows.remove(keyOf(kind, id));
}

QCoro::Task<std::optional<EditorDraft>> EditorDraftStore::readKey(QString key)
{
    const std::optional<Json> row = co_await m_rows.read(key);
    if (!row)
        co_return std::nullopt;
    std::optional<EditorDraft> draft = draftFromJson(*row);
    if (!draft) {
        logLine(QStringLiteral("EditorDraftStore: discarding malformed draft for ") + key);
        // Removed so that the malformed row is not met again at the next read.
        m_rows.remove(key);
    }
    co_return draft;
}

QCoro::Task<std::optional<EditorDraft>> EditorDraftStore::read(QString kind, QString id)
{
    std::optional<EditorDraft> draft = co_await readKey(keyOf(kind, id));
    co_return draft;
}

QCoro::Task<DraftRestoreOutcome> EditorDraftStore::restore(QString kind, QString id, DraftRestoreSteps steps)
{
    std::exception_ptr failure;
    try {
        const std::optional<EditorDraft> draft = co_await read(kind, id);
        // Asked after the read, because the editor may have moved on while the read was suspended.
        if (!draft || !steps.stillCurrent())
            co_return DraftRestoreOutcome::none;
        // Comes before the version check: a draft equal to what is stored is dropped even when its
        // base version is an old one.
        if (steps.matchesStored(*draft)) {
            clear(kind, id);
            co_return DraftRestoreOutcome::none;
        }
        // A draft that does not say which version it was typed on may have been typed on any.
        if (!draft->baseVersion || *draft->baseVersion != steps.baseVersion)
            co_return DraftRestoreOutcome::diverged;
        steps.apply(*draft);
        co_return DraftRestoreOutcome::restored;
    } catch (...) {
        failure = std::current_exception();
    }
    logLine(QStringLiteral("EditorDraftStore: draft restore failed (non-fatal): ") + failureText(failure));
    co_return DraftRestoreOutcome::none;
}

QCoro::Task<> EditorDraftStore::setAside(QString kind, QString id)
{
    const std::optional<EditorDraft> draft = co_await read(kind, id);
    if (!draft)
        co_return;
    // Written under the new key before the live row goes, so the draft is under at least one key
    // throughout.
    m_rows.put(setAsideKeyOf(kind, id), editorDraftToJson(*draft));
    clear(kind, id);
}

QCoro::Task<> EditorDraftStore::takeSetAside(QString kind, QString id, std::function<QCoro::Task<>(EditorDraft)> keep)
{
    const QString key = setAsideKeyOf(kind, id);
    const std::optional<EditorDraft> draft = co_await readKey(key);
    if (!draft)
        co_return;
    // The row goes only after `keep` has finished; if it throws, the draft stays set aside for
    // another call.
    co_await keep(*draft);
    m_rows.remove(key);
}

} // namespace quellory
