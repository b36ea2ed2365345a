// The notes screen's filter: the criteria it stands for, what it stores, "Save as filter" and its
// drafts, and the two lists it feeds (the filtered notes and the journal).

#include "features/notes/list/notes_filter.h"

#include "core/api/api_error.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/store/collections/collection_providers.h"
#include "core/items/organisation/organisation_data.h"
#include "features/notes/list/note_list_screens.h"
#include "features/notes/list/note_list_view.h"
#include "core/items/lookups/item_lookups.h"
#include "features/tasks/public/list_preferences.h"
#include "platform/async/scheduler.h"
#include "tests/features/preferences/preferences_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/wait_until.h"
#include "ui/toast/toast_controller.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::runToEnd;

// Checks how the notes screen's filter turns into lists, from plain functions up to whole provider
// containers. The chosen filter lives in noteFilterProvider; saving it also writes its kind and
// place to the list preferences, and the screen's list follows from the filter and the notes. The
// later tests cover two slower helpers of the search, the keys from a worker and the ids the
// service finds in note bodies, and hold that the list is usable before either has answered. The
// search pause runs on virtual time, which the tests advance by hand.
std::shared_ptr<const Note> noteOf(const char *id, const char *title, DateTime created, const char *areaId = nullptr)
{
    Note note;
    note.id = QString::fromUtf8(id);
    note.title = QString::fromUtf8(title);
    note.createdAt = created;
    note.updatedAt = created;
    if (areaId)
        note.areaId = QString::fromUtf8(areaId);
    return std::make_shared<const Note>(std::move(note));
}

// Notes are shared as const, so a change is made on a copy that comes back as a new object. The
// note passed in stays as it was, and the tests on keys and watchers rely on the two being
// different objects.
std::shared_ptr<const Note> withChange(std::shared_ptr<const Note> note, const std::function<void(Note &)> &change)
{
    Note copy = *note;
    change(copy);
    return std::make_shared<const Note>(std::move(copy));
}

// Keeps the order of the list, so comparing the result checks the sorting as well as which notes
// are in it.
QStringList idsOf(const DecodedList<Note> &notes)
{
    QStringList ids;
    for (const auto &note : notes)
        ids << note->id;
    return ids;
}

// The criteria stand on a fixed base, active notes with no priority named, which the loop checks
// for each kind. The kind adds its area or project, and the search text adds a condition on the
// title.
TEST(NotesFilterCriteriaTest, EachKindSelectsItsPlaceAndTheTrimmedSearch)
{
    FilterCriteria custom = defaultNotesCriteria();
    custom.tagIds = {QStringLiteral("t1")};
    struct Case {
        const char *what;
        NotesFilter filter;
        QStringList areas;
        QStringList projects;
        std::optional<QString> title;
        QStringList tags;
    };
    // Text is trimmed before use: a tab, "boxes" and a space ask for "boxes", and three spaces
    // leave the title condition unset instead of holding blanks. An area filter without an id adds
    // no area, and a custom filter without criteria falls back to the plain base.
    const Case cases[] = {
        {"all, blank search", {NotesFilterType::all, {}, {}, {}, QStringLiteral("   ")}, {}, {}, std::nullopt, {}},
        {"inbox with text", {NotesFilterType::inbox, {}, {}, {}, QStringLiteral(" plan ")}, {}, {}, QStringLiteral("plan"), {}},
        {"an area", {NotesFilterType::area, QStringLiteral("a1"), QStringLiteral("Home")}, {"a1"}, {}, std::nullopt, {}},
        {"an area without its id", {NotesFilterType::area}, {}, {}, std::nullopt, {}},
        {"a project with text", {NotesFilterType::project, QStringLiteral("p1"), QStringLiteral("Move"), {}, QStringLiteral("\tboxes ")},
         {}, {"p1"}, QStringLiteral("boxes"), {}},
        // The custom criteria are taken as they are: the search text narrows the list, not the criteria.
        {"custom", {NotesFilterType::custom, {}, {}, custom, QStringLiteral("x")}, {}, {}, std::nullopt, {"t1"}},
        {"custom without criteria", {NotesFilterType::custom}, {}, {}, std::nullopt, {}},
    };
    for (const Case &c : cases) {
        const FilterCriteria criteria = notesFilterCriteria(c.filter);
        EXPECT_EQ(criteria.entityTypes, QStringList{QStringLiteral("note")}) << c.what;
        EXPECT_EQ(criteria.completionStatus, CompletionStatus::active) << c.what;
        EXPECT_TRUE(criteria.priorities.isEmpty()) << c.what;
        EXPECT_EQ(criteria.areaIds, c.areas) << c.what;
        EXPECT_EQ(criteria.projectIds, c.projects) << c.what;
        EXPECT_EQ(criteria.titleContains, c.title) << c.what;
        EXPECT_EQ(criteria.tagIds, c.tags) << c.what;
    }
}

