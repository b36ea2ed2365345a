// The organisation and person repositories and mutations against the stand-in service over loopback
// HTTP: the cached collections, write-through, version checks, offline writes and refusals.

#include "features/people/public/people_lists.h"
#include "features/people/public/people_mutations.h"
#include "features/people/people_repository.h"
#include "features/tasks/public/detail_seams.h"
#include "tests/features/organisation/organisation_service_fixture.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Builds a container whose providers use the fixture's client, so lists, repositories and
// mutations all reach the same service. Tests change records directly in m_service to play another
// device, or go through the container to play this one.
class PeopleServiceTest : public OrganisationServiceTest {
protected:
    PeopleServiceTest()
    {
        // Member initialisers run before the constructor's body, so m_queue already exists here.
        // The client and the test share the one object, which lets a test arm it later.
        m_client->addInterceptor(m_queue);
        // The window's container: the people list feeds the active people.
        std::vector<Override> overrides{apiClientProvider.overrideWithValue(m_client),
                                        collectionReadContextProvider.overrideWithValue(readContext())};
        for (auto &override : peopleOverrides())
            overrides.push_back(std::move(override));
        m_container = std::make_unique<ProviderContainer>(m_scheduler, std::move(overrides));
    }

    // Both repositories are read from the container, so they are built on the overridden client
    // and read context.
    std::shared_ptr<OrganizationRepository> organizations() { return container().read(organizationRepositoryProvider); }
    std::shared_ptr<PersonRepository> people() { return container().read(personRepositoryProvider); }

    // Gives the names in the list's own order, archived records included, so a comparison checks
    // positions too.
    QStringList listedOrganizations()
    {
        QStringList names;
        for (const auto &held : container().notifier(organizationsProvider).current())
            names << held->name;
        return names;
    }
    // Reads what the list holds at this moment without waiting, so a mutation has to be run to its
    // end first.
    QStringList listedPeople()
    {
        QStringList names;
        for (const auto &held : container().notifier(peopleProvider).current())
            names << held->name;
        return names;
    }
    // Loads both lists from the service (both are kept while the container lives).
    void loadLists()
    {
        // The && means that the people are first read here once the organisations have a value. A
        // failed ASSERT leaves only this helper, and the calling test goes on with lists that are
        // not loaded.
        ASSERT_TRUE(settle([&] {
            return container().read(organizationsProvider).hasValue() && container().read(peopleProvider).hasValue();
        }));
    }

    // The path must match exactly, and each matching request adds one entry. An empty result
    // therefore means that no such request was sent, and a list of one proves that there was just
    // one.
    QStringList queriesOf(const QString &method, const QString &path) const
    {
        QStringList queries;
        for (const LoggedRequest &request : m_service.requestLog()) {
            if (request.method == method && request.path == path)
                queries << request.query;
        }
        return queries;
    }

    // Set armed just before the write that should be queued instead of answered; the row handed
    // over for that write can then be read from queuedRow.
    std::shared_ptr<OutboxNextWrite> m_queue = std::make_shared<OutboxNextWrite>();
};

TEST_F(PeopleServiceTest, ListsComeWithArchivedRecordsAndTheOrganizationName)
{
    add("organizations", {{"id", "o1"}, {"name", "North"}});
    add("organizations", {{"id", "o2"}, {"name", "Old"}, {"archived_at", "2026-01-02T00:00:00.000Z"}});
    add("people", {{"id", "p1"}, {"name", "Ada"}, {"organization_id", "o1"}});
    loadLists();
    EXPECT_EQ(listedOrganizations(), (QStringList{QStringLiteral("North"), QStringLiteral("Old")}));
    const auto person = container().notifier(peopleProvider).find(QStringLiteral("p1"));
    ASSERT_TRUE(person);
    // The person was added with an organisation identifier alone, so the name must have been
    // joined in on the way to the list.
    EXPECT_EQ(person->organizationName, QStringLiteral("North"));
    // One request that includes the archived records is enough: the active and archived views
    // below are both cut from the same list, one organisation each.
    EXPECT_EQ(queriesOf(QStringLiteral("GET"), QStringLiteral("/organizations")),
              QStringList{QStringLiteral("include_archived=true")});
    EXPECT_EQ(container().read(activeOrganizationsProvider).size(), 1u);
    EXPECT_EQ(container().read(archivedOrganizationsProvider).size(), 1u);
    EXPECT_EQ(container().read(peopleByOrgProvider(QStringLiteral("o1"))).size(), 1u);
}

