// The note repository's reads and their fallbacks over a scripted service: the body search (the
// service's word, else the stored copies), a note's page read (the stored copy when the service cannot
// answer, or when a note made here is not there yet), the version list, one version and its restore,
// and the bodies of a delete and of a day's first save.

#include "features/notes/public/note_repository.h"

#include "core/api/api_error.h"
#include "core/store/entity_cache.h"
#include "platform/async/cancel_token.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// One row shape serves both as the service's answer and as the stored copy, so the tests tell the
// two apart by version, id or title.
Json noteRow(const char *id, qint64 version, const char *title, const char *content = "")
{
    return Json{{"id", id},
                {"title", title},
                {"content", content},
                {"created_at", "2026-01-02T03:04:05.000Z"},
                {"updated_at", "2026-01-02T03:04:05.000Z"},
                {"version", version}};
}

class NoteRepositoryReadsTest : public ::testing::Test {
protected:
    // The cache has its scope, its user and its loaded index before the repository is built on it.
    // It is a real cache writing to a temporary directory; only the service is scripted.
    NoteRepositoryReadsTest()
    {
        EntityCacheOptions options;
        options.rootDirectory = m_dir.path();
        options.serverScopeKey = [] { return QStringLiteral("scope"); };
        m_cache = std::make_unique<EntityCache>(options);
        m_cache->setUser(QStringLiteral("u1"));
        runToEnd(m_cache->loadIndex());
        m_repository = std::make_unique<NoteRepository>(m_client, m_cache.get());
        // The flag is read through the fixture whenever the repository asks, so a test can go
        // offline or online between calls without building a new repository.
        m_repository->setOfflineTest([this] { return m_offline; });
    }
    // The repository goes first because it holds a bare pointer to the cache. Writes still under
    // way are then waited for before the cache is closed, and the directory, declared first among
    // the members, is removed last.
    ~NoteRepositoryReadsTest() override
    {
        m_repository.reset();
        runToEnd(m_cache->pendingWrites());
        runToEnd(m_cache->close());
    }

    // Reads one row straight from the cache, past the repository, so a test sees what was really
    // kept. No value means that there is no such row.
    std::optional<Json> stored(const char *kind, const char *id)
    {
        return runToEnd(m_cache->readOne(QString::fromLatin1(kind), QString::fromLatin1(id)));
    }

    // The loop runs on after a match, so the latest request wins; the restore and delete tests
    // send to one path more than once and need that. Use the pointer before anything else is sent
    // or the requests are cleared, as it points to the transport's own record.
    const RequestOptions *lastRequest(HttpMethod method, const QString &path) const
    {
        const RequestOptions *found = nullptr;
        for (const RequestOptions &request : m_transport->requests())
            if (request.method == method && request.path == path)
                found = &request;
        return found;
    }

    // A missing request or a body that is not JSON gives a null value, which is not equal to an
    // empty object. A comparison with an empty object therefore proves that one was sent.
    static Json bodyOf(const RequestOptions *request)
    {
        const auto *json = request ? std::get_if<JsonBody>(&request->body) : nullptr;
        return json ? json->value : Json();
    }