// A note is kept when its title or its content holds the trimmed text in any case. "bread" finds
// n2 by its content, and n3 shows up only for the blank search, which keeps the whole list.
TEST(NotesFilterSearchTest, TitlesWithMentionsAndContentMatchCaseAside)
{
    const DateTime at = DateTime::utc(2026, 3, 9, 12);
    const DecodedList<Note> notes{
        noteOf("n1", "Call @[Ann Lee](person:p1) today", at),
        withChange(noteOf("n2", "Groceries", at), [](Note &n) { n.content = QStringLiteral("Milk and BREAD"); }),
        noteOf("n3", "Trip", at),
    };
    EXPECT_EQ(idsOf(notesMatchingSearch(notes, QStringLiteral("  \t "))), (QStringList{"n1", "n2", "n3"}));
    EXPECT_EQ(idsOf(notesMatchingSearch(notes, QStringLiteral(" ann lee "))), QStringList{"n1"})
        << "a mention is searched by its visible name";
    EXPECT_EQ(idsOf(notesMatchingSearch(notes, QStringLiteral("person:"))), QStringList{})
        << "the markup around a mention is not text";
    EXPECT_EQ(idsOf(notesMatchingSearch(notes, QStringLiteral("bread"))), QStringList{"n2"});
}

// Days run from newest to oldest, but within a day the entries run from early to late, after the
// daily note. On the 9th the daily note made at 13:00 comes first, then the entries of 11:00 and
// 12:00.
TEST(JournalNotesTest, NewestDayFirstWithTheDailyNoteLeadingItsDay)
{
    const QString journal = QStringLiteral("j");
    // Local times: each note is made on the day it names in whatever zone the tests run under.
    const auto ordinary = noteOf("entry-9", "Evening thoughts", DateTime::local(2026, 3, 9, 12), "j");
    const auto earlier = noteOf("entry-9-early", "Morning", DateTime::local(2026, 3, 9, 11), "j");
    const auto daily = withChange(noteOf("daily-9", "", DateTime::local(2026, 3, 9, 13), "j"), [](Note &n) {
        n.isDailyNote = true;
        n.dailyNoteDate = DateTime::local(2026, 3, 9);
    });
    // Written on the 10th for the 8th: it belongs to the 8th.
    const auto lateDaily = withChange(noteOf("daily-8", "", DateTime::local(2026, 3, 10, 12), "j"), [](Note &n) {
        n.isDailyNote = true;
        n.dailyNoteDate = DateTime::local(2026, 3, 8);
    });
    const auto newest = noteOf("entry-10", "Today", DateTime::local(2026, 3, 10, 12), "j");
    const auto elsewhere = noteOf("other", "Work", DateTime::local(2026, 3, 10, 12), "a1");
    const auto archived = withChange(noteOf("gone", "Old", DateTime::local(2026, 3, 10, 12), "j"),
                                     [](Note &n) { n.archivedAt = DateTime::local(2026, 3, 11); });
    // The order is mixed, with entry-9 ahead of entry-9-early, so the expected result can't come
    // from keeping the input order. The note of another area and the archived one must drop out.
    const DecodedList<Note> notes{ordinary, lateDaily, elsewhere, earlier, daily, archived, newest};

    EXPECT_EQ(idsOf(journalNotesOf(notes, journal)),
              (QStringList{"entry-10", "daily-9", "entry-9-early", "entry-9", "daily-8"}));
    EXPECT_TRUE(journalNotesOf(notes, std::nullopt).empty()) << "no journal area, no journal";
}

// The editor as a test plays it: it notes the new-filter draft it opens on and closes with `answer`.
QCoro::Task<std::optional<FilterEditorResult>> playEditor(ProviderContainer *container,
                                                          std::vector<SavedFilterDraft> *opened,
                                                          std::optional<FilterEditorResult> answer)
{
    // The draft of a new filter is kept under the empty key and has to exist before the editor
    // opens. It is copied, so later edits of the draft don't change what this opening recorded.
    opened->push_back(container->read(filterDraftsProvider).at(std::nullopt));
    co_return answer;
}