TEST_F(PeopleServiceTest, RepositoryCallsWriteThroughAndFailAsApiErrors)
{
    add("organizations", {{"id", "o1"}, {"name", "North"}});
    // Nothing has been fetched yet, so the cached read finds nothing, and the next check shows
    // that it did not ask the service instead.
    EXPECT_EQ(runToEnd(organizations()->readCached(QStringLiteral("o1"))), std::nullopt);
    EXPECT_TRUE(queriesOf(QStringLiteral("GET"), QStringLiteral("/organizations/o1")).isEmpty());

    const Organization archived = runToEnd(organizations()->archive(QStringLiteral("o1")));
    EXPECT_TRUE(archived.archivedAt);
    const auto cached = runToEnd(organizations()->readCached(QStringLiteral("o1")));
    ASSERT_TRUE(cached);
    // The cache holds the record as the service answered it, with the version raised by the
    // archive, and not the state before the call.
    EXPECT_EQ(cached->version, archived.version);

    // The version from the archive's answer has to be named here, and it travels in the query. The
    // delete also empties the cached copy, as the read further down shows.
    runToEnd(organizations()->remove(QStringLiteral("o1"), archived.version));
    EXPECT_EQ(queriesOf(QStringLiteral("DELETE"), QStringLiteral("/organizations/o1")),
              QStringList{QStringLiteral("expected_version=%1").arg(archived.version)});
    EXPECT_TRUE(writesSent().contains(QStringLiteral("DELETE /organizations/o1 ")));
    EXPECT_EQ(runToEnd(organizations()->readCached(QStringLiteral("o1"))), std::nullopt);

    const Organization restored = runToEnd(organizations()->restore(QStringLiteral("o1")));
    // The restore writes its answer to the cache again, after the delete had removed the record
    // from it.
    EXPECT_TRUE(runToEnd(organizations()->readCached(restored.id)));

    // The writes above have moved the record past version 1, so naming that version is refused as
    // a conflict.
    EXPECT_EQ(apiFailureOf(organizations()->remove(QStringLiteral("o1"), 1)).statusCode, 409);
    // The armed failure is used up by one request. The first read gets 503, and the second reaches
    // the service, which answers 404 because p9 was never added.
    failNext("GET", "/people/p9");
    EXPECT_EQ(apiFailureOf(people()->get(QStringLiteral("p9"))).statusCode, 503);
    EXPECT_EQ(apiFailureOf(people()->get(QStringLiteral("p9"))).statusCode, 404);
}

TEST_F(PeopleServiceTest, CreatingAPersonListsTheFullRecord)
{
    add("organizations", {{"id", "o1"}, {"name", "North"}});
    loadLists();
    CreatePersonRequest request;
    request.name = QStringLiteral("Ada");
    request.organizationId = QStringLiteral("o1");
    const Person created = runToEnd(container().notifier(personMutationsProvider).create(request));
    // The request names no identifier, so one is made on the way; 36 characters is the length of a
    // UUID with its hyphens (32 digits and 4 hyphens).
    EXPECT_EQ(created.id.size(), 36);
    const auto listed = container().notifier(peopleProvider).find(created.id);
    ASSERT_TRUE(listed);
    // The create answers a plain Person, which has no organisation name, so the listed record must
    // have been completed beyond that answer.
    EXPECT_EQ(listed->organizationName, QStringLiteral("North"));
    EXPECT_EQ(listedPeople(), QStringList{QStringLiteral("Ada")});
    EXPECT_EQ(container().read(activePeopleProvider).size(), 1u);
}

TEST_F(PeopleServiceTest, AnOfflineCreateStaysListedWithItsOwnIdentifier)
{
    loadLists();
    // The lists are loaded first, so the create adds to a list that already has its value.
    m_queue->armed = true;
    CreateOrganizationRequest request;
    request.name = QStringLiteral("North");
    const Organization local = runToEnd(container().notifier(organizationMutationsProvider).create(request));
    // No answer from the service supplies a version here, so the local record begins at 1, the
    // same number a record without a version reads as.
    EXPECT_EQ(local.version, 1);
    EXPECT_EQ(listedOrganizations(), QStringList{QStringLiteral("North")});
    // The record returned to the caller and the one in the list must share an identifier, or later
    // edits of the returned one would not find the listed one.
    EXPECT_EQ(container().notifier(organizationsProvider).current().front()->id, local.id);
}

