#include "features/organisation/public/entity_tags_cache.h"
#include "tests/features/organisation/organisation_service_fixture.h"

namespace quellory {
namespace {

using testing::OrganisationServiceTest;
using testing::runToEnd;

using EntityTagsServiceTest = OrganisationServiceTest;

// Over loopback HTTP: the links the service lists become the index, and their rows are stored as
// the service sent them.
TEST_F(EntityTagsServiceTest, RefreshReadsTheServiceLinks)
{
    const char *kind = "entity_tag_associations";
    add(kind, {{"entity_type", "task"}, {"entity_id", "P"}, {"tag_id", "A"}});
    add(kind, {{"entity_type", "note"}, {"entity_id", "Q"}, {"tag_id", "B"}});
    add(kind, {{"entity_type", "task"}, {"entity_id", "P"}, {"tag_id", "C"}});

    EXPECT_TRUE(runToEnd(container().notifier(entityTagsCacheProvider).silentRefresh()));
    const EntityTagIndex expected{{"note:Q", {"B"}}, {"task:P", {"A", "C"}}};
    EXPECT_EQ(*container().read(entityTagsCacheProvider), expected);

    const auto stored = m_cache->snapshotNow(QStringLiteral("entity_tag_association"));
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->size(), 3u);
    EXPECT_TRUE(stored->front().contains("id")) << "a stored link keeps its own id";
}

} // namespace
} // namespace quellory