// The container comes after the scheduler because it is built on it and, as the later member, is
// destroyed first.
struct FilterFixture : ::testing::Test {
    VirtualScheduler scheduler;
    ProviderContainer container{scheduler};

    NotesFilter filter() { return container.read(noteFilterProvider); }
    void save(NotesFilter next) { runToEnd(container.notifier(noteFilterProvider).save(std::move(next))); }
    QString stored(const QString &key) { return container.read(listPreferencesProvider).at(key).toString(); }
};

// The preferences get the kind, id and name of the place. Search text and custom criteria are held
// by the filter itself, so the checks on them read the filter.
TEST_F(FilterFixture, SavingStoresThePlaceButNotTheCriteriaOrSearch)
{
    save({NotesFilterType::project, QStringLiteral("p1"), QStringLiteral("Move"), {}, QStringLiteral("box")});
    EXPECT_EQ(stored(kNotesFilterTypeKey), QStringLiteral("project"));
    EXPECT_EQ(stored(kNotesFilterEntityIdKey), QStringLiteral("p1"));
    EXPECT_EQ(stored(kNotesFilterEntityNameKey), QStringLiteral("Move"));
    EXPECT_EQ(filter().searchText, QStringLiteral("box"));

    // Going from a project to all must also empty the id and the name, or the stored choice would
    // still point at p1.
    save({NotesFilterType::all});
    EXPECT_EQ(stored(kNotesFilterTypeKey), QStringLiteral("all"));
    EXPECT_EQ(stored(kNotesFilterEntityIdKey), QString());
    EXPECT_EQ(stored(kNotesFilterEntityNameKey), QString());

    FilterCriteria criteria = defaultNotesCriteria();
    criteria.tagIds = {QStringLiteral("t1")};
    save({NotesFilterType::custom, {}, {}, criteria, QStringLiteral("q")});
    EXPECT_EQ(stored(kNotesFilterTypeKey), QStringLiteral("custom"));
    EXPECT_EQ(stored(kNotesFilterEntityIdKey), QString());
    // A change of the preferences rebuilds the filter; the criteria and search text stay from memory.
    runToEnd(container.notifier(listPreferencesProvider).set(QStringLiteral("unrelated"), true));
    EXPECT_EQ(filter().type, NotesFilterType::custom);
    EXPECT_EQ(filter().customCriteria, criteria);
    EXPECT_EQ(filter().searchText, QStringLiteral("q"));
}

// The editor is opened three times and ends differently each time: cancelled, applied, saved. The
// draft is started from the filter at the first opening, survives the first two and goes with the
// third.
TEST_F(FilterFixture, SaveAsFilterStartsADraftOnceAndSwitchesToWhatTheEditorGave)
{
    save({NotesFilterType::project, QStringLiteral("p1"), QStringLiteral("Move"), {}, QStringLiteral("  boxes ")});
    std::vector<SavedFilterDraft> opened;
    // Empty stands for a cancelled editor. The lambda below holds this variable by reference and
    // reads it at each opening, so setting it later decides how the next one closes.
    std::optional<FilterEditorResult> answer;
    const OpenNotesFilterEditor editor = [&] { return playEditor(&container, &opened, answer); };

    runToEnd(saveNotesFilterAsFilter(&container, editor));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, QString());
    EXPECT_EQ(opened[0].criteria.projectIds, QStringList{QStringLiteral("p1")});
    // The draft gets the trimmed text as its title condition, while the filter keeps the text as
    // typed, spaces included.
    EXPECT_EQ(opened[0].criteria.titleContains, QStringLiteral("boxes"));
    EXPECT_EQ(filter().type, NotesFilterType::project) << "a cancelled editor changes nothing";

    // The user's unsaved edits of the draft are what the next opening shows.
    container.notifier(filterDraftsProvider).update([](FilterDraftMap map) {
        map[std::nullopt].name = QStringLiteral("Boxes");
        return map;
    });
    FilterCriteria applied = defaultNotesCriteria();
    applied.tagIds = {QStringLiteral("t9")};
    answer = FilterApplied{applied};
    runToEnd(saveNotesFilterAsFilter(&container, editor));
    ASSERT_EQ(opened.size(), 2u);
    // The edited name is still there, so the second call opened the existing draft and did not
    // start a new one over it.
    EXPECT_EQ(opened[1].name, QStringLiteral("Boxes"));
    EXPECT_EQ(filter().type, NotesFilterType::custom);
    EXPECT_EQ(filter().customCriteria, applied);
    EXPECT_EQ(filter().searchText, QStringLiteral("  boxes ")) << "the search text stays";
    EXPECT_TRUE(container.read(filterDraftsProvider).contains(std::nullopt)) << "applied, the draft stays";

    // A saved filter is taken over by its criteria: the condition on area a2 replaces the one on
    // tag t9 applied before.
    PinnedFilter saved;
    saved.id = QStringLiteral("f1");
    saved.criteria = defaultNotesCriteria();
    saved.criteria.areaIds = {QStringLiteral("a2")};
    answer = FilterSaved{saved};
    runToEnd(saveNotesFilterAsFilter(&container, editor));
    EXPECT_EQ(filter().customCriteria, saved.criteria);
    EXPECT_FALSE(container.read(filterDraftsProvider).contains(std::nullopt)) << "saved, the draft goes";
}