// A queued create hands the outbox the record as listed, so that the list read again from the store
// while the create waits still shows it (the request's body alone lacks the record's times).
TEST_F(PeopleServiceTest, AnOfflineCreateQueuesTheListedRecordAsItsRow)
{
    loadLists();
    m_queue->armed = true;
    CreateOrganizationRequest organization;
    organization.name = QStringLiteral("North");
    const Organization localOrganization =
        runToEnd(container().notifier(organizationMutationsProvider).create(organization));
    // The optional has to be checked before it is dereferenced below; ASSERT ends the test here if
    // nothing was queued.
    ASSERT_TRUE(m_queue->queuedRow);
    // Parsing is itself part of the check, since fromJson throws for an organisation without its
    // creation time. A row made from the request's body alone would fail here.
    const Organization queuedOrganization = fromJson<Organization>(*m_queue->queuedRow);
    EXPECT_EQ(queuedOrganization.id, localOrganization.id);
    EXPECT_EQ(queuedOrganization.name, QStringLiteral("North"));

    m_queue->armed = true;
    // Without the reset the organisation's row would still be there and could satisfy the check
    // for the person's row.
    m_queue->queuedRow.reset();
    CreatePersonRequest person;
    person.name = QStringLiteral("Ada");
    const Person localPerson = runToEnd(container().notifier(personMutationsProvider).create(person));
    ASSERT_TRUE(m_queue->queuedRow);
    const PersonWithOrg queuedPerson = fromJson<PersonWithOrg>(*m_queue->queuedRow);
    EXPECT_EQ(queuedPerson.id, localPerson.id);
    EXPECT_EQ(queuedPerson.name, QStringLiteral("Ada"));
}

TEST_F(PeopleServiceTest, AStaleUpdateShowsTheServiceCopyAndStillFails)
{
    add("organizations", {{"id", "o1"}, {"name", "North"}});
    loadLists();
    // Someone else renamed it meanwhile.
    m_service.entities().update(QStringLiteral("organizations"), m_userId, QStringLiteral("o1"),
                                {{"name", "North Star"}});
    // The request names no expected version. The mutation takes it from the listed record, which
    // is now one change behind the service.
    UpdateOrganizationRequest request;
    request.name = QStringLiteral("Mine");
    EXPECT_EQ(apiFailureOf(container().notifier(organizationMutationsProvider).update(QStringLiteral("o1"), request))
                  .statusCode,
              409);
    // The list shows neither the old name nor the refused one, but the copy the service holds.
    // Taking over that copy also brings its version, which the second attempt depends on.
    EXPECT_EQ(listedOrganizations(), QStringList{QStringLiteral("North Star")});

    // With the version it now holds, the same change goes through.
    const Organization saved =
        runToEnd(container().notifier(organizationMutationsProvider).update(QStringLiteral("o1"), request));
    // The same request object is sent again unchanged, so the version taken over after the
    // conflict is all that makes the difference.
    EXPECT_EQ(saved.name, QStringLiteral("Mine"));
    EXPECT_EQ(listedOrganizations(), QStringList{QStringLiteral("Mine")});
}

TEST_F(PeopleServiceTest, ARefusedDeleteOrArchivePutsThePersonBack)
{
    add("people", {{"id", "p1"}, {"name", "Ada"}});
    add("people", {{"id", "p2"}, {"name", "Bo"}});
    loadLists();
    // The notifier belongs to the container, so it is held by reference and the same one serves
    // every call in this test.
    auto &mutations = container().notifier(personMutationsProvider);
    failNext("DELETE", "/people/p2");
    EXPECT_EQ(apiFailureOf(mutations.remove(QStringLiteral("p2"))).statusCode, 503);
    // Bo comes back in the first place and is not appended after Ada, so undoing the removal must
    // restore the position too.
    EXPECT_EQ(listedPeople(), (QStringList{QStringLiteral("Bo"), QStringLiteral("Ada")}));

    failNext("POST", "/people/p1/archive");
    EXPECT_EQ(apiFailureOf(mutations.archive(QStringLiteral("p1"))).statusCode, 503);
    // The archive time set ahead of the answer has to be taken back when the service refuses.
    EXPECT_FALSE(container().notifier(peopleProvider).find(QStringLiteral("p1"))->archivedAt);

    // The failure armed above has been used up, so the same call now succeeds, and one person
    // moves to the archived view while the other stays active.
    runToEnd(mutations.archive(QStringLiteral("p1")));
    EXPECT_EQ(container().read(archivedPeopleProvider).size(), 1u);
    EXPECT_EQ(container().read(activePeopleProvider).size(), 1u);
}

