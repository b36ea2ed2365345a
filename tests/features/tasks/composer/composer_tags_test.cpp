/*
 * Drives the composer's tag picking against a fake create service and a fake composer, and checks
 * which section survives a change of project. A test sets how the service answers, runs
 * addComposerTag to its end, then reads the toasts, the tag ids and the number of writes on the
 * composer. The service is shared between the fixture and the create function handed to the code
 * under test, so a change to its network field takes effect on the next create. The section test
 * uses neither fake and calls sectionInProject directly over a table.
 */
#include "ui/actions/composer_tags.h"

#include "core/api/api_error.h"
#include "core/api/error_presentation.h"
#include "core/model/record_json.h"
#include "platform/http/http_error.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <functional>

namespace quellory {
namespace {

using testing::runToEnd;

// Chooses how FakeCreate answers: online gives the tag, queuesEverything gives an empty optional,
// and the other three throw an ApiError each of its own kind.
enum class Network { online, offline, queuesEverything, rejects, garbles };

// The server's answer to each successful create, whatever name was asked for. Tests that expect a
// new tag therefore look for the id t9.
const Json kCreatedTag = {
    {"id", "t9"},           {"name", "Work"},
    {"color", nullptr},     {"sort_order", 0},
    {"usage_count", 0},     {"created_at", "2026-01-05T10:00:00.000Z"},
    {"updated_at", "2026-01-05T10:00:00.000Z"}, {"version", 1},
};

// Used both by the fake and by the expected toast of the rejected case, so the two texts come from
// the same error and cannot drift apart.
ApiError rejection()
{
    ApiError error(ApiError::messageForStatus(422, Json{{"message", "Tag name already taken."}}));
    error.statusCode = 422;
    return error;
}

// The tag mutations' create as the composer meets it: offline it fails for lack of a network (the
// create is never left in the outbox), or answers none when the request was kept there after all.
class FakeCreate {
public:
    Network network = Network::online;
    std::vector<CreateTagRequest> sent;
    // Runs in the middle of a create, after the request is recorded and before the answer is
    // chosen, which lets a test change the composer while the call is under way.
    std::function<void()> whileSending;

    // Static, with the service passed by value, so that the coroutine's own frame holds a
    // reference and the fake lives until the task has finished.
    static QCoro::Task<std::optional<Tag>> create(std::shared_ptr<FakeCreate> self, CreateTagRequest request)
    {
        self->sent.push_back(request);
        if (self->whileSending)
            self->whileSending();
        if (self->network == Network::queuesEverything)
            co_return std::nullopt;
        if (self->network == Network::offline)
            throw ApiError::fromHttpFailure(HttpError(HttpErrorKind::connectionError, QStringLiteral("down")));
        if (self->network == Network::rejects)
            throw rejection();
        // The detail given here is not what the user reads: the failure test expects the general
        // ApiError::unreadableMessage instead.
        if (self->network == Network::garbles)
            throw ApiError::unreadableResponse(QStringLiteral("TagRepository.createTag: \"name\" is required"));
        co_return fromJson<Tag>(kCreatedTag);
    }
};

class FakeComposer : public ComposerTagTarget {
public:
    bool shown = true;
    QStringList ids;
    int stateChanges = 0;
    QStringList toasts;

    bool isShown() const override { return shown; }
    void showErrorToast(const QString &message) override { toasts.append(message); }
    QStringList tagIds() const override { return ids; }
    void setTagIds(const QStringList &newIds) override
    {
        ids = newIds;
        // Counts writes, not differences. A call with an unchanged list would raise it too, so a
        // count that stays put proves that setTagIds was not called.
        ++stateChanges;
    }
};

class ComposerTags : public ::testing::Test {
protected:
    std::shared_ptr<FakeCreate> service = std::make_shared<FakeCreate>();
    // Holds the service that existed when the fixture was built. Tests change that object's fields
    // and must not assign a new one to service, or this function would go on using the old one.
    CreateTagNow mutations = [fake = service](CreateTagRequest request) {
        return FakeCreate::create(fake, std::move(request));
    };
    std::shared_ptr<FakeComposer> composer = std::make_shared<FakeComposer>();