// Signs a user in on a container that uses the fixture's own preference store. Refusing writes is
// turned on by the test, after this setup has run.
class RefusedFilterStore : public ::testing::Test, protected testing::PreferencesFixture {
protected:
    void SetUp() override
    {
        serveDocument();
        // The user whose preferences are kept follows the sign-in state, so signIn below reaches
        // the list preferences.
        container = makeContainer(
            {sessionPreferencesProvider.overrideWith([this](Ref &) -> std::shared_ptr<LocalPreferences> { return store; }),
             listPreferenceUserProvider.overrideWith(
                 [](Ref &ref) { return signedInPreferenceUser(ref.watch(authStateProvider)); })});
        signIn(QStringLiteral("U"));
        (void)container->read(listPreferencesProvider);
        settle();
    }
};

TEST_F(RefusedFilterStore, TheNewFilterStaysAndAToastSaysTheChoiceWasNotSaved)
{
    refusePuts = true;
    // The task is held while settle() lets the refused write come back, and is then run to its
    // end.
    auto saving = container->notifier(noteFilterProvider)
                      .save({NotesFilterType::area, QStringLiteral("a1"), QStringLiteral("Home")});
    settle();
    runToEnd(std::move(saving));
    // The filter and the stored choice part here: the filter in memory is not rolled back with the
    // preference, so the screen shows the area while the preferences hold no kind.
    EXPECT_EQ(container->read(noteFilterProvider).type, NotesFilterType::area) << "the list keeps the new filter";
    const auto toast = container->read(toastControllerProvider);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message, QStringLiteral("Could not save that filter. Check your connection and try again."));
    EXPECT_EQ(toast->tone, ToastTone::error);
    EXPECT_EQ(toast->duration, std::chrono::seconds(4));
    EXPECT_FALSE(container->read(listPreferencesProvider).contains(kNotesFilterTypeKey)) << "the stored choice went back";
}

// The same notes are seen through one filter after another in one container, so each step also
// checks the change from the filter before it.
TEST_F(FilterFixture, TheScreenListFollowsTheFilterKind)
{
    const DateTime at = DateTime::utc(2026, 3, 9, 12);
    const DecodedList<Note> notes{
        noteOf("loose", "Loose idea", at),
        noteOf("homeNote", "Paint the hall", at, "a1"),
        withChange(noteOf("daily", "", at, "j"), [](Note &n) { n.isDailyNote = true; }),
        withChange(noteOf("pad", "Scratch", at), [](Note &n) { n.isScratchPad = true; }),
        withChange(noteOf("projectNote", "Hall paint", at), [](Note &n) { n.projectId = QStringLiteral("p1"); }),
    };
    // Overrides are given when a container is made, so this test builds its own on the fixture's
    // scheduler.
    ProviderContainer listed(scheduler, {notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data(notes))});
    const auto shown = [&] { return idsOf(listed.read(filteredNotesForScreenProvider).notes); };
    const auto choose = [&](NotesFilter next) {
        runToEnd(listed.notifier(noteFilterProvider).save(std::move(next)));
    };
    EXPECT_EQ(shown(), (QStringList{"loose", "homeNote", "projectNote"})) << "never the scratch pad or daily notes";
    choose({NotesFilterType::area, QStringLiteral("a1"), QStringLiteral("Home")});
    EXPECT_EQ(shown(), QStringList{"homeNote"});
    // "Paint the hall" and "Hall paint" both hold the trimmed text; the project narrows them to
    // the second.
    choose({NotesFilterType::project, QStringLiteral("p1"), QStringLiteral("Hall"), {}, QStringLiteral(" PAINT ")});
    EXPECT_EQ(shown(), QStringList{"projectNote"});
    listed.notifier(noteFilterProvider).setSearchText(QStringLiteral("nothing like it"));
    EXPECT_EQ(shown(), QStringList{});
    // A condition that a note can't meet empties the list; it is not passed over.
    FilterCriteria byPriority = defaultNotesCriteria();
    byPriority.priorities = {QStringLiteral("high")};
    choose({NotesFilterType::custom, {}, {}, byPriority});
    EXPECT_EQ(shown(), QStringList{}) << "notes have no priority";
}

