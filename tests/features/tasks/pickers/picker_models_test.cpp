// The pickers' models over their data: the tag picker's toggles saved one after another and taken
// back when refused, a tag made from the search text; the trigger popups' rows and highlight; the
// title field's trigger controller relaying keys; and the location picker's short wait for a
// project ranking and the "@" search's pause before it asks the service, in virtual time.

#include "core/api/api_providers.h"
#include "features/organisation/public/project_ranking.h"
#include "features/organisation/public/tag_collections.h"
#include "features/organisation/public/tag_mutations.h"
#include "core/items/organisation/organisation_data.h"
#include "core/items/lookups/item_lookups.h"
#include "features/tasks/public/inline_trigger_controller.h"
#include "features/tasks/pickers/location_picker_model.h"
#include "features/tasks/public/mention_search.h"
#include "features/tasks/pickers/tag_picker_model.h"
#include "features/tasks/pickers/trigger_popup_model.h"
#include "platform/http/fake_transport.h"
#include "tests/features/organisation/organisation_service_fixture.h"
#include "ui/toast/toast_controller.h"

#include <QSignalSpy>

#include <stdexcept>

namespace quellory::testing {
namespace {

// Saves that take 10 ms of virtual time each and may be refused.
struct SaveLog {
    // Set by TagPickersTest::picker. recordSave follows this pointer without a check, so it needs
    // a scheduler before the first save.
    Scheduler *scheduler = nullptr;
    QStringList calls;
    // The first save gets number 1, so 0 in refuse refuses none.
    int started = 0;
    int refuse = 0; // the save with this number fails
};

// Logs a start and an end around the sleep, so the order of the entries shows whether two saves
// overlapped. The ids are taken by value because a reference might be gone when the coroutine
// resumes; the log is a pointer and has to outlive the save.
QCoro::Task<> recordSave(SaveLog *log, QStringList ids)
{
    // The number is taken before the sleep, since another save could raise the counter in the
    // meantime.
    const int number = ++log->started;
    log->calls << QStringLiteral("start ") + ids.join(QLatin1Char(','));
    co_await log->scheduler->sleep(std::chrono::milliseconds(10));
    log->calls << QStringLiteral("end ") + ids.join(QLatin1Char(','));
    // The refusal comes after the end entry, so a refused save takes its full time and shows in
    // the log like the others.
    if (number == log->refuse)
        throw std::runtime_error("refused");
}

// A row without a label gives an empty text and is not skipped, so positions here match row
// numbers.
QStringList labelsOf(const QVariantList &rows)
{
    QStringList labels;
    for (const QVariant &row : rows)
        labels << row.toMap().value(QStringLiteral("label")).toString();
    return labels;
}

// Tags are added to the service first and are there for the pickers once load has refreshed the
// provider. Ticks are saved through recordSave, while creating a tag goes through the tag mutation
// notifier, so its request can be seen among the writes.
class TagPickersTest : public OrganisationServiceTest {
protected:
    // Returns the id from the service's answer, which the tests compare with the selected ids.
    QString addTag(const QString &name)
    {
        return QString::fromStdString(
            add("tags", {{"name", name.toStdString()}, {"sort_order", m_added++}}).at("id").get<std::string>());
    }
    // The ASSERT leaves only this function: after a failed refresh the test is marked as failed
    // but still runs on.
    void load() { ASSERT_TRUE(runToEnd(container().notifier(tagsProvider).silentRefresh())); }
    QString toast()
    {
        const auto &current = container().notifier(toastControllerProvider).current();
        return current ? current->message : QString();
    }
    // The ports capture the fixture, so a picker must not outlive it. The picker starts with the
    // ids in selected ticked; by default there are none.
    std::unique_ptr<TagPickerModel> picker(QStringList selected = {})
    {
        m_saves.scheduler = &m_scheduler;
        TagPickerModel::Ports ports;
        ports.save = [this](QStringList ids) { return recordSave(&m_saves, std::move(ids)); };
        ports.create = [this](CreateTagRequest request) {
            return container().notifier(tagMutationsProvider).createTag(std::move(request), true);
        };
        ports.shown = [] { return true; };
        return std::make_unique<TagPickerModel>(container(), std::move(selected), std::move(ports));
    }
    // Brings one save to its end: 10 ms is the sleep in recordSave, and the microtasks then let
    // the end be logged and the next waiting save start. Two waiting saves therefore need two
    // calls.
    void advanceSaves()
    {
        m_scheduler.advance(std::chrono::milliseconds(10));
        m_scheduler.runMicrotasks();
    }