// The list takes the version an archive or a restore answered, so what the user does next names the
// version the service holds and is not refused as a conflict.
TEST_F(PeopleServiceTest, AnEditOrDeleteAfterArchiveAndRestoreIsNotAConflict)
{
    add("organizations", {{"id", "o1"}, {"name", "North"}});
    add("people", {{"id", "p1"}, {"name", "Ada"}});
    loadLists();
    auto &people = container().notifier(personMutationsProvider);
    // Each of these two calls raises the version at the service. An edit that still named the
    // version from the first load would be refused with 409.
    runToEnd(people.archive(QStringLiteral("p1")));
    runToEnd(people.unarchive(QStringLiteral("p1")));
    UpdatePersonRequest rename;
    rename.name = QStringLiteral("Ada L.");
    // An update yields a value when the service has answered and nothing when the write was
    // queued, so this also proves that the edit was really sent.
    EXPECT_TRUE(runToEnd(people.update(QStringLiteral("p1"), rename)));
    // Reads the service's own record and not the list, which would show the new name even before
    // the service had it.
    EXPECT_EQ(
        m_service.entities().get(QStringLiteral("people"), m_userId, QStringLiteral("p1")).value("name", ""),
        "Ada L.");

    auto &organizations = container().notifier(organizationMutationsProvider);
    runToEnd(organizations.archive(QStringLiteral("o1")));
    // The delete directly follows the archive, so it has to name the version that the archive
    // answered.
    runToEnd(organizations.remove(QStringLiteral("o1")));
    EXPECT_FALSE(
        m_service.entities().current(QStringLiteral("organizations"), m_userId, QStringLiteral("o1")));
}

// A change made elsewhere reaches the lists when the sync refreshes the people and organisation groups.
TEST_F(PeopleServiceTest, TheGroupsRefreshBringTheServicesChangesIntoTheLists)
{
    add("organizations", {{"id", "o1"}, {"name", "North"}});
    add("people", {{"id", "p1"}, {"name", "Ada"}});
    loadLists();
    RefreshRegistry registry;
    registerPeopleLists(registry);
    // Both changes go straight into the service's store and pass by the client, so the loaded
    // lists know nothing of them until the refresh.
    m_service.entities().update(QStringLiteral("people"), m_userId, QStringLiteral("p1"),
                                {{"name", "Ada L."}});
    m_service.entities().update(QStringLiteral("organizations"), m_userId, QStringLiteral("o1"),
                                {{"name", "South"}});
    // Every refresher registered for either group is run and must report success. With nothing
    // registered the loop would pass silently, so the names compared below are what shows that the
    // lists were read again.
    for (InvalidationGroup group : {InvalidationGroup::people, InvalidationGroup::organizations}) {
        for (const GroupRefresher &refresh : registry.groupRefreshers(group))
            EXPECT_TRUE(runToEnd(refresh(container(), {})));
    }
    EXPECT_EQ(listedPeople(), QStringList{QStringLiteral("Ada L.")});
    EXPECT_EQ(listedOrganizations(), QStringList{QStringLiteral("South")});
}

// The list takes the version an update answered even when reading the full person again fails, so
// the next edit names the version the service holds and is not set aside as a conflict.
TEST_F(PeopleServiceTest, AnEditAfterAnUpdateWhoseReadAgainFailedIsNotAConflict)
{
    add("people", {{"id", "p1"}, {"name", "Ada"}});
    loadLists();
    auto &mutations = container().notifier(personMutationsProvider);
    // The rule names GET alone, so the update itself gets through and just the reading of the full
    // person afterwards times out. It is cleared before the second edit.
    m_service.faults().arm(FaultRule{.kind = FaultKind::RequestTimeout,
                                     .count = 0,
                                     .method = QStringLiteral("GET"),
                                     .path = QStringLiteral("/people/p1")});
    UpdatePersonRequest rename;
    rename.name = QStringLiteral("Ada L.");
    // The update counts as done although the read after it failed, because the service has already
    // accepted the change.
    EXPECT_TRUE(runToEnd(mutations.update(QStringLiteral("p1"), rename)));
    m_service.faults().clear();
    // The person starts at version 1 and the rename makes it 2. The list can have this number only
    // from the update's answer, as the read that followed gave nothing.
    EXPECT_EQ(container().notifier(peopleProvider).find(QStringLiteral("p1"))->version, 2);

    UpdatePersonRequest phone;
    phone.phone = QStringLiteral("+44 20 7946 0000");
    EXPECT_TRUE(runToEnd(mutations.update(QStringLiteral("p1"), phone)));
    const Json served = m_service.entities().get(QStringLiteral("people"), m_userId, QStringLiteral("p1"));
    // Both edits must be present in the service's record: the second one carried the phone alone
    // and may not undo the name.
    EXPECT_EQ(served.value("name", ""), "Ada L.");
    EXPECT_EQ(served.value("phone", ""), "+44 20 7946 0000");
}