    // The error a task failed with; none when it did not fail with an ApiError.
    template <typename T> static std::optional<ApiError> failureOf(QCoro::Task<T> task)
    {
        try {
            runToEnd(std::move(task));
        } catch (const ApiError &error) {
            return error;
        } catch (...) {
        }
        // Both a task that succeeded and one that threw something else end up here, so the tests
        // assert that there is an error before they read it.
        return std::nullopt;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<EntityCache> m_cache;
    std::shared_ptr<FakeTransport> m_transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> m_client =
        std::make_shared<HttpClient>(m_transport, BaseOptions{.baseUrl = "https://service.test"});
    std::unique_ptr<NoteRepository> m_repository;
    bool m_offline = false;
};

TEST_F(NoteRepositoryReadsTest, SearchTakesTheServicesWordAndElseTheStoredCopies)
{
    // The two rows are found in different ways: "milk" is only in the content of n1, and "trip"
    // only in the title of n2, whose content is empty.
    m_cache->putOne(QStringLiteral("note_detail"), QStringLiteral("n1"),
                    noteRow("n1", 1, "Groceries", "Milk and eggs"));
    m_cache->putOne(QStringLiteral("note_detail"), QStringLiteral("n2"), noteRow("n2", 1, "Trip plan"));
    using Answer = FakeTransport::Answer;
    struct Case {
        const char *what;
        bool offline;
        QString query;
        std::optional<Answer> answer; // none: no request may be sent
        std::set<QString> ids;
        std::optional<int> failedWith; // the status of the ApiError, 0 for an unreadable answer
    };
    // The stored copies stand in only when the service gave no verdict: offline, a 503 or no
    // connection. A 403 or an answer of the wrong shape must fail, even though n2 is stored and
    // matches "trip"; a wrong fallback would show up here as a result instead of an error.
    const Case cases[] = {
        {"offline: the stored copies, in any case and trimmed",
         true,
         QStringLiteral(" MILK "),
         std::nullopt,
         {"n1"},
         std::nullopt},
        {"offline, an empty query: every stored note",
         true,
         QString(),
         std::nullopt,
         {"n1", "n2"},
         std::nullopt},
        {"the service knows more than the device",
         false,
         QStringLiteral("milk"),
         Answer::json(Json{{"notes", Json::array({{{"id", "n9"}}, {{"id", "n1"}}})}}),
         {"n1", "n9"},
         std::nullopt},
        {"503: the stored copies",
         false,
         QStringLiteral("trip"),
         Answer::json(Json{{"error", "down"}}, 503),
         {"n2"},
         std::nullopt},
        {"no connection: the stored copies",
         false,
         QStringLiteral("trip"),
         Answer::fail(HttpErrorKind::connectionError),
         {"n2"},
         std::nullopt},
        {"403 is the service's word",
         false,
         QStringLiteral("trip"),
         Answer::json(Json{{"error", "no"}}, 403),
         {},
         403},
        {"an answer without notes",
         false,
         QStringLiteral("trip"),
         Answer::json(Json{{"items", Json::array()}}),
         {},
         0},
        {"a row without an id",
         false,
         QStringLiteral("trip"),
         Answer::json(Json{{"notes", Json::array({{{"title", "x"}}})}}),
         {},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a request sent by an earlier case would be found below and taken for one
        // of this case.
        m_transport->clearRequests();
        m_offline = c.offline;
        // An answer is queued only where a request is expected, so none is left over for a later
        // case to pick up.
        if (c.answer)
            m_transport->once(HttpMethod::get, QStringLiteral("/notes/search"), *c.answer);
        // Makes a new task for each case, with the filters always set. The stored rows name no
        // area or project and the offline cases still expect them, so a row without these fields
        // is not filtered out.
        auto search = [&] {
            return m_repository->searchNoteIds(c.query, QStringLiteral("a1"), QStringLiteral("p1"));
        };
        if (c.failedWith) {
            const std::optional<ApiError> error = failureOf(search());
            ASSERT_TRUE(error);
            // Zero stands for an answer that arrived but could not be read. Such an error has to
            // name the repository method at the start of its text, so that a report shows which
            // read failed.
            if (*c.failedWith == 0) {
                EXPECT_TRUE(error->isUnreadableResponse);
                EXPECT_TRUE(
                    error->dataText().value_or(QString()).startsWith(u"NoteRepository.searchNoteIds: "))
                    << error->dataText().value_or(QString()).toStdString();
            } else {
                EXPECT_EQ(error->statusCode, c.failedWith);
            }
        } else {
            EXPECT_EQ(runToEnd(search()), c.ids);
        }
        const RequestOptions *sent = lastRequest(HttpMethod::get, QStringLiteral("/notes/search"));
        // Checks both directions: a case with an answer must have asked the service, and an
        // offline case must not have sent anything.
        ASSERT_EQ(sent != nullptr, c.answer.has_value());
        if (sent) {
            EXPECT_EQ(sent->query.value(QStringLiteral("q")), std::optional<QString>(c.query));
            EXPECT_EQ(sent->query.value(QStringLiteral("area_id")),
                      std::optional<QString>(QStringLiteral("a1")));
            EXPECT_EQ(sent->query.value(QStringLiteral("project_id")),
                      std::optional<QString>(QStringLiteral("p1")));
        }
    }
}

TEST_F(NoteRepositoryReadsTest, ACancelledSearchIsNotAnsweredFromTheStore)
{
    // The empty query matters: as the offline case above shows, it matches every stored note.
    // Falling back to the store would thus return n1 and no error, and the test would fail.
    m_cache->putOne(QStringLiteral("note_detail"), QStringLiteral("n1"), noteRow("n1", 1, "Groceries"));
    CancelSource source;
    source.cancel();
    m_transport->once(HttpMethod::get, QStringLiteral("/notes/search"),
                      FakeTransport::Answer::fail(HttpErrorKind::cancelled));
    EXPECT_TRUE(
        failureOf(m_repository->searchNoteIds(QString(), std::nullopt, std::nullopt, source.token())));
}

TEST_F(NoteRepositoryReadsTest, ANotesPageReadFallsBackToTheStoredCopyWhenTheServiceCannotAnswer)
{
    using Answer = FakeTransport::Answer;
    struct Case {
        const char *what;
        Answer answer;
        bool pendingHere;                  // the stored copy holds a change the service has not taken yet
        std::optional<qint64> readVersion; // none: no note
        std::optional<int> failedWith;
        bool storedAfter;
    };
    // The stored copy is at version 3 and the service's at 7, so the version read tells where the
    // note came from. A 404 has two meanings: for a note whose create is still queued the service
    // just does not know it yet, otherwise the note is gone and the stored copy must go too. A 403
    // says nothing about the note's existence, so the copy stays.
    const Case cases[] = {
        {"the service's copy is stored", Answer::json(noteRow("n1", 7, "Plan")), false, 7, std::nullopt,
         true},
        {"503: the stored copy", Answer::json(Json{{"error", "down"}}, 503), false, 3, std::nullopt, true},
        {"no connection: the stored copy", Answer::fail(HttpErrorKind::connectionError), false, 3,
         std::nullopt, true},
        {"404 for a note made here and not sent yet: the stored copy",
         Answer::json(Json{{"error", "gone"}}, 404), true, 3, std::nullopt, true},
        {"404 otherwise: no note, and its stored copy goes", Answer::json(Json{{"error", "gone"}}, 404),
         false, std::nullopt, std::nullopt, false},
        {"403 fails and keeps the stored copy", Answer::json(Json{{"error", "no"}}, 403), false, std::nullopt,
         403, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Json mine = noteRow("n1", 3, "Plan");
        m_cache->putOne(QStringLiteral("note_detail"), QStringLiteral("n1"), mine);
        // Marks the row as created here with the create still waiting to be sent. This mark is all
        // that separates the two 404 cases.
        if (c.pendingHere)
            m_cache->applyQueuedEffect({QStringLiteral("note_detail")}, QStringLiteral("n1"), mine, true,
                                       QueuedEffectKind::Create);
        m_transport->once(HttpMethod::get, QStringLiteral("/notes/n1"), c.answer);
        if (c.failedWith) {
            const std::optional<ApiError> error = failureOf(m_repository->getNote(QStringLiteral("n1")));
            ASSERT_TRUE(error);
            EXPECT_EQ(error->statusCode, c.failedWith);
        } else {
            const std::optional<Note> read = runToEnd(m_repository->getNote(QStringLiteral("n1")));
            // A missing note is an empty result, not an error, so it is compared as an empty
            // version.
            EXPECT_EQ(read ? std::optional<qint64>(read->version) : std::nullopt, c.readVersion);
        }
        EXPECT_EQ(stored("note_detail", "n1").has_value(), c.storedAfter);
        // Settles the queued create so that it does not reach into the next case, which is the 404
        // for a note with nothing pending and expects the opposite result.
        if (c.pendingHere)
            m_cache->applySettlement(QStringLiteral("note_detail"), QStringLiteral("n1"),
                                     RowSettlementKind::Removed);
        m_cache->removeRow(QStringLiteral("note_detail"), QStringLiteral("n1"));
    }
}

TEST_F(NoteRepositoryReadsTest, VersionsAreReadByTheirEntryIdAndAnUnreadableListSaysWhy)
{
    // The display title is null in this entry and left out of the single version further down;
    // both forms have to be readable.
    const Json entry{{"id", "v2"},
                     {"version", 2},
                     {"title", "Plan"},
                     {"display_title", nullptr},
                     {"change_source", "user"},
                     {"created_at", "2026-01-02T03:04:05.000Z"}};
    m_transport->once(HttpMethod::get, QStringLiteral("/notes/n1/versions"),
                      FakeTransport::Answer::json(Json::array({entry})));
    const std::vector<EntityVersion> versions = runToEnd(m_repository->getNoteVersions(QStringLiteral("n1")));
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].id, QStringLiteral("v2"));
    EXPECT_EQ(versions[0].version, 2);

    // The first answer is an object where a list belongs. In the second, entry 0 is good and entry
    // 1 lacks its other fields: the whole read fails instead of returning the good entry alone,
    // and the text names the index, [1].
    const struct {
        Json answer;
        const char *detail;
    } unreadable[] = {
        {Json{{"versions", Json::array()}}, "NoteRepository.getNoteVersions: expected a list, got "},
        {Json::array({entry, Json{{"id", "v1"}}}), "NoteRepository.getNoteVersions[1]"},
    };
    for (const auto &c : unreadable) {
        SCOPED_TRACE(c.detail);
        m_transport->once(HttpMethod::get, QStringLiteral("/notes/n1/versions"),
                          FakeTransport::Answer::json(c.answer));
        const std::optional<ApiError> error = failureOf(m_repository->getNoteVersions(QStringLiteral("n1")));
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->isUnreadableResponse);
        // Only the beginning of the text is compared, which leaves the wording after it free to
        // change.
        EXPECT_TRUE(error->dataText().value_or(QString()).startsWith(QString::fromLatin1(c.detail)))
            << error->dataText().value_or(QString()).toStdString();
    }

