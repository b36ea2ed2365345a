/*
 * Checks how a queued request is tied to stored rows: which entity and row types an endpoint
 * touches, which patch its body or action gives those rows, and whether an operation survives
 * being written to an outbox row and read back.
 */
#include "core/sync/outbox/queued_operation.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using Kind = QueuedOperationKind;

struct ClassifyCase {
    const char *method;
    const char *endpoint;
    std::optional<Json> body;
    std::optional<Kind> kind; // nothing: no target
    const char *entityId;
    QStringList rowTypes;
    std::optional<Json> actionPatch;
};

TEST(ClassifyQueuedEndpoint, MapsEndpointsToEntitiesAndEffects)
{
    const Json withId{{"id", "n1"}};
    // A create takes its id from the body, so a missing or empty id gives no target, while edits,
    // deletes and actions take it from the path. Method case and the query are ignored: "put
    // /tasks/t1?x=1" is an edit of "t1". Archiving a note also covers its note_archived row, but
    // unarchiving and pinning do not. A pin without the flag, or an action with extra path parts,
    // still finds its entity but carries no patch.
    const std::vector<ClassifyCase> cases{
        {"POST", "/tasks", withId, Kind::Create, "n1", {"task"}, {}},
        {"POST", "/tasks", Json{{"title", "no id"}}, {}, "", {}, {}},
        {"POST", "/tasks", Json{{"id", ""}}, {}, "", {}, {}},
        {"POST", "/notes/daily/2026-01-02", withId, Kind::Create, "n1", {"note_detail"}, {}},
        {"put", "/tasks/t1?x=1", Json::object(), Kind::Edit, "t1", {"task"}, {}},
        {"PATCH", "/notes/n2", {}, Kind::Edit, "n2", {"note", "note_detail", "note_archived"}, {}},
        {"DELETE", "/notes/n2", {}, Kind::Delete, "n2", {"note", "note_detail", "note_archived"}, {}},
        {"POST", "/tasks/t1", {}, Kind::Action, "t1", {"task"}, {}},
        {"POST", "/tasks/t1/complete", {}, Kind::Action, "t1", {"task"}, Json{{"completed", true}}},
        {"POST",
         "/goals/g/uncomplete",
         {},
         Kind::Action,
         "g",
         {"goal"},
         Json{{"status", "active"}, {"completed", false}}},
        {"POST",
         "/notes/n/archive",
         {},
         Kind::Action,
         "n",
         {"note", "note_detail", "note_archived"},
         Json{{"archived", true}}},
        {"POST",
         "/notes/n/unarchive",
         {},
         Kind::Action,
         "n",
         {"note", "note_detail"},
         Json{{"archived", false}}},
        {"POST", "/projects/p/archive/extra", {}, Kind::Action, "p", {"project"}, {}},
        // A queued pin patches the stored rows with its flag.
        {"POST",
         "/notes/n/pin",
         Json{{"is_pinned", true}},
         Kind::Action,
         "n",
         {"note", "note_detail"},
         Json{{"is_pinned", true}}},
        {"POST",
         "/notes/n/pin",
         Json{{"is_pinned", false}},
         Kind::Action,
         "n",
         {"note", "note_detail"},
         Json{{"is_pinned", false}}},
        {"POST", "/notes/n/pin", Json::object(), Kind::Action, "n", {"note", "note_detail"}, {}},
        {"PUT", "/tasks", Json::object(), {}, "", {}, {}},
        {"PUT", "/favorites/f", Json::object(), {}, "", {}, {}},
        {"PUT", "/users/me/preferences", Json::object(), {}, "", {}, {}},
        {"DELETE", "/", {}, {}, "", {}, {}},
    };
    for (const ClassifyCase &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.endpoint);
        const auto target = classifyQueuedEndpoint(c.method, c.endpoint, c.body);
        // An assertion that ends the test, because the lines below read both optionals and may do
        // so only when they agree.
        ASSERT_EQ(target.has_value(), c.kind.has_value());
        if (!target)
            continue;
        EXPECT_EQ(target->kind, *c.kind);
        EXPECT_EQ(target->entityId, QString::fromLatin1(c.entityId));
        EXPECT_EQ(target->rowTypes, c.rowTypes);
        EXPECT_EQ(target->actionPatch, c.actionPatch);
    }
}

TEST(RowPatch, DropsTheGuardAndStampsFlagChanges)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC);
    // The flags themselves do not stay in the patch: completed true turns into completed_at with
    // the given time, and archived false turns into a null archived_at, which clears the stamp.
    // expected_version guards the request and is no column value, so it is dropped.
    const Json patch = rowPatchFor(
        Json{{"title", "x"}, {"expected_version", 3}, {"completed", true}, {"archived", false}}, now);
    EXPECT_EQ(patch, (Json{{"title", "x"}, {"completed_at", "2023-11-14T22:13:20.123Z"}, {"archived_at", nullptr}}));
    // A flag that is not a boolean is left as it is.
    EXPECT_EQ(rowPatchFor(Json{{"completed", "soon"}}, now), (Json{{"completed", "soon"}}));
    // A body that is no object yields an empty patch instead of an error.
    EXPECT_EQ(rowPatchFor(Json(nullptr), now), Json::object());
}

TEST(OutboxRow, ReadsBackWhatItWrites)
{
    QueuedOperation operation{"op", "key", "update_tasks", "/tasks/t?a=1", "PUT", Json{{"title", "t"}},
                              QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC), 2, true};
    // Run with and without a body, since a missing one has to come back as missing.
    for (const auto &body : {std::optional<Json>(Json{{"title", "t"}}), std::optional<Json>()}) {
        operation.body = body;
        SqlRow row;
        for (const auto &[column, value] : outboxRowOf(operation))
            row.insert(column, value);
        // An extra column that outboxRowOf does not supply here; reading must accept it and still
        // return an equal operation.
        row.insert(QStringLiteral("seq"), 7);
        EXPECT_EQ(queuedOperationFromRow(row), operation);
    }
    // With only op_id present the row cannot be rebuilt, and the reader throws instead of
    // returning a half-filled operation.
    SqlRow broken;
    broken.insert(QStringLiteral("op_id"), QStringLiteral("op"));
    EXPECT_THROW(queuedOperationFromRow(broken), std::runtime_error);
}

} // namespace
} // namespace quellory
