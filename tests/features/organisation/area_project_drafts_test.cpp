/*
 * Checks how the area and project editor keeps unsaved input as drafts in a provider container. A
 * request is turned into a key, a form opened with that key reads any stored draft over the
 * request's values, and each setter writes back through the port. The fixture reads the provider
 * directly, so a check sees what was stored rather than what the form still holds. Cancel leaves
 * the draft in place, while saving or returning to the request's own values removes it.
 */
#include "features/organisation/editor/area_project_drafts.h"
#include "features/organisation/editor/area_project_editor.h"

#include "platform/async/scheduler.h"
#include "platform/providers/provider_container.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

AreaProjectEditorRequest newArea()
{
    return {};
}

// Setting an id makes this an edit, so its draft lives under "project:p1" whatever container it
// sits in.
AreaProjectEditorRequest editedProject()
{
    AreaProjectEditorRequest request;
    request.kind = ContainerKind::project;
    request.id = QStringLiteral("p1");
    request.name = QStringLiteral("Launch");
    request.color = QStringLiteral("#B8256F");
    return request;
}

TEST(AreaProjectDrafts, KeysNameTheItemOrWhereANewOneGoes)
{
    AreaProjectEditorRequest area = newArea();
    AreaProjectEditorRequest editedArea = newArea();
    editedArea.id = QStringLiteral("a1");
    AreaProjectEditorRequest project;
    project.kind = ContainerKind::project;
    project.containerId = QStringLiteral("a1");
    // A copy that loses its container keeps the trailing colon in its key: "project:new:" against
    // "project:new:a1".
    AreaProjectEditorRequest loose = project;
    loose.containerId.reset();
    EXPECT_EQ(editorDraftKey(area), QStringLiteral("area:new"));
    EXPECT_EQ(editorDraftKey(editedArea), QStringLiteral("area:a1"));
    EXPECT_EQ(editorDraftKey(project), QStringLiteral("project:new:a1"));
    EXPECT_EQ(editorDraftKey(loose), QStringLiteral("project:new:"));
    EXPECT_EQ(editorDraftKey(editedProject()), QStringLiteral("project:p1"));
}

class AreaProjectDraftsTest : public ::testing::Test {
protected:
    ~AreaProjectDraftsTest() override { container.dispose(); }

    std::optional<AreaProjectDraft> stored(const QString &key)
    {
        return container.notifier(areaProjectFormDraftsProvider).read(key);
    }

    // The scheduler is declared before the container built on it, so it is destroyed after it.
    VirtualScheduler scheduler;
    ProviderContainer container{scheduler, {}};
    // The port asks for the container at each use through this lambda instead of holding a pointer
    // to it.
    AreaProjectDraftPort port = containerDraftPort([this] { return &container; });
};

TEST_F(AreaProjectDraftsTest, ClosingTheEditorKeepsWhatWasTypedForTheNextOpening)
{
    {
        // The inner scope destroys this form, so the reopened one can get the typed text from the
        // provider alone.
        AreaProjectEditorForm form(editedProject(), port);
        EXPECT_EQ(form.name(), QStringLiteral("Launch"));
        EXPECT_FALSE(stored(QStringLiteral("project:p1"))) << "opening stores nothing";
        form.setName(QStringLiteral("Launch v2"));
        form.setColor(QStringLiteral("#DB4035"));
        form.cancel();
    }
    EXPECT_EQ(stored(QStringLiteral("project:p1")),
              (AreaProjectDraft{QStringLiteral("Launch v2"), QStringLiteral("#DB4035"), QString()}));

    AreaProjectEditorForm reopened(editedProject(), port);
    EXPECT_EQ(reopened.name(), QStringLiteral("Launch v2"));
    EXPECT_EQ(reopened.color(), QStringLiteral("#DB4035"));
    EXPECT_EQ(AreaProjectEditorForm(newArea(), port).name(), QString()) << "other keys keep their own";

    // Back to what the editor was given: no draft.
    reopened.setName(QStringLiteral("Launch"));
    // The baseline is the request, not the restored draft: "Launch" and "#B8256F" count as
    // unchanged although the form opened with "Launch v2" and "#DB4035".
    reopened.setColor(QStringLiteral("#B8256F"));
    EXPECT_FALSE(stored(QStringLiteral("project:p1")));
}

TEST_F(AreaProjectDraftsTest, SavingDropsTheDraft)
{
    AreaProjectEditorForm form(newArea(), port);
    form.setName(QStringLiteral("Home"));
    form.setIcon(QStringLiteral("0xe88a"));
    EXPECT_EQ(stored(QStringLiteral("area:new")),
              (AreaProjectDraft{QStringLiteral("Home"), QString(), QStringLiteral("0xe88a")}));
    form.save();
    EXPECT_FALSE(stored(QStringLiteral("area:new")));
    ASSERT_TRUE(form.outcome());
    EXPECT_EQ(form.outcome()->name, QStringLiteral("Home"));
    // A fresh form under the same key would start with "Home" if the draft had outlived the save.
    EXPECT_EQ(AreaProjectEditorForm(newArea(), port).name(), QString());
}

TEST_F(AreaProjectDraftsTest, AnEditorWithoutAWindowKeepsNoDraft)
{
    // The resolver may answer null; typing then has to work without storing anything.
    AreaProjectEditorForm form(newArea(), containerDraftPort([]() -> ProviderContainer * { return nullptr; }));
    form.setName(QStringLiteral("Home"));
    EXPECT_FALSE(stored(QStringLiteral("area:new")));
}

} // namespace
} // namespace quellory
