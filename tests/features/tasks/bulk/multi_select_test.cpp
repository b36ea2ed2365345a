// The selection bar's view model: which clicks selection takes, the select-all label, and the busy
// mark while an action runs.
#include "features/tasks/public/multi_select.h"
#include "tests/features/tasks/bulk/organizer_fixture.h"

namespace quellory::testing {
namespace {

class MultiSelectTest : public BulkActionsTest {
protected:
    void SetUp() override
    {
        open({makeTask("a"), makeTask("b"), makeTask("c")});
        // The fixture starts the "view" list selecting; these tests use their own list.
        scaffold = std::make_unique<MultiSelectScaffold>(*m_container, QStringLiteral("today"), false);
        scaffold->setOrderedIds({"a", "b", "c"});
    }
    void TearDown() override { scaffold.reset(); }

    std::unique_ptr<MultiSelectScaffold> scaffold;
};

TEST_F(MultiSelectTest, ClicksFollowTheModifiersAndTheMode)
{
    const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    struct Step {
        const char *name;
        QString id;
        int modifiers;
        bool taken;
        QStringList selected;
        bool selecting;
    };
    const std::vector<Step> steps = {
        {"a plain click outside selection is the row's own", "a", none, false, {}, false},
        {"Shift outside selection starts it with the row", "b", shift, true, {"b"}, true},
        {"a plain click then picks", "c", none, true, {"b", "c"}, true},
        {"Ctrl toggles off", "b", ctrl, true, {"c"}, true},
        {"Shift picks from the anchor", "a", shift, true, {"a", "b", "c"}, true},
        {"toggling the rest off leaves selection", "a", none, true, {"b", "c"}, true},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(scaffold->click(step.id, step.modifiers), step.taken);
        EXPECT_EQ(scaffold->selectedIds(), step.selected);
        EXPECT_EQ(scaffold->selecting(), step.selecting);
    }
    scaffold->click("b", none);
    scaffold->click("c", none);
    EXPECT_FALSE(scaffold->selecting()) << "the last one off ends selection mode";
}

TEST_F(MultiSelectTest, SelectAllTurnsIntoDeselectAllAndTheBarStaysAtZero)
{
    scaffold->select("a");
    EXPECT_EQ(scaffold->countText(), QStringLiteral("1 selected"));
    EXPECT_EQ(scaffold->selectAllLabel(), QStringLiteral("Select all"));
    scaffold->toggleSelectAll();
    EXPECT_EQ(scaffold->countText(), QStringLiteral("3 selected"));
    EXPECT_EQ(scaffold->selectAllLabel(), QStringLiteral("Deselect all"));
    scaffold->toggleSelectAll();
    EXPECT_EQ(scaffold->countText(), QStringLiteral("0 selected"));
    EXPECT_TRUE(scaffold->selecting());
    // Nothing selected: an action does not run.
    scaffold->runAction(QStringLiteral("delete"), QRectF());
    EXPECT_FALSE(scaffold->busy());
    EXPECT_TRUE(m_transport->requests().empty());
}

TEST_F(MultiSelectTest, TheBarIsBusyWhileAnActionRunsAndListsTheSixActions)
{
    QStringList names;
    for (const QVariant &action : scaffold->actions())
        names << action.toMap().value(QStringLiteral("name")).toString();
    EXPECT_EQ(names, (QStringList{"complete", "move", "priority", "due_date", "delete"}));
    const MultiSelectScaffold completed(*m_container, QStringLiteral("completed"), true);
    EXPECT_EQ(completed.actions().front().toMap().value(QStringLiteral("label")), QStringLiteral("Reopen"));

    scaffold->select("a");
    m_transport->once(HttpMethod::del, "/tasks/a", FakeTransport::Answer::json(Json::object()).held());
    scaffold->runAction(QStringLiteral("delete"), QRectF());
    settle();
    EXPECT_TRUE(scaffold->busy());
    m_transport->releaseAll();
    for (int turn = 0; turn < 40 && scaffold->busy(); ++turn)
        settle();
    EXPECT_FALSE(scaffold->busy());
    EXPECT_FALSE(scaffold->selecting()) << "Delete ends selection mode";
}

// The bar's buttons stand while the list and the selection change; they change with the kind of
// item selected.
TEST_F(MultiSelectTest, TheEntriesAreToldOnlyWhenTheKindSelectedChanges)
{
    scaffold->setNoteActions(
        {{QStringLiteral("archive"), QStringLiteral("archive"), QStringLiteral("Archive")}});
    scaffold->setOrderedNoteIds({"n1", "n2"});
    int told = 0;
    QObject::connect(scaffold.get(), &MultiSelectScaffold::actionsChanged, [&told] { ++told; });
    const auto firstName = [&] {
        return scaffold->actions().front().toMap().value(QStringLiteral("name")).toString();
    };
    struct Step {
        const char *what;
        std::function<void()> act;
        bool told;
        QString firstEntry;
    };
    const Step steps[] = {
        {"the list changes",
         [&] {
             scaffold->setOrderedIds({"c", "a"});
         },
         false, "complete"},
        {"a task is selected", [&] { scaffold->select("a"); }, false, "complete"},
        {"another task", [&] { scaffold->click("c", Qt::ControlModifier); }, false, "complete"},
        {"the selection ends", [&] { scaffold->exit(); }, false, "complete"},
        {"a note is selected", [&] { scaffold->selectNote("n1"); }, true, "archive"},
        {"another note", [&] { scaffold->clickNote("n2", Qt::ControlModifier); }, false, "archive"},
        {"back to tasks",
         [&] {
             scaffold->exit();
             scaffold->select("a");
         },
         true, "complete"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        told = 0;
        step.act();
        settle();
        EXPECT_EQ(told > 0, step.told);
        EXPECT_EQ(firstName(), step.firstEntry);
    }
}

} // namespace
} // namespace quellory::testing