// The notes screen's lists and the meeting notes tell their watchers only when what they list
// changes: the same notes read again as new objects leave them untouched.
TEST_F(FilterFixture, TheScreenListsTellTheirWatchersOnlyWhenTheirNotesChange)
{
    // Gives the test a list of notes it can replace at will. It is static, so the override lambda
    // below can name it without capturing it.
    static const StateProvider<NoteList> storedNotes(QStringLiteral("storedNotes"), [](Ref &) { return NoteList(); });
    const DateTime at = DateTime::utc(2026, 3, 9, 12);
    // Each call makes new objects, so two calls with the same title give lists that are equal in
    // content and share no note.
    const auto notes = [&](const QString &meetingTitle) {
        return NoteList{
            noteOf("idea", "Loose idea", at),
            withChange(noteOf("pinned", "Pinned plan", at), [](Note &n) { n.isPinned = true; }),
            withChange(noteOf("meeting", "", at), [&](Note &n) {
                n.title = meetingTitle;
                n.isMeetingNote = true;
            }),
        };
    };
    ProviderContainer listed(scheduler, {activeNotesProvider.overrideWith([](Ref &ref) { return ref.watch(storedNotes); })});
    // Filled before the listeners are added, so the first list is not counted as a change.
    listed.notifier(storedNotes).set(notes(QStringLiteral("Standup")));
    // A name gets its key at the first call of its listener, so an empty map means that no
    // listener was called.
    std::map<std::string, int> told;
    const auto watch = [&](const char *name, const auto &provider) {
        return listed.listen(provider, [&told, name](const auto &, const auto &) { ++told[name]; });
    };
    auto screen = watch("screen", filteredNotesForScreenProvider);
    auto pinned = watch("pinned", filteredPinnedNotesProvider);
    auto meeting = watch("meeting", meetingNotesProvider);

    listed.notifier(storedNotes).set(notes(QStringLiteral("Standup")));
    // Whatever the change has queued is run before the counts are read; otherwise a missing call
    // could just be a late one.
    scheduler.runUntilIdle();
    EXPECT_EQ(told, (std::map<std::string, int>{})) << "equal notes read again";

    listed.notifier(storedNotes).set(notes(QStringLiteral("Retro")));
    scheduler.runUntilIdle();
    // The pinned list still holds a note equal to the one before, so it stays silent although the
    // notes it is taken from were replaced.
    EXPECT_EQ(told, (std::map<std::string, int>{{"meeting", 1}, {"screen", 1}})) << "the meeting note renamed";
}

