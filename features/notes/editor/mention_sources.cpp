/*
 * Connects an editor to the application's data: names, aliases and candidates for mentions, note
 * lookup and creation, the clipboard, and the composer for a task's description. Candidates, and
 * the local names of all kinds but tags, come from the provider lists through kindCandidates(),
 * while single names and searches can also go through the API client. EditorMentionLooks listens
 * to the same lists and redraws its mentions when one changes. The callbacks built here hold the
 * container by reference or pointer, so it must outlive them.
 */
#include "features/notes/public/mention_sources.h"

#include "core/api/api_decode.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/session/auth/auth_state.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/store/collections/collection_providers.h"
#include "features/editor/public/editor_clipboard.h"
#include "features/editor/public/editor_clipboard_commands.h"
#include "features/editor/public/plain_text.h"
#include "features/editor/public/mention_candidates.h"
#include "features/goals/public/goal_providers.h"
#include "features/notes/public/note_mutations.h"
#include "features/notes/editor/editor_toolbar.h"
#include "core/items/organisation/organisation_data.h"
#include "features/organisation/public/tag_collections.h"
#include "features/people/public/alias_repository.h"
#include "features/people/public/people_lists.h"
#include "features/tasks/public/habits_today.h"
#include "features/tasks/public/mention_search.h"
#include "core/items/tokens/title_tokens.h"
#include "ui/links/external_link.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QHash>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace quellory {

namespace {

// The items of a list as mention candidates of `kind`; none while the list has no value.
template <typename List, typename Fill>
std::optional<std::vector<SearchResult>> candidatesOf(const List &list, const QString &kind, Fill fill)
{
    // A null pointer means the list has no value, which is reported as no result and not as an
    // empty one. Callers can so tell "not known yet" from "nothing there".
    const auto *items = list.valueOrNull();
    if (!items)
        return std::nullopt;
    std::vector<SearchResult> candidates;
    candidates.reserve(items->size());
    for (const auto &item : *items) {
        SearchResult result;
        result.id = item->id;
        result.entityType = kind;
        // The id and kind are already set when fill runs, so it adds only what differs between
        // kinds: name, subtitle and archived or completed state.
        fill(*item, result);
        candidates.push_back(std::move(result));
    }
    return candidates;
}

bool habitsOff(ProviderContainer &container)
{
    return !container.read(habitsAvailableProvider);
}

// The candidates of one mentionable kind from its local list; none while that list has no value,
// for a kind that is not mentionable and for habits while habit tracking is off.
std::optional<std::vector<SearchResult>> kindCandidates(ProviderContainer &container, const QString &kind)
{
    if (kind == u"person")
        return candidatesOf(container.read(peopleProvider), kind, [](const PersonWithOrg &person, SearchResult &to) {
            to.name = person.name;
            // The organization's name is preferred, and a missing or empty one falls back to the
            // person's email.
            to.subtitle = person.organizationName && !person.organizationName->isEmpty() ? person.organizationName
                                                                                          : person.email;
            to.archived = person.archivedAt.has_value();
        });
    if (kind == u"organization")
        return candidatesOf(container.read(organizationsProvider), kind, [](const Organization &org, SearchResult &to) {
            to.name = org.name;
            to.archived = org.archivedAt.has_value();
        });
    // Notes have their own conversion, noteMentionCandidates(), which the title lookup in
    // windowEditorParts() uses as well, so both see the same names.
    if (kind == u"note") {
        const auto notes = container.read(notesProvider);
        const auto *loaded = notes.valueOrNull();
        return loaded ? std::optional(noteMentionCandidates(*loaded)) : std::nullopt;
    }
    if (kind == u"task")
        return candidatesOf(container.read(tasksProvider), kind, [](const Task &task, SearchResult &to) {
            // Task titles may contain mention markup, and a candidate's name has to be plain text.
            to.name = plainTextFromMentionMarkup(task.title);
            to.subtitle = task.completedAt ? QStringLiteral("Completed") : QStringLiteral("Active");
            to.completedAt = task.completedAt;
        });
    if (kind == u"project")
        return candidatesOf(container.read(projectsProvider), kind, [](const Project &project, SearchResult &to) {
            to.name = project.name;
            to.archived = project.archivedAt.has_value();
        });
    if (kind == u"area")
        return candidatesOf(container.read(areasWithProjectsProvider), kind,
                            [](const AreaWithProjects &area, SearchResult &to) { to.name = area.name; });
    if (kind == u"goal")
        return candidatesOf(container.read(goalsProvider), kind, [](const Goal &goal, SearchResult &to) {
            to.name = goal.title;
            to.archived = goal.archivedAt.has_value();
        });
    // With habit tracking off this falls through to the empty result below, the same answer as for
    // an unknown kind.
    if (kind == u"habit" && !habitsOff(container))
        return candidatesOf(container.read(habitsProvider), kind, [](const Habit &habit, SearchResult &to) {
            to.name = habit.title;
            to.archived = habit.archivedAt.has_value();
        });
    return std::nullopt;
}

// Looks an item up in the local lists with three outcomes: a default result when the list cannot
// answer, true without a name when the list is loaded but lacks the id, and true with the name
// when it is found. The middle case must stay distinct, as it says that the list was searched.
LocalItemName localName(ProviderContainer &container, const QString &kind, const QString &id)
{
    // Tags are handled here because kindCandidates() does not cover them, and because their colour
    // is returned along with the name.
    if (kind == u"tag") {
        const auto tags = container.read(tagsProvider);
        const auto *loaded = tags.valueOrNull();
        if (!loaded)
            return {};
        for (const auto &tag : *loaded)
            if (tag->id == id)
                return {true, tag->name, tag->color};
        return {true, std::nullopt};
    }
    const std::optional<std::vector<SearchResult>> candidates = kindCandidates(container, kind);
    if (!candidates)
        return {};
    // A later item of the same id stands for it.
    const auto found = std::find_if(candidates->rbegin(), candidates->rend(),
                                    [&id](const SearchResult &candidate) { return candidate.id == id; });
    // The search ran backwards, so rend() is its "not found". With two items of id "7" named "Old"
    // and then "New", the result is "New".
    return {true, found == candidates->rend() ? std::nullopt : std::optional(found->name)};
}

// The parameters are taken by value because the coroutine outlives the call; references could
// dangle once it is suspended.
QCoro::Task<std::optional<QString>> fetchItemName(std::shared_ptr<HttpClient> client, QString kind,
                                                  QString id)
{
    const std::optional<Json> item = co_await ignoreNotFound(
        sendApiRequestForJson(std::move(client), apiRequest(HttpMethod::get, mentionItemPath(kind, id))));
    if (!item)
        co_return std::nullopt;
    // "name" is tried before "title", and a value that is not a string is passed over. An item
    // with only a title "Plan" gives "Plan"; one with neither gives an empty string, which still
    // differs from the missing item above.
    for (const char *key : {"name", "title"}) {
        if (const auto it = item->find(key); it != item->end() && it->is_string())
            co_return plainTextFromMentionMarkup(QString::fromStdString(it->get<std::string>()));
    }
    co_return QString();
}

} // namespace