    // A single version has the fields of a list entry plus the body.
    Json detail = entry;
    detail.erase("display_title");
    detail["content_delta"] = "{\"document\":{}}";
    m_transport->once(HttpMethod::get, QStringLiteral("/notes/n1/versions/v2"),
                      FakeTransport::Answer::json(detail));
    const NoteVersionDetail one =
        runToEnd(m_repository->getNoteVersion(QStringLiteral("n1"), QStringLiteral("v2")));
    EXPECT_EQ(one.version, 2);
    // The body comes as a string holding JSON and is handed on as that same string, not parsed.
    EXPECT_EQ(one.contentDelta, QStringLiteral("{\"document\":{}}"));
}

TEST_F(NoteRepositoryReadsTest, ARestoreSendsTheExpectedVersionWhenKnownAndStoresOnlyWhatLanded)
{
    const QString path = QStringLiteral("/notes/n1/versions/v2/restore");
    // The first restore is refused for its version. It must come out as an error with the status
    // kept, and the version given, 4, must have gone out as the expected one.
    m_transport->once(HttpMethod::post, path, FakeTransport::Answer::json(Json{{"error", "version"}}, 409));
    const std::optional<ApiError> refused =
        failureOf(m_repository->restoreNoteVersion(QStringLiteral("n1"), QStringLiteral("v2"), 4));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->statusCode, 409);
    EXPECT_EQ(bodyOf(lastRequest(HttpMethod::post, path)), (Json{{"expected_version", 4}}));
    EXPECT_FALSE(stored("note", "n1")) << "a refused restore stores nothing";

    // The same path is answered a second time, now with the restored note. It gets a version of
    // its own, 6, and not the number of the version it was restored from.
    m_transport->once(HttpMethod::post, path,
                      FakeTransport::Answer::json(noteRow("n1", 6, "Plan, as before")));
    const Note restored =
        runToEnd(m_repository->restoreNoteVersion(QStringLiteral("n1"), QStringLiteral("v2"), std::nullopt));
    EXPECT_EQ(restored.version, 6);
    // With no version known the key is left out altogether, rather than sent as null, and the body
    // is still an object.
    EXPECT_EQ(bodyOf(lastRequest(HttpMethod::post, path)), Json::object());
    // The row is kept under two kinds, and a restore has to bring both up to date, or one of them
    // would go on holding the text from before it.
    for (const char *kind : {"note", "note_detail"}) {
        const std::optional<Json> row = stored(kind, "n1");
        ASSERT_TRUE(row) << kind;
        EXPECT_EQ(row->value("version", 0), 6) << kind;
    }
}