// The keys search a text in the note's own copy when folding its case changes only ASCII letters,
// and in a folded copy of their own otherwise; either way a note matches as its folded text would.
TEST_F(FilterFixture, TextsAreSearchedCaseAsideWithAFoldedCopyOnlyWhereFoldingNeedsOne)
{
    struct Case {
        const char *content;
        const char *search;
        bool matches;
        bool keepsACopy;
    };
    // Whether a copy is kept depends on the note's text, not on the search. In "Café AU lait"
    // folding changes just A and U, so no copy is needed; in "ÉTÉ" it changes É, which is not
    // ASCII. Folding does not drop accents, so "ete" finds nothing there.
    const Case cases[] = {
        {"Meeting with ANNA about \u201cPlans\u201d \u2014 \U0001F389", "anna", true, false},
        {"Meeting with ANNA about \u201cPlans\u201d \u2014 \U0001F389", "PLANS\u201d", true, false},
        {"Stra\u00dfe IN K\u00f6ln", "in k\u00d6ln", true, false},
        {"Caf\u00e9 AU lait", "CAF\u00c9 au", true, false},
        {"plain ascii only", "ONLY", true, false},
        {"plain ascii only", "asci only", false, false},
        {"Notes d'\u00c9T\u00c9", "d'\u00e9t\u00e9", true, true},
        {"Cooled to 5 \u212a", "5 k", true, true}, // the Kelvin sign folds to a k
        {"\u00c9T\u00c9", "ete", false, true},
    };
    const DateTime at = DateTime::utc(2026, 3, 9, 12);
    for (const Case &c : cases) {
        const QString content = QString::fromUtf8(c.content);
        const DecodedList<Note> notes{
            withChange(noteOf("n1", "Untitled thoughts", at), [&](Note &n) { n.content = content; })};
        ProviderContainer listed(scheduler,
                                 {notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data(notes))});
        listed.notifier(noteFilterProvider).setSearchText(QString::fromUtf8(c.search));
        const std::shared_ptr<const NoteListKeys> keys = listed.read(noteListKeysProvider);
        // With one note the keys are there at the first read, unlike those of the long list in the
        // next test.
        ASSERT_NE(keys, nullptr);
        ASSERT_NE(keys->find(*notes[0]), nullptr);
        EXPECT_EQ(keys->find(*notes[0])->foldedContent.has_value(), c.keepsACopy) << c.content;
        EXPECT_EQ(listed.read(filteredNotesForScreenProvider).notes.size(), c.matches ? 1u : 0u)
            << c.content << " / " << c.search;
    }
}

// A long list's keys (folded texts, searched titles, name places) are worked out on a worker, not
// on the window's thread: the first read answers none at once, the keys come in one go, and the
// search and the name sort list the same notes before and after they come.
TEST_F(FilterFixture, ALongListsKeysComeFromAWorkerInOneGoAndChangeNothingShown)
{
    const DateTime at = DateTime::utc(2026, 3, 9, 12);
    DecodedList<Note> notes;
    // Titles run from Plan 1000 down to Plan 401, and the number in the text goes round from 0 to
    // 6. The search for 3 meets notes 3, 10, 17 and so on up to 598, which is 86 of the 600.
    for (int i = 0; i < 600; ++i) {
        const std::string id = "n" + std::to_string(i);
        const std::string title = "Plan " + std::to_string(1000 - i);
        notes.push_back(withChange(noteOf(id.c_str(), title.c_str(), at), [i](Note &note) {
            note.content = QStringLiteral("Notes d'ÉTÉ %1").arg(i % 7);
            note.updatedAt = note.updatedAt + std::chrono::seconds(i);
        }));
    }
    ProviderContainer listed(scheduler,
                             {notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data(notes))});
    listed.notifier(noteFilterProvider).setSearchText(QStringLiteral("d'été 3"));
    const auto shown = [&] { return idsOf(listed.read(filteredNotesForScreenProvider).notes); };
    // The keys may still be null here, and the sort has to give the same order without them.
    const auto nameOrder = [&] {
        const std::shared_ptr<const NoteListKeys> keys = listed.read(noteListKeysProvider);
        QStringList ids;
        for (const NoteListEntry &entry :
             noteListEntries({}, notes, NoteSortOption::alphabetical,
                             listed.read(noteSearchTitlesProvider).get(), keys.get()))
            ids << entry.note->id;
        return ids;
    };

    EXPECT_EQ(listed.read(noteListKeysProvider), nullptr) << "worked out on the reading thread";
    const QStringList matchedBefore = shown();
    const QStringList orderBefore = nameOrder();
    ASSERT_EQ(matchedBefore.size(), 86) << "every seventh note's text, case aside";
    // Names are compared as text and not as numbers: Plan 1000 comes before Plan 401 because 1
    // sorts before 4.
    EXPECT_EQ(orderBefore.front(), QStringLiteral("n0")) << "Plan 1000 first by name";

    // The worker answers in its own time, so the provider is read again and again until the keys
    // are there.
    ASSERT_TRUE(testing::waitUntil([&] { return listed.read(noteListKeysProvider) != nullptr; }));
    const std::shared_ptr<const NoteListKeys> keys = listed.read(noteListKeysProvider);
    EXPECT_EQ(keys->byNote.size(), 600);
    ASSERT_NE(keys->find(*notes[0]), nullptr);
    EXPECT_EQ(keys->find(*notes[0])->nameRank, 0);
    EXPECT_EQ(keys->find(*notes[3])->foldedContent, QStringLiteral("notes d'été 3").toUtf8());
    EXPECT_EQ(shown(), matchedBefore);
    EXPECT_EQ(nameOrder(), orderBefore);

    // An edited note is a new object: until the worker answers again it is read without the old keys.
    DecodedList<Note> edited = notes;
    // The other 599 notes stay the same objects, so the old keys still fit them.
    edited[599] = withChange(notes[599], [](Note &note) { note.title = QStringLiteral("Aardvark"); });
    listed.notifier(notesProvider).replaceList(edited);
    EXPECT_EQ(listed.read(noteListKeysProvider), keys) << "the keys it had, until the new ones come";
    // Keys are found by the note object and not by its id: the edited n599 keeps its id but has no
    // entry in the old keys.
    EXPECT_EQ(listed.read(noteListKeysProvider)->find(*edited[599]), nullptr);
    ASSERT_TRUE(testing::waitUntil([&] { return listed.read(noteListKeysProvider) != keys; }));
    // The new keys rank the list afresh, so n599 takes rank 0 from n0.
    EXPECT_EQ(listed.read(noteListKeysProvider)->find(*edited[599])->nameRank, 0) << "Aardvark first";
}