// Builds the request path of one item: kind "person" with id "a b" gives "/people/a%20b". Encoding
// also turns a slash into "%2F", so an id always stays one path segment. An unknown kind or an
// empty id gives an empty path.
QString mentionItemPath(const QString &kind, const QString &id)
{
    static const QHash<QString, QString> paths{
        {QStringLiteral("person"), QStringLiteral("/people/")},
        {QStringLiteral("organization"), QStringLiteral("/organizations/")},
        {QStringLiteral("note"), QStringLiteral("/notes/")},
        {QStringLiteral("task"), QStringLiteral("/tasks/")},
        {QStringLiteral("project"), QStringLiteral("/projects/")},
        {QStringLiteral("area"), QStringLiteral("/areas/")},
        {QStringLiteral("goal"), QStringLiteral("/goals/")},
        {QStringLiteral("habit"), QStringLiteral("/habits/")}};
    const auto path = paths.constFind(kind);
    return path == paths.cend() || id.isEmpty() ? QString()
                                                : *path + QString::fromUtf8(QUrl::toPercentEncoding(id));
}

// The subscriptions that keep the looks up to date. They last as long as this object does; aliases
// are keyed by kind and id, so each owner is listened to once.
struct EditorMentionLooks::Watches {
    std::vector<std::shared_ptr<void>> lists;
    QHash<QString, std::shared_ptr<void>> aliases;
};

namespace {

// Subscriptions to different providers have different types. A shared_ptr<void> made from the
// typed one still destroys it correctly, so all of them fit in one container.
template <typename V> std::shared_ptr<void> held(ProviderSubscription<V> subscription)
{
    return std::make_shared<ProviderSubscription<V>>(std::move(subscription));
}

} // namespace

