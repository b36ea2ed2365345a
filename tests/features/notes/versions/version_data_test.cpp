// The saved versions of notes and tasks on the service: the note repository's version calls and
// what they store, the preparation of a version's body for the preview, and the restores of a note
// and of a task with their handling of a version conflict.

#include "core/model/record_json.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/versions/note_version_restore.h"
#include "features/notes/versions/version_compare.h"
#include "platform/log/log.h"
#include "tests/features/tasks/mutations/task_mutations_fixture.h"

namespace quellory::testing {
namespace {

// A request with another kind of body gives Json(), which is null and unequal to Json::object().
// Comparisons against an empty object therefore also prove that a JSON body was sent.
Json jsonBodyOf(const RequestOptions &request)
{
    if (const auto *json = std::get_if<JsonBody>(&request.body))
        return json->value;
    return Json();
}

// A service row in which the id, title and version vary. The body and the dates are fixed, so a
// test tells two copies of a note apart by title or version alone.
Json noteRow(const std::string &id, const std::string &title, qint64 version)
{
    return Json{{"id", id},
                {"title", title},
                {"content", "text"},
                {"content_delta", nullptr},
                {"created_at", "2026-01-02T03:04:05.000Z"},
                {"updated_at", "2026-01-02T03:04:05.000Z"},
                {"version", version}};
}

// The version is written as 2.0, a floating-point JSON number, so that reading it also exercises
// the conversion to an integer. The entry's id, nv-2, is a text of its own and is what the calls
// put into the path.
Json noteVersionRow()
{
    return Json{{"id", "nv-2"},          {"version", 2.0},        {"title", "Draft"},
                {"content_delta", "[]"}, {"change_source", "ai"}, {"created_at", "2026-01-02T03:04:05.000Z"}};
}

class NoteVersionDataTest : public TaskRepositoryTest {
protected:
    // Each call builds a new repository over the same client and cache. State seen by a later call
    // has therefore gone through the cache and was not kept in a repository object.
    std::shared_ptr<NoteRepository> notes()
    {
        return std::make_shared<NoteRepository>(m_client, m_cache.get());
    }

    // Restore steps over the scripted service, with the notes list holding `listed` (none: empty),
    // recording what is published.
    NoteVersionRestoreSteps steps(std::optional<Note> listed)
    {
        NoteVersionRestoreSteps steps;
        steps.repository = notes();
        // The note is captured by value because the steps outlive this function's parameter. A
        // listed note with another id counts as not loaded.
        steps.findLoadedNote = [listed](const QString &id) {
            return listed && listed->id == id ? listed : std::nullopt;
        };
        // This captures the fixture, so the steps must not be used after the test ends. The flag
        // is kept beside the note because the conflict test checks it separately.
        steps.publish = [this](const Note &note, bool inList) { m_published.push_back({note, inList}); };
        return steps;
    }

