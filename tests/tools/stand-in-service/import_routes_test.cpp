// The stand-in service's import batches: what an imported item brings along into the user's data.

#include "tests/tools/stand-in-service/service_api_fixture.h"

namespace quellory {
namespace {

// Signs up one user for each test, who sends the batches and owns the rows read back.
class ImportRoutesTest : public ServiceApiFixture {
protected:
    void SetUp() override
    {
        // Overriding SetUp replaces the fixture's version, so it has to be called by hand, and
        // before signUp.
        ServiceApiFixture::SetUp();
        ada = signUp("ada@example.com");
    }
    // Sends items of one kind and returns their results, which the tests read by the item's
    // position in the batch.
    json batch(const char *kind, json items)
    {
        const HttpResult answer =
            callAs("POST", QStringLiteral("/imports/batch"), ada,
                   {{"source", "ticktick-csv"}, {"entity_type", kind}, {"items", std::move(items)}});
        // A batch answers 200 even when an item is skipped; what happened to each item is in its
        // own outcome.
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        return bodyOf(answer).at("results");
    }
    // Reads the store directly, so the checks see what was saved and not what a route chooses to
    // show.
    std::vector<nlohmann::ordered_json> rows(const char *kind)
    {
        return service.entities().all(QString::fromLatin1(kind),
                                      QString::fromStdString(ada.user.at("id").get<std::string>()));
    }
    // The names of the tags linked to the item, in link order.
    std::vector<std::string> tagsOf(const std::string &type, const std::string &id)
    {
        std::vector<std::string> names;
        const json links = bodyOf(callAs("GET", QStringLiteral("/tags/associations"), ada));
        for (const json &link : links.at("associations")) {
            if (link.at("entity_type") != type || link.at("entity_id") != id)
                continue;
            // A link holds just the tag's identifier, so the name is looked up among the stored
            // tags. A link to a tag that is not stored adds no name.
            for (const auto &tag : rows("tags"))
                if (tag.at("id").get<std::string>() == link.at("tag_id").get<std::string>())
                    names.push_back(tag.at("name").get<std::string>());
        }
        return names;
    }

    Session ada;
};

// Tags travel by name: an existing tag is used whatever its case, a missing one is made once.
TEST_F(ImportRoutesTest, ATaskOrNoteIsLinkedToTheTagsItNames)
{
    // Created with a capital, so the expected names show that the user's own spelling survives the
    // import.
    ASSERT_EQ(callAs("POST", QStringLiteral("/tags"), ada, {{"name", "Family"}}).status, 201);
    const json tasks = batch("task", json::array({{{"external_id", "1"},
                                                   {"id", "t1"},
                                                   {"title", "Call mum"},
                                                   {"tag_names", {"family", " errands", "Errands"}}}}));
    EXPECT_EQ(tasks[0].at("outcome"), "created");
    EXPECT_EQ(tasks[0].at("tags_not_added"), json::array());
    // Three names give two links: "family" finds "Family", " errands" is trimmed and made, and
    // "Errands" then finds that new tag.
    EXPECT_EQ(tagsOf("task", "t1"), (std::vector<std::string>{"Family", "errands"}));
    batch("note",
          json::array(
              {{{"external_id", "n"}, {"id", "n1"}, {"title", "Recipes"}, {"tag_names", {"Errands"}}}}));
    EXPECT_EQ(tagsOf("note", "n1"), (std::vector<std::string>{"errands"}));
    EXPECT_EQ(rows("tags").size(), 2u);
    // Expects 2, one use by the task and one by the note; the task naming the tag twice counts
    // once.
    for (const auto &tag : rows("tags"))
        if (tag.at("name") == "errands")
            EXPECT_EQ(tag.at("usage_count"), 2);
    // Tag names are not kept on the item itself.
    EXPECT_FALSE(service.entities()
                     .get(QStringLiteral("tasks"),
                          QString::fromStdString(ada.user.at("id").get<std::string>()), QStringLiteral("t1"))
                     .contains("tag_names"));
}

// An imported area named as one the user has adds no second area: its projects go into that one.
TEST_F(ImportRoutesTest, AnAreaTheUserHasByNameTakesTheImportedProjects)
{
    ASSERT_EQ(callAs("POST", QStringLiteral("/areas"), ada, {{"id", "a-mine"}, {"name", "Work"}}).status,
              201);
    // "work " differs from "Work" in case and a trailing space, and still counts as the same name,
    // so "a-new" is not stored.
    const json areas =
        batch("area", json::array({{{"external_id", "w"}, {"id", "a-new"}, {"name", "work "}},
                                   {{"external_id", "h"}, {"id", "a-home"}, {"name", "Home"}}}));
    EXPECT_EQ(areas[0].at("outcome"), "skipped");
    EXPECT_EQ(areas[0].at("reason"), "already_imported");
    EXPECT_EQ(areas[1].at("outcome"), "created");
    // A later batch still refers to "a-new", so the service must remember between requests that it
    // stands for "a-mine". The second project checks that a newly made area keeps its own
    // identifier.
    batch("project",
          json::array({{{"external_id", "p"}, {"id", "p1"}, {"name", "Launch"}, {"area_id", "a-new"}},
                       {{"external_id", "q"}, {"id", "p2"}, {"name", "Garden"}, {"area_id", "a-home"}}}));

    std::vector<std::string> areaNames;
    for (const auto &area : rows("areas"))
        areaNames.push_back(area.at("name").get<std::string>());
    EXPECT_EQ(areaNames, (std::vector<std::string>{"Work", "Home"}));
    const auto projects = rows("projects");
    // Stops on a wrong count, because the lines below index both projects.
    ASSERT_EQ(projects.size(), 2u);
    EXPECT_EQ(projects[0].at("area_id"), "a-mine");
    EXPECT_EQ(projects[1].at("area_id"), "a-home");
}

} // namespace
} // namespace quellory