    SaveLog m_saves;
    // Tags are listed by their sort order: each one made comes after the last.
    int m_added = 0;
};

// The selection changes at once on each toggle, while the saves behind it wait in a queue. A
// refused save takes back its own toggle and shows a toast.
TEST_F(TagPickersTest, QuickTogglesAreSavedOneAfterAnotherAndARefusedOneIsTakenBack)
{
    const QString a = addTag(QStringLiteral("Alpha"));
    const QString b = addTag(QStringLiteral("Beta"));
    load();
    auto tags = picker();
    ASSERT_EQ(labelsOf(tags->rows()), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));

    tags->activate(0);
    tags->activate(1);
    EXPECT_EQ(tags->selectedIds(), (QStringList{a, b})) << "both show at once";
    m_scheduler.runMicrotasks();
    EXPECT_EQ(m_saves.calls, QStringList{QStringLiteral("start ") + a}) << "the second waits for the first";
    advanceSaves();
    advanceSaves();
    // Each save carries the whole selection as it stood after its toggle, first a, then a and b.
    // If both ran at once, the shorter list could arrive last and lose b.
    EXPECT_EQ(m_saves.calls, (QStringList{QStringLiteral("start ") + a, QStringLiteral("end ") + a,
                                          QStringLiteral("start ") + a + QLatin1Char(',') + b,
                                          QStringLiteral("end ") + a + QLatin1Char(',') + b}));