    void add(TagPick pick) { runToEnd(addComposerTag(composer, mutations, std::move(pick))); }
};

TEST_F(ComposerTags, CreatingATagAsksForTheTypedName)
{
    const std::optional<Tag> tag = runToEnd(createTagOrExplainOffline(composer, mutations, QStringLiteral("Work")));
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->id, QStringLiteral("t9"));
    ASSERT_EQ(service->sent.size(), 1u);
    EXPECT_EQ(service->sent.front().name, QStringLiteral("Work"));
    // No colour was chosen, so the request must leave it unset instead of sending a default.
    EXPECT_FALSE(service->sent.front().color);
    EXPECT_TRUE(composer->toasts.isEmpty());
}

TEST_F(ComposerTags, TagCreatedOfflineIsExplainedAndNotAdded)
{
    service->network = Network::offline;
    add({QString(), QStringLiteral("Errands")});

    EXPECT_EQ(composer->toasts,
              QStringList{QStringLiteral("Could not create #Errands while offline. Add it again once you are back online.")});
    // The toast alone is not enough: a tag that failed to be created has no id, so neither the
    // list nor the write count may move.
    EXPECT_TRUE(composer->ids.isEmpty());
    EXPECT_EQ(composer->stateChanges, 0);
}

TEST_F(ComposerTags, FailuresGiveOneToastAndNoTag)
{
    struct Case {
        const char *what;
        Network network;
        QString toast;
    };
    // The second case throws nothing, as the create answers an empty optional, and yet must read
    // to the user exactly like being offline.
    const Case cases[] = {
        {"offline", Network::offline, offlineTagCreateMessage(QStringLiteral("Home"))},
        {"kept in the outbox anyway", Network::queuesEverything, offlineTagCreateMessage(QStringLiteral("Home"))},
        {"rejected", Network::rejects, ErrorPresentation::fromApiError(rejection()).message},
        {"unreadable answer", Network::garbles, QString::fromLatin1(ApiError::unreadableMessage)},
    };
    for (const Case &c : cases) {
        // Each case gets a new composer, otherwise the toasts of earlier cases would add up and
        // the one-toast check would fail.
        composer = std::make_shared<FakeComposer>();
        // A tag already present shows that a failure leaves the list as it was and does not clear
        // it.
        composer->ids = {QStringLiteral("keep")};
        service->network = c.network;
        add({QString(), QStringLiteral("Home")});
        EXPECT_EQ(composer->toasts, QStringList{c.toast}) << c.what;
        EXPECT_EQ(composer->ids, QStringList{QStringLiteral("keep")}) << c.what;
    }
}

TEST_F(ComposerTags, PickedTagsJoinTheComposerOnce)
{
    add({QStringLiteral("t1"), QStringLiteral("Home")});
    // The same id again must not even cause a write: the count stays at 1 after two picks.
    add({QStringLiteral("t1"), QStringLiteral("Home")});
    EXPECT_EQ(composer->ids, QStringList{QStringLiteral("t1")});
    EXPECT_EQ(composer->stateChanges, 1);
    EXPECT_TRUE(service->sent.empty());

    // An empty id means that the tag does not exist yet, so this pick goes through the create and
    // comes back as t9. Picking t9 by its id afterwards is a duplicate, which leaves two ids, two
    // writes and one request.
    add({QString(), QStringLiteral("Work")});
    add({QStringLiteral("t9"), QStringLiteral("Work")});
    EXPECT_EQ(composer->ids, (QStringList{QStringLiteral("t1"), QStringLiteral("t9")}));
    EXPECT_EQ(composer->stateChanges, 2);
    EXPECT_EQ(service->sent.size(), 1u);
}

TEST_F(ComposerTags, ClosingTheComposerDuringTheCreateLeavesItAlone)
{
    struct Case {
        const char *what;
        Network network;
        bool destroy;
    };
    const Case cases[] = {
        {"closed, created", Network::online, false},
        {"closed, offline", Network::offline, false},
        {"closed, rejected", Network::rejects, false},
        {"destroyed, created", Network::online, true},
        {"destroyed, offline", Network::offline, true},
    };
    for (const Case &c : cases) {
        composer = std::make_shared<FakeComposer>();
        // A second reference, so the fake can still be read after the fixture's pointer has been
        // reset.
        std::shared_ptr<FakeComposer> watched = composer;
        service->network = c.network;
        // Captures this iteration's locals by reference, so it must be set anew before each
        // create, as every pass of the loop does.
        service->whileSending = [&] {
            watched->shown = false;
            if (c.destroy)
                composer.reset();
        };
        runToEnd(addComposerTag(composer, mutations, {QString(), QStringLiteral("Late")}));
        // Even the failures stay silent here: an offline or rejected create that would give a
        // toast on a shown composer gives none once shown is false.
        EXPECT_TRUE(watched->toasts.isEmpty()) << c.what;
        EXPECT_TRUE(watched->ids.isEmpty()) << c.what;
        EXPECT_EQ(watched->stateChanges, 0) << c.what;
    }
}

TEST(SectionInProject, KeepsOnlyASectionOfTheChosenProject)
{
    const auto section = [](QString id, QString project) {
        Section value;
        value.id = std::move(id);
        value.projectId = std::move(project);
        return value;
    };
    // s1 belongs to pA and s2 to pB, so pairing s1 with pB stands for a task whose project was
    // changed.
    const std::vector<Section> loaded = {section("s1", "pA"), section("s2", "pB")};
    const QString s1 = QStringLiteral("s1");
    const QString pA = QStringLiteral("pA");
    const QString pB = QStringLiteral("pB");
    struct Case {
        const char *what;
        std::optional<QString> sectionId;
        std::optional<QString> projectId;
        std::optional<std::vector<Section>> sections;
        std::optional<QString> expected;
    };
    // A missing list differs from a list without the section. With no list s1 is kept even for pB,
    // as nothing can disprove it, while s7 is dropped because the loaded list lacks it. An empty
    // section id or a missing project gives no section, list or not.
    const Case cases[] = {
        {"in the project", s1, pA, loaded, s1},
        {"moved to another project", s1, pB, loaded, std::nullopt},
        {"unknown section", QStringLiteral("s7"), pA, loaded, std::nullopt},
        {"list not loaded yet", s1, pB, std::nullopt, s1},
        {"no section", std::nullopt, pA, loaded, std::nullopt},
        {"empty section", QString(), pA, std::nullopt, std::nullopt},
        {"no project", s1, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sectionInProject(c.sectionId, c.projectId, c.sections), c.expected) << c.what;
}

} // namespace
} // namespace quellory
