// The board card's menu: which entries it offers where the card stands, and what a chosen entry
// sends (a section move, a priority change only when it differs).
#include "features/tasks/today/task_card.h"

#include "tests/features/tasks/bulk/organizer_fixture.h"

#include "core/items/organisation/organisation_data.h"

namespace quellory::testing {
namespace {

// Checks the board card's menu in two ways. The first test compares the options that
// cardMenuOptions builds, without any screen. The others run runCardMenu on top of the bulk action
// fixture: m_menuAnswer is set beforehand as the entry to choose, the transport records what is
// sent and gives a prepared answer, and the hooks count what is handed back to the card. openCard
// has to come first, since it loads the task and supplies its project's sections. The results are
// then read from the loaded task, the counters or the requests.
Section sectionNamed(const char *id, const char *name)
{
    Section section;
    section.id = QString::fromLatin1(id);
    section.projectId = QStringLiteral("P");
    section.name = QString::fromLatin1(name);
    return section;
}

// The parts of an option that the tests care about. The defaulted comparison covers all five
// fields, so one check of two vectors covers number, order and content of the entries.
struct Shown {
    QString name;
    QString label;
    bool enabled;
    bool muted;
    bool divider;
    friend bool operator==(const Shown &, const Shown &) = default;
};

std::vector<Shown> shown(const std::vector<ChoiceMenuOption> &options)
{
    std::vector<Shown> out;
    for (const auto &option : options)
        out.push_back({option.name, option.label, option.enabled, option.muted, option.divider});
    return out;
}

TEST(CardMenu, OffersTheSectionsTheCardDoesNotStandIn)
{
    const std::vector<Section> sections = {sectionNamed("s1", "Doing"), sectionNamed("s2", "Done")};
    Task open = inProject(makeTask("t"), "P", 1);
    Task completed = open;
    completed.completedAt = DateTime::local(2024, 3, 5, 9);
    // The divider is an entry like the others, with an empty name and label, so it has its own
    // place in the expected list.
    const Shown divider{QString(), QString(), true, false, true};
    // The first four entries are the same wherever the card stands. Just the label of the first
    // changes, while its name stays "complete" for a finished task too, so code that acts on the
    // name handles both directions.
    const auto head = [&](const char *first) {
        return std::vector<Shown>{{"complete", first, true, false, false},
                                  {"open", "Open", true, false, false},
                                  {"priority", "Priority", true, false, false},
                                  divider};
    };
    struct Case {
        const char *name;
        Task task;
        std::optional<QString> standing;
        std::vector<Shown> tail;
        const char *first;
    };
    // The section a card stands in stays in the list but is disabled. With s2 as the standing
    // section, Done cannot be chosen and No Section can. Without a standing section it is the
    // other way round: there is nothing to leave, so No Section is disabled and both sections are
    // open. The standing section is passed beside the task, and the same task gives both menus.
    const std::vector<Case> cases = {
        {"a day board: no section to leave, every section offered", open, std::nullopt,
         {{"move_unsectioned", "No Section", false, true, false},
          {"move_s1", "Doing", true, false, false},
          {"move_s2", "Done", true, false, false}},
         "Complete"},
        {"in a section: it is not offered, No Section is", open, QStringLiteral("s2"),
         {{"move_unsectioned", "No Section", true, true, false},
          {"move_s1", "Doing", true, false, false},
          {"move_s2", "Done", false, false, false}},
         "Complete"},
        {"a completed task reopens", completed, std::nullopt,
         {{"move_unsectioned", "No Section", false, true, false},
          {"move_s1", "Doing", true, false, false},
          {"move_s2", "Done", true, false, false}},
         "Reopen"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Shown> expected = head(c.first);
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(shown(cardMenuOptions(c.task, c.standing, sections)), expected);
    }
}

class CardMenuTest : public BulkActionsTest {
protected:
    void openCard(const Task &task)
    {
        const SectionList sections = {std::make_shared<const Section>(sectionNamed("s1", "Doing")),
                                      std::make_shared<const Section>(sectionNamed("s2", "Done"))};
        // Sections are given for project P and an empty list for any other, so a menu that asked
        // for the wrong project would come out without its section entries.
        open({task}, {projectSectionsProvider.overrideWith(
                         [sections](Ref &, QString project) {
                             return project == u"P" ? AsyncValue<SectionList>::data(sections)
                                                    : AsyncValue<SectionList>::data({});
                         })});
    }
    TaskActionContext actionContext()
    {
        ProviderContainer *container = m_container.get();
        TaskActionContext context;
        context.container = container;
        // The toast controller is looked up when it is needed, through a plain pointer to the
        // container. The container belongs to the fixture and must live until the action has
        // ended.
        context.snackbar.context = [container] { return &container->notifier(toastControllerProvider); };
        return context;
    }
    CardMenuHooks hooks()
    {
        CardMenuHooks made;
        made.toggleCompletion = [this] { ++m_toggles; };
        made.open = [this] { ++m_opens; };
        // Reads the member at the moment of the call, so a test can take the card away after the
        // hooks were made.
        made.shown = [this] { return m_shown; };
        return made;
    }
    int m_toggles = 0;
    int m_opens = 0;
    bool m_shown = true;
};

TEST_F(CardMenuTest, AChosenSectionMovesTheTaskThereAndNoSectionTakesItOut)
{
    Task task = inProject(makeTask("t"), "P", 1);
    task.sectionId = QStringLiteral("s1");
    struct Case {
        const char *choice;
        std::optional<QString> section;
    };
    // The card is opened again for each choice, so the second move also starts from section s1 and
    // not from where the first one left the task.
    for (const Case &c : {Case{"move_s2", QStringLiteral("s2")}, Case{"move_unsectioned", std::nullopt}}) {
        SCOPED_TRACE(c.choice);
        openCard(task);
        m_transport->clearRequests();
        Json answered = taskRow("t");
        answered["project_id"] = "P";
        // For No Section the answer has its section_id left as taskRow made it, and the loaded
        // task must end up with no section while keeping its project.
        if (c.section)
            answered["section_id"] = c.section->toStdString();
        answer(HttpMethod::put, "/tasks/t", answered);
        m_menuAnswer = QString::fromLatin1(c.choice);
        runToEnd(runCardMenu(actionContext(), task, QStringLiteral("s1"), hooks()));
        EXPECT_EQ(loaded("t").sectionId, c.section);
        EXPECT_EQ(loaded("t").projectId, std::optional<QString>(QStringLiteral("P")));
        EXPECT_FALSE(toast() && toast()->tone == ToastTone::error);
    }
    // The menu asked for the task's project's sections; a card gone by the choice moves nothing.
    ASSERT_FALSE(m_menuCalls.empty());
    // Complete, Open, Priority and the divider make four, No Section, Doing and Done three more.
    EXPECT_EQ(m_menuCalls.back().options.size(), 7u);
    openCard(task);
    // Cleared after opening, so that the check for no requests covers the menu's run alone.
    m_transport->clearRequests();
    // The menu still answers with a valid section, so it is the missing card that stops the move.
    // The flag needs no reset because each test gets a fixture object of its own.
    m_shown = false;
    m_menuAnswer = QStringLiteral("move_s2");
    runToEnd(runCardMenu(actionContext(), task, QStringLiteral("s1"), hooks()));
    EXPECT_TRUE(m_transport->requests().empty());
}

TEST_F(CardMenuTest, CompleteAndOpenGoToTheCardAndADismissedMenuDoesNothing)
{
    const Task task = inProject(makeTask("t"), "P", 1);
    openCard(task);
    // One run for each entry, so a count of 1 in both counters also shows that neither entry sets
    // off the other's hook.
    for (const char *choice : {"complete", "open"}) {
        m_menuAnswer = QString::fromLatin1(choice);
        runToEnd(runCardMenu(actionContext(), task, std::nullopt, hooks()));
    }
    // No answer stands for a menu closed without a choice. The counters are read after this run,
    // so it must not have raised them.
    m_menuAnswer = std::nullopt;
    runToEnd(runCardMenu(actionContext(), task, std::nullopt, hooks()));
    EXPECT_EQ(m_toggles, 1);
    EXPECT_EQ(m_opens, 1);
    EXPECT_TRUE(m_transport->requests().empty());
}

TEST_F(CardMenuTest, AMoveChosenAfterTheTaskChangedStartsFromTheListsCopy)
{
    Task listed = inProject(makeTask("t"), "P", 1);
    listed.version = 4;
    openCard(listed);
    // The menu is given a copy at version 1 while the list holds version 4, as if the task had
    // changed while the menu was open.
    Task stale = listed;
    stale.version = 1;
    m_transport->clearRequests();
    Json answered = taskRow("t");
    answered["project_id"] = "P";
    answered["section_id"] = "s2";
    answer(HttpMethod::put, "/tasks/t", answered);
    m_menuAnswer = QStringLiteral("move_s2");
    runToEnd(runCardMenu(actionContext(), stale, std::nullopt, hooks()));
    // Stops the test here if nothing was sent, since taking the last element of an empty list is
    // undefined.
    ASSERT_FALSE(m_transport->requests().empty());
    const auto *body = std::get_if<JsonBody>(&m_transport->requests().back().body);
    ASSERT_TRUE(body);
    // The version sent must be the list's 4 and not the 1 the menu was given. A missing field is
    // read as an empty Json, which differs from 4 and so fails the comparison with the body
    // printed.
    EXPECT_EQ(body->value.value("expected_version", Json()), Json(4)) << body->value.dump();
}

} // namespace
} // namespace quellory::testing