    // Two saves are done by now, so number 3 is the untick that follows.
    m_saves.refuse = 3;
    tags->activate(0);
    EXPECT_EQ(tags->selectedIds(), QStringList{b});
    m_scheduler.runMicrotasks();
    advanceSaves();
    // The id is added again at the end, giving b, a; the earlier order a, b does not come back.
    EXPECT_EQ(tags->selectedIds(), (QStringList{b, a})) << "the refused untick is shown ticked again";
    EXPECT_FALSE(toast().isEmpty());
}

TEST_F(TagPickersTest, ANewNameIsHighlightedAsTheCreateRowAndEnterMakesAndTicksIt)
{
    addTag(QStringLiteral("Work"));
    load();
    auto tags = picker();
    QSignalSpy cleared(tags.get(), &TagPickerModel::searchCleared);

    tags->setQuery(QStringLiteral("work"));
    EXPECT_EQ(labelsOf(tags->rows()), QStringList{QStringLiteral("Work")}) << "another case offers no create row";
    // The leading "#" is not taken as part of the name, so this still finds the existing tag, and
    // without a create row there are no colours to choose.
    tags->setQuery(QStringLiteral("#Work"));
    EXPECT_FALSE(tags->colorRowShown());

    // "Wo" first fills the list with the existing tag; the next query has to replace that row and
    // put the highlight on the create row.
    tags->setQuery(QStringLiteral("Wo"));
    tags->setQuery(QStringLiteral("Errands"));
    EXPECT_EQ(tags->status(), QStringLiteral("list"));
    EXPECT_EQ(labelsOf(tags->rows()), QStringList{QStringLiteral("Errands")});
    EXPECT_TRUE(tags->colorRowShown());
    EXPECT_EQ(tags->highlight(), 0);
    tags->chooseColor(QStringLiteral("#995C74"));
    tags->chooseHighlighted();
    EXPECT_TRUE(tags->busy());
    // A second Enter while the first create is still running; the count of POST requests below
    // shows that it was ignored.
    tags->chooseHighlighted();
    ASSERT_TRUE(settle([&] { return !tags->busy(); }));
    // Also guards the first() calls on the selection further down.
    ASSERT_EQ(tags->selectedIds().size(), 1);
    // After a create the model empties its own query and tells the field through searchCleared, so
    // both start the next search blank.
    EXPECT_EQ(tags->query(), QString());
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_FALSE(tags->colorRowShown());
    int creates = 0;
    for (const QString &write : writesSent())
        creates += write.startsWith(QStringLiteral("POST /tags")) ? 1 : 0;
    EXPECT_EQ(creates, 1) << "Enter while the create runs does nothing";
    EXPECT_TRUE(writesSent().last().contains(QStringLiteral("#995C74")));
    m_scheduler.runMicrotasks();
    // The new tag is ticked through the same saving as a toggle, under the id it got from the
    // service.
    EXPECT_EQ(m_saves.calls, QStringList{QStringLiteral("start ") + tags->selectedIds().first()});
    advanceSaves();

    // A name of 101 characters gets no create row, so with no match either the list is empty and
    // says so.
    tags->setQuery(QString(101, QLatin1Char('q')));
    EXPECT_EQ(tags->status(), QStringLiteral("empty"));
    EXPECT_EQ(tags->emptyText(), QStringLiteral("No tag matches that."));
}

// The popup holds at most eight of the 33 tags made here and keeps them in their sort order. The
// highlight, not the order, points out the best match.
TEST_F(TagPickersTest, TheTagPopupShowsEightAndHighlightsTheBestMatch)
{
    // Padded to two digits, so the names run from "tag 01" to "tag 30".
    for (int i = 1; i <= 30; ++i)
        addTag(QStringLiteral("tag %1").arg(i, 2, 10, QLatin1Char('0')));
    addTag(QStringLiteral("Work"));
    addTag(QStringLiteral("homework"));
    addTag(QStringLiteral("wor"));
    load();

    TriggerPopupModel popup(container(), TriggerPopupModel::Kind::tag, QString());
    EXPECT_EQ(popup.rows().size(), 8);
    // A create row would come after the tags, so the last label shows that there is none.
    EXPECT_EQ(labelsOf(popup.rows()).last(), QStringLiteral("tag 08")) << "no create row for an empty query";

    popup.setQuery(QStringLiteral("wor"));
    EXPECT_EQ(labelsOf(popup.rows()),
              (QStringList{QStringLiteral("Work"), QStringLiteral("homework"), QStringLiteral("wor")}));
    // The three matches stay in the order they were made, and the highlight goes to the exact name
    // "wor" at index 2 although two others stand before it.
    EXPECT_EQ(popup.highlight(), 2);
    popup.moveDown();
    EXPECT_EQ(popup.highlight(), 0) << "down on the last row wraps to the first";

    QSignalSpy created(&popup, &TriggerPopupModel::tagCreateChosen);
    popup.setQuery(QStringLiteral("Errands"));
    EXPECT_EQ(labelsOf(popup.rows()), QStringList{QStringLiteral("Create \"#Errands\"")});
    popup.chooseHighlighted();
    ASSERT_EQ(created.count(), 1);
    // The signal carries the bare name, without the "#" and the words of the row's label.
    EXPECT_EQ(created.first().first().toString(), QStringLiteral("Errands"));
}

TEST_F(TagPickersTest, TheTriggerControllerRelaysKeysCutsTheTriggerAndStaysClosedAfterEscape)
{
    const QString work = addTag(QStringLiteral("Work"));
    addTag(QStringLiteral("Workshop"));
    load();
    InlineTriggerController field(container());
    // The tag and priority triggers have to be switched on by the owner, unlike "@", which the
    // mention test opens without this.
    field.setProperty("tagEnabled", true);
    field.setProperty("priorityEnabled", true);
    QSignalSpy edited(&field, &InlineTriggerController::textEdited);
    QSignalSpy tagged(&field, &InlineTriggerController::tagChosen);
    QSignalSpy prioritised(&field, &InlineTriggerController::priorityChosen);

    // The number is the caret position. At 9 it stands at the end of the text, right behind
    // "#wor".
    field.update(QStringLiteral("Plan #wor"), 9);
    ASSERT_TRUE(qobject_cast<TriggerPopupModel *>(field.popup()));
    EXPECT_EQ(field.popupWidth(), 280);
    // False hands the key back to the field, so letters are still typed while the popup is open.
    EXPECT_FALSE(field.handleKey(Qt::Key_A));
    // Down and then Up bring the highlight back to the first row, so Tab chooses "Work" and not
    // "Workshop".
    EXPECT_TRUE(field.handleKey(Qt::Key_Down));
    EXPECT_TRUE(field.handleKey(Qt::Key_Up));
    EXPECT_TRUE(field.handleKey(Qt::Key_Tab));
    ASSERT_EQ(tagged.count(), 1);
    EXPECT_EQ(tagged.first().first().toString(), work);
    ASSERT_EQ(edited.count(), 1);
    // The trigger "#wor" is cut out and the space before it stays; the caret lands at 5, where the
    // "#" stood.
    EXPECT_EQ(edited.first().at(0).toString(), QStringLiteral("Plan "));
    EXPECT_EQ(edited.first().at(1).toInt(), 5);
    EXPECT_FALSE(field.popup());

    field.update(QStringLiteral("Plan #w"), 7);
    ASSERT_TRUE(field.popup());
    EXPECT_TRUE(field.handleKey(Qt::Key_Escape));
    EXPECT_FALSE(field.popup());
    field.update(QStringLiteral("Plan #wo"), 8);
    EXPECT_FALSE(field.popup()) << "Escape keeps that trigger closed";
    // Takes the caret to the start, away from the trigger, and then back with the text unchanged.
    field.update(QStringLiteral("Plan #wo"), 0);
    field.update(QStringLiteral("Plan #wo"), 8);
    EXPECT_FALSE(field.popup()) << "also when the caret comes back to it";
    // Removing the "#" from the text makes the controller forget the Escape, so the one typed next
    // counts as a new trigger.
    field.update(QStringLiteral("Plan "), 5);
    field.update(QStringLiteral("Plan #"), 6);
    EXPECT_TRUE(field.popup()) << "a trigger typed again opens";
    field.handleKey(Qt::Key_Escape);
    field.update(QStringLiteral("Plan "), 5);
    field.update(QStringLiteral("Plan !"), 6);
    // This pointer is used through the following updates, which relies on the controller keeping
    // one model while the same trigger is being typed.
    auto *priority = qobject_cast<PriorityPickerModel *>(field.popup());
    ASSERT_TRUE(priority);
    EXPECT_EQ(priority->highlight(), 0);
    // "m" finds Medium, the second of the rows High, Medium and Low.
    field.update(QStringLiteral("Plan !m"), 7);
    EXPECT_EQ(priority->highlight(), 1);
    field.update(QStringLiteral("Plan !mx"), 8);
    EXPECT_EQ(priority->highlight(), 1) << "a query that matches nothing keeps the highlight";
    // From index 1 the first Up goes to 0 and the second wraps to 2; the Down further on wraps
    // back to 0, which Return then chooses.
    field.handleKey(Qt::Key_Up);
    field.handleKey(Qt::Key_Up);
    EXPECT_EQ(priority->highlight(), 2) << "up from High wraps to Low";
    field.handleKey(Qt::Key_Down);
    field.handleKey(Qt::Key_Return);
    ASSERT_EQ(prioritised.count(), 1);
    EXPECT_EQ(prioritised.first().first().toInt(), int(TaskPriority::high));
    EXPECT_EQ(edited.last().at(0).toString(), QStringLiteral("Plan "));
}

// The location picker over a fixed area tree, with rankings answered by a fake transport.
class LocationPickerTest : public ::testing::Test {
protected:
    // Projects get their name from their id, so a label such as "Project p3" tells which one a row
    // stands for.
    static std::shared_ptr<const AreaWithProjects> area(const char *id, const char *name, QStringList projects)
    {
        auto a = std::make_shared<AreaWithProjects>();
        a->id = QString::fromUtf8(id);
        a->name = QString::fromUtf8(name);
        for (const QString &projectId : projects) {
            auto p = std::make_shared<ProjectWithSubprojects>();
            p->id = projectId;
            p->name = QStringLiteral("Project ") + projectId;
            a->projects.push_back(p);
        }
        return a;
    }
    // Below the Inbox row this tree gives seven rows in all: Work at 1, p1 and p2 at 2 and 3, Home
    // at 4, p3 and p4 at 5 and 6.
    static AreaWithProjectsList tree()
    {
        return {area("a1", "Work", {QStringLiteral("p1"), QStringLiteral("p2")}),
                area("a2", "Home", {QStringLiteral("p3"), QStringLiteral("p4")})};
    }
    // Takes turns between the scheduler's microtasks and Qt's events, since an answer may need
    // both to arrive. It gives up after 500 rounds and returns the last state, so a condition that
    // is not met cannot hang the test.
    template <typename Done> bool settle(Done done)
    {
        for (int i = 0; i < 500 && !done(); ++i) {
            scheduler.runMicrotasks();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        return done();
    }
    // Waits until the ranking request is held by the transport, then lets virtual time pass before
    // releasing it, so the answer comes delayMs after the question. A touch, when asked for,
    // happens before that time starts to run.
    void rankingAfter(int delayMs, LocationPickerModel &picker, bool touchedFirst)
    {
        settle([&] { return transport->heldCount() == 1; });
        if (touchedFirst)
            picker.userInteracted();
        scheduler.advance(std::chrono::milliseconds(delayMs));
        transport->releaseAll();
        // This condition is never true, so the full 500 rounds run. That gives an answer which
        // should be ignored every chance to change the rows before they are checked.
        settle([] { return false; });
    }

    // Members are destroyed from last to first, so the container goes before the client, the
    // transport and the scheduler it was built with.
    VirtualScheduler scheduler;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> client = std::make_shared<HttpClient>(transport);
    LogCapture log;
    // Both area lists are ready values, so a picker has its rows as soon as it is built. The
    // ranking is fetched through the client and can therefore be delayed.
    ProviderContainer container{scheduler,
                                {apiClientProvider.overrideWithValue(client),
                                 canRankProjectsProvider.overrideWith([](Ref &) { return true; }),
                                 destinationAreasProvider.overrideWithValue(AsyncValue<AreaWithProjectsList>::data(tree())),
                                 areasWithProjectsProvider.overrideWithValue(AsyncValue<AreaWithProjectsList>::data(tree()))}};
    const ProjectRankingRequest request{QStringLiteral("task"), QStringLiteral("t1")};
};

// Built for an item in p3, the picker starts on that project's row. A query filters the rows and
// moves the highlight to the best one that is left.
TEST_F(LocationPickerTest, TheCurrentProjectIsHighlightedAndTheQueryFindsTheBestRow)
{
    LocationPickerModel picker(container, TaskLocation{QStringLiteral("a2"), QStringLiteral("p3")}, std::nullopt);
    const QStringList labels = labelsOf(picker.rows());
    ASSERT_EQ(labels.size(), 7);
    EXPECT_EQ(labels[5], QStringLiteral("Project p3"));
    EXPECT_EQ(picker.highlight(), 5) << "the sixth row, the item's project";
    EXPECT_TRUE(picker.rows()[5].toMap().value(QStringLiteral("selected")).toBool());
    EXPECT_EQ(picker.scrollTarget(0, 100, 500), 0) << "never above the top";

    picker.setQuery(QStringLiteral("work"));
    EXPECT_EQ(labelsOf(picker.rows()).first(), QStringLiteral("Work")) << "the Inbox row is hidden";
    EXPECT_EQ(picker.highlight(), 0);
    picker.setQuery(QStringLiteral("nothing like it"));
    EXPECT_EQ(picker.status(), QStringLiteral("empty"));
    QSignalSpy chosen(&picker, &LocationPickerModel::chosen);
    // The list is empty, so there is no highlighted row and Enter must not report a location.
    picker.chooseHighlighted();
    EXPECT_EQ(chosen.count(), 0);

    // A location with neither area nor project is the Inbox, which is row 0.
    LocationPickerModel inbox(container, TaskLocation{}, std::nullopt);
    EXPECT_EQ(inbox.highlight(), 0);
    EXPECT_TRUE(inbox.rows()[0].toMap().value(QStringLiteral("selected")).toBool());
}

// Without an Inbox row the others move up by one, so Work is row 0 and p3 row 4. The three calls
// tick a1 beside p3, untick p3 and untick a1, and each report holds the whole selection, not just
// the change.
TEST_F(LocationPickerTest, PickManyTicksAndUnticksRowsAndReportsEachSelection)
{
    std::vector<AreaProjectSelection> reports;
    LocationPickerModel picker(container, AreaProjectSelection{{}, {QStringLiteral("p3")}},
                               [&](AreaProjectSelection selection) { reports.push_back(selection); });
    // A copy from before the toggles; the last check asks the picker for its rows again to see the
    // new state.
    const QVariantList rows = picker.rows();
    ASSERT_EQ(labelsOf(rows).first(), QStringLiteral("Work")) << "no Inbox row";
    EXPECT_EQ(picker.highlight(), 0) << "the highlight stays on the first row";
    EXPECT_TRUE(rows[4].toMap().value(QStringLiteral("selected")).toBool()) << "p3 is ticked";

    picker.activate(0);
    picker.activate(4);
    picker.activate(0);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], (AreaProjectSelection{{QStringLiteral("a1")}, {QStringLiteral("p3")}}));
    EXPECT_EQ(reports[1], (AreaProjectSelection{{QStringLiteral("a1")}, {}}));
    EXPECT_EQ(reports[2], (AreaProjectSelection{{}, {}}));
    EXPECT_FALSE(picker.rows()[0].toMap().value(QStringLiteral("selected")).toBool());
}

