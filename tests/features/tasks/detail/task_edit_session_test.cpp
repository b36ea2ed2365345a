// The task edit session with a fake description editor, a fake service that refuses stale versions
// (409) and virtual time: what a save sends, how newer copies are taken in, what becomes of drafts,
// and which conflicts make a conflict copy.

#include "features/tasks/detail/task_edit_session.h"

#include "core/api/api_error.h"
#include "features/tasks/public/task_json.h"
#include "platform/async/scheduler.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

namespace quellory {
namespace {

using namespace std::chrono_literals;

// A document is {"t": text}; the plain text is the text itself.
QString docOf(const QString &text)
{
    // Building and dumping the object the same way each time makes equal texts give equal strings,
    // so the tests can compare a stored or sent description delta directly with docOf of the
    // expected text.
    Json json = Json::object();
    json["t"] = text.toStdString();
    return QString::fromStdString(json.dump());
}

// Stands in for the real editor with one plain string. The session reads it through the const
// getters and fills it through load; a test plays the user through type and select.
class FakeDescriptionEditor final : public TaskDescriptionEditor {
public:
    QString text;
    bool selected = false;

    // Wraps the text on each call, so the document always matches what was typed last, and an
    // empty text still gives a document with an empty "t" rather than no document.
    QString documentJson() const override { return docOf(text); }
    // Text made up only of white space counts as empty too.
    bool isEmpty() const override { return text.trimmed().isEmpty(); }
    QString plainText() const override { return text; }
    QString markdown() const override { return text; }
    bool hasSelection() const override { return selected; }
    // The document wins over the plain text when both are given; with neither, the editor ends up
    // empty. Loading does not call changed(), so text put in by the session is not reported back
    // as the user's typing.
    void load(const std::optional<QString> &document, const std::optional<QString> &plain) override
    {
        if (document)
            text = QString::fromStdString(parseJson(*document).value("t", std::string()));
        else
            text = plain.value_or(QString());
    }
    // The user types: the text changes and the session hears of it.
    void type(const QString &now)
    {
        text = now;
        changed();
    }
    void select(bool on)
    {
        // The flag is set before the callback runs, because the session may ask hasSelection()
        // from inside it. Only clearing is reported; selecting is silent.
        selected = on;
        if (!on && selectionCleared)
            selectionCleared();
    }
};

// The service's copy of one task; an update against another version is refused with 409.
struct FakeService {
    Task task;
    // Each attempt is recorded, including those that are refused or made offline, so the size
    // counts tries rather than accepted saves, and back() is the latest try.
    std::vector<UpdateTaskRequest> updates;
    std::vector<CreateTaskRequest> creates;
    bool offline = false;

    // The starting point the tests count from: version 3, with the description and its delta both
    // saying "pack". The two must agree, since the editor loads the delta first.
    FakeService()
    {
        task.id = QStringLiteral("t1");
        task.title = QStringLiteral("Plan trip");
        task.description = QStringLiteral("pack");
        task.extras.edit().descriptionDelta = docOf(QStringLiteral("pack"));
        task.version = 3;
        task.areaId = QStringLiteral("a1");
    }

    // Someone else changes the task.
    void changeElsewhere(std::optional<QString> title, std::optional<QString> description)
    {
        if (title)
            task.title = *title;
        if (description) {
            task.description = *description;
            task.extras.edit().descriptionDelta = docOf(*description);
        }
        // The version goes up even when both arguments are empty. From version 3 it becomes 4, so
        // a session that opened the task at 3 has its next online save refused.
        ++task.version;
    }

