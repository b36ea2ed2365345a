/*
 * Follows the quick add composer from typed text to submit: the title is parsed into schedule,
 * repeat, priority and tags, the user's picks are laid over that, and the rest becomes the task's
 * input. The composers run on a ProviderContainer whose projects and tags are overridden with
 * ready data. Drafts and uploads live in that container under a key made from the place the
 * composer was opened from, so they outlast a composer and stay apart between places. A manual
 * clock holds now at Thursday 17 December 2026, 10:00, and the expected dates count from there.
 * The recognition of typed tags is also tested alone, without a composer.
 */
#include "core/store/collections/collection_providers.h"
#include "core/time/app_clock.h"
#include "features/attachments/public/attachment_repository.h"
#include "features/organisation/public/tag_collections.h"
#include "features/tasks/quick_add/composer_attachments.h"
#include "features/tasks/quick_add/quick_add_composer_state.h"
#include "features/tasks/quick_add/quick_add_drafts.h"
#include "features/tasks/quick_add/typed_tags.h"
#include "platform/async/clock.h"
#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"

#include <gtest/gtest.h>

#include <memory>

namespace quellory {
namespace {

using K = NaturalLanguageTokenType;

// A moment in December 2026. Without an hour it is midnight, which is how a date with no time
// compares: local(18) is the 18th at 00:00.
DateTime local(int day, int hour = 0, int minute = 0) { return DateTime::local(2026, 12, day, hour, minute); }

// Builds projects whose name equals their id, since these tests only tell them apart by id.
DecodedList<Project> projects(std::initializer_list<const char *> ids)
{
    DecodedList<Project> list;
    for (const char *id : ids) {
        Project project;
        project.id = QString::fromLatin1(id);
        project.name = project.id;
        list.push_back(std::make_shared<const Project>(project));
    }
    return list;
}

// A composer over a container of its own, on Thursday 17 December 2026 at 10:00.
class QuickAddComposerStateTest : public ::testing::Test {
protected:
    // Composers opened in one test share the fixture's container, which is how a later one finds
    // the draft of an earlier one. It returns a pointer so that close() can destroy the composer
    // at a chosen moment.
    std::unique_ptr<QuickAddComposerState> open(QuickAddOpening opening = {})
    {
        return std::make_unique<QuickAddComposerState>(QuickAddComposerServices{&container}, std::move(opening));
    }
    // Replaces the whole title in one step, with both positions at the end of the text, as they
    // stand after typing it.
    void type(QuickAddComposerState &composer, const QString &text)
    {
        composer.setTitleValue(text, int(text.size()), int(text.size()));
    }
    // Closes the composer as its surface does; the draft is written after it is gone.
    void close(std::unique_ptr<QuickAddComposerState> &composer)
    {
        composer.reset();
        // The virtual scheduler runs nothing by itself, so without this call the queued write
        // would not have happened when a test looks at the drafts.
        scheduler.runMicrotasks();
    }
    // Returns the drafts as they are at the time of the call, so a test asks again after each
    // close.
    QuickAddDrafts drafts() { return container.read(quickAddDraftsProvider); }