// The three rows of the table vary one thing at a time: in time and untouched reorders, 400 ms is
// too late, and a touch before an answer at 100 ms keeps the rows as they are.
TEST_F(LocationPickerTest, ARankingReordersOnlyWhenItComesWithin300MsAndBeforeTheUserTouchesThePicker)
{
    const Json reply = Json::parse(R"({"available": true, "suggested_project_id": "p3",
        "projects": [{"project_id": "p3", "nearby_count": 3, "nearby": [{"title": "Water the roses"}]}]})");
    struct Case {
        int delayMs;
        bool touchedFirst;
        bool reordered;
    };
    const Case cases[] = {{100, false, true}, {400, false, false}, {100, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.delayMs << " ms, touched " << c.touchedFirst);
        // Drops the ranking of the case before; if that were still there, no request would go out
        // for the transport to hold.
        container.invalidate(projectRankingProvider);
        // Set up before the picker exists, because building the picker is what leads to the
        // request. The answer stays held until rankingAfter releases it.
        transport->once(HttpMethod::get, QStringLiteral("/graph/project-ranking"), FakeTransport::Answer::json(reply).held());
        LocationPickerModel picker(container, TaskLocation{QStringLiteral("a1"), std::nullopt}, request);
        EXPECT_EQ(picker.highlight(), 1) << "the item's area";
        rankingAfter(c.delayMs, picker, c.touchedFirst);
        const QVariantList rows = picker.rows();
        const QStringList labels = labelsOf(rows);
        // The suggested project p3 brings its area along: Home moves to row 1 below the Inbox, and
        // p3 follows at row 2.
        EXPECT_EQ(labels[1], c.reordered ? QStringLiteral("Home") : QStringLiteral("Work"));
        if (c.reordered) {
            const QVariantMap suggested = rows[2].toMap();
            EXPECT_TRUE(suggested.value(QStringLiteral("suggested")).toBool());
            // The hint takes its number from nearby_count and its example from the title in the
            // nearby list, which holds one entry although the count is 3.
            EXPECT_EQ(suggested.value(QStringLiteral("hint")).toString(),
                      QStringLiteral("3 similar items are here, like \"Water the roses\""));
            // The highlight goes with the item's area to its new row; kept at index 1 it would now
            // point to Home, and Enter would choose the wrong place.
            EXPECT_EQ(labels[picker.highlight()], QStringLiteral("Work")) << "the current location again";
        } else {
            EXPECT_EQ(picker.highlight(), 1);
        }
    }
}