    // A static coroutine that takes the id and request by value: the coroutine keeps its own
    // copies of them, while the service is reached through a pointer and has to outlive the call.
    static QCoro::Task<std::optional<Task>> update(FakeService *self, QString, UpdateTaskRequest request)
    {
        self->updates.push_back(request);
        // Checked before the version, so an offline save gets an empty answer instead of a 409
        // even when its expected version differs from the service's. The stored task and its
        // version stay as they were.
        if (self->offline)
            co_return std::nullopt;
        if (request.expectedVersion != self->task.version) {
            ApiError refused(QStringLiteral("version conflict"));
            refused.statusCode = 409;
            throw refused;
        }
        if (request.title)
            self->task.title = *request.title;
        // An absent description alone means "unchanged". With the clear flag set, the same
        // assignment stores the absent value and so empties the field. The delta below follows the
        // same rule.
        if (request.description || request.clearDescription.value_or(false))
            self->task.description = request.description;
        if (request.descriptionDelta || request.clearDescriptionDelta.value_or(false))
            self->task.extras.edit().descriptionDelta = request.descriptionDelta;
        ++self->task.version;
        Task answer = self->task; // co_return would move from the member
        co_return answer;
    }

    // Answers a new task without touching the stored one or its version. The area is not carried
    // into the answer, so tests check it on the recorded request.
    static QCoro::Task<Task> created(CreateTaskRequest request)
    {
        Task copy;
        copy.id = QStringLiteral("copy1");
        copy.title = request.title;
        copy.description = request.description;
        copy.extras.edit().descriptionDelta = request.descriptionDelta;
        co_return copy;
    }
};

// Wires a session to the fakes. The ports and callbacks capture this, so a harness has to stay
// where it was built for as long as its session lives.
struct Harness {
    VirtualScheduler scheduler;
    FakeService service;
    // Keyed by the draft's row id, which is "task:" followed by the task id, such as "task:t1".
    std::map<QString, Json> draftRows;
    // A borrowed pointer to the first editor made; ownership goes to the session through
    // makeEditor. It is null until a task has been opened.
    FakeDescriptionEditor *editor = nullptr;
    std::vector<Task> announced;
    std::vector<QString> saved;
    int restored = 0;
    bool pendingChange = false;
    // Declared last so that it is destroyed first, while the scheduler, the service and the lists
    // its callbacks write to still exist.
    std::unique_ptr<TaskEditSession> session;

    Harness()
    {
        TaskEditPorts ports;
        // The lambda is not a coroutine itself; it only starts one. No suspended call therefore
        // depends on the lambda's captures staying alive.
        ports.update = [this](QString id, UpdateTaskRequest request) {
            return FakeService::update(&service, std::move(id), std::move(request));
        };
        ports.openConflictSlot = [](const QString &) {};
        // Closing the slot yields no task, so after a refused save the session can learn the
        // service's copy only through fetch.
        ports.closeConflictSlot = [](const QString &) { return std::optional<Task>(); };
        // The task is copied when fetch is called, so it carries the version the service has at
        // that moment.
        ports.fetch = [this](QString) { return readyTask(service.task); };
        ports.create = [this](CreateTaskRequest request) {
            service.creates.push_back(request);
            return FakeService::created(std::move(request));
        };
        ports.announceCopy = [this](const Task &copy) { announced.push_back(copy); };
        ports.hasPendingChange = [this](const QString &) { return pendingChange; };
        ports.makeEditor = [this](const Task &task) {
            auto made = std::make_unique<FakeDescriptionEditor>();
            made->load(task.extras->descriptionDelta, task.description);
            // Only the first editor is remembered; one made later would not replace the pointer
            // the test already holds.
            if (!editor)
                editor = made.get();
            return made;
        };
        EditorDraftRows rows;
        // A missing row is answered as an empty optional, which is how the session learns that
        // there is no draft.
        rows.read = [this](QString id) { return readyRow(draftRows.contains(id) ? std::optional(draftRows.at(id)) : std::nullopt); };
        rows.put = [this](const QString &id, const Json &row) { draftRows[id] = row; };
        rows.remove = [this](const QString &id) { draftRows.erase(id); };
        TaskEditCallbacks callbacks;
        callbacks.isMounted = [] { return true; };
        callbacks.onSaved = [this](const QString &id) { saved.push_back(id); };
        callbacks.onRestored = [this] { ++restored; };
        session = std::make_unique<TaskEditSession>(scheduler, std::move(ports), EditorDraftStore(std::move(rows)),
                                                    std::move(callbacks));
    }