TEST_F(NoteRepositoryReadsTest, ADeleteWithoutAVersionSendsAnEmptyObject)
{
    m_cache->putOne(QStringLiteral("note"), QStringLiteral("n1"), noteRow("n1", 3, "Plan"));
    m_cache->putOne(QStringLiteral("note_detail"), QStringLiteral("n1"), noteRow("n1", 3, "Plan"));
    // The same delete is sent without a version and then with version 3. The rows are stored once,
    // ahead of both, so the checks after the loop speak for the two deletes together.
    for (const std::optional<qint64> version : {std::optional<qint64>(), std::optional<qint64>(3)}) {
        // A 204 has no body, so the delete has to succeed without anything to parse.
        m_transport->once(HttpMethod::del, QStringLiteral("/notes/n1"), FakeTransport::Answer::empty(204));
        runToEnd(m_repository->deleteNote(QStringLiteral("n1"), version));
        const Json expected = version ? Json{{"expected_version", *version}} : Json::object();
        EXPECT_EQ(bodyOf(lastRequest(HttpMethod::del, QStringLiteral("/notes/n1"))), expected);
    }
    EXPECT_FALSE(stored("note", "n1"));
    EXPECT_FALSE(stored("note_detail", "n1"));
}

TEST_F(NoteRepositoryReadsTest, ADaysFirstSavePointsTheDayAtTheDraftEvenWhenItFails)
{
    const QDate day(2026, 3, 5);
    Note draft = fromJson<Note>(noteRow("draft-5", 1, "March 5, 2026"));
    draft.isDailyNote = true;
    // The day is given in local time, and the path of the request must carry that same calendar
    // day, 2026-03-05.
    draft.dailyNoteDate = DateTime::local(2026, 3, 5);
    m_transport->once(HttpMethod::post, QStringLiteral("/notes/daily/2026-03-05"),
                      FakeTransport::Answer::json(Json{{"error", "no"}}, 422));
    EXPECT_TRUE(failureOf(m_repository->createDailyNote(draft)));
    // The post was refused with a 422, yet the day still leads to the draft's id. The link
    // therefore must not depend on the service's answer, so that opening the day again finds the
    // draft already begun.
    EXPECT_EQ(runToEnd(m_repository->journalDayNoteId(day)), QStringLiteral("draft-5"));
}

} // namespace
} // namespace quellory::testing