    // The clock comes first because the override refers to it, and the scheduler starts at the
    // same moment so that both agree on now. The container is declared last and so destroyed
    // first, while the scheduler it uses still exists.
    ManualClock clock{local(17, 10).toTimePoint()};
    AppClock::Override clockOverride{clock};
    VirtualScheduler scheduler{local(17, 10).toTimePoint()};
    ProviderContainer container{scheduler,
                                {projectsProvider.overrideWithValue(AsyncValue<DecodedList<Project>>::data(projects({"p1", "p2"}))),
                                 tagsProvider.overrideWithValue(AsyncValue<DecodedList<Tag>>::data({}))}};
};

TEST_F(QuickAddComposerStateTest, WhatWasTypedComesBackOnTheNextOpeningFromTheSamePlaceOnly)
{
    const QuickAddOpening project{std::nullopt, QStringLiteral("p1"), QStringLiteral("s1"), std::nullopt};
    auto composer = open(project);
    // The key joins the parts of the place with bars and leaves an unset part empty. An opening
    // with no place at all gives "||".
    EXPECT_EQ(composer->draftKey(), QStringLiteral("|p1|s1"));
    type(*composer, QStringLiteral("Buy milk tomorrow"));
    close(composer);
    ASSERT_TRUE(drafts().contains(QStringLiteral("|p1|s1")));

    auto again = open(project);
    EXPECT_EQ(again->title(), QStringLiteral("Buy milk tomorrow"));
    // "tomorrow" counted from Thursday the 17th is the 18th, so the restored draft brings back the
    // schedule along with the text.
    EXPECT_EQ(again->attributes().schedule.value.value, local(18));
    EXPECT_EQ(again->projectId(), QStringLiteral("p1"));
    EXPECT_EQ(again->sectionId(), QStringLiteral("s1"));
    // Same container but another project, hence another key, so this composer starts empty.
    auto elsewhere = open({std::nullopt, QStringLiteral("p2"), std::nullopt, std::nullopt});
    EXPECT_EQ(elsewhere->title(), QString());

    // Closing with only blanks removes the place's draft.
    type(*again, QStringLiteral("   "));
    close(again);
    EXPECT_FALSE(drafts().contains(QStringLiteral("|p1|s1")));
}

// A stored draft whose date was its place's default takes today's default instead, with the
// title's time merged onto it again.
TEST_F(QuickAddComposerStateTest, ARestoredDefaultDateIsTheDefaultOfTheDayItOpens)
{
    // The last field of the opening is the default date. The two openings differ only there and
    // the second still finds the draft, so the date is no part of the draft's key.
    auto composer = open({std::nullopt, std::nullopt, std::nullopt, local(17)});
    type(*composer, QStringLiteral("Call mom at 3pm"));
    // "at 3pm" sets the hour on the default day and leaves the slot marked as a default. That mark
    // is what lets the day move on when the draft is restored.
    EXPECT_EQ(composer->attributes().schedule.value.value, local(17, 15));
    EXPECT_TRUE(composer->attributes().schedule.value.isDefault);
    close(composer);

    auto tomorrow = open({std::nullopt, std::nullopt, std::nullopt, local(18)});
    // The day comes from the new opening and the time from the title: the 18th at 15:00, not the
    // 17th.
    EXPECT_EQ(tomorrow->attributes().schedule.value.value, local(18, 15));
    EXPECT_TRUE(tomorrow->attributes().schedule.value.hasTime);
}

// A priority picked in the title's menu is the user's: a later keystroke over "p1" does not bring
// High back, and Escape does not reset it.
TEST_F(QuickAddComposerStateTest, APriorityPickedInTheTitleMenuOutlivesThePriorityMarker)
{
    auto composer = open();
    type(*composer, QStringLiteral("p1 Pay rent"));
    EXPECT_EQ(composer->attributes().priority, TaskPriority::high);
    composer->choosePriority(QStringLiteral("low"));
    // The title still holds "p1", which parses as High again on this keystroke. The hand-picked
    // Low has to win over it.
    type(*composer, QStringLiteral("p1 Pay rent!"));
    EXPECT_EQ(composer->attributes().priority, TaskPriority::low);
    // Escape answers true because the "p1" phrase could still be taken back, even though the
    // priority itself stays as picked.
    EXPECT_TRUE(composer->escape());
    EXPECT_EQ(composer->attributes().priority, TaskPriority::low);
}

// The title gives two parsed kinds, a date from "tomorrow" and a repeat from "every week".
// escape() returns true while it takes one back, and false once nothing is left, which lets the
// composer close.
TEST_F(QuickAddComposerStateTest, EscapeTakesBackOneParsedKindAtATimeThenLetsTheComposerClose)
{
    auto composer = open();
    type(*composer, QStringLiteral("Water plants tomorrow every week"));
    ASSERT_TRUE(composer->attributes().rule);
    EXPECT_TRUE(composer->canTakeBackParse());
    EXPECT_TRUE(composer->escape());
    EXPECT_EQ(composer->dismissedKinds(), QList<K>{K::date});
    EXPECT_TRUE(composer->escape());
    // Dismissed kinds add up in the order they were taken back. The repeat goes only on the second
    // Escape, and the rule goes with it.
    EXPECT_EQ(composer->dismissedKinds(), (QList<K>{K::date, K::recurrence}));
    EXPECT_FALSE(composer->attributes().rule);
    EXPECT_FALSE(composer->canTakeBackParse());
    EXPECT_FALSE(composer->escape());

    // A note has nothing to take back: Escape closes it at once.
    auto note = open();
    type(*note, QStringLiteral("Water plants tomorrow"));
    note->setItemType(QStringLiteral("note"));
    EXPECT_FALSE(note->escape());
}

TEST_F(QuickAddComposerStateTest, WhatCanBeSubmittedAndWhatTheButtonSays)
{
    auto composer = open();
    composer->setDescription(QStringLiteral("Only a body"));
    type(*composer, QStringLiteral("   "));
    EXPECT_FALSE(composer->submitEnabled()); // a task needs a title
    composer->setItemType(QStringLiteral("note"));
    EXPECT_TRUE(composer->submitEnabled()); // a note does not
    EXPECT_EQ(composer->submitLabel(), QStringLiteral("Add note"));
    EXPECT_EQ(composer->titleHint(), QStringLiteral("Note title"));

    composer->setItemType(QStringLiteral("task"));
    // Back to a task, since a note would keep the label "Add note". A single date still means one
    // task.
    type(*composer, QStringLiteral("Standup tomorrow"));
    EXPECT_EQ(composer->submitLabel(), QStringLiteral("Add task"));
    // Several named days make one task each. From Thursday the 17th, mon is the 21st, wed the 23rd
    // and fri the 18th, and the note below lists them in typed order, not by date.
    type(*composer, QStringLiteral("Feed the fish mon, wed and fri"));
    EXPECT_EQ(composer->submitLabel(), QStringLiteral("Add 3 tasks"));
    EXPECT_EQ(composer->parseNotes(), QStringList{QStringLiteral("Adds 3 tasks: Dec 21, Dec 23, Dec 18")});

    // Another project drops the section; the same project keeps it.
    composer->chooseLocation(QString(), QStringLiteral("p1"));
    // The section is chosen under p1, then p1 is chosen once more to show that this changes
    // nothing. Only the move to p2 clears it.
    composer->chooseSection(QStringLiteral("s1"));
    composer->chooseLocation(QString(), QStringLiteral("p1"));
    EXPECT_EQ(composer->sectionId(), QStringLiteral("s1"));
    composer->chooseLocation(QString(), QStringLiteral("p2"));
    EXPECT_EQ(composer->sectionId(), std::nullopt);
}

// "#name" words the user typed and never picked: which ones count, and what the title keeps.
// "@" chosen in the description makes its mention as in the title; one Backspace right after (or
// inside) a mention of either field takes it away whole and answers where the caret goes; elsewhere
// the key is the field's own (-1).
TEST_F(QuickAddComposerStateTest, OneBackspaceTakesAWholeMentionOfTheTitleOrTheDescription)
{
    // "caret" is where Backspace is pressed, "answer" is the returned caret position or -1, and
    // "left" is the text afterwards.
    struct Case {
        const char *what;
        bool description;
        int caret;
        int answer;
        const char *left;
    };
    // With the mention in place the text is "Ask @Ann now", where the mention covers 4 up to 8.
    // Carets 6 and 8 remove it and answer 4, its start. Carets 4 and 9 lie outside and change
    // nothing. Removal leaves the blanks on both sides, hence the two spaces in "Ask  now".
    const Case cases[] = {
        {"title, right after the mention", false, 8, 4, "Ask  now"},
        {"title, inside the mention", false, 6, 4, "Ask  now"},
        {"title, after the blank that follows", false, 9, -1, "Ask @Ann now"},
        {"title, at the mention's start", false, 4, -1, "Ask @Ann now"},
        {"description, right after the mention", true, 8, 4, "Ask  now"},
        {"description, at the text's end", true, 12, -1, "Ask @Ann now"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto composer = open();
        const QString typed = QStringLiteral("Ask @An now");
        if (c.description) {
            composer->setDescription(typed);
            // Replaces the half-typed "@An" at 4 to 7 with "@Ann" and answers 8, the position
            // right after it.
            EXPECT_EQ(composer->chooseDescriptionMention(4, 7, QStringLiteral("p1"), QStringLiteral("person"),
                                                         QStringLiteral("Ann")),
                      8);
            EXPECT_EQ(composer->descriptionTokenList().size(), 1);
            EXPECT_EQ(composer->removeDescriptionTokenBefore(c.caret), c.answer);
            EXPECT_EQ(composer->description(), QString::fromUtf8(c.left));
            // The token has to go together with its text: none is left after a removal, and one
            // stays when the key is the field's own.
            EXPECT_EQ(composer->descriptionTokenList().size(), c.answer < 0 ? 1 : 0);
        } else {
            type(*composer, typed);
            composer->chooseMention(4, 7, QStringLiteral("p1"), QStringLiteral("person"),
                                    QStringLiteral("Ann"));
            EXPECT_EQ(composer->removeTitleTokenBefore(c.caret), c.answer);
            EXPECT_EQ(composer->title(), QString::fromUtf8(c.left));
            EXPECT_EQ(composer->titleTokens().size(), c.answer < 0 ? 1u : 0u);
        }
    }
}

TEST(TypedTagsTest, AHashWordStandingAloneIsATagAndLeavesTheTitle)
{
    // In "Call @Ann #2 #work" the mention covers 5 up to 12, with the end excluded. Its name
    // contains a hash, so the text alone does not show that "#2" belongs to it.
    const std::vector<TitleTokenSpan> mention{
        {QStringLiteral("p1"), QStringLiteral("person"), QStringLiteral("Ann #2"), 5, 12, TokenTrigger::at}};
    // "tags" lists the names without their hash in reading order, and "rest" is the title once all
    // of them are taken out. A blank beside the word goes with it, so "Dinner #family" leaves
    // "Dinner" with no blank at the end.
    const struct {
        const char *name;
        QString text;
        std::vector<TitleTokenSpan> tokens;
        QStringList tags;
        QString rest;
    } cases[] = {
        {"one at the end",
         QStringLiteral("Dinner #family"),
         {},
         {QStringLiteral("family")},
         QStringLiteral("Dinner")},
        {"at the start and inside",
         QStringLiteral("#home clean #Kitchen-2 now"),
         {},
         {QStringLiteral("home"), QStringLiteral("Kitchen-2")},
         QStringLiteral("clean now")},
        {"numbers, glued and doubled hashes stay",
         QStringLiteral("Fix #42 a#b ##x #a#b"),
         {},
         {},
         QStringLiteral("Fix #42 a#b ##x #a#b")},
        {"punctuation after the word keeps it text",
         QStringLiteral("Call #mum, then"),
         {},
         {},
         QStringLiteral("Call #mum, then")},
        {"inside a mention token",
         QStringLiteral("Call @Ann #2 #work"),
         mention,
         {QStringLiteral("work")},
         QStringLiteral("Call @Ann #2")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TypedTag> found = typedTagsIn(c.text, c.tokens);
        QStringList names;
        QString rest = c.text;
        // Goes from the last tag to the first because the positions refer to the original text. In
        // "#home clean #Kitchen-2 now" the second tag starts at 12; taking "#home " out first
        // would move it to 6. Prepending the names brings back the reading order.
        for (auto tag = found.rbegin(); tag != found.rend(); ++tag) {
            names.prepend(tag->name);
            rest = withoutTypedTag(rest, *tag);
        }
        EXPECT_EQ(names, c.tags);
        EXPECT_EQ(rest, c.rest);
    }
}

// On submit the typed words become picks: a tag the user has, by its name in any case, or a name
// to create; the title loses them and keeps its mention where it was.
TEST(QuickAddComposerTypedTagsTest, TheTitlesHashWordsBecomePicksAndLeaveTheTitle)
{
    // Builds its own container because the fixture's has no tags, and this test needs one that
    // already exists.
    ManualClock clock{local(17, 10).toTimePoint()};
    AppClock::Override clockOverride{clock};
    VirtualScheduler scheduler{local(17, 10).toTimePoint()};
    Tag family;
    family.id = QStringLiteral("t-family");
    family.name = QStringLiteral("Family");
    ProviderContainer container{
        scheduler,
        {projectsProvider.overrideWithValue(AsyncValue<DecodedList<Project>>::data({})),
         tagsProvider.overrideWithValue(
             AsyncValue<DecodedList<Tag>>::data({std::make_shared<const Tag>(family)}))}};
    QuickAddComposerState composer(QuickAddComposerServices{&container}, {});
    const QString typed = QStringLiteral("Dinner #family with @Ann #errands tomorrow");
    composer.setTitleValue(typed, int(typed.size()), int(typed.size()));
    // The mention covers 20 up to 24 of the typed title and so stands between the two hash words,
    // with one removal before it and one after.
    composer.chooseMention(20, 24, QStringLiteral("p1"), QStringLiteral("person"), QStringLiteral("Ann"));

    // This call changes the composer too: it takes the hash words out of the title while it
    // returns the picks. That is why the second call at the end finds nothing.
    const std::vector<TagPick> picks = composer.takeUnsavedTags();
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[0].existingId, QStringLiteral("t-family"));
    // An empty existing id marks a tag still to be created, and then the name is what counts.
    EXPECT_EQ(picks[1].existingId, QString());
    EXPECT_EQ(picks[1].name, QStringLiteral("errands"));
    EXPECT_EQ(composer.title(), QStringLiteral("Dinner with @Ann tomorrow"));
    ASSERT_EQ(composer.titleTokens().size(), 1u);
    // Taking out "#family " removes 8 characters before the mention, so its start moves from 20 to
    // 12. "#errands" stood after it and does not shift it.
    EXPECT_EQ(composer.titleTokens()[0].start, 12);
    EXPECT_EQ(composer.attributes().schedule.value.value, local(18));
    EXPECT_TRUE(composer.takeUnsavedTags().empty());
}

// Stands in for the file picker and answers at once that no file was chosen, so no dialog opens.
QCoro::Task<std::optional<QString>> noFile() { co_return std::nullopt; }

// Builds an upload entry in a given state. The id is the composer's own, while "stored" is the id
// of the saved attachment; the caller passes it only where the status is uploaded.
ComposerAttachment entry(const char *id, const char *path, ComposerUploadStatus status,
                         std::optional<QString> stored = std::nullopt)
{
    ComposerAttachment attachment;
    attachment.id = QString::fromLatin1(id);
    attachment.path = QString::fromLatin1(path);
    attachment.status = status;
    if (stored) {
        Attachment uploaded;
        uploaded.id = *stored;
        attachment.attachment = uploaded;
    }
    return attachment;
}

// Uploads belong to the place's draft: one still uploading or failed holds the submit back, and the
// chip counts every entry.
TEST(QuickAddComposerAttachmentsTest, PendingUploadsHoldTheSubmitAndEveryEntryCounts)
{
    ManualClock clock{local(17, 10).toTimePoint()};
    AppClock::Override clockOverride{clock};
    VirtualScheduler scheduler{local(17, 10).toTimePoint()};
    ProviderContainer container{
        scheduler,
        {projectsProvider.overrideWithValue(AsyncValue<DecodedList<Project>>::data({})),
         tagsProvider.overrideWithValue(AsyncValue<DecodedList<Tag>>::data({})),
         attachmentLimitsProvider.overrideWithValue(std::optional<AttachmentLimits>(AttachmentLimits{10, {}})),
         pickAttachmentFileProvider.overrideWithValue(PickAttachmentFile(noFile))}};
    QuickAddComposerState composer(QuickAddComposerServices{&container}, {});
    composer.setTitleValue(QStringLiteral("Send the scans"), 14, 14);
    // Puts the uploads straight into the provider's state under "||", the key of a composer opened
    // without a place, so nothing is really uploaded. The composer already exists at this point
    // and has to pick up the change.
    container.notifier(composerAttachmentsProvider)
        .set({{QStringLiteral("||"),
               {entry("a", "/home/ada/scan-1.png", ComposerUploadStatus::uploaded, QStringLiteral("att1")),
                entry("b", "scan-2.png", ComposerUploadStatus::failed)}}});

    // The title is filled in, so it is the failed entry that blocks the submit.
    EXPECT_FALSE(composer.submitEnabled());
    QVariantMap chip;
    // The chips are variant maps, so the wanted one is searched by its attribute. If it were not
    // there, the map would stay empty and the checks below would fail.
    for (const QVariant &each : composer.attributeChips())
        if (each.toMap().value(QStringLiteral("attribute")) == QStringLiteral("attachments"))
            chip = each.toMap();
    EXPECT_EQ(chip.value(QStringLiteral("spoken")), QStringLiteral("Attachments: 2 attached"));
    EXPECT_EQ(chip.value(QStringLiteral("text")), QStringLiteral("2"));
    const QVariantList rows = composer.uploads();
    // Stops the test here if the count is wrong, since the next lines index into the list.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap().value(QStringLiteral("name")), QStringLiteral("scan-1.png"));
    EXPECT_EQ(rows[1].toMap().value(QStringLiteral("name")), QStringLiteral("scan-2.png")); // no "/" at all

    composer.removeUpload(QStringLiteral("b"));
    EXPECT_TRUE(composer.submitEnabled());
    // The task gets the id of the stored attachment, "att1", and not the entry's own id "a".
    EXPECT_EQ(composer.taskInput().attachmentIds, QStringList{QStringLiteral("att1")});
    // Another place's composer has none of them.
    QuickAddComposerState elsewhere(QuickAddComposerServices{&container},
                                    {std::nullopt, QStringLiteral("p9"), std::nullopt, std::nullopt});
    // This composer was opened from project p9, so it looks under a key other than "||", although
    // both share the container.
    EXPECT_TRUE(elsewhere.uploads().isEmpty());
}

} // namespace
} // namespace quellory
