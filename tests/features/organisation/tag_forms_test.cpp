// The tag editor's and the merge dialog's forms over loopback HTTP: what a save sends, when the
// dialog closes, and what stays for another try.

#include "features/organisation/tags/screen/merge_tag_form.h"
#include "features/organisation/tags/screen/tag_editor_form.h"
#include "features/organisation/public/tag_collections.h"
#include "tests/features/organisation/organisation_service_fixture.h"
#include "ui/toast/toast_controller.h"

#include <QSignalSpy>

namespace quellory::testing {
namespace {

class TagFormsTest : public OrganisationServiceTest {
protected:
    // m_outbox has its initializer in the class, so it exists before this body runs.
    TagFormsTest() { m_client->addInterceptor(m_outbox); }

    // Without a colour the key is left out of the row. The returned id is the one in the stored
    // row, and the tag is not listed until load() runs.
    QString addTag(const char *name, std::optional<const char *> color = std::nullopt, int usage = 0)
    {
        nlohmann::ordered_json row{{"name", name}, {"sort_order", 0}, {"usage_count", usage}};
        if (color)
            row["color"] = *color;
        return QString::fromStdString(add("tags", row).at("id").get<std::string>());
    }
    void load() { ASSERT_TRUE(runToEnd(container().notifier(tagsProvider).silentRefresh())); }
    std::optional<Tag> listed(const QString &id) { return container().notifier(tagsProvider).findTag(id); }
    QString toast()
    {
        const auto &current = container().notifier(toastControllerProvider).current();
        return current ? current->message : QString();
    }

    // Lets writes through until a test arms it; the next write then counts as queued.
    std::shared_ptr<OutboxNextWrite> m_outbox = std::make_shared<OutboxNextWrite>();
};

// The two edits differ in what "no colour" means: one removes a colour, the other never touches
// it.
TEST_F(TagFormsTest, EditingClearsAColourOnlyWhenTheTagHadOne)
{
    const QString coloured = addTag("Work", "#995C74");
    const QString plain = addTag("Home");
    load();

    // The last argument tells the form whether its editor is still shown.
    TagEditorForm clearing(container(), listed(coloured), [] { return true; });
    QSignalSpy closed(&clearing, &TagEditorForm::finished);
    EXPECT_EQ(clearing.primaryLabel(), QStringLiteral("Save"));
    // An empty string is the choice of no colour.
    clearing.chooseColor(QString());
    clearing.save();
    // The answer needs the event loop, so right after save() the form is still waiting and shows
    // its busy label.
    EXPECT_TRUE(clearing.saving());
    EXPECT_EQ(clearing.primaryLabel(), QStringLiteral("Saving…"));
    ASSERT_TRUE(settle([&] { return closed.count() == 1; }));
    EXPECT_FALSE(clearing.created()) << "an edit hands nothing back";
    EXPECT_TRUE(writesSent().last().contains(QStringLiteral("\"color\":null")));

    TagEditorForm untouched(container(), listed(plain), [] { return true; });
    QSignalSpy untouchedClosed(&untouched, &TagEditorForm::finished);
    // Only the name changes, so the request must not mention a colour at all; an explicit null is
    // kept for clearing one.
    untouched.setName(QStringLiteral("House"));
    untouched.save();
    ASSERT_TRUE(settle([&] { return untouchedClosed.count() == 1; }));
    EXPECT_FALSE(writesSent().last().contains(QStringLiteral("\"color\""))) << writesSent().last().toStdString();
    EXPECT_EQ(listed(plain)->name, QStringLiteral("House"));
}

// A queued create closes the editor without a tag to hand back, while a refused one leaves it open
// with its text and an error.
TEST_F(TagFormsTest, ACreateKeptInTheOutboxSaysSoAndAFailureKeepsTheEditorOpen)
{
    load();
    TagEditorForm queued(container(), std::nullopt, [] { return true; });
    QSignalSpy queuedClosed(&queued, &TagEditorForm::finished);
    queued.setName(QStringLiteral("Later"));
    m_outbox->armed = true;
    queued.save();
    ASSERT_TRUE(settle([&] { return queuedClosed.count() == 1; }));
    EXPECT_FALSE(queued.created());
    EXPECT_EQ(toast(), QStringLiteral("Tag queued, it appears when you are back online"));

    TagEditorForm refused(container(), std::nullopt, [] { return true; });
    QSignalSpy refusedClosed(&refused, &TagEditorForm::finished);
    refused.setName(QStringLiteral("Errands"));
    failNext("POST", "/tags");
    refused.save();
    // Waits for the attempt to end and not for finished(), which must not be emitted after a
    // failure.
    ASSERT_TRUE(settle([&] { return !refused.saving(); }));
    EXPECT_EQ(refused.errorText(), QStringLiteral("Could not create that tag. Try again."));
    EXPECT_EQ(refusedClosed.count(), 0);
    refused.save();
    ASSERT_TRUE(settle([&] { return refusedClosed.count() == 1; })) << "the user can press again";
    ASSERT_TRUE(refused.created());
    EXPECT_EQ(refused.created()->name, QStringLiteral("Errands"));
}

TEST_F(TagFormsTest, AnEditorNoLongerShownSendsNothing)
{
    load();
    // The form asks at the time of the save, gets false, and never enters the saving state.
    bool shown = false;
    TagEditorForm hidden(container(), std::nullopt, [&] { return shown; });
    hidden.setName(QStringLiteral("Ghost"));
    hidden.save();
    EXPECT_FALSE(hidden.saving());
    EXPECT_TRUE(writesSent().isEmpty());
}

TEST_F(TagFormsTest, TheMergeDialogNeedsATargetAndStaysOpenAfterAFailure)
{
    const QString source = addTag("Home", std::nullopt, 1);
    const QString target = addTag("Work", std::nullopt, 2);
    load();
    MergeTagForm form(container(), *listed(source), [] { return true; });
    QSignalSpy closed(&form, &MergeTagForm::finished);
    EXPECT_FALSE(form.searchShown()) << "two tags only";
    EXPECT_EQ(form.candidateTags().size(), 1u) << "never the source itself";
    EXPECT_FALSE(form.canMerge());
    // Activating a row merges only if that row is already the chosen target, as the second call
    // further down shows.
    form.activate(target);
    EXPECT_FALSE(form.merging()) << "Enter on a row that is not chosen does nothing";

    form.choose(target);
    failNext("POST", "");
    form.merge();
    EXPECT_EQ(form.mergeLabel(), QStringLiteral("Merging…"));
    // The failure ends the merging state but keeps the target, so canMerge() is true again without
    // another choice.
    ASSERT_TRUE(settle([&] { return !form.merging(); }));
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(form.canMerge()) << "another try";

    // The target is chosen now, so the same call that did nothing before starts the merge.
    form.activate(target);
    ASSERT_TRUE(settle([&] { return closed.count() == 1; }));
    EXPECT_TRUE(form.merged());
    EXPECT_TRUE(toast().startsWith(QStringLiteral("Merged into \"Work\"")));
    EXPECT_FALSE(listed(source));
}

} // namespace
} // namespace quellory::testing