// The service's body search as a test plays it: it notes each search and answers `found`, or fails.
struct PlayedBodySearch {
    std::vector<NoteBodySearchKey> asked;
    std::set<QString> found;
    bool fails = false;

    // Static, with the key taken by value: the coroutine keeps its own copy of its arguments,
    // while the object behind self has to outlive the task.
    static QCoro::Task<std::set<QString>> answer(PlayedBodySearch *self, NoteBodySearchKey key)
    {
        // Recorded before the failure is thrown, so a search that fails still counts as asked.
        self->asked.push_back(key);
        if (self->fails)
            throw ApiError::unreadableResponse(QStringLiteral("no notes"));
        co_return self->found;
    }

    NoteIdSearch search()
    {
        // The function takes the query first, while the key holds it last. The cancel token is
        // ignored, so a search once started is recorded even if it is cancelled later.
        return [this](QString query, std::optional<QString> areaId, std::optional<QString> projectId,
                      CancelToken) {
            return answer(this, NoteBodySearchKey{std::move(areaId), std::move(projectId), std::move(query)});
        };
    }
};

// The order of the members matters: the container is built from the scheduler, the service and the
// time, and the subscription from the container. The search reaches the service through a pointer,
// so setting found or fails in a test changes the next answer.
struct BodySearchFixture : ::testing::Test {
    VirtualScheduler scheduler;
    PlayedBodySearch service;
    const DateTime at = DateTime::utc(2026, 3, 9, 12);
    ProviderContainer container{
        scheduler,
        {notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data(DecodedList<Note>{
             withChange(noteOf("local", "Shopping", at),
                        [](Note &n) { n.content = QStringLiteral("oat MILK, eggs"); }),
             noteOf("bodyOnly", "Breakfast", at),
             noteOf("other", "Trip", at),
         })),
         noteIdSearchProvider.overrideWithValue(service.search())}};
    // The list is listened to from the start, as on an open screen, so a typed text can start its
    // search without the test reading the list first.
    ProviderSubscription<NoteListSelection> shownList =
        container.listen(filteredNotesForScreenProvider, [](const auto &, const auto &) {});

    // Changes the text without moving the clock, so the pause before the service is asked runs
    // only when the test advances the scheduler.
    void type(const char *text)
    {
        container.notifier(noteFilterProvider).setSearchText(QString::fromUtf8(text));
    }
    QStringList shown() { return idsOf(container.read(filteredNotesForScreenProvider).notes); }
    NoteBodySearch search() { return container.read(noteBodySearchProvider); }
};

