/*
 * Checks how a page of service rows is merged into the cached rows, and the small row helpers used
 * around it. A merge changes the cached map in place and returns what is left to do: rows to
 * write, and ids that were deleted or are gone. Versions decide whether a page row wins, and a
 * pending mark keeps the cached row as it is. The later tests cover the carrying over of rich
 * text, the filters that sort rows into kinds, and the reading of versions.
 */
#include "core/store/collection_page.h"
#include "core/store/entity_cache.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Builds the map keyed by each row's own id. The id must be text, since get throws otherwise, and
// a repeated id would keep the last row.
CachedRows cachedOf(std::initializer_list<Json> rows)
{
    CachedRows cached;
    for (const Json &row : rows)
        cached[QString::fromStdString(row["id"].get<std::string>())] = CompactRow::of(row);
    return cached;
}

// An entry without data stands for a row the service has deleted.
PageEntry entry(const char *id, std::optional<qint64> version, std::optional<Json> data)
{
    return PageEntry{QString::fromLatin1(id), version, std::move(data)};
}

TEST(MergeCollectionPage, FollowsVersionsPendingMarksAndDeletes)
{
    // The same page merged from a borrowed list and from a handed-over one.
    for (const bool handedOver : {false, true}) {
        SCOPED_TRACE(handedOver);
        CachedRows cached = cachedOf({{{"id", "a"}, {"version", 5}, {"title", "new"}},
                                      {{"id", "b"}, {"version", 1}, {"title", "old"}},
                                      {{"id", "c"}, {"version", 2}},
                                      {{"id", "p"}, {"version", 1}, {"title", "local"}}});
        // Marks p, which is cached, and q, which is not, so that a pending row is met both with
        // server data and with a deletion.
        const std::map<QString, PendingMark> pending{{"p", {false, 1}}, {"q", {false, 2}}};
        std::vector<PageEntry> entries{
            entry("a", 4, Json{{"id", "a"}, {"version", 4}, {"title", "stale"}}), // older than cache: skipped
            entry("b", 2, Json{{"id", "b"}, {"version", 2}, {"title", "fresh"}}),
            entry("c", std::nullopt, std::nullopt),                                // deleted by the service
            entry("p", 3, Json{{"id", "p"}, {"version", 3}, {"title", "server"}}), // pending: shadow only
            entry("q", std::nullopt, std::nullopt)}; // pending and deleted: gone
        // The move hands the page over, so entries must not be read afterwards in that round; the
        // last check of the loop is skipped for this reason.
        const auto result =
            handedOver ? mergeCollectionPage(cached, std::move(entries), PageMergeMode::None, pending)
                       : mergeCollectionPage(cached, entries, PageMergeMode::None, pending);

        // Both c and q come without data. The unmarked c is reported as deleted and leaves the
        // cache, while q, being pending, is reported as gone instead.
        EXPECT_EQ(result.deleted, QStringList{"c"});
        EXPECT_EQ(result.gone, QStringList{"q"});
        // The two rows are b, whose version 2 beats the cached 1, and p. Entry a has version 4
        // against the cached 5 and is not written.
        EXPECT_EQ(result.rowsToWrite.size(), 2u);
        EXPECT_EQ((*result.rowsToWrite.at("b")->json())["title"], "fresh");
        EXPECT_EQ(result.rowsToWrite.at("b"), cached.at("b"))
            << "the written row is the cached one, not a copy";
        // For a pending row the two results differ on purpose: the server's version 3 goes to the
        // rows to write, while the cached row keeps the local title.
        EXPECT_EQ((*result.rowsToWrite.at("p")->json())["title"], "server");
        EXPECT_EQ((*cached.at("a")->json())["title"], "new");
        EXPECT_EQ((*cached.at("b")->json())["title"], "fresh");
        EXPECT_FALSE(cached.contains("c"));
        EXPECT_EQ((*cached.at("p")->json())["title"], "local");
        if (!handedOver) {
            EXPECT_EQ((*entries[1].data)["title"], "fresh") << "a borrowed page is left as it was";
        }
    }
}

TEST(MergeCollectionPage, CorruptedModeTrustsTheFirstEntryOfAnIdentifierOnly)
{
    // The cached version 9 is higher than both entries. In this mode it does not protect the row:
    // the first entry, version 3, replaces it, and the second entry for the same id, version 2, is
    // then ignored.
    CachedRows cached = cachedOf({{{"id", "a"}, {"version", 9}}});
    const auto result = mergeCollectionPage(
        cached,
        {entry("a", 3, Json{{"id", "a"}, {"version", 3}}), entry("a", 2, Json{{"id", "a"}, {"version", 2}})},
        PageMergeMode::Corrupted, {});
    EXPECT_EQ((*cached.at("a")->json())["version"], 3);
    EXPECT_EQ((*result.rowsToWrite.at("a")->json())["version"], 3);
}