// The "@" search over a fake transport, in virtual time.
class MentionSearchTest : public ::testing::Test {
protected:
    // Without an alias the field is sent as JSON null, as for a result found by its own name.
    static nlohmann::ordered_json result(const char *id, const char *kind, const char *name,
                                         nlohmann::ordered_json alias = nullptr)
    {
        return {{"id", id}, {"entity_type", kind}, {"name", name}, {"subtitle", nullptr}, {"matched_alias", alias}};
    }
    // The "query" in the reply is "jo" whatever was typed. The stale-answer test gets such a reply
    // for "joa" and expects it to be shown, so this field cannot be what decides whether an answer
    // is out of date.
    static FakeTransport::Answer answer(std::initializer_list<nlohmann::ordered_json> results)
    {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto &result : results)
            list.push_back(result);
        return FakeTransport::Answer::json({{"results", std::move(list)}, {"query", "jo"}});
    }
    // Time moves first so that a pause can run out, then 20 rounds of microtasks and Qt events
    // carry the request out and the answer back.
    void run(int ms)
    {
        scheduler.advance(std::chrono::milliseconds(ms));
        for (int i = 0; i < 20; ++i) {
            scheduler.runMicrotasks();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
    }
    QStringList names(const MentionPopupModel &popup) const
    {
        QStringList names;
        for (const QVariant &row : popup.rows())
            names << row.toMap().value(QStringLiteral("name")).toString();
        return names;
    }
    std::size_t searches() const { return transport->requestCount(HttpMethod::get, u"/search/mentions"_qs); }

    VirtualScheduler scheduler;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    ProviderContainer container{scheduler, {apiClientProvider.overrideWithValue(std::make_shared<HttpClient>(transport))}};
};