// "local" holds the word in its own content and needs no service; "bodyOnly" has it in neither
// title nor content here, so it can join through the service's ids alone.
TEST_F(BodySearchFixture, ABodyMatchOnlyTheServiceKnowsJoinsTheLocalMatchesAfterThePause)
{
    service.found = {QStringLiteral("bodyOnly")};
    type("  Milk ");
    scheduler.advance(std::chrono::milliseconds(299));
    EXPECT_TRUE(service.asked.empty()) << "the search waits 300 ms after the last change";
    EXPECT_EQ(shown(), QStringList{"local"}) << "content matches at once, in any case";
    scheduler.advance(std::chrono::milliseconds(1));
    ASSERT_EQ(service.asked.size(), 1U);
    // The query is trimmed but keeps its case, and without a place in the filter both ids stay
    // unset.
    EXPECT_EQ(service.asked[0], (NoteBodySearchKey{std::nullopt, std::nullopt, QStringLiteral("Milk")}));
    EXPECT_EQ(shown(), (QStringList{"local", "bodyOnly"}));
}

// Two searches reach the service in all, Milk and Breadth. Milky and Bread are each replaced
// before their 300 ms are over.
TEST_F(BodySearchFixture, TypingOnKeepsTheIdsAnUnrelatedWordDropsThemAndOnlyTheLastSearchRuns)
{
    service.found = {QStringLiteral("bodyOnly")};
    type("Milk");
    scheduler.advance(std::chrono::milliseconds(300));
    // Milky begins with Milk, so the ids found for Milk stay in use while the new search waits;
    // Bread does not, and clears them at once.
    type("Milky");
    EXPECT_EQ(search().ids, std::set<QString>{QStringLiteral("bodyOnly")}) << "the same word, typed on";
    type("Bread");
    EXPECT_TRUE(search().ids.empty()) << "an unrelated word shows no earlier results";
    EXPECT_EQ(search().query, QStringLiteral("Bread"));
    type("Breadth");
    scheduler.advance(std::chrono::milliseconds(300));
    ASSERT_EQ(service.asked.size(), 2U) << "a newer search cancels the pending one";
    EXPECT_EQ(service.asked[1].query, QStringLiteral("Breadth"));

    type("   ");
    EXPECT_EQ(search(), NoteBodySearch{});
    // A full second is well past the 300 ms, so a search still waiting would have gone out by now.
    scheduler.advance(std::chrono::seconds(1));
    EXPECT_EQ(service.asked.size(), 2U) << "no search for a blank text";
}

// The failure does not reach the list: no ids are added, and the note that matches by its own
// content stays.
TEST_F(BodySearchFixture, AFailedSearchLeavesTheTitleAndTextMatches)
{
    service.fails = true;
    type("milk");
    scheduler.advance(std::chrono::milliseconds(300));
    EXPECT_EQ(service.asked.size(), 1U);
    EXPECT_TRUE(search().ids.empty());
    EXPECT_EQ(shown(), QStringList{"local"});
}

TEST_F(BodySearchFixture, AnAreaOrProjectFilterNarrowsTheServiceSearch)
{
    runToEnd(container.notifier(noteFilterProvider)
                 .save(NotesFilter{NotesFilterType::project,
                                   QStringLiteral("p1"),
                                   QStringLiteral("Move"),
                                   {},
                                   QStringLiteral("box")}));
    scheduler.advance(std::chrono::milliseconds(300));
    ASSERT_FALSE(service.asked.empty());
    // The last search is the one checked, whatever was asked before it. The project id goes into
    // the key's second place and the area stays unset.
    EXPECT_EQ(service.asked.back(),
              (NoteBodySearchKey{std::nullopt, QStringLiteral("p1"), QStringLiteral("box")}));
}

// Both parts keep the order of the list they are taken from: a, b, c, d with b and d pinned gives
// b, d and a, c.
TEST_F(FilterFixture, TheScreenListSplitsIntoPinnedAndUnpinnedInOrder)
{
    const DateTime at = DateTime::utc(2026, 3, 9, 12);
    const auto pinned = [](Note &n) { n.isPinned = true; };
    ProviderContainer listed(
        scheduler, {notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data(
                       DecodedList<Note>{noteOf("a", "A", at), withChange(noteOf("b", "B", at), pinned),
                                         noteOf("c", "C", at), withChange(noteOf("d", "D", at), pinned)}))});
    EXPECT_EQ(idsOf(listed.read(filteredPinnedNotesProvider).notes), (QStringList{"b", "d"}));
    EXPECT_EQ(idsOf(listed.read(filteredUnpinnedNotesProvider).notes), (QStringList{"a", "c"}));
}

} // namespace
} // namespace quellory