    // Published notes in order, with the flag passed along. Tests that run several restores clear
    // it between them, otherwise the size checks would count earlier publications.
    std::vector<std::pair<Note, bool>> m_published;
};

// Each answer is scripted before the call that uses it, and sent() is read right after that call,
// before another request takes its place.
TEST_F(NoteVersionDataTest, TheVersionCallsReadOneVersionByItsEntryIdAndStoreTheRestoredNote)
{
    answer(HttpMethod::get, "/notes/n1/versions/nv-2", noteVersionRow());
    const NoteVersionDetail detail = runToEnd(notes()->getNoteVersion("n1", "nv-2"));
    EXPECT_EQ(detail.version, 2) << "any JSON number, its integer part";
    EXPECT_EQ(detail.contentDelta, QStringLiteral("[]"));
    EXPECT_EQ(detail.changeSource, QStringLiteral("ai"));
    EXPECT_TRUE(toString(detail).startsWith(QStringLiteral("NoteVersionDetail(id: nv-2")));

    // The slash in the id "a/b" has to travel as %2F. Left as it is, it would split the id into
    // two path segments and address something else.
    answer(HttpMethod::get, "/notes/n1/versions/a%2Fb", noteVersionRow());
    runToEnd(notes()->getNoteVersion("n1", "a/b"));
    EXPECT_EQ(sent().path, QStringLiteral("/notes/n1/versions/a%2Fb")) << "the entry id is one path segment";

    answer(HttpMethod::post, "/notes/n1/versions/nv-2/restore", noteRow("n1", "Restored", 7));
    const Note restored = runToEnd(notes()->restoreNoteVersion("n1", "nv-2", std::nullopt));
    EXPECT_EQ(restored.title, QStringLiteral("Restored"));
    // With no expected version the body is an empty object; the key is left out and not sent as
    // null.
    EXPECT_EQ(jsonBodyOf(sent()), Json::object());
    // A restore writes the returned note under both kinds. If one copy were left behind, its
    // readers would still see the old version, and a later restore could send that number as its
    // expected version.
    for (const char *kind : {"note", "note_detail"}) {
        const std::optional<Json> stored =
            runToEnd(m_cache->readOne(QString::fromLatin1(kind), QStringLiteral("n1")));
        ASSERT_TRUE(stored) << kind;
        EXPECT_EQ(stored->at("version"), 7) << kind;
    }
    EXPECT_EQ(runToEnd(notes()->storedDetailVersion("n1")), 7);
    // An id with no stored copy gives no version, which differs from a version of 0.
    EXPECT_EQ(runToEnd(notes()->storedDetailVersion("elsewhere")), std::nullopt);

    answer(HttpMethod::post, "/notes/n1/versions/nv-2/restore", noteRow("n1", "Restored", 8));
    runToEnd(notes()->restoreNoteVersion("n1", "nv-2", 7));
    // The number sent is the caller's 7, the version the restore is based on. The 8 in the answer
    // is the version the restore produces.
    EXPECT_EQ(jsonBodyOf(sent()), (Json{{"expected_version", 7}}));

    // The request itself succeeds, but the list sits inside an object under "items". The
    // repository reports this as an unreadable response and does not look inside for the list.
    answer(HttpMethod::get, "/notes/n1/versions", Json{{"items", Json::array()}});
    const ApiError notAList = apiFailureOf(notes()->getNoteVersions("n1"));
    EXPECT_TRUE(notAList.isUnreadableResponse);
    // The value_or keeps a missing text from throwing here, so the check fails normally and prints
    // what was there.
    EXPECT_TRUE(notAList.dataText().value_or(QString()).startsWith(
        QStringLiteral("NoteRepository.getNoteVersions: expected a list")))
        << notAList.dataText().value_or(QString()).toStdString();
}

// The record goes from JSON to the struct and back. Nulls must become unset optionals on the way
// in, and the keys must all be present on the way out.
TEST(VersionDetailRecordsTest, AbsentDatesReadAsNoneAndWriteBackAsNull)
{
    const TaskVersionDetail task =
        fromJson<TaskVersionDetail>(Json{{"id", "tv-1"},
                                         {"version", 1},
                                         {"title", "T"},
                                         {"description_delta", nullptr},
                                         {"priority", "high"},
                                         {"due_date", nullptr},
                                         {"deadline", nullptr},
                                         {"change_source", "user"},
                                         {"created_at", "2026-01-02T03:04:05.000Z"}});
    EXPECT_FALSE(task.dueDate);
    EXPECT_FALSE(task.deadline);
    const Json written = toJson(task);
    // The keys are collected in iteration order and compared as a list, so the order counts as
    // well as the names. The expected order is not alphabetical, so the check depends on Json
    // keeping insertion order.
    std::vector<std::string> keys;
    for (auto it = written.begin(); it != written.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "version", "title", "description_delta", "priority",
                                              "due_date", "deadline", "change_source", "created_at"}));
    // An unset date keeps its key with a null value; it is not dropped from the object.
    EXPECT_TRUE(written.at("due_date").is_null());
    EXPECT_TRUE(toString(task).startsWith(QStringLiteral("TaskVersionDetail(id: tv-1")));
}