    static QCoro::Task<Task> readyTask(Task task) { co_return task; }
    static QCoro::Task<std::optional<Json>> readyRow(std::optional<Json> row) { co_return row; }

    // Attaching reads the draft row through a coroutine, so the microtasks have to run before a
    // test uses the editor or looks at what became of the draft.
    void open()
    {
        session->attachTask(service.task);
        scheduler.runMicrotasks();
    }
    // Waits out the autosave delay and whatever it started.
    void settle()
    {
        // Has to stay longer than the session's autosave delay; otherwise no save would have
        // started when the tests count the updates.
        scheduler.advance(1600ms);
        scheduler.runMicrotasks();
    }
    QString errorText() const
    {
        // The session keeps the failure as an exception pointer, and rethrowing it is the way to
        // reach its message. With no failure the result is an empty string.
        try {
            if (session->lastSaveError())
                std::rethrow_exception(session->lastSaveError());
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
        return {};
    }
};

TEST(TaskEditSessionTest, ANewerCopyWaitsWhileTypingAndIsAdoptedAfterACleanSave)
{
    Harness h;
    h.open();
    h.editor->type(QStringLiteral("pack bags"));
    // Only this attached copy is newer. The service itself stays at version 3, so the save
    // expecting 3 is accepted and answered as 4, which is still below 9.
    Task newer = h.service.task;
    newer.version = 9;
    newer.extras.edit().descriptionDelta = docOf(QStringLiteral("elsewhere"));
    h.session->attachTask(newer);
    h.scheduler.runMicrotasks();
    EXPECT_EQ(h.editor->text, QStringLiteral("pack bags")) << "nothing applied while typing";

    h.settle();
    ASSERT_EQ(h.service.updates.size(), 1u);
    EXPECT_EQ(h.service.updates[0].descriptionDelta, docOf(QStringLiteral("pack bags")));
    EXPECT_FALSE(h.service.updates[0].title) << "only what changed is sent";
    EXPECT_EQ(h.service.updates[0].expectedVersion, 3);
    EXPECT_FALSE(h.session->edited());
    EXPECT_EQ(h.saved, std::vector<QString>{QStringLiteral("t1")});
    // The save answered version 4; the copy of version 9 differs and is now taken in.
    EXPECT_EQ(h.editor->text, QStringLiteral("elsewhere"));
    EXPECT_EQ(h.session->base()->task.version, 9);
}

TEST(TaskEditSessionTest, ASelectionOrAnUnsentOfflineChangeHoldsANewerCopyBack)
{
    Harness h;
    h.open();
    Task newer = h.service.task;
    newer.version = 5;
    newer.extras.edit().descriptionDelta = docOf(QStringLiteral("theirs"));
    h.editor->selected = true;
    h.session->attachTask(newer);
    h.scheduler.runMicrotasks();
    EXPECT_EQ(h.editor->text, QStringLiteral("pack")) << "a selection holds the copy back";
    h.editor->select(false);
    h.scheduler.runMicrotasks();
    EXPECT_EQ(h.editor->text, QStringLiteral("theirs")) << "and clearing it lets the copy in";

    // Offline: the save is kept in the outbox, the base is unanswered.
    h.service.offline = true;
    // The base is at version 5 from the attached copy while the service is still at 3. The save
    // gets through without a 409 only because the offline check comes first.
    h.editor->type(QStringLiteral("mine offline"));
    h.settle();
    ASSERT_TRUE(h.session->base()->unanswered);
    EXPECT_EQ(h.session->base()->task.version, 5) << "an offline save keeps the base version";
    // From here the port reports an unsent change for the task, so version 6 must be held back
    // although nobody is typing or selecting.
    h.pendingChange = true;
    newer.version = 6;
    newer.extras.edit().descriptionDelta = docOf(QStringLiteral("newer still"));
    h.session->attachTask(newer);
    h.scheduler.runMicrotasks();
    EXPECT_EQ(h.editor->text, QStringLiteral("mine offline")) << "the unsent change is not overwritten";

    h.editor->type(QStringLiteral("mine again"));
    h.settle();
    EXPECT_FALSE(h.service.updates.back().editedFrom) << "the next save names no task it was edited from";
    EXPECT_EQ(h.service.updates.back().expectedVersion, 5);
}

TEST(TaskEditSessionTest, AnEmptiedDescriptionSendsBothClearFlags)
{
    Harness h;
    h.open();
    // An empty text must not be sent as an absent description alone, because the service would
    // read that as "unchanged" and keep "pack".
    h.editor->type(QString());
    h.settle();
    ASSERT_EQ(h.service.updates.size(), 1u);
    const UpdateTaskRequest &sent = h.service.updates[0];
    EXPECT_FALSE(sent.description);
    EXPECT_FALSE(sent.descriptionDelta);
    EXPECT_EQ(sent.clearDescription, std::optional(true));
    EXPECT_EQ(sent.clearDescriptionDelta, std::optional(true));
}

TEST(TaskEditSessionTest, ATooLongTitleIsNeverSentButTheDescriptionIs)
{
    Harness h;
    h.open();
    // One character over the limit of 500. The description typed next is valid and must not be
    // held up by the title.
    h.session->titleEdited(QString(501, QLatin1Char('x')));
    h.editor->type(QStringLiteral("pack bags"));
    h.settle();
    ASSERT_EQ(h.service.updates.size(), 1u);
    EXPECT_FALSE(h.service.updates[0].title);
    EXPECT_EQ(h.service.updates[0].descriptionDelta, docOf(QStringLiteral("pack bags")));
    EXPECT_TRUE(h.session->saveFailed());
    EXPECT_EQ(h.errorText(), QStringLiteral("Task titles can be up to 500 characters. Shorten this one to save it."));

    // With nothing else changed, the title alone sends nothing and fails the same way.
    h.settle();
    EXPECT_EQ(h.service.updates.size(), 1u);
    EXPECT_EQ(h.errorText(), QString::fromLatin1(kTitleTooLongMessage));
}

TEST(TaskEditSessionTest, DraftsAreDeletedRestoredOrKeptAsACopy)
{
    // Builds a stored row from text, title and the version the draft was based on. Comparing that
    // version with the task's 3 decides between restoring and setting aside.
    const auto draft = [](const QString &text, const QString &title, qint64 version) {
        return editorDraftToJson(EditorDraft{docOf(text), title, version});
    };
    {
        Harness h; // the same as the stored task: deleted, nothing told
        h.draftRows[QStringLiteral("task:t1")] = draft(QStringLiteral("pack"), QStringLiteral("Plan trip"), 3);
        h.open();
        EXPECT_TRUE(h.draftRows.empty());
        EXPECT_EQ(h.restored, 0);
        EXPECT_FALSE(h.session->edited());
    }
    {
        Harness h; // the same version: restored, and it counts as an edit
        h.draftRows[QStringLiteral("task:t1")] = draft(QStringLiteral("pack more"), QStringLiteral("Plan trips"), 3);
        h.open();
        EXPECT_EQ(h.restored, 1);
        EXPECT_EQ(h.editor->text, QStringLiteral("pack more"));
        EXPECT_EQ(h.session->titleText(), QStringLiteral("Plan trips"));
        EXPECT_TRUE(h.session->edited());
        h.settle();
        ASSERT_EQ(h.service.updates.size(), 1u);
        EXPECT_EQ(h.service.updates[0].title, QStringLiteral("Plan trips"));
    }
    {
        Harness h; // another version: a conflict copy, and the editor shows the stored task
        // Based on version 2 while the task is at 3, so restoring it would put old words over a
        // newer description. They go into a new task in the same area instead.
        h.draftRows[QStringLiteral("task:t1")] = draft(QStringLiteral("old words"), QStringLiteral("Plan trip"), 2);
        h.open();
        EXPECT_EQ(h.restored, 0);
        EXPECT_EQ(h.editor->text, QStringLiteral("pack"));
        ASSERT_EQ(h.service.creates.size(), 1u);
        EXPECT_EQ(h.service.creates[0].title, QStringLiteral("Plan trip (conflict)"));
        EXPECT_EQ(h.service.creates[0].descriptionDelta, docOf(QStringLiteral("old words")));
        EXPECT_EQ(h.service.creates[0].areaId, QStringLiteral("a1"));
        EXPECT_EQ(h.announced.size(), 1u);
        EXPECT_TRUE(h.draftRows.empty()) << "the set-aside draft goes once kept";
    }
}

// One case per row: what the user and the service did between opening and saving.
struct ConflictCase {
    const char *name;
    std::optional<QString> userTitle;
    // An empty string differs from an absent value here: it means the user deleted the whole
    // description.
    std::optional<QString> userText;
    std::optional<QString> serverTitle;
    std::optional<QString> serverText;
    bool copy;
    QString editorAfter;
    std::optional<QString> copyText;   // the copy's description, when a copy is made
    std::optional<QString> titleSent;  // the title of the repeated save
};

TEST(TaskEditSessionTest, AConflictKeepsTheUsersTextInACopyOnlyWhenBothChangedAField)
{
    const std::vector<ConflictCase> cases{
        {"both changed the description", {}, QStringLiteral("mine"), {}, QStringLiteral("theirs"), true,
         QStringLiteral("theirs"), QStringLiteral("mine"), {}},
        {"the same change", {}, QStringLiteral("same"), {}, QStringLiteral("same"), false, QStringLiteral("same"), {}, {}},
        {"the user emptied it", {}, QString(), {}, QStringLiteral("theirs"), false, QStringLiteral("theirs"), {}, {}},
        {"different fields", QStringLiteral("My title"), {}, {}, QStringLiteral("theirs"), false,
         QStringLiteral("theirs"), {}, QStringLiteral("My title")},
    };
    for (const ConflictCase &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.open();
        // Raises the version to 4 behind the session's back. The session still expects 3, so its
        // first save is refused in each row.
        h.service.changeElsewhere(c.serverTitle, c.serverText);
        if (c.userTitle)
            h.session->titleEdited(*c.userTitle);
        if (c.userText)
            h.editor->type(*c.userText);
        h.settle();
        // The refused save sets off further work, such as fetching the task, creating the copy and
        // repeating the save, and all of it has to finish before the checks.
        h.scheduler.runUntilIdle();
        EXPECT_EQ(h.service.creates.size(), c.copy ? 1u : 0u);
        if (c.copy && !h.service.creates.empty()) {
            EXPECT_EQ(h.service.creates[0].descriptionDelta, docOf(*c.copyText));
            EXPECT_EQ(h.service.creates[0].title, QStringLiteral("Plan trip (conflict)"));
            EXPECT_FALSE(h.service.creates[0].neverQueueOffline);
        }
        EXPECT_EQ(h.editor->text, c.editorAfter);
        // Where a save is repeated, back() is that second try. In the "different fields" row it
        // carries "My title", while the description stays "theirs".
        EXPECT_EQ(h.service.updates.back().title, c.titleSent);
        // In the "different fields" row the change elsewhere makes version 4 and the repeated save
        // makes 5, so the base has to follow the answer too; in the other rows it ends at 4.
        EXPECT_EQ(h.session->base()->task.version, h.service.task.version) << "the base moved to the server's";
        EXPECT_FALSE(h.session->saveFailed());
    }
}

TEST(TaskEditSessionTest, ConflictCopyTitlesStayWithinTheTitleLimit)
{
    const QString emoji = QString::fromUcs4(U"\U0001F469\u200D\U0001F4BB"); // 3 code points, one character
    // The suffix " (conflict)" takes 11 of the 500 allowed, leaving 489 code points: 489 letters,
    // or 163 emoji of 3 code points each. Counting UTF-16 units instead would cut the emoji title
    // much shorter.
    const std::vector<std::pair<QString, QString>> cases{
        {QString(600, QLatin1Char('t')), QString(489, QLatin1Char('t')) + QStringLiteral(" (conflict)")},
        {emoji.repeated(200), emoji.repeated(163) + QStringLiteral(" (conflict)")},
    };
    for (const auto &[title, expected] : cases) {
        Harness h;
        h.open();
        h.service.changeElsewhere(QStringLiteral("Their title"), {});
        // A title this long is only sent along with a changed description.
        h.session->titleEdited(title);
        // The changed description is what gets an update out at all. The long title alone sends
        // nothing, so there would be no refusal and no copy.
        h.editor->type(QStringLiteral("pack more"));
        h.settle();
        h.scheduler.runUntilIdle();
        ASSERT_EQ(h.service.creates.size(), 1u);
        EXPECT_EQ(h.service.creates[0].title, expected);
        EXPECT_FALSE(validateCreateTaskRequest(h.service.creates[0])) << "the copy passes the title check";
        // The conflict is settled field by field: the title, changed on both sides, becomes
        // theirs, while the description, changed only by the user, is still saved to the task.
        EXPECT_EQ(h.session->titleText(), QStringLiteral("Their title"));
        EXPECT_EQ(h.service.task.extras->descriptionDelta, docOf(QStringLiteral("pack more")));
    }
}

TEST(TaskEditSessionTest, ADetachedSessionStillSendsTheTitleTypedSoFar)
{
    Harness h;
    h.open();
    h.session->titleEdited(QStringLiteral("Plan the trip"));
    // No time has passed since the edit, so the autosave has not run yet. Exactly one update must
    // follow: the title is neither lost nor sent twice.
    h.session->detach();
    h.scheduler.runUntilIdle();
    ASSERT_EQ(h.service.updates.size(), 1u);
    EXPECT_EQ(h.service.updates[0].title, QStringLiteral("Plan the trip"));
    EXPECT_FALSE(h.session->editor());
}

// The title's mentions follow the text typed before them and are saved where the user left them;
// one that the edit reaches into is gone, and a mention chosen for "@" joins them.
TEST(TaskEditSessionTest, TitleMentionsMoveWithTheTextAndAreSavedInPlace)
{
    Harness h;
    // Set before opening, because the session takes its copy of the task when it is attached.
    h.service.task.title = QStringLiteral("Call [@Ann](person:p1) today");
    h.open();
    ASSERT_EQ(h.session->titleText(), QStringLiteral("Call @Ann today"));

    // The mention starts at 5 in "Call @Ann today" and moves by the 7 characters of "Please " to
    // 12. The second edit swaps one letter before it and moves nothing.
    h.session->titleEdited(QStringLiteral("Please call @Ann today"));
    h.session->titleEdited(QStringLiteral("Please Call @Ann today"));
    EXPECT_EQ(h.session->currentTitleMarkup(), QStringLiteral("Please Call [@Ann](person:p1) today"));

    // Position 22 is the end of "Please Call @Ann today", and the empty range replaces nothing.
    // The 6 characters of "@Notes" put the caret at 28.
    const qsizetype caret = h.session->insertTitleMention(
        22, 22, {QStringLiteral("n1"), QStringLiteral("note"), QStringLiteral("Notes"), 0, 0, TokenTrigger::at});
    EXPECT_EQ(h.session->titleText(), QStringLiteral("Please Call @Ann today@Notes"));
    EXPECT_EQ(caret, 28);
    h.settle();
    ASSERT_FALSE(h.service.updates.empty());
    EXPECT_EQ(h.service.updates.back().title,
              QStringLiteral("Please Call [@Ann](person:p1) today[@Notes](note:n1)"));

    // The edit changes the letter at 13, inside the first mention's range of 12 to 16, so that
    // mention is dropped. The second one, starting at 22, lies outside the edit and keeps its
    // link.
    h.session->titleEdited(QStringLiteral("Please Call @Bnn today@Notes"));
    EXPECT_EQ(h.session->currentTitleMarkup(), QStringLiteral("Please Call @Bnn today[@Notes](note:n1)"))
        << "an edit inside a mention leaves its text plain";
}

} // namespace
} // namespace quellory