TEST(CarryRichText, KeepsCachedPlainTextOnlyBesideARichBody)
{
    const Json rich{
        {"id", "n"}, {"version", 2}, {"content", "cached"}, {"content_delta", "[]"}, {"title", "t"}};
    const Json plain{{"id", "n"}, {"version", 2}, {"description", "cached"}};
    const Json incoming{
        {"id", "n"}, {"version", 2}, {"content", "server"}, {"description", "server"}, {"title", "u"}};

    // The presence of content_delta makes the cached content win over the server's. The cached row
    // has no description to keep, so the server's is taken, and the title is not plain text of the
    // body and follows the server.
    const Json fromRich = carryRichText(rich, incoming);
    EXPECT_EQ(fromRich["content"], "cached");
    EXPECT_EQ(fromRich["description"], "server");
    EXPECT_EQ(fromRich["title"], "u");
    // Without content_delta the cached description has no protection and the server's replaces it.
    EXPECT_EQ(carryRichText(plain, incoming)["description"], "server");

    // The stored text keeps the cached members' order, the service's new members after them.
    const Json withLocal{{"id", "n"},      {"version", 2}, {"content", "cached"}, {"content_delta", "[]"},
                         {"pinned", true}, {"title", "t"}};
    // The members are listed in another order than in the cached row, so the dump below shows
    // whose order is kept: title stays last among the cached members and the new icon follows it.
    const Json fromService{{"title", "u"}, {"id", "n"}, {"version", 2}, {"content", "server"}, {"icon", "x"}};
    EXPECT_EQ(
        carryRichText(withLocal, fromService).dump(),
        R"({"id":"n","version":2,"content":"cached","content_delta":"[]","pinned":true,"title":"u","icon":"x"})");
    // A rich body without cached plain text drops the service's.
    EXPECT_EQ(carryRichText(Json{{"id", "n"}, {"content_delta", "[]"}}, fromService).dump(),
              R"({"id":"n","content_delta":"[]","title":"u","version":2,"icon":"x"})");

    // A same-version page row goes through the carry.
    CachedRows cached = cachedOf({rich});
    // The page row has version 2, equal to the cached one. An equal version is not skipped as
    // stale; it is merged, and the cached content survives.
    mergeCollectionPage(cached, {entry("n", 2, incoming)}, PageMergeMode::None, {});
    EXPECT_EQ((*cached.at("n")->json())["content"], "cached");
}

TEST(RowFilters, SplitServiceRowsIntoCachedKinds)
{
    struct Case {
        Json row;
        bool activeTask, activeArea, activeNote, archivedNote, deleted;
    };
    // The filters look at separate fields. A null completed_at counts as not completed, an
    // archived daily note is neither an active nor an archived note, and deleted_at leaves the
    // active filters true, so callers have to test for deletion separately.
    const std::vector<Case> cases{
        {Json::object(), true, true, true, false, false},
        {{{"completed_at", "2026-01-01"}}, false, true, true, false, false},
        {{{"completed_at", nullptr}}, true, true, true, false, false},
        {{{"archived_at", "2026-01-01"}}, true, false, false, true, false},
        {{{"archived_at", "x"}, {"is_daily_note", true}}, true, false, false, false, false},
        {{{"is_scratch_pad", true}}, true, true, false, false, false},
        {{{"is_daily_note", false}}, true, true, true, false, false},
        {{{"deleted_at", "x"}}, true, true, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row.dump());
        EXPECT_EQ(isActiveTask(c.row), c.activeTask);
        EXPECT_EQ(isActiveArea(c.row), c.activeArea);
        EXPECT_EQ(isActiveNote(c.row), c.activeNote);
        EXPECT_EQ(isArchivedNote(c.row), c.archivedNote);
        EXPECT_EQ(isDeletedRow(c.row), c.deleted);
    }
}

TEST(VersionOfJson, ReadsNumbersTruncatedAndNothingElse)
{
    // A fraction is cut off, so 4.9 gives 4. The text "4" is not converted, and an array gives no
    // version instead of an error.
    const std::vector<std::pair<Json, std::optional<qint64>>> cases{{{{"version", 4}}, 4},
                                                                    {{{"version", 4.9}}, 4},
                                                                    {{{"version", "4"}}, std::nullopt},
                                                                    {{{"version", nullptr}}, std::nullopt},
                                                                    {Json::object(), std::nullopt},
                                                                    {Json::array(), std::nullopt}};
    for (const auto &[row, expected] : cases)
        EXPECT_EQ(versionOfJson(row), expected) << row.dump();
}

} // namespace
} // namespace quellory