TEST_F(PeopleServiceTest, APersonUpdateReadsThePersonAgainAndAQueuedOneKeepsTheLocalCopy)
{
    add("organizations", {{"id", "o2"}, {"name", "South"}});
    add("people", {{"id", "p1"}, {"name", "Ada"}});
    loadLists();
    auto &mutations = container().notifier(personMutationsProvider);
    UpdatePersonRequest move;
    move.organizationId = QStringLiteral("o2");
    EXPECT_TRUE(runToEnd(mutations.update(QStringLiteral("p1"), move)));
    // The request holds just the identifier o2, and a change applied locally keeps the old name,
    // so "South" proves that the person was read again.
    EXPECT_EQ(container().notifier(peopleProvider).find(QStringLiteral("p1"))->organizationName,
              QStringLiteral("South"));

    m_queue->armed = true;
    UpdatePersonRequest rename;
    rename.name = QStringLiteral("Ada L.");
    // A queued write has no answer to return, hence the empty result; the list keeps the locally
    // changed copy.
    EXPECT_EQ(runToEnd(mutations.update(QStringLiteral("p1"), rename)), std::nullopt);
    EXPECT_EQ(listedPeople(), QStringList{QStringLiteral("Ada L.")});

    UpdatePersonRequest unknown;
    // An identifier that is not in the list throws, even when the request would change nothing.
    EXPECT_ANY_THROW(runToEnd(mutations.update(QStringLiteral("nobody"), unknown)));
}

TEST_F(PeopleServiceTest, AttendeeEmailsAreSavedOnlyForPeopleWithoutOne)
{
    // Ada has no primary address but does have an extra one, which is enough to count as having an
    // address.
    add("people", {{"id", "p1"}, {"name", "Ada"}, {"additional_emails", Json::array({"ada@x.org"})}});
    add("people", {{"id", "p2"}, {"name", "Bo"}});
    loadLists();
    auto &mutations = container().notifier(personMutationsProvider);
    // This copy of the list is taken before any address is saved and is handed to every call
    // below, so in it Bo stays without an address.
    const auto people = container().notifier(peopleProvider).current();
    // An empty result means that nothing failed. It is the same for a person who was skipped, as
    // here, and for one who was saved, as below, so the list has to be checked to tell them apart.
    EXPECT_EQ(runToEnd(mutations.saveAttendeeEmail(people, {QStringLiteral("p1"), QStringLiteral("a@y.org")})),
              std::nullopt);
    EXPECT_EQ(runToEnd(mutations.saveAttendeeEmail(people, {QStringLiteral("p2"), QStringLiteral("bo@y.org")})),
              std::nullopt);
    EXPECT_EQ(container().notifier(peopleProvider).find(QStringLiteral("p2"))->email, QStringLiteral("bo@y.org"));
    // Ada's primary address is still unset, which shows that she was skipped.
    EXPECT_EQ(container().notifier(peopleProvider).find(QStringLiteral("p1"))->email, std::nullopt);

    // The capture has to exist before the call that fails, or the message would be logged without
    // being seen.
    LogCapture log;
    failNext("PUT", "/people/p2");
    // The older copy of the list still shows Bo without an address, so the call goes on to send
    // the write that the armed failure refuses.
    const auto failed =
        runToEnd(mutations.saveAttendeeEmail(people, {QStringLiteral("p2"), QStringLiteral("bo2@y.org")}));
    ASSERT_TRUE(failed);
    // The failure is returned as a value instead of thrown, and it carries the pair, so a caller
    // can tell which address was not saved.
    EXPECT_EQ(failed->pair.email, QStringLiteral("bo2@y.org"));
    EXPECT_TRUE(log.contains(QStringLiteral("[PersonMutations] Saving an email failed: ")));
}

} // namespace
} // namespace quellory::testing
