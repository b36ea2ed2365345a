/*
 * Derives two values from the state of the areas list and compares them with tables of cases: the
 * id of the journal's area, and whether the journal still has to wait. Each case has its own
 * container with the areas fixed to one state, so nothing is loaded and no result carries over
 * from the case before.
 */
#include "core/items/organisation/organisation_data.h"

#include "platform/providers/provider_container.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

// Returned as a shared pointer to const, the form in which the list holds its areas.
std::shared_ptr<const AreaWithProjects> area(const char *id, bool system)
{
    AreaWithProjects made;
    made.id = QString::fromLatin1(id);
    made.name = made.id;
    made.isSystem = system;
    return std::make_shared<const AreaWithProjects>(std::move(made));
}

TEST(JournalAreaId, TheFirstSystemAreaOrNone)
{
    using Areas = AsyncValue<AreaWithProjectsList>;
    // With several system areas the order of the list decides: work is skipped, journal is taken
    // and diary is never reached.
    const struct {
        const char *name;
        Areas areas;
        std::optional<QString> expected;
    } cases[] = {
        {"several system areas", Areas::data({area("work", false), area("journal", true), area("diary", true)}),
         u"journal"_qs},
        {"no system area", Areas::data({area("work", false)}), std::nullopt},
        {"not loaded", Areas::loading(), std::nullopt},
        {"failed without a list", Areas::fromError(std::make_exception_ptr(std::runtime_error("offline"))),
         std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the container that uses it, so it is destroyed after it.
        VirtualScheduler scheduler;
        ProviderContainer container(scheduler, {areasWithProjectsProvider.overrideWithValue(c.areas)});
        EXPECT_EQ(container.read(journalAreaIdProvider), c.expected);
    }
}

// The journal waits for the areas' first list, and only for that: a reload or a failure that keeps
// the list does not send it back to its loading list.
TEST(JournalAreaPending, TrueUntilTheAreasFirstHaveAList)
{
    using Areas = AsyncValue<AreaWithProjectsList>;
    // Used as a case of its own and as the earlier list that a reload or a failure keeps.
    const Areas loaded = Areas::data({area("journal", true)});
    const auto failure = std::make_exception_ptr(std::runtime_error("offline"));
    const struct {
        const char *name;
        Areas areas;
        bool pending;
    } cases[] = {
        {"first load running", Areas::loading(), true},
        {"first load failed", Areas::fromError(failure), true},
        {"loaded", loaded, false},
        {"loaded, no areas", Areas::data({}), false},
        {"reloading", Areas::loading().withPrevious(loaded), false},
        {"reload failed", Areas::fromError(failure).withPrevious(loaded), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualScheduler scheduler;
        ProviderContainer container(scheduler, {areasWithProjectsProvider.overrideWithValue(c.areas)});
        // Having a list is what counts, not what is in it: a loaded list without areas ends the
        // wait too.
        EXPECT_EQ(container.read(journalAreaPendingProvider), c.pending);
    }
}

} // namespace
} // namespace quellory
