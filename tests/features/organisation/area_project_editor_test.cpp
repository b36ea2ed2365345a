// The editor's form: what Save may close with, the titles, and the default colour of new projects.

#include "features/organisation/editor/area_project_editor.h"
#include "ui/appearance/item_colors.h"
#include "features/organisation/public/area_project_editor_surface.h"
#include "platform/ui/overlay_stack.h"
#include "tests/support/run_task.h"
#include "ui/surfaces/surfaces.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// A default request has no id and is of kind area, which makes the form create an area.
AreaProjectEditorRequest newArea()
{
    return {};
}

// The id is what turns the form into an edit; the other members are the values it opens with.
AreaProjectEditorRequest editedArea()
{
    AreaProjectEditorRequest request;
    request.id = QStringLiteral("a1");
    request.name = QStringLiteral("Work");
    request.color = QStringLiteral("#995C74");
    request.icon = QStringLiteral("work");
    return request;
}

// Each row gives the typed text and the name Save should close with. No expected name means that
// Save must be refused and the form stay open.
TEST(AreaProjectEditorFormTest, SaveNeedsANameAndTrimsIt)
{
    // At 250 characters this is over the limit, and the expected name is its first 200.
    const QString longName = QString(250, QLatin1Char('x'));
    const struct {
        const char *name;
        QString typed;
        std::optional<QString> saved;
    } cases[] = {
        {"empty", QString(), std::nullopt},
        {"blank", QStringLiteral("   \t "), std::nullopt},
        {"spaces around", QStringLiteral("  Home  "), QStringLiteral("Home")},
        {"one character", QStringLiteral("H"), QStringLiteral("H")},
        {"longer than the limit", longName, QString(200, QLatin1Char('x'))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AreaProjectEditorForm form(newArea());
        QSignalSpy finished(&form, &AreaProjectEditorForm::finished);
        form.setName(c.typed);
        EXPECT_EQ(form.canSave(), c.saved.has_value());
        // Checked before saving, so the cut to the limit has to happen when the name is set, not
        // when the form closes.
        EXPECT_LE(form.name().size(), kEditorNameLimit);
        form.save();
        EXPECT_EQ(form.isFinished(), c.saved.has_value());
        // A refused save must not emit the signal either, or a listener would take the form for
        // closed.
        EXPECT_EQ(finished.count(), c.saved ? 1 : 0);
        if (c.saved) {
            ASSERT_TRUE(form.outcome());
            EXPECT_EQ(form.outcome()->name, *c.saved);
        }
    }
}

// An empty colour or icon means two things. For a new item it becomes nullopt, no choice made; for
// an edited one it becomes an empty string, which clears the stored value. Mixing them up would
// either lose the clearing or send empty values for new items.
TEST(AreaProjectEditorFormTest, EmptyChoicesAreNoneWhenCreatingAndClearedWhenEditing)
{
    const struct {
        const char *name;
        AreaProjectEditorRequest request;
        QString color;
        QString icon;
        // The members are name, colour, icon and the archive flag, in that order. The project row
        // sets an icon and still expects nullopt, since projects carry none.
        AreaProjectEditorResult expected;
    } cases[] = {
        {"new area without choices",
         newArea(),
         QString(),
         QString(),
         {QStringLiteral("Home"), std::nullopt, std::nullopt, false}},
        {"new area with choices",
         newArea(),
         QStringLiteral("#587C5F"),
         QStringLiteral("home"),
         {QStringLiteral("Home"), QStringLiteral("#587C5F"), QStringLiteral("home"), false}},
        {"edited area with cleared choices",
         editedArea(),
         QString(),
         QString(),
         {QStringLiteral("Home"), QString(), QString(), false}},
        {"project: no icon",
         AreaProjectEditorRequest{ContainerKind::project, {}, QStringLiteral("a1"), {}, false, {}, {}, {}},
         QStringLiteral("#587C5F"),
         QStringLiteral("home"),
         {QStringLiteral("Home"), QStringLiteral("#587C5F"), std::nullopt, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AreaProjectEditorForm form(c.request);
        // The leading space shows that the result carries the trimmed name in each of these cases
        // too.
        form.setName(QStringLiteral(" Home"));
        form.setColor(c.color);
        form.setIcon(c.icon);
        form.save();
        EXPECT_EQ(form.outcome(), std::optional<AreaProjectEditorResult>(c.expected));
    }
}

// The first close wins. After cancel, a later save must neither emit the signal again nor fill in
// an outcome, although "Work" would be a valid name.
TEST(AreaProjectEditorFormTest, TheFormClosesOnce)
{
    AreaProjectEditorForm form(editedArea());
    EXPECT_EQ(form.name(), QStringLiteral("Work"));
    EXPECT_EQ(form.primaryLabel(), QStringLiteral("Save"));
    QSignalSpy finished(&form, &AreaProjectEditorForm::finished);
    form.cancel();
    form.save();
    form.cancel();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(form.outcome());
}

// "Archive" belongs to an edited project alone; it closes with the trimmed name and drops the draft.
TEST(AreaProjectEditorFormTest, OnlyAnEditedProjectArchives)
{
    AreaProjectEditorRequest project;
    project.kind = ContainerKind::project;
    project.id = QStringLiteral("p1");
    project.name = QStringLiteral("Garden");
    // Same kind and name but no id, so the one difference that matters to offersArchive() is
    // whether the project exists yet.
    AreaProjectEditorRequest newProject = project;
    newProject.id.reset();
    newProject.containerId = QStringLiteral("a1");
    EXPECT_FALSE(AreaProjectEditorForm(editedArea()).offersArchive());
    EXPECT_FALSE(AreaProjectEditorForm(newArea()).offersArchive());
    EXPECT_FALSE(AreaProjectEditorForm(newProject).offersArchive());

    // A plain map takes the place of the provider, so the form's reads and writes can be inspected
    // without a container. It is declared before the port and form whose lambdas refer to it.
    std::map<QString, AreaProjectDraft> drafts;
    AreaProjectDraftPort port;
    // A missing key answers nullopt, which lets the form start from the request's values.
    port.read = [&drafts](const QString &key) -> std::optional<AreaProjectDraft> {
        const auto found = drafts.find(key);
        return found == drafts.end() ? std::nullopt : std::optional(found->second);
    };
    // Writing nullopt is how the form removes a draft, so it has to erase the entry; storing an
    // empty draft instead would fail the final check.
    port.write = [&drafts](const QString &key, std::optional<AreaProjectDraft> draft) {
        if (draft)
            drafts[key] = *draft;
        else
            drafts.erase(key);
    };
    AreaProjectEditorForm form(project, port);
    ASSERT_TRUE(form.offersArchive());
    form.setName(QStringLiteral("  Garden plot "));
    form.setColor(QStringLiteral("#8CA381"));
    // Proves that there is a draft to drop; without this the empty map at the end would show
    // nothing.
    EXPECT_TRUE(drafts.contains(QStringLiteral("project:p1")));
    form.archive();
    // Colour and icon stay unset although a colour was chosen above: archiving passes on the
    // trimmed name and the flag, not the other edits.
    AreaProjectEditorResult archived;
    archived.name = QStringLiteral("Garden plot");
    archived.archive = true;
    EXPECT_EQ(form.outcome(), std::optional(archived)) << "no colour or icon";
    EXPECT_TRUE(drafts.empty());

    // Calling archive() where it isn't offered does nothing, so the form stays open and can still
    // be saved or cancelled.
    AreaProjectEditorForm area(editedArea());
    area.archive();
    EXPECT_FALSE(area.isFinished());
}

// The preview shows a colour just when the text is a complete one. "#995C7" has five digits, as
// happens while typing, and gives an empty string rather than the last good colour.
TEST(AreaProjectEditorFormTest, ThePreviewTakesOnlyAColourThatReads)
{
    AreaProjectEditorForm form(editedArea());
    EXPECT_EQ(form.previewColor(), QStringLiteral("#995C74"));
    form.setColor(QStringLiteral("#995C7"));
    EXPECT_EQ(form.previewColor(), QString());
    form.setColor(QString());
    EXPECT_EQ(form.previewColor(), QString());
}

// Editing outranks the subproject flag, so an edited subproject is titled "Edit project". For
// areas the flag has no effect: "New area" either way.
TEST(AreaProjectEditorTest, TitlesFollowKindIdAndSubproject)
{
    const struct {
        ContainerKind kind;
        bool editing;
        bool subproject;
        const char *title;
    } cases[] = {
        {ContainerKind::area, false, false, "New area"},
        {ContainerKind::area, false, true, "New area"},
        {ContainerKind::area, true, false, "Edit area"},
        {ContainerKind::project, true, true, "Edit project"},
        {ContainerKind::project, false, true, "New subproject"},
        {ContainerKind::project, false, false, "New project"},
    };
    for (const auto &c : cases) {
        AreaProjectEditorRequest request;
        request.kind = c.kind;
        if (c.editing)
            request.id = QStringLiteral("x");
        request.subproject = c.subproject;
        EXPECT_EQ(editorTitle(request), QLatin1String(c.title));
    }
}

// Picks the palette colour that the siblings use least, with ties going to the earlier palette
// entry. With no siblings each count is 0, so the first colour wins.
TEST(AreaProjectEditorTest, LeastUsedPaletteColor)
{
    QStringList allButBerryOnce;
    // Starts at 1 to leave out the first palette entry, Berry. The last case adds Berry twice,
    // giving counts of 2, 1, 1 and so on, so the answer is the second entry, the first of those
    // tied at 1.
    for (std::size_t i = 1; i < kNamedColors.size(); ++i)
        allButBerryOnce << QLatin1String(kNamedColors[i].hex);
    const struct {
        const char *name;
        // Comparison ignores case, so "#995c74" counts as Berry. Text that is no palette colour
        // adds to no count: "#123456", "red" and "#995C7" leave the palette unused.
        QStringList siblings;
        const char *expected;
    } cases[] = {
        {"no siblings", {}, "#995C74"},
        {"Berry and Rose used", {"#995C74", "#BC8391"}, "#AE5F4D"},
        {"lower-case palette colour counts", {"#995c74"}, "#BC8391"},
        {"outside the palette and unreadable are skipped", {"#123456", "red", "#995C7"}, "#995C74"},
        {"two on Berry, one on every other", allButBerryOnce + QStringList{"#995C74", "#995C74"}, "#BC8391"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(leastUsedPaletteColor(c.siblings), QLatin1String(c.expected));
    }
}

// Follows an editor from opening to answer: the call puts an overlay on the stack, the form
// travels in its properties, and closing the form or the overlay completes the task.
TEST(AreaProjectEditorSurfaceTest, TheSurfaceAnswersWhatTheFormClosedWith)
{
    using Ending = std::function<void(OverlayStack &, AreaProjectEditorForm &)>;
    const struct {
        const char *name;
        Ending end;
        // The name expected in the answer; nullopt where the editor is left without saving.
        std::optional<QString> saved;
    } cases[] = {
        {"save", [](OverlayStack &, AreaProjectEditorForm &form) { form.save(); }, QStringLiteral("Home")},
        {"cancel", [](OverlayStack &, AreaProjectEditorForm &form) { form.cancel(); }, std::nullopt},
        {"escape", [](OverlayStack &stack, AreaProjectEditorForm &) { stack.escape(); }, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OverlayStack stack;
        Surfaces surfaces(&stack, nullptr);
        // The overlay is on the stack as soon as this returns, before the task is awaited, so the
        // form can be driven while the answer is still pending.
        auto opened = showAreaProjectEditor(&surfaces, AreaProjectEditorRequest{});
        ASSERT_EQ(stack.count(), 1);
        const auto request = stack.request(stack.topId());
        ASSERT_TRUE(request);
        EXPECT_EQ(request->component, QStringLiteral("AreaProjectEditor"));
        const QVariantMap content = request->properties.value(QStringLiteral("contentProperties")).toMap();
        EXPECT_EQ(
            content.value(QStringLiteral("surfaceFrame")).toMap().value(QStringLiteral("title")).toString(),
            QStringLiteral("New area"));
        // The form crosses to QML as a plain QObject pointer inside a variant map. The cast gives
        // null if the entry is missing or of another type, hence the assertion before it is used.
        auto *form =
            qobject_cast<AreaProjectEditorForm *>(content.value(QStringLiteral("form")).value<QObject *>());
        ASSERT_TRUE(form);
        form->setName(QStringLiteral("Home"));
        // The same name is typed in each case, so only the way of closing decides whether it is
        // answered. Escape goes through the stack and never calls the form here.
        c.end(stack, *form);
        const auto outcome = runToEnd(std::move(opened));
        EXPECT_EQ(stack.count(), 0);
        // Reduces the answer to its name, keeping "no answer" apart from an answer with an empty
        // name.
        EXPECT_EQ(outcome ? std::optional<QString>(outcome->name) : std::nullopt, c.saved);
    }
}

} // namespace
} // namespace quellory::testing