// Typing waits 150 ms after the last key before the service is asked with "q" and "limit" 8; the
// arrows stop at the ends; Enter reports the trigger's range and the result, and the mention's own
// "@" does not open the search again.
TEST_F(MentionSearchTest, TheSearchWaitsForAPauseAndAChoiceReportsTheMentionToInsert)
{
    transport->on(HttpMethod::get, u"/search/mentions"_qs,
                  answer({result("p1", "person", "Joanna"), result("p2", "person", "Jonas", "@jo")}));
    InlineTriggerController field(container);
    QSignalSpy chosen(&field, &InlineTriggerController::mentionChosen);
    field.update(u"Ask @j"_qs, 6);
    auto *popup = qobject_cast<MentionPopupModel *>(field.popup());
    ASSERT_TRUE(popup) << "\"@\" is on without the owner enabling it";
    EXPECT_EQ(field.activeKind(), u"at"_qs);
    // The first letter comes at 0 ms and the second at 100 ms, so the check that follows is made
    // at 200 ms. Without a restart the search would have gone out at 150 ms; the 60 ms after that
    // make it 160 since the last key.
    run(100);
    field.update(u"Ask @jo"_qs, 7);
    run(100);
    EXPECT_EQ(searches(), 0u) << "a key restarts the pause";
    // The model counts as loading during the pause already, before a request is sent.
    EXPECT_TRUE(popup->loading());
    EXPECT_FALSE(field.handleKey(Qt::Key_Return)) << "nothing to choose while the search runs";
    run(60);
    ASSERT_EQ(searches(), 1u);
    const QueryParameters &query = transport->lastRequest().query;
    // The service gets the text behind the "@", without the sign itself.
    EXPECT_EQ(query.value(u"q"_qs), u"jo"_qs);
    EXPECT_EQ(query.value(u"limit"_qs), u"8"_qs);
    EXPECT_FALSE(query.contains(u"types"_qs));
    EXPECT_FALSE(popup->loading());
    EXPECT_EQ(names(*popup), (QStringList{u"Joanna"_qs, u"Jonas"_qs}));

    field.handleKey(Qt::Key_Down);
    // With two results the highlight is already on the last row, so this second Down would show a
    // wrap; the second Up below does the same at the top.
    field.handleKey(Qt::Key_Down);
    EXPECT_EQ(popup->highlight(), 1) << "no wrap past the last result";
    field.handleKey(Qt::Key_Up);
    field.handleKey(Qt::Key_Up);
    EXPECT_EQ(popup->highlight(), 0);
    field.handleKey(Qt::Key_Down);
    EXPECT_TRUE(field.handleKey(Qt::Key_Return));
    ASSERT_EQ(chosen.count(), 1);
    const QVariantList args = chosen.first();
    // The range to replace: "@" stands at index 4 of "Ask @jo", and 7 is the position just past
    // the trigger.
    EXPECT_EQ(args.at(0).toInt(), 4);
    EXPECT_EQ(args.at(1).toInt(), 7);
    EXPECT_EQ(args.at(2).toString(), u"p2"_qs);
    EXPECT_EQ(args.at(3).toString(), u"person"_qs);
    EXPECT_EQ(args.at(4).toString(), u"@jo"_qs) << "the alias the query matched, as it reads";
    EXPECT_FALSE(field.popup());

    // Text and caret are the same as before the choice, so only what the controller remembers
    // about that trigger keeps the popup closed.
    field.update(u"Ask @jo"_qs, 7);
    EXPECT_FALSE(field.popup()) << "the inserted mention does not reopen the search";
    field.update(u"Ask @jo @"_qs, 9);
    EXPECT_TRUE(field.popup()) << "a new \"@\" does";
}