TEST(PrepareVersionContentTest, ABodyIsShownAsItsFormatOrAsOneOfTheTwoTexts)
{
    // A list of one text, padded to the wanted length in UTF-16 code units.
    const auto listOfLength = [](qsizetype length) {
        // The brackets and quotes take four characters, so a length of 500000 holds 499996
        // letters. The length has to be at least 4.
        return QStringLiteral("[\"") + QString(length - 4, QLatin1Char('a')) + QStringLiteral("\"]");
    };
    struct Case {
        const char *what;
        std::optional<QString> text;
        const char *decodedKind; // "none", "object", "list"
        // A null pointer means that no error is expected.
        const char *error;
    };
    // The two long texts pin the size limit from both sides: 500000 is still accepted and 500001
    // is refused. The number 42 is valid JSON but neither format, so it gives no content and no
    // error, unlike text that cannot be parsed.
    const Case cases[] = {
        {"no body", std::nullopt, "none", nullptr},
        {"an empty body", QString(), "none", nullptr},
        {"a stored document", QStringLiteral("{\"document\":{\"type\":\"page\"}}"), "object", nullptr},
        {"the older delta format", QStringLiteral("[{\"insert\":\"Hi\\n\"}]"), "list", nullptr},
        {"a JSON number", QStringLiteral("42"), "none", nullptr},
        {"500000 characters are parsed", listOfLength(500000), "list", nullptr},
        {"500001 characters are not", listOfLength(500001), "none", "Version content too large to preview"},
        {"not JSON", QStringLiteral("{oops"), "none", "Content could not be loaded"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The capture is made anew for each case, so a parse failure logged by one case cannot
        // affect the log check of another.
        LogCapture log;
        const PreparedVersionContent prepared = prepareVersionContent(c.text);
        // Anything decoded that is not an object is named "list". If the number 42 were handed on
        // as decoded content, it would show up here as "list" and fail its case.
        const std::string kind = !prepared.decoded               ? "none"
                                 : prepared.decoded->is_object() ? "object"
                                                                 : "list";
        EXPECT_EQ(kind, c.decodedKind);
        // A null expectation becomes nullopt, so those cases require the error to be unset; an
        // empty error text would fail them.
        EXPECT_EQ(prepared.error, c.error ? std::optional(QString::fromLatin1(c.error)) : std::nullopt);
        // Only the unparsable text may log a parse failure. The oversized one reports its error
        // without this line, since it is refused before parsing.
        EXPECT_EQ(log.contains(QStringLiteral("VersionPreview: content delta parse failed: ")),
                  std::string(c.what) == "not JSON");
    }
}

// Each case removes the source that won the case before it, which shows the order of preference
// one step at a time.
TEST_F(NoteVersionDataTest, ARestoreSendsTheBestKnownVersion)
{
    // The listed copy has version 4, the stored one 5 and the given one 9. As all three differ,
    // the body sent shows which source was used.
    Note listed = fromJson<Note>(noteRow("n1", "Listed", 4));
    struct Case {
        const char *what;
        std::optional<Note> listed;
        std::optional<qint64> given;
        std::optional<qint64> stored; // the note's stored detail copy
        Json body;
    };
    const Case cases[] = {
        {"the preview's version first", listed, 9, 5, Json{{"expected_version", 9}}},
        {"else the loaded list's", listed, std::nullopt, 5, Json{{"expected_version", 4}}},
        {"else the stored detail copy's", std::nullopt, std::nullopt, 5, Json{{"expected_version", 5}}},
        {"else none: an empty body", std::nullopt, std::nullopt, std::nullopt, Json::object()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cache is shared by all cases, and each restore stores its answer with version 10.
        // The row is therefore set again or removed every time; without the removal, the last case
        // would find that 10 and send it.
        if (c.stored)
            m_cache->putOne(QStringLiteral("note_detail"), QStringLiteral("n1"),
                            noteRow("n1", "Stored", *c.stored));
        else
            m_cache->removeRow(QStringLiteral("note_detail"), QStringLiteral("n1"));
        // The cache writes must be finished before the restore looks up the stored version, or it
        // could read the row of the previous case.
        runToEnd(m_cache->pendingWrites());
        m_published.clear();
        answer(HttpMethod::post, "/notes/n1/versions/nv-2/restore", noteRow("n1", "Restored", 10));
        const Note restored = runToEnd(restoreNoteVersion(steps(c.listed), "n1", "nv-2", c.given));
        EXPECT_EQ(jsonBodyOf(sent()), c.body);
        EXPECT_EQ(restored.version, 10);
        ASSERT_EQ(m_published.size(), 1u);
        EXPECT_EQ(m_published[0].first.title, QStringLiteral("Restored"));
    }
}

// The re-read refreshes what the user sees but does not settle the conflict: the caller still gets
// the first failure, and no second restore is attempted.
TEST_F(NoteVersionDataTest, AConflictReadsTheNoteAgainBeforeItGoesOn)
{
    const Note listed = fromJson<Note>(noteRow("n1", "Listed", 4));
    answer(HttpMethod::post, "/notes/n1/versions/nv-2/restore", Json{{"detail", "changed"}}, 409);
    // Version 6 is ahead of the listed version 4, which is what makes the restore's expected
    // version out of date.
    answer(HttpMethod::get, "/notes/n1", noteRow("n1", "On the service", 6));
    const ApiError conflict = apiFailureOf(restoreNoteVersion(steps(listed), "n1", "nv-2", std::nullopt));
    EXPECT_EQ(conflict.statusCode, 409);
    ASSERT_EQ(m_published.size(), 1u);
    EXPECT_EQ(m_published[0].first.title, QStringLiteral("On the service"));
    EXPECT_TRUE(m_published[0].second) << "the listed note is replaced in the list";

    // A note that is not listed is published, not put into the list.
    m_published.clear();
    answer(HttpMethod::post, "/notes/n1/versions/nv-2/restore", Json{{"detail", "changed"}}, 409);
    answer(HttpMethod::get, "/notes/n1", noteRow("n1", "On the service", 6));
    EXPECT_EQ(apiFailureOf(restoreNoteVersion(steps(std::nullopt), "n1", "nv-2", 3)).statusCode, 409);
    ASSERT_EQ(m_published.size(), 1u);
    EXPECT_FALSE(m_published[0].second);

    // The re-read failing is logged; the conflict still goes on.
    m_published.clear();
    // The capture has to exist before the restore runs, because the failed re-read shows only in
    // the log.
    LogCapture log;
    answer(HttpMethod::post, "/notes/n1/versions/nv-2/restore", Json{{"detail", "changed"}}, 409);
    // (Refused outright: a 5xx would be answered from the stored copy.)
    answer(HttpMethod::get, "/notes/n1", Json{{"detail", "down"}}, 403);
    EXPECT_EQ(apiFailureOf(restoreNoteVersion(steps(listed), "n1", "nv-2", std::nullopt)).statusCode, 409);
    EXPECT_TRUE(m_published.empty());
    EXPECT_TRUE(log.contains(QStringLiteral("[NoteMutations] Post-conflict refresh failed: ")));

    // Any other failure goes on unchanged, without a re-read.
    const std::size_t requests = m_transport->requests().size();
    answer(HttpMethod::post, "/notes/n1/versions/nv-2/restore", Json{{"detail", "bad"}}, 422);
    EXPECT_EQ(apiFailureOf(restoreNoteVersion(steps(listed), "n1", "nv-2", std::nullopt)).statusCode, 422);
    // The count grows by one, for the restore itself. A re-read would have made it two.
    EXPECT_EQ(m_transport->requests().size(), requests + 1);
    EXPECT_TRUE(m_published.empty());
}

// Adds nothing to the task mutations fixture; it gives the task restores a suite name of their
// own.
class TaskVersionRestoreTest : public TaskMutationsTest {};

// The three parts cover the moves between the lists. The completion state in the service's answer
// decides where the task ends up, whichever list it was in before.
TEST_F(TaskVersionRestoreTest, TheRestoredTaskGoesToTheListItsCompletionNames)
{
    const Task active = fromJson<Task>(taskRow("t1", "Active"));
    Json completedAnswer = completedRow("t1");
    completedAnswer["title"] = "Restored done";
    Json activeAnswer = taskRow("t1", "Restored open");
    activeAnswer["version"] = 5;

    // Active before and after: replaced in place, against the located task's version.
    open({active});
    answer(HttpMethod::post, "/tasks/t1/versions/1/restore", activeAnswer);
    const Task restored = runToEnd(mutations().restoreVersion("t1", 1, std::nullopt));
    EXPECT_EQ(restored.version, 5);
    // No version was given, so the 2 is that of the task opened above. The 5 belongs to the answer
    // and is known only afterwards.
    EXPECT_EQ(jsonBodyOf(sent()), (Json{{"expected_version", 2}}));
    ASSERT_TRUE(activeTask("t1"));
    EXPECT_EQ(activeTask("t1")->title, QStringLiteral("Restored open"));

    // Active before, completed after: out of the active list, into the completed one.
    open({active});
    answer(HttpMethod::post, "/tasks/t1/versions/1/restore", completedAnswer);
    runToEnd(mutations().restoreVersion("t1", 1, 8));
    // A version given by the caller goes before the one of the listed task.
    EXPECT_EQ(jsonBodyOf(sent()), (Json{{"expected_version", 8}}));
    EXPECT_FALSE(activeTask("t1"));
    ASSERT_TRUE(completed().findById("t1"));
    EXPECT_EQ(completed().findById("t1")->title, QStringLiteral("Restored done"));

    // Completed before, active after: out of the completed list, appended to the active one.
    open({});
    // The active list is empty here, so the restore can find the task only in the completed list,
    // which is filled directly.
    completed().upsert(fromJson<Task>(completedRow("t1")));
    answer(HttpMethod::post, "/tasks/t1/versions/1/restore", activeAnswer);
    runToEnd(mutations().restoreVersion("t1", 1, std::nullopt));
    EXPECT_FALSE(completed().findById("t1"));
    // The whole list of ids is compared, so a duplicate entry would fail as well.
    EXPECT_EQ(activeIds(), QStringList{QStringLiteral("t1")});
}

TEST_F(TaskVersionRestoreTest, AConflictReadsTheTaskAgainIntoItsListThenGoesOn)
{
    open({fromJson<Task>(taskRow("t1", "Mine"))});
    answer(HttpMethod::post, "/tasks/t1/versions/1/restore", Json{{"detail", "changed"}}, 409);
    Json current = taskRow("t1", "Theirs");
    current["version"] = 6;
    answer(HttpMethod::get, "/tasks/t1", current);
    // The 409 is passed on even though the re-read succeeded; the list already holds the service's
    // copy by then.
    EXPECT_EQ(apiFailureOf(mutations().restoreVersion("t1", 1, std::nullopt)).statusCode, 409);
    ASSERT_TRUE(activeTask("t1"));
    EXPECT_EQ(activeTask("t1")->title, QStringLiteral("Theirs"));

    LogCapture log;
    answer(HttpMethod::post, "/tasks/t1/versions/1/restore", Json{{"detail", "changed"}}, 409);
    // Here the re-read fails with a 500. The caller must still see the 409 of the restore, not the
    // failure of the read that followed it.
    answer(HttpMethod::get, "/tasks/t1", Json{{"detail", "down"}}, 500);
    EXPECT_EQ(apiFailureOf(mutations().restoreVersion("t1", 1, std::nullopt)).statusCode, 409);
    EXPECT_TRUE(log.contains(QStringLiteral("[TaskMutations] Post-conflict refresh failed: ")));
}

} // namespace
} // namespace quellory::testing