// The base starts with empty sources, because the real ones capture this object and use m_watches,
// which exists only after the base is built. They are set in the body, before the list listeners
// are added, so a redraw finds them in place.
EditorMentionLooks::EditorMentionLooks(ProviderContainer &container, QObject *parent)
    : MentionLooks({}, parent), m_watches(std::make_unique<Watches>())
{
    MentionSources sources;
    sources.localName = [&container](const QString &kind, const QString &id) {
        return localName(container, kind, id);
    };
    sources.fetchName = [&container](QString kind, QString id) {
        return fetchItemName(container.read(apiClientProvider), std::move(kind), std::move(id));
    };
    sources.aliases = [this, &container](const QString &kind,
                                         const QString &id) -> std::optional<QStringList> {
        // Other kinds have no aliases to load. An empty list is a final answer, whereas no value
        // would mean that they are still awaited.
        if (kind != u"person" && kind != u"organization")
            return QStringList();
        const AliasOwner owner{kind, id};
        const QString key = kind + QLatin1Char('/') + id;
        // Watched from the first chip on, so that the list loads and later changes redraw it.
        if (!m_watches->aliases.contains(key))
            m_watches->aliases.insert(
                key, held(container.listen(entityAliasesProvider(owner), [this](const auto &, const auto &) {
                    QTimer::singleShot(0, this, [this] { listsChanged(); });
                })));
        // Read after the listener is in place, so a change that follows this read is noticed.
        const auto listed = container.read(entityAliasesProvider(owner));
        // A failed load counts as having no aliases, so the mention does not wait for a list that
        // did not arrive.
        if (listed.hasError())
            return QStringList();
        if (!listed.hasValue())
            return std::nullopt;
        QStringList aliases;
        for (const EntityAlias &alias : listed.value())
            aliases << alias.alias;
        return aliases;
    };
    setSources(std::move(sources));
    const auto redraw = [this](const auto &, const auto &) { listsChanged(); };
    m_watches->lists.push_back(held(container.listen(peopleProvider, redraw)));
    m_watches->lists.push_back(held(container.listen(organizationsProvider, redraw)));
    m_watches->lists.push_back(held(container.listen(notesProvider, redraw)));
    m_watches->lists.push_back(held(container.listen(tasksProvider, redraw)));
    m_watches->lists.push_back(held(container.listen(projectsProvider, redraw)));
    m_watches->lists.push_back(held(container.listen(tagsProvider, redraw)));
    m_watches->lists.push_back(held(container.listen(areasWithProjectsProvider, redraw)));
    m_watches->lists.push_back(held(container.listen(goalsProvider, redraw)));
    m_watches->lists.push_back(held(container.listen(habitsProvider, redraw)));
    // Switching habit tracking on or off changes what localName() finds for habits even when the
    // habit list itself stays the same.
    m_watches->lists.push_back(held(container.listen(habitsAvailableProvider, redraw)));
}

// Defined here, where Watches is a complete type, as the unique_ptr needs that to delete it.
EditorMentionLooks::~EditorMentionLooks() = default;

namespace {

// Creates a note in the same project or area as the note with the given id and returns the new
// note's id and plain title. When the notes are not loaded, or none has that id, the request
// carries neither project nor area.
QCoro::Task<std::optional<std::pair<QString, QString>>> createNoteBeside(ProviderContainer *container,
                                                                         QString noteId, QString title)
{
    CreateNoteRequest request;
    request.title = title;
    const auto notes = container->read(notesProvider);
    if (const auto *loaded = notes.valueOrNull()) {
        for (const auto &note : *loaded) {
            if (note->id != noteId)
                continue;
            // Only one of the two is set, and the project wins: a note with both a project and an
            // area passes on the project alone.
            if (note->projectId)
                request.projectId = note->projectId;
            else
                request.areaId = note->areaId;
        }
    }
    try {
        const Note created =
            co_await container->notifier(noteMutationsProvider).createNote(std::move(request));
        // The title comes from the created note, not from the typed text, so the mention shows
        // what was actually stored.
        co_return std::pair(created.id, plainTextFromMentionMarkup(noteDisplayTitle(created)));
    } catch (...) {
        // The failure is shown here, and the caller gets only an empty result, with no exception
        // to handle.
        showFailureToast(container->notifier(toastControllerProvider), std::current_exception());
        co_return std::nullopt;
    }
}

} // namespace