// Only the latest query's answer is shown; a failed search shows no results and stops loading.
TEST_F(MentionSearchTest, AStaleAnswerIsDroppedAndAFailureEndsTheSearch)
{
    // The two answers are used up in this order: the first search is held back and the second is
    // answered at once.
    transport->once(HttpMethod::get, u"/search/mentions"_qs, answer({result("p1", "person", "Joanna")}).held());
    transport->once(HttpMethod::get, u"/search/mentions"_qs, answer({result("o1", "organization", "Joad Ltd")}));
    InlineTriggerController field(container);
    field.update(u"@jo"_qs, 3);
    auto *popup = qobject_cast<MentionPopupModel *>(field.popup());
    ASSERT_TRUE(popup);
    // 160 ms is just past the pause of 150, so the first search has gone out by the check below.
    run(160);
    ASSERT_EQ(transport->heldCount(), 1u);
    field.update(u"@joa"_qs, 4);
    // Released after the text changed to "joa", which makes this the answer to an outdated query.
    transport->releaseAll();
    // Too short for the new pause to end, so the second search is not out yet and only the
    // outdated answer could have filled the list.
    run(10);
    EXPECT_TRUE(names(*popup).isEmpty()) << "the answer for \"jo\" came after \"joa\" was typed";
    EXPECT_TRUE(popup->loading());
    run(160);
    EXPECT_EQ(names(*popup), QStringList{u"Joad Ltd"_qs});

    // Replies to the searches from here on with an empty body and status 500, where the two set up
    // above served one request each.
    transport->on(HttpMethod::get, u"/search/mentions"_qs, FakeTransport::Answer::empty(500));
    field.update(u"@joad"_qs, 5);
    run(160);
    // A failure has to end the loading state as well, otherwise the list would go on waiting for
    // an answer that does not come.
    EXPECT_FALSE(popup->loading());
    EXPECT_TRUE(popup->rows().isEmpty());
    EXPECT_FALSE(field.handleKey(Qt::Key_A));
    // With nothing to choose the field acts on Enter and Tab as without the list (the title
    // submits, Shift+Enter moves to the description, Tab moves on); the list stays open.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab})
        EXPECT_FALSE(field.handleKey(key)) << key;
    EXPECT_TRUE(field.handleKey(Qt::Key_Down)) << "the arrows still stay in the list";
    EXPECT_TRUE(field.popup());
    // A composer that must not send then keeps them, and nothing is chosen.
    QSignalSpy chosen(&field, &InlineTriggerController::mentionChosen);
    // The list is as empty as before; the setting alone turns Return and Tab from keys handed back
    // to the field into keys the controller takes.
    field.setKeepsKeysWithoutChoice(true);
    for (const int key : {Qt::Key_Return, Qt::Key_Tab})
        EXPECT_TRUE(field.handleKey(key)) << key;
    EXPECT_EQ(chosen.count(), 0);
}

} // namespace
} // namespace quellory::testing
