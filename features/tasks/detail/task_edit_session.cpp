/*
 * Keeps one task's title and description in step between an editor, an autosaver and the service.
 * attachTask makes the editor and a base, the state that edits are compared with; changes reach
 * the autosaver through markEdited, and its save step runs runSave, save and sendPatch. On a
 * conflict the base moves to the server's copy, local text may go into a separate task, and the
 * save is tried once more. The save coroutines are static and share base and editor, so they can
 * finish after the session is gone; the alive flag says whether they may touch it.
 */
#include "features/tasks/detail/task_edit_session.h"

#include "core/store/collections/collection_descriptor.h"
#include "core/api/api_error.h"
#include "core/sync/replay/task_conflict_merge.h"
#include "core/types/small_helpers.h"
#include "features/tasks/public/task_json.h"
#include "core/items/tokens/mention_title_controller.h"
#include "platform/async/detach.h"
#include "platform/async/scheduler.h"
#include "platform/json/json_compare.h"
#include "platform/log/log.h"

namespace quellory {

namespace {

const QString kTaskKind = QStringLiteral("task");


bool isTitleTooLong(const QString &title)
{
    return checkTaskTextSizes(title, std::nullopt, std::nullopt).has_value();
}

bool hasText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

// A newer copy that can replace what the editor shows: it carries its document, or it has no
// description at all (a plain-only copy would lose the formatting).
bool isAdoptable(const Task &task)
{
    return task.extras->descriptionDelta.has_value() || !hasText(task.description);
}

} // namespace

TaskDescriptionEditor::~TaskDescriptionEditor() = default;

VisibleTitle titleTokenSpansOf(const QString &markup)
{
    VisibleTitle visible;
    // The callbacks append to visible.text only to know the current position; the joined result is
    // then assigned over it. With plain text "Ask " followed by a token shown as 4 characters, the
    // token gets start 4 and end 8, whatever the length of its markup.
    visible.text = replaceMentionMarkup(
        markup,
        [&visible](const TitleTokenSpan &token) {
            TitleTokenSpan span = token;
            const QString text = mentionTriggerText(token.label, token.trigger);
            span.start = visible.text.size();
            span.end = span.start + text.size();
            visible.text += text;
            visible.spans.push_back(span);
            return text;
        },
        [&visible](const QString &plain) {
            visible.text += plain;
            return plain;
        });
    return visible;
}

std::vector<TitleTokenSpan> descriptionTokenSpansOf(const QString &text)
{
    std::vector<TitleTokenSpan> spans;
    for (const MentionMarkupToken &found : mentionMarkupTokens(text))
        spans.push_back(found.token);
    return spans;
}

QString taskConflictCopyTitle(const QString &title)
{
    std::vector<UnsplitRange> tokens;
    // The ranges are positions in the markup, so they must go together with the unstripped title.
    for (const MentionMarkupToken &found : mentionMarkupTokens(title))
        tokens.push_back({found.token.start, found.token.end});
    return conflictCopyTitle(title, tokens);
}

bool descriptionMatches(const Task &task, const QString &json, bool documentIsEmpty)
{
    // A task without a document matches only an empty editor. Otherwise the parsed JSON is
    // compared, so spacing in the text makes no difference.
    if (!task.extras->descriptionDelta)
        return documentIsEmpty;
    return jsonTextsDeepEqual(*task.extras->descriptionDelta, json);
}

bool descriptionPairEquals(const Task &a, const Task &b)
{
    // As soon as one side has a document, the documents decide; the plain texts count only when
    // neither has one, and then a missing text equals an empty one.
    if (a.extras->descriptionDelta || b.extras->descriptionDelta)
        return jsonTextsDeepEqual(a.extras->descriptionDelta, b.extras->descriptionDelta);
    return a.description.value_or(QString()) == b.description.value_or(QString());
}

TaskEditSession::TaskEditSession(Scheduler &scheduler, TaskEditPorts ports, EditorDraftStore drafts,
                                 TaskEditCallbacks callbacks, EditorAutosaverDelays delays)
    : m_scheduler(scheduler), m_ports(std::move(ports)), m_drafts(std::move(drafts)),
      m_callbacks(std::move(callbacks)), m_delays(delays)
{
}

// The flag goes down before anything else, so closures and coroutines that still hold the raw
// pointer stop using it, including those that run while the autosaver is disposed.
TaskEditSession::~TaskEditSession()
{
    *m_alive = false;
    if (m_autosaver)
        m_autosaver->dispose();
}

void TaskEditSession::notify()
{
    if (m_callbacks.notify)
        m_callbacks.notify();
}

// The first call builds the editor, base and autosaver; later calls only refresh the title and
// perhaps schedule adoption. A different task does not replace a base in use: the session has to
// go through reset() or detach() first.
void TaskEditSession::attachTask(const Task &task)
{
    // Kept even while the user is editing, because newestAdoptableCopy considers it once the edits
    // are saved.
    m_latestTask = task;
    if (m_edited)
        return;
    // After reset() or detach() the last title is unset, which differs from any title, even an
    // empty one, so the next task's title is applied.
    if (task.title != m_lastAppliedTitle)
        applyTitle(task.title);
    const QString description = task.description.value_or(QString());
    if (description != m_lastAppliedDescription) {
        m_lastAppliedDescription = description;
        m_descriptionSpans = descriptionTokenSpansOf(description);
    }
    if (m_base) {
        if (task.id == m_base->task.id && task.version > m_base->task.version && isAdoptable(task))
            scheduleAdoption();
        return;
    }
    m_editor = m_ports.makeEditor(task);
    // Capturing the shared pointer would make the editor own itself and never be freed. The raw
    // pointer serves only for comparison, so that an editor already replaced cannot mark the new
    // task as edited.
    m_editor->changed = [this, alive = m_alive, editor = m_editor.get()] {
        if (*alive && m_editor.get() == editor)
            markEdited();
    };
    m_editor->selectionCleared = [this, alive = m_alive, editor = m_editor.get()] {
        if (*alive && m_editor.get() == editor)
            scheduleAdoption();
    };
    m_base = std::make_shared<TaskEditBase>();
    m_base->task = task;
    // The snapshot is what the editor gives back after loading, not the task's own text, so a
    // difference in formatting between the two is not taken for an edit.
    m_base->descriptionSnapshot = m_editor->documentJson();
    // The order matters: the autosaver's steps capture base and editor, and a recovered draft
    // calls markEdited, which needs the autosaver.
    buildAutosaver();
    quellory::detach(recoverDraft(this, m_alive, task, m_base, m_editor),
                     QStringLiteral("TaskEditSession.recoverDraft"));
}

void TaskEditSession::applyTitle(const QString &markup)
{
    m_lastAppliedTitle = markup;
    VisibleTitle visible = titleTokenSpansOf(markup);
    m_titleText = std::move(visible.text);
    m_titleSpans = std::move(visible.spans);
    // A title from outside is no edit, so the autosaver's baseline moves along with it. With
    // unsaved text, a running save or a draft being restored, moving the baseline could pass that
    // text off as saved.
    if (m_autosaver && m_editor && m_autosaver->state() != SaveState::dirty
        && m_autosaver->state() != SaveState::saving && m_base && !m_base->restoring)
        m_autosaver->rebaseline(snapshot());
    notify();
}

void TaskEditSession::titleEdited(const QString &visible)
{
    // A report of the text already held is no edit and must not start a save.
    if (visible == m_titleText)
        return;
    // The spans are shifted by comparing old and new text, so m_titleText may be replaced only
    // afterwards.
    m_titleSpans = rebaseMentionTokens(m_titleSpans, TitleFieldValue{m_titleText}, TitleFieldValue{visible});
    m_titleText = visible;
    // A mention whose characters were changed becomes plain text; a span left behind would make
    // currentTitleMarkup replace the wrong characters.
    std::erase_if(m_titleSpans, [&](const TitleTokenSpan &span) { return !tokenStandsAtPlace(span, visible); });
    markEdited();
}

qsizetype TaskEditSession::insertTitleMention(qsizetype start, qsizetype end, TitleTokenSpan mention)
{
    MentionInsertion next = insertMentionToken(m_titleText, m_titleSpans, start, end, std::move(mention));
    m_titleText = std::move(next.text);
    m_titleSpans = std::move(next.tokens);
    markEdited();
    return next.caret;
}

// The first edit sets m_edited, which keeps attachTask and adoptNewerCopy from overwriting the
// user's text until a save succeeds. Listeners hear only of that first change, but the autosaver
// hears of each one.
void TaskEditSession::markEdited()
{
    if (!m_edited) {
        m_edited = true;
        notify();
    }
    if (m_autosaver)
        m_autosaver->markDirty();
}

QString TaskEditSession::currentTitleMarkup() const
{
    return replaceInlineTokens(m_titleText, m_titleSpans);
}

QString TaskEditSession::titleForBase(const TaskEditBase &base) const
{
    return base.titleOverride ? *base.titleOverride : currentTitleMarkup();
}

// Static because the session may be gone: `self` is followed only after `alive` was checked. A
// fixed title, set on detaching or by a rebase, comes first; then the live title, or the base's
// own title if the session no longer exists.
QString TaskEditSession::titleOf(TaskEditSession *self, const std::shared_ptr<bool> &alive, const TaskEditBase &base)
{
    if (base.titleOverride || !*alive)
        return base.titleOverride.value_or(base.task.title);
    return self->currentTitleMarkup();
}

// Must be put together exactly like steps.snapshot below, since it provides the baseline that the
// autosaver compares those snapshots with.
QString TaskEditSession::snapshot() const
{
    return m_titleText + u' ' + (m_editor ? m_editor->documentJson() : QString());
}

void TaskEditSession::buildAutosaver()
{
    // The steps outlive the session when a detached base still has a save to finish: they reach
    // the session only while it is alive, and its state only while their base is the current one.
    EditorAutosaverSteps steps;
    steps.snapshot = [this, alive = m_alive, base = m_base, editor = m_editor] {
        // For a base no longer current, the title comes from its markup, stripped to visible text,
        // so that it still compares with the baseline taken from m_titleText.
        const QString title = *alive && base == m_base ? m_titleText : stripMentionMarkup(titleOf(this, alive, *base));
        return title + u' ' + editor->documentJson();
    };
    steps.isBlank = [this, alive = m_alive, base = m_base, editor = m_editor](const QString &value) {
        // An empty document still has JSON text, so the current value cannot be judged by its
        // characters; title and editor are asked instead.
        if (*alive && base == m_base && value == snapshot())
            return m_titleText.isEmpty() && editor->isEmpty();
        return value.trimmed().isEmpty();
    };
    // The snapshot passed in is ignored: the save reads title and document itself when it runs, in
    // the form the request needs.
    steps.save = [this, alive = m_alive, base = m_base, editor = m_editor, ports = m_ports](QString) {
        return runSave(this, alive, base, editor, ports);
    };
    steps.stateChanged = [this, alive = m_alive, base = m_base] {
        if (*alive && base == m_base)
            onAutosaveState();
    };
    steps.writeDraft = [this, alive = m_alive, drafts = m_drafts, base = m_base, editor = m_editor](const QString &) mutable {
        EditorDraft draft;
        // The version the draft was written against goes with it, because recoverDraft hands the
        // store the task's version to compare.
        draft.baseVersion = base->task.version;
        draft.contentDelta = editor->documentJson();
        draft.title = stripMentionMarkup(titleOf(this, alive, *base));
        drafts.save(kTaskKind, base->task.id, draft);
    };
    steps.clearDraft = [drafts = m_drafts, id = m_base->task.id]() mutable { drafts.clear(kTaskKind, id); };
    m_autosaver = EditorAutosaver::create(m_scheduler, std::move(steps), snapshot(), m_delays);
}

void TaskEditSession::onAutosaveState()
{
    if (!mounted() || !m_autosaver)
        return;
    const SaveState state = m_autosaver->state();
    m_saving = state == SaveState::saving;
    m_saveFailed = state == SaveState::error;
    if (state == SaveState::saved) {
        m_lastSavedAt = m_scheduler.clock().now();
        // Must be cleared before adoption is scheduled, since adoptNewerCopy refuses to run while
        // the session counts as edited.
        m_edited = false;
        scheduleAdoption();
    }
    notify();
}

QCoro::Task<bool> TaskEditSession::runSave(TaskEditSession *self, std::shared_ptr<bool> alive, BasePtr base,
                                           EditorPtr editor, TaskEditPorts ports)
{
    std::exception_ptr failure;
    try {
        co_await saveWithConflictRetry(self, alive, base, editor, ports);
    } catch (...) {
        failure = std::current_exception();
    }
    // A success stores a null error, which clears the last failure. A save for an earlier base
    // does not touch the error of the current one.
    if (*alive && base == self->m_base)
        self->m_lastSaveError = failure;
    if (failure)
        logLine(QStringLiteral("[TaskEditSession] Save failed: ") + failureText(failure));
    co_return !failure;
}

QCoro::Task<> TaskEditSession::saveWithConflictRetry(TaskEditSession *self, std::shared_ptr<bool> alive,
                                                     BasePtr base, EditorPtr editor, TaskEditPorts ports)
{
    // The server's copy is carried out of the handler because C++ does not allow co_await inside a
    // catch block. The second save below stands outside the try, so another conflict ends as a
    // failed save instead of going round again.
    std::optional<Task> server;
    try {
        co_await save(self, alive, base, editor, ports);
    } catch (const TaskEditConflict &conflict) {
        server = conflict.serverTask;
    }
    if (!server)
        co_return;
    co_await rebaseOnServerCopy(self, alive, *server, base, editor, ports);
    co_await save(self, alive, base, editor, ports);
}

QCoro::Task<> TaskEditSession::save(TaskEditSession *self, std::shared_ptr<bool> alive, BasePtr base,
                                    EditorPtr editor, TaskEditPorts ports)
{
    // Title and document are read once, before the first suspension. The base later moves to
    // exactly these values, so whatever is typed while the request is under way still counts as a
    // change for the next save.
    const QString title = titleOf(self, alive, *base);
    const QString json = editor->documentJson();
    const bool titleChanged = title != base->task.title;
    const bool descriptionChanged = json != base->descriptionSnapshot;
    if (!titleChanged && !descriptionChanged)
        co_return;
    const bool documentEmpty = editor->isEmpty();
    std::optional<QString> markdown;
    // A document can be non-empty and yet have no visible text; it is then sent without markdown.
    if (descriptionChanged && !editor->plainText().trimmed().isEmpty())
        markdown = editor->markdown();
    const std::optional<QString> delta = documentEmpty ? std::nullopt : std::optional<QString>(json);
    // A title that is too long must not hold back the description: with both changed, the
    // description is sent and the error thrown at the end. With only the title changed, nothing is
    // sent.
    const bool titleInvalid = titleChanged && isTitleTooLong(title);
    if (titleInvalid && !descriptionChanged)
        throw ContentTooLongError(kTitleTooLongMessage);

    UpdateTaskRequest request;
    if (titleChanged && !titleInvalid)
        request.title = title;
    if (descriptionChanged) {
        request.description = markdown;
        request.descriptionDelta = delta;
        // An absent description in the request also stands for one that was not edited, so
        // removing an existing one needs its own flag. The same goes for the document below.
        if (!markdown && hasText(base->task.description))
            request.clearDescription = true;
        if (!delta && base->task.extras->descriptionDelta)
            request.clearDescriptionDelta = true;
    }
    // After a save without an answer, the base holds local values that no answer has confirmed, so
    // it is not given as the state the edit started from.
    if (!base->unanswered)
        request.editedFrom = base->task;
    const std::optional<Task> answer = co_await sendPatch(ports, base->task, request);

    // The base moves on even when the session has gone: a later save of this base needs it.
    if (request.title)
        base->task.title = *request.title;
    if (descriptionChanged) {
        base->task.description = request.description;
        base->task.extras.edit().descriptionDelta = request.descriptionDelta;
    }
    // The next patch sends this version as the expected one; without an answer the old version
    // stays.
    if (answer)
        base->task.version = answer->version;
    base->descriptionSnapshot = json;
    base->unanswered = !answer;
    base->heldServerCopy.reset();
    // An answer whose document differs from what was sent is not loaded here, where it could
    // overwrite new typing; it waits for newestAdoptableCopy.
    if (answer && !descriptionMatches(*answer, json, documentEmpty))
        base->heldServerCopy = answer;
    // Comes before the error for a title that is too long, because the description has been saved
    // by then.
    if (*alive && self->mounted() && self->m_callbacks.onSaved)
        self->m_callbacks.onSaved(base->task.id);
    if (titleInvalid)
        throw ContentTooLongError(kTitleTooLongMessage);
}

QCoro::Task<std::optional<Task>> TaskEditSession::sendPatch(TaskEditPorts ports, Task task, UpdateTaskRequest request)
{
    request.expectedVersion = task.version;
    // The slot is opened before the request so that a conflict's server copy has a place to land.
    // Failures are caught rather than passed on, so the slot is closed again on each way out.
    ports.openConflictSlot(task.id);
    std::exception_ptr failure;
    bool conflict = false;
    std::optional<Task> answer;
    try {
        answer = co_await ports.update(task.id, request);
    } catch (const ApiError &error) {
        failure = std::current_exception();
        conflict = error.statusCode == 409;
    } catch (...) {
        failure = std::current_exception();
    }
    std::optional<Task> server = ports.closeConflictSlot(task.id);
    if (!failure)
        co_return answer;
    if (!conflict)
        std::rethrow_exception(failure);
    // The conflict may have come without a copy; the current state is then fetched, as the rebase
    // cannot work without one.
    if (!server)
        server = co_await ports.fetch(task.id);
    throw TaskEditConflict{*server};
}

QCoro::Task<std::optional<Task>> TaskEditSession::createTaskConflictCopy(TaskEditPorts ports, Task task,
                                                                         std::optional<QString> description,
                                                                         std::optional<QString> descriptionDelta,
                                                                         QString title)
{
    CreateTaskRequest request;
    request.title = taskConflictCopyTitle(title);
    request.description = std::move(description);
    request.descriptionDelta = std::move(descriptionDelta);
    // The copy stays in the same area, project, section and parent as the task, but takes over
    // neither its priority nor a due time.
    request.hasDueTime = false;
    request.priority = TaskPriority::none;
    request.areaId = task.areaId;
    request.projectId = task.projectId;
    request.sectionId = task.sectionId;
    request.parentId = task.parentId;
    const Task created = co_await ports.create(std::move(request));
    // An empty id means there is no task to announce or top up, and the caller gets none.
    if (created.id.isEmpty())
        co_return std::nullopt;
    if (ports.announceCopy)
        ports.announceCopy(created);
    co_return created;
}

QCoro::Task<> TaskEditSession::rebaseOnServerCopy(TaskEditSession *self, std::shared_ptr<bool> alive, Task server,
                                                  BasePtr base, EditorPtr editor, TaskEditPorts ports)
{
    const QString localTitle = titleOf(self, alive, *base);
    const QString localJson = editor->documentJson();
    const bool localEmpty = editor->isEmpty();

    // Each field is compared three ways: server with base, local with base, and server with local.
    // With base "A", local "B" and server "C", both sides have changed and `same` is false; with
    // "B" on both sides, `same` is true and no text is at stake.
    FieldEditState title;
    title.serverChanged = server.title != base->task.title;
    title.localChanged = localTitle != base->task.title;
    title.same = server.title == localTitle;
    title.localBlank = localTitle.isEmpty();

    FieldEditState description;
    description.serverChanged = !descriptionPairEquals(server, base->task);
    description.localChanged = localJson != base->descriptionSnapshot;
    description.same = descriptionMatches(server, localJson, localEmpty);
    description.localBlank = localEmpty;

    // The copy is made before anything of the server's is loaded. If creating it fails, the
    // exception leaves the local text in the editor and the base as it was.
    if (title.needsCopy() || description.needsCopy()) {
        const std::optional<Task> copy = co_await createTaskConflictCopy(
            ports, server, description.needsCopy() ? std::optional(editor->markdown()) : std::nullopt,
            description.needsCopy() ? std::optional(localJson) : std::nullopt,
            title.needsCopy() ? localTitle : server.title);
        // QCoro starts a task at once, so topUpConflictCopy reads title and document here, before
        // the lines below replace them. It therefore sees what was typed while the copy was being
        // created.
        if (copy)
            quellory::detach(topUpConflictCopy(self, alive, *copy, base, editor, ports,
                                     description.takeServer() ? std::optional(localJson) : std::nullopt,
                                     title.takeServer() ? std::optional(localTitle) : std::nullopt),
                   QStringLiteral("TaskEditSession.topUp"));
    }
    if (title.takeServer()) {
        // Only the current base may change the visible title; a detached one keeps the server's
        // title for its retry.
        if (*alive && base == self->m_base)
            self->applyTitle(server.title);
        else
            base->titleOverride = server.title;
    }
    if (description.takeServer())
        editor->load(server.extras->descriptionDelta, server.description);
    base->task = server;
    base->heldServerCopy.reset();
    base->unanswered = false;
    // If the server left the description alone, the old snapshot stays, so the retry still sees
    // the local edit and sends it.
    if (description.serverChanged)
        base->descriptionSnapshot = editor->documentJson();
    if (*alive && self->mounted())
        self->notify();
}

QCoro::Task<> TaskEditSession::topUpConflictCopy(TaskEditSession *self, std::shared_ptr<bool> alive, Task copy,
                                                 BasePtr base, EditorPtr editor, TaskEditPorts ports,
                                                 std::optional<QString> watchedJson,
                                                 std::optional<QString> watchedTitle)
{
    const QString nowTitle = titleOf(self, alive, *base);
    const QString nowJson = editor->documentJson();
    // Only fields about to be replaced by the server's value are watched. If the copy was made
    // with "Plan" and the title now reads "Plan B", the copy is renamed after "Plan B"; a field
    // emptied meanwhile leaves the copy as it is.
    const bool titleMoved = watchedTitle && nowTitle != *watchedTitle && !nowTitle.isEmpty();
    const bool descriptionMoved = watchedJson && nowJson != *watchedJson && !editor->isEmpty();
    if (!titleMoved && !descriptionMoved)
        co_return;
    UpdateTaskRequest request;
    if (titleMoved)
        request.title = taskConflictCopyTitle(nowTitle);
    if (descriptionMoved) {
        request.description = editor->markdown();
        request.descriptionDelta = nowJson;
    }
    // Nobody waits for this coroutine, so a failure, a further conflict included, ends in the log.
    try {
        co_await sendPatch(ports, copy, request);
    } catch (...) {
        logLine(QStringLiteral("[TaskEditSession] Could not top up the conflict copy: ")
                + failureText(std::current_exception()));
    }
}

QCoro::Task<> TaskEditSession::keepSetAsideDraftAsCopy(TaskEditPorts ports, Task task, EditorDraft draft)
{
    const QString visibleTitle = stripMentionMarkup(task.title);
    const QString draftTitle = draft.title.value_or(visibleTitle);
    // The draft's document through the same editor the task page uses.
    Task drafted = task;
    drafted.extras.edit().descriptionDelta = draft.contentDelta;
    const std::unique_ptr<TaskDescriptionEditor> decoded = ports.makeEditor(drafted);
    FieldEditState description;
    // A draft that was set aside counts as standing against a changed task, so only the draft's
    // own difference remains to be found.
    description.serverChanged = true;
    description.localChanged =
        !jsonTextsDeepEqual(std::optional(draft.contentDelta), task.extras->descriptionDelta);
    description.localBlank = decoded->isEmpty();
    // Both titles are compared as visible text, because drafts store them without markup. An empty
    // draft title is not worth a copy.
    const bool titleDiffers = draftTitle != visibleTitle && !draftTitle.isEmpty();
    if (!titleDiffers && !description.needsCopy())
        co_return;
    std::optional<QString> markdown;
    if (description.needsCopy() && !decoded->plainText().trimmed().isEmpty())
        markdown = decoded->markdown();
    co_await createTaskConflictCopy(ports, task, markdown,
                                    description.needsCopy() ? std::optional(draft.contentDelta) : std::nullopt,
                                    titleDiffers ? draftTitle : task.title);
}

QCoro::Task<> TaskEditSession::recoverDraft(TaskEditSession *self, std::shared_ptr<bool> alive, Task task,
                                            BasePtr base, EditorPtr editor)
{
    // While this is set, neither adoptNewerCopy nor applyTitle moves the baseline under a draft
    // that is still being read.
    base->restoring = true;
    // Copied before the first suspension, while the session surely exists; after that only these
    // copies may be used without asking `alive`.
    const TaskEditPorts ports = self->m_ports;
    EditorDraftStore drafts = self->m_drafts;
    const auto keepLogged = [](const std::exception_ptr &failure) {
        logLine(QStringLiteral("[TaskEditSession] Could not keep the draft as a copy: ") + failureText(failure));
    };
    const auto keep = [ports, task](EditorDraft draft) { return keepSetAsideDraftAsCopy(ports, task, std::move(draft)); };
    std::exception_ptr failure;
    DraftRestoreOutcome outcome = DraftRestoreOutcome::none;
    try {
        // Failing to keep an older draft as a copy must not stop the current draft from being
        // restored, hence the inner try.
        try {
            co_await drafts.takeSetAside(kTaskKind, task.id, keep);
        } catch (...) {
            keepLogged(std::current_exception());
        }
        DraftRestoreSteps steps;
        steps.baseVersion = task.version;
        steps.stillCurrent = [self, alive, editor] { return *alive && self->mounted() && self->m_editor == editor; };
        steps.matchesStored = [task](const EditorDraft &draft) {
            return std::optional(draft.contentDelta) == task.extras->descriptionDelta &&
                   draft.title.value_or(QString()) == stripMentionMarkup(task.title);
        };
        // Uses the session without a check of its own and relies on stillCurrent having been
        // asked.
        steps.apply = [self, editor](const EditorDraft &draft) {
            editor->load(draft.contentDelta, std::nullopt);
            if (draft.title) {
                self->m_titleText = *draft.title;
                // The draft has only the visible title, so mentions survive only where the spans
                // already held still fit its text.
                std::erase_if(self->m_titleSpans,
                              [&](const TitleTokenSpan &span) { return !tokenStandsAtPlace(span, *draft.title); });
            }
        };
        outcome = co_await drafts.restore(kTaskKind, task.id, steps);
        // The draft no longer fits the task. It is set aside first and then taken at once by
        // `keep`, which turns it into a separate task where needed.
        if (outcome == DraftRestoreOutcome::diverged) {
            try {
                co_await drafts.setAside(kTaskKind, task.id);
                co_await drafts.takeSetAside(kTaskKind, task.id, keep);
            } catch (...) {
                keepLogged(std::current_exception());
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared before a failure is passed on; left set, it would block adoption for as long as this
    // base lives.
    base->restoring = false;
    if (failure)
        std::rethrow_exception(failure);
    // The waits above leave room for the session to close or move to another task, so this is
    // asked again before `self` is used.
    if (!*alive || !self->mounted() || self->m_editor != editor)
        co_return;
    if (outcome == DraftRestoreOutcome::restored) {
        // The restored text is not on the server yet; marking it edited gets it saved.
        self->markEdited();
        if (self->m_callbacks.onRestored)
            self->m_callbacks.onRestored();
    } else {
        self->scheduleAdoption();
    }
}

void TaskEditSession::scheduleAdoption()
{
    // Several requests within one turn lead to a single attempt.
    if (m_adoptionScheduled)
        return;
    m_adoptionScheduled = true;
    m_scheduler.microtask([this, alive = m_alive] {
        if (!*alive)
            return;
        // Cleared before the attempt, so that whatever happens during it can schedule another.
        m_adoptionScheduled = false;
        adoptNewerCopy();
    });
}

std::optional<Task> TaskEditSession::newestAdoptableCopy(const TaskEditBase &base) const
{
    std::optional<Task> candidate;
    // Equal versions are accepted because save() has already moved the base to the answer's
    // version: an answer of version 6 leaves both at 6. The latest attached task must be strictly
    // newer, so 7 replaces the held copy and 6 does not.
    if (base.heldServerCopy && base.heldServerCopy->version >= base.task.version)
        candidate = base.heldServerCopy;
    const qint64 floor = candidate ? candidate->version : base.task.version;
    if (m_latestTask && m_latestTask->id == base.task.id && m_latestTask->version > floor && isAdoptable(*m_latestTask))
        candidate = m_latestTask;
    return candidate;
}

void TaskEditSession::adoptNewerCopy()
{
    // Each of these conditions stands for text that loading could destroy: unsaved edits, a save
    // under way or a draft being restored.
    if (!m_base || !m_editor || !m_autosaver || !mounted() || m_edited || m_base->restoring
        || m_autosaver->state() == SaveState::dirty || m_autosaver->state() == SaveState::saving)
        return;
    const std::optional<Task> candidate = newestAdoptableCopy(*m_base);
    if (!candidate)
        return;
    const bool differs = !descriptionMatches(*candidate, m_editor->documentJson(), m_editor->isEmpty());
    // A differing copy is held back while an unanswered change is still pending, as it may lack
    // that change, and while there is a selection, which loading would disturb. The editor's
    // selectionCleared callback schedules a new attempt.
    if (differs
        && ((m_base->unanswered && m_ports.hasPendingChange && m_ports.hasPendingChange(m_base->task.id))
            || m_editor->hasSelection()))
        return;
    m_base->task = *candidate;
    m_base->heldServerCopy.reset();
    if (differs) {
        m_editor->load(candidate->extras->descriptionDelta, candidate->description);
        m_base->descriptionSnapshot = m_editor->documentJson();
        // Without a new baseline the autosaver would take the loaded document for an edit and send
        // it back.
        m_autosaver->rebaseline(snapshot());
        notify();
    } else {
        // The copy has the same content as the editor, so what was sent without an answer is now
        // known to have arrived.
        m_base->unanswered = false;
    }
}

QCoro::Task<bool> TaskEditSession::flush()
{
    // Nothing attached means nothing to save, which counts as success.
    if (!m_autosaver)
        co_return true;
    const bool clean = co_await m_autosaver->flush();
    co_return clean;
}

// Disposes the autosaver without flushing it, so edits not yet saved are not sent; detach() is the
// way to leave a task and still save them.
void TaskEditSession::reset()
{
    if (m_autosaver)
        m_autosaver->dispose();
    m_autosaver.reset();
    m_base.reset();
    m_editor.reset();
    m_edited = false;
    m_lastAppliedTitle.reset();
    m_lastAppliedDescription.reset();
}

void TaskEditSession::detach()
{
    // Fixes the title for the base's remaining saves, which would otherwise read the live title
    // and could pick up that of the next task.
    if (m_base)
        m_base->titleOverride = currentTitleMarkup();
    std::shared_ptr<EditorAutosaver> autosaver = std::move(m_autosaver);
    EditorPtr editor = std::move(m_editor);
    m_autosaver.reset();
    m_editor.reset();
    m_base.reset();
    m_edited = false;
    m_lastAppliedTitle.reset();
    m_lastAppliedDescription.reset();
    // Autosaver and editor move into the coroutine, which owns them from here on, so the session
    // can attach another task or be destroyed at once.
    if (autosaver)
        quellory::detach(flushDetached(std::move(autosaver), std::move(editor)),
                         QStringLiteral("TaskEditSession.detach"));
}

QCoro::Task<> TaskEditSession::flushDetached(std::shared_ptr<EditorAutosaver> autosaver, EditorPtr editor)
{
    // The editor lives until the last save of its base has gone out.
    co_await autosaver->flush();
    // Disposing any earlier could cut off the save that the flush is waiting for.
    autosaver->dispose();
    editor.reset();
}

} // namespace quellory