MentionMenuSources noteMentionMenuSources(ProviderContainer &container, QString noteId)
{
    MentionMenuSources sources;
    sources.candidates = [&container] {
        std::vector<SearchResult> candidates;
        // The lists are read anew on each call. Kinds without a loaded list are skipped, so the
        // menu can offer the others meanwhile.
        for (const QString &kind : mentionableKinds())
            if (std::optional<std::vector<SearchResult>> ofKind = kindCandidates(container, kind))
                candidates.insert(candidates.end(), ofKind->begin(), ofKind->end());
        return candidates;
    };
    sources.excludedKinds = [&container] {
        // kindCandidates() already leaves habits out of the local candidates; this names the kind
        // so that it can be excluded elsewhere too.
        return habitsOff(container) ? QStringList{QStringLiteral("habit")} : QStringList();
    };
    sources.search = [&container](QString query, CancelToken cancel, QStringList kinds) {
        return searchMentions(container.read(apiClientProvider), std::move(query), std::move(cancel),
                              std::move(kinds));
    };
    // The lambda is not a coroutine itself: it passes a copy of the id and a pointer to
    // createNoteBeside(), whose frame then owns what it needs across the wait.
    sources.createNote = [&container, noteId = std::move(noteId)](QString title) {
        return createNoteBeside(&container, noteId, std::move(title));
    };
    return sources;
}

// Gathers the parts that editors share; the caller adds its own commands, rules and chrome. The
// looks are kept as a plain pointer, so they must live as long as the parts are used.
UnifiedEditorParts windowEditorParts(ProviderContainer &container, MentionLooks &looks, QString noteId)
{
    UnifiedEditorParts parts;
    parts.mentions = noteMentionMenuSources(container, std::move(noteId));
    parts.looks = &looks;
    parts.openLink = [&container](const QString &address) {
        return openExternalLink(container, address, QString::fromLatin1(unsupportedLinkMessage));
    };
    // Making the lookup reads nothing; the notes are read at each title lookup, so notes loaded or
    // renamed later are found. While the list has no value, no title matches.
    parts.noteLookup = [&container]() -> editor::NoteLookup {
        return [&container](const QString &title) -> std::optional<editor::NoteMatch> {
            const auto notes = container.read(notesProvider);
            const auto *loaded = notes.valueOrNull();
            const std::optional<SearchResult> note =
                loaded ? findNoteCandidateByTitle(noteMentionCandidates(*loaded), title) : std::nullopt;
            if (!note)
                return std::nullopt;
            return editor::NoteMatch{note->id, note->name};
        };
    };
    return parts;
}

std::shared_ptr<SystemEditorClipboard> windowEditorClipboard(ProviderContainer &container)
{
    return std::make_shared<SystemEditorClipboard>(qtEditorClipboardParts([&container] {
        // The user is read at each call, so the clipboard follows a change of account. Without a
        // user, or with an empty user id, it gets no id.
        const AuthState auth = container.read(authStateProvider);
        return auth.user && !auth.user->id.isEmpty() ? std::optional(auth.user->id) : std::nullopt;
    }));
}

// Works in three stages: this call fixes what all tasks share, the returned function takes a task
// id, and the composer it gives builds the editor model for one view. The container and scheduler
// are held by reference through all stages and must outlive them.
UnifiedEditorComposerFor
taskDescriptionComposer(ProviderContainer &container, Scheduler &scheduler,
                        std::function<bool(const QString &kind, const QString &id)> openItem,
                        EditorChromeSeams seams)
{
    // Cleared before the seams are captured, so no editor composed here receives makeTasks.
    seams.makeTasks = nullptr;
    return [&container, &scheduler, openItem = std::move(openItem), seams = std::move(seams),
            clipboard = windowEditorClipboard(container)](const QString &taskId) -> UnifiedEditorComposer {
        // Captured by copy and not moved, because the outer function can be called again for
        // another task and each composer needs its own values.
        return [&container, &scheduler, openItem, seams, clipboard, taskId](BlockEditorView &view,
                                                                            QObject *owner) {
            // Parented to the owner, which deletes it; the parts below keep only a pointer to it.
            auto *looks = new EditorMentionLooks(container, owner);
            const EditorOwner item{QStringLiteral("task"), taskId};
            UnifiedEditorParts parts = windowEditorParts(container, *looks, QString());
            parts.openItem = openItem;
            // Added to the rules already in the parts, while the commands and chrome below are
            // assigned whole.
            parts.typingRules.push_back(inlineStyleKeyCommand());
            parts.commands = editorCommandList(
                clipboard, &container.notifier(toastControllerProvider),
                windowImagePaste(container, scheduler, QPointer<BlockEditorView>(&view), item));
            parts.chrome = windowEditorChrome(container, scheduler, view, item, clipboard, seams);
            parts.findBar = true;
            return new UnifiedEditorModel(view, scheduler, UnifiedEditorModel::Variant::compact,
                                          QStringLiteral("task"), std::move(parts), owner);
        };
    };
}

} // namespace quellory
