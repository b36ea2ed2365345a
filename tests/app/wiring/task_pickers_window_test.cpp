// The task pickers in a real main window over the stand-in service, driven as a user would: a row's
// "Move to…" opens the location picker, typing narrows it, the arrow keys and Enter choose, and the
// task's new project reaches the service. Screenshots of the picker in both themes go to
// build/shots.
#include "tests/app/wiring/stand_in_window.h"

#include "features/tasks/quick_add/quick_add_composer_state.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// Makes the folder on each call, which is harmless since mkpath also succeeds when the folder is
// already there. A caller can therefore ask for a path in any test without preparing anything.
QString shotPath(const QString &name)
{
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/../shots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own window and
// service. There is no SetUp here: a test seeds its rows first and then boots and signs in, either
// itself or through openFilterBuilder or openComposer.
class TaskPickersWindowTest : public ::testing::Test {
protected:
    // Two areas with one project each. Row numbers in the tests follow from this order: with the
    // Inbox row the list is Inbox 0, Home 1, Garden 2, Work 3, Launch 4; without it each place
    // moves up by one, so Launch is row 3. Adding or reordering a place here shifts those numbers.
    void seedPlaces()
    {
        auto &entities = window.service.entities();
        // Home and Garden carry a colour while Work and Launch have none, so the screenshots show
        // both kinds of row.
        entities.create(QStringLiteral("areas"), window.adaId, {{"id", "a-home"}, {"name", "Home"}, {"sort_order", 0},
                                                                {"color", "#5B8C5A"}});
        entities.create(QStringLiteral("areas"), window.adaId, {{"id", "a-work"}, {"name", "Work"}, {"sort_order", 1}});
        entities.create(QStringLiteral("projects"), window.adaId,
                        {{"id", "p-garden"}, {"name", "Garden"}, {"area_id", "a-home"}, {"sort_order", 0},
                         {"color", "#E2725B"}});
        entities.create(QStringLiteral("projects"), window.adaId,
                        {{"id", "p-launch"}, {"name", "Launch"}, {"area_id", "a-work"}, {"sort_order", 0}});
    }
    // Gives an empty string when the task is missing, the field is absent or its value is no
    // string, such as null. A test can thus poll it before the service has the value, but can't
    // tell those cases apart.
    QString storedText(const QString &id, const char *field)
    {
        const auto row = window.service.entities().current(QStringLiteral("tasks"), window.adaId, id);
        // The contains check has to come before the subscript, because reading an absent key from
        // a const JSON object is undefined behaviour in nlohmann::json.
        if (!row || !row->contains(field) || !(*row)[field].is_string())
            return {};
        return QString::fromStdString((*row)[field].get<std::string>());
    }
    QQuickItem *shown(const QString &name) const { return window.shownItem(name); }
    // Opens the picker through the row's context menu and returns once its first location row is
    // shown, so a caller can look at rows straight away. It returns void because the ASSERT macros
    // need that.
    void openMoveTo(const QString &id)
    {
        QQuickItem *row = shown(QStringLiteral("taskRow_") + id);
        ASSERT_TRUE(row);
        window.click(row, Qt::RightButton);
        // The menu doesn't have to be there as soon as the click returns, so its row is awaited
        // before it is looked up again and clicked.
        ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("choiceMenuRow_move")) != nullptr; }));
        window.click(shown(QStringLiteral("choiceMenuRow_move")));
        ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("locationRow_0")) != nullptr; }));
    }

    // Signed in, the unsaved filter page's "New filter" opens the builder.
    void openFilterBuilder()
    {
        ASSERT_TRUE(window.boot() && window.signIn());
        // Waiting for Today lets sign-in finish its own navigation first; the route pushed next
        // then starts from a settled page.
        ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));
        window.context->router()->push(QStringLiteral("/filters/unsaved"));
        QQuickItem *newFilter = nullptr;
        // The assignment inside the condition keeps the item that ended the wait, so the click
        // uses that very item and needs no second lookup.
        ASSERT_TRUE(waitUntil([&] { return (newFilter = shown(QStringLiteral("filterEmptyAction"))) != nullptr; }));
        window.click(newFilter);
    }

    // Signed in, Today's "Add task" opens the composer.
    void openComposer(QuickAddComposerState *&composer)
    {
        ASSERT_TRUE(window.boot() && window.signIn());
        ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("headerAddTask")) != nullptr; }));
        window.click(shown(QStringLiteral("headerAddTask")));
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *title = shown(QStringLiteral("composerTitle"));
            // Climbs from the title through its parents until one has a composerState property. An
            // item without it yields an invalid QVariant, which converts to null, and the climb
            // goes on. While the title isn't shown yet the loop doesn't run at all and the wait
            // simply tries again.
            for (QQuickItem *item = title; item && !composer; item = item->parentItem())
                composer = item->property("composerState").value<QuickAddComposerState *>();
            return composer != nullptr;
        }));
    }

    StandInWindow window;
};

TEST_F(TaskPickersWindowTest, MoveToOpensTheLocationPickerAndTheChosenProjectReachesTheService)
{
    // Places and task are on the service before the window boots, so they belong to what the app
    // finds at sign-in.
    seedPlaces();
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("taskRow_water")) != nullptr; }));

    // Each theme gets a freshly opened picker, which Escape closes again without choosing. The
    // task is therefore still unmoved when the real choice is made after the loop.
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        window.context->themeMode().set(mode);
        openMoveTo(QStringLiteral("water"));
        // Rows count from zero, so index 4 stands for the fifth and last place.
        EXPECT_TRUE(shown(QStringLiteral("locationRow_4"))) << "Inbox, Home, Garden, Work, Launch";
        // A fixed pause, since there is no condition here that tells when the new theme and the
        // opened picker have finished drawing. The picture is meant for looking at and is compared
        // with nothing.
        QTest::qWait(400);
        window.context->window()->grabWindow().save(
            shotPath(mode == ThemeMode::dark ? u"location_picker_dark.png"_qs : u"location_picker_light.png"_qs));
        window.press(Qt::Key_Escape);
        // The overlay has to be gone before the next round, which right-clicks the task row
        // underneath it.
        ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));
    }
    window.context->themeMode().set(ThemeMode::light);

    openMoveTo(QStringLiteral("water"));
    QQuickItem *search = shown(QStringLiteral("locationPickerSearch"));
    ASSERT_TRUE(search);
    // Typed keys go to whatever has the focus, so typing before the search field has it would lose
    // the letters.
    ASSERT_TRUE(waitUntil([&] { return search->hasActiveFocus(); })) << "the search field has the focus";
    window.type(QStringLiteral("la"));
    // The disappearance of the third row is the sign that the filter has been applied. Arrow keys
    // pressed earlier would move through the full list. Work stays although it has no "la" in its
    // name, because Launch lies under it; the rows left are Work 0 and Launch 1, and two steps
    // down reach Launch.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("locationRow_2")) == nullptr; }))
        << "only Work and Launch match";
    window.press(Qt::Key_Down);
    window.press(Qt::Key_Down);
    window.press(Qt::Key_Return);
    // Polls the service rather than the window, so the test passes only when the change has really
    // been sent. On failure the message prints the project id stored at that moment.
    ASSERT_TRUE(waitUntil([&] { return storedText(QStringLiteral("water"), "project_id") == u"p-launch"; }))
        << storedText(QStringLiteral("water"), "project_id").toStdString();
    // Launch has area_id a-work, and choosing the project must set the task's area as well. This
    // is read once without waiting, so the area has to be stored no later than the project.
    EXPECT_EQ(storedText(QStringLiteral("water"), "area_id"), QStringLiteral("a-work"));
    EXPECT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));
}

// The saved-filter builder's "Add tag" opens the tag picker: a tap ticks a tag, a new name typed and
// Enter make a tag on the service and tick it, and the builder shows both.
TEST_F(TaskPickersWindowTest, TheFilterBuildersAddTagOpensTheTagPickerWhichTicksAndMakesTags)
{
    // Kept as a reference because the same store is seeded here and polled further down for the
    // tag the picker makes.
    auto &entities = window.service.entities();
    entities.create(QStringLiteral("tags"), window.adaId, {{"id", "tag-home"}, {"name", "Home"}, {"sort_order", 0},
                                                           {"color", "#5B8C5A"}});
    // With sort_order 1 after Home's 0, Work becomes tagRow_1, the row tapped below.
    entities.create(QStringLiteral("tags"), window.adaId, {{"id", "tag-work"}, {"name", "Work"}, {"sort_order", 1}});
    openFilterBuilder();
    QQuickItem *addTag = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (addTag = shown(QStringLiteral("tagChips_add"))) != nullptr; }));
    // An item can be shown while its page is still settling. The pause comes before the click so
    // that the button is at rest when it is hit.
    QTest::qWait(300);
    window.click(addTag);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("tagRow_1")) != nullptr; }));
    window.click(shown(QStringLiteral("tagRow_1")));
    // The tick is read from the row's model data, and the row is looked up by name on each try, so
    // a row rebuilt after the tap is read in its new state.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("tagRow_1"))->property("modelData").toMap().value(
                                           QStringLiteral("selected")).toBool(); }));

    // No click on the search field comes first: after a tap on a row the keys must still go to the
    // search. Neither Home nor Work matches the word, which makes it a new name.
    window.type(QStringLiteral("Errands"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("tagPickerColors")) != nullptr; }))
        << "a new name offers the create row and its colours";
    // Unlike the location picker's pictures, both are taken of one open picker, because closing it
    // between themes would lose the typed name.
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        window.context->themeMode().set(mode);
        QTest::qWait(400);
        window.context->window()->grabWindow().save(
            shotPath(mode == ThemeMode::dark ? u"tag_picker_dark.png"_qs : u"tag_picker_light.png"_qs));
    }
    window.context->themeMode().set(ThemeMode::light);
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        // Reads the whole tag table on each try, since the new tag's id is chosen elsewhere and
        // only its name is known here.
        for (const auto &row : entities.all(QStringLiteral("tags"), window.adaId)) {
            if (row.value("name", std::string()) == "Errands")
                return true;
        }
        return false;
    })) << "the tag is made on the service";
    // Waiting for the colours to go means the picker has finished with the new name before Escape
    // is pressed.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("tagPickerColors")) == nullptr; }))
        << "the search is emptied";
    window.press(Qt::Key_Escape);
    QQuickItem *chips = nullptr;
    // Two chips are one from the tap and one from the new name; Home was never ticked. The null
    // check covers tries made while the chips aren't shown.
    ASSERT_TRUE(waitUntil([&] {
        chips = shown(QStringLiteral("tagChips"));
        return chips && chips->property("chips").toList().size() == 2;
    })) << "the builder shows Work and Errands";
}

// The builder's "Add area or project" opens the location picker in its pick-many mode: rows tick and
// untick and the surface stays open.
TEST_F(TaskPickersWindowTest, TheFilterBuildersPlacesAreTickedInTheLocationPicker)
{
    seedPlaces();
    openFilterBuilder();
    QQuickItem *addPlace = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (addPlace = shown(QStringLiteral("whereChips_add"))) != nullptr; }));
    QTest::qWait(300);
    window.click(addPlace);
    // Row 3 is the last of the four places here, so once it shows, the list is complete.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("locationRow_3")) != nullptr; }));
    // This check also fixes what the numbers below mean: with Home at 0, row 3 is Launch. If an
    // Inbox row came first, the clicks would tick the wrong places.
    EXPECT_EQ(shown(QStringLiteral("locationRow_0"))->property("modelData").toMap().value(QStringLiteral("label")),
              QStringLiteral("Home")) << "no Inbox row";
    // Home is clicked, then Launch, then Home again. The second click on Home must undo the first
    // and leave Launch alone.
    window.click(shown(QStringLiteral("locationRow_0")));
    window.click(shown(QStringLiteral("locationRow_3")));
    window.click(shown(QStringLiteral("locationRow_0")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("locationRow_3")) != nullptr; })) << "it stays open";
    window.press(Qt::Key_Escape);
    QQuickItem *chips = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        chips = shown(QStringLiteral("whereChips"));
        // A missing chips item counts as an empty list, so the wait goes on. The size is compared
        // before the first element is read, which keeps the index valid.
        const QVariantList shownChips = chips ? chips->property("chips").toList() : QVariantList();
        return shownChips.size() == 1 &&
               shownChips[0].toMap().value(QStringLiteral("label")) == QStringLiteral("Launch");
    })) << "Launch is ticked, Home ticked and unticked again";
}

// The composer's title: "#" opens the tag popup at the caret, the arrow keys move its highlight while
// the title keeps the focus, Enter chooses; "!" and a letter pick a priority the next keystroke keeps.
TEST_F(TaskPickersWindowTest, TheComposersTitleTriggersOpenTheirPopupsAndCutThemselvesOut)
{
    // The names are picked so that "wor" matches both: Work begins with it and Homework has it
    // inside. That gives two rows in a known order. Note that Homework has the id tag-home.
    auto &entities = window.service.entities();
    entities.create(QStringLiteral("tags"), window.adaId, {{"id", "tag-work"}, {"name", "Work"}, {"sort_order", 0}});
    entities.create(QStringLiteral("tags"), window.adaId, {{"id", "tag-home"}, {"name", "Homework"}, {"sort_order", 1}});
    QuickAddComposerState *composer = nullptr;
    // A failed ASSERT inside a helper leaves only the helper. This wrapper stops the test as well,
    // before the null composer could be used.
    ASSERT_NO_FATAL_FAILURE(openComposer(composer));
    QQuickItem *edit = shown(QStringLiteral("composerTextEdit"));
    ASSERT_TRUE(edit);

    // The "p1" is typed on purpose ahead of the tag: it gives the title a priority of its own,
    // which the later part of the test overrides.
    window.type(QStringLiteral("Plan p1 #wor"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("triggerRow_1")) != nullptr; }));
    EXPECT_TRUE(shown(QStringLiteral("triggerRow_0"))->property("highlighted").toBool()) << "Work starts with wor";
    QTest::qWait(300);
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        window.context->themeMode().set(mode);
        QTest::qWait(300);
        window.context->window()->grabWindow().save(
            shotPath(mode == ThemeMode::dark ? u"composer_tag_popup_dark.png"_qs : u"composer_tag_popup_light.png"_qs));
    }
    window.context->themeMode().set(ThemeMode::light);
    window.press(Qt::Key_Down);
    // Read without a wait, so the highlight must have moved by the time the key press returns.
    EXPECT_TRUE(shown(QStringLiteral("triggerRow_1"))->property("highlighted").toBool());
    EXPECT_TRUE(edit->hasActiveFocus()) << "the title keeps the focus";
    window.press(Qt::Key_Return);
    // Down moved the highlight from Work to Homework, so Enter adds tag-home and no other tag.
    ASSERT_TRUE(waitUntil([&] { return composer->tagIds() == QStringList{QStringLiteral("tag-home")}; }));
    // The trigger and its letters are cut out, here "#wor", while the space typed before them
    // stays.
    EXPECT_EQ(edit->property("text").toString(), QStringLiteral("Plan p1 "));
    EXPECT_FALSE(shown(QStringLiteral("inlineTriggerPopup")));

    // "p1" in the title set High; "!l" picks Low, and typing on does not bring High back.
    window.type(QStringLiteral("!l"));
    // No arrow key is pressed before Enter, so the letter after "!" must by itself have put the
    // highlight on Low.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("priorityRow_2")) != nullptr; }));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return edit->property("text").toString() == QStringLiteral("Plan p1 "); }));
    // One more keystroke changes the title while "p1" is still in it, which is the moment a
    // priority read from the title could win again.
    window.type(QStringLiteral("x"));
    ASSERT_TRUE(waitUntil([&] { return edit->property("text").toString() == QStringLiteral("Plan p1 x"); }));
    EXPECT_EQ(composer->attributes().priority, TaskPriority::low);
    // This flag tells a picked priority from one read out of the title; the value Low alone
    // wouldn't show which of the two it is.
    EXPECT_FALSE(composer->attributes().priorityFromTitle);

    window.type(QStringLiteral(" #zz"));
    // Neither tag contains "zz", yet the popup still has a row to show, so there is something for
    // Escape to close.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("triggerRow_0")) != nullptr; }));
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("triggerRow_0")) == nullptr; }));
    EXPECT_TRUE(shown(QStringLiteral("composerTitle"))) << "Escape closed only the popup";
    // Makes the word "#zzz". It is still the trigger that Escape dismissed, so the popup must stay
    // shut.
    window.type(QStringLiteral("z"));
    // That something does not appear can't be waited for, so the test allows a short fixed time
    // and then looks.
    QTest::qWait(100);
    EXPECT_FALSE(shown(QStringLiteral("triggerRow_0"))) << "not reopened for the same trigger";
}


// "@" in the composer's title searches the stand-in service: "Ask @jo" lists Joanna, Enter puts her
// mention in place of the typed word, a click chooses another, and the created task's title carries
// both mentions' markup.
TEST_F(TaskPickersWindowTest, TheComposersAtSearchInsertsAMentionThatTheCreatedTaskKeeps)
{
    auto &entities = window.service.entities();
    entities.create(QStringLiteral("people"), window.adaId,
                    {{"id", "person-joanna"}, {"name", "Joanna"}, {"email", "joanna@example.com"}});
    entities.create(QStringLiteral("people"), window.adaId, {{"id", "person-ben"}, {"name", "Ben"}});
    QuickAddComposerState *composer = nullptr;
    ASSERT_NO_FATAL_FAILURE(openComposer(composer));
    QQuickItem *edit = shown(QStringLiteral("composerTextEdit"));
    ASSERT_TRUE(edit);

    window.type(QStringLiteral("Ask @jo"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("searchResult_0")) != nullptr; }));
    // Joanna contains "jo" and Ben doesn't, so the list must end after its first row.
    EXPECT_FALSE(shown(QStringLiteral("searchResult_1"))) << "Ben does not match";
    EXPECT_TRUE(shown(QStringLiteral("mentionPopup")));
    EXPECT_TRUE(edit->hasActiveFocus()) << "the title keeps the focus";
    QTest::qWait(300);
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        window.context->themeMode().set(mode);
        QTest::qWait(300);
        window.context->window()->grabWindow().save(shotPath(
            mode == ThemeMode::dark ? u"composer_mention_popup_dark.png"_qs : u"composer_mention_popup_light.png"_qs));
    }
    window.context->themeMode().set(ThemeMode::light);

    window.press(Qt::Key_Return);
    // The typed "@jo" gives way to "@Joanna", with no space added after it. The caret therefore
    // stands right behind the mention.
    ASSERT_TRUE(waitUntil([&] { return edit->property("text").toString() == QStringLiteral("Ask @Joanna"); }))
        << edit->property("text").toString().toStdString();
    EXPECT_FALSE(shown(QStringLiteral("mentionPopup")));
    // The count is asserted, not just expected, because taking the front of an empty container is
    // undefined.
    ASSERT_EQ(composer->titleTokens().size(), 1u);
    const TitleTokenSpan &token = composer->titleTokens().front();
    // "Ask " takes characters 0 to 3, so the mention starts at 4. "@Joanna" is 7 characters long,
    // which puts the end at 11, one past its last letter.
    EXPECT_EQ(token.start, 4);
    EXPECT_EQ(token.end, 11);
    EXPECT_EQ(token.entityId, QStringLiteral("person-joanna"));
    EXPECT_EQ(token.entityKind, QStringLiteral("person"));

    // A click chooses too, and the first mention keeps its place.
    window.type(QStringLiteral(" and @b"));
    // "b" matches Ben and nothing of Joanna's, so the first result is now Ben.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("searchResult_0")) != nullptr; }));
    window.click(shown(QStringLiteral("searchResult_0")));
    ASSERT_TRUE(waitUntil([&] { return edit->property("text").toString() == QStringLiteral("Ask @Joanna and @Ben"); }))
        << edit->property("text").toString().toStdString();
    ASSERT_EQ(composer->titleTokens().size(), 2u);
    EXPECT_EQ(composer->titleTokens().front().start, 4);
    // The first mention ends at 11 and " and " adds 5 characters, so the second starts at 16.
    EXPECT_EQ(composer->titleTokens().back().start, 16);
    // A click on the list must not take the focus from the title, or the text typed next would go
    // astray.
    EXPECT_TRUE(edit->hasActiveFocus());

    window.type(QStringLiteral(" about lunch"));
    ASSERT_TRUE(waitUntil([&] {
        return edit->property("text").toString() == QStringLiteral("Ask @Joanna and @Ben about lunch");
    }));
    EXPECT_FALSE(shown(QStringLiteral("mentionPopup")));
    window.press(Qt::Key_Return, Qt::ControlModifier);
    QString saved;
    ASSERT_TRUE(waitUntil([&] {
        // No task was seeded, so the one with a title is the one the composer created. The type is
        // checked first because get throws when the value is no string.
        for (const auto &row : window.service.entities().all(QStringLiteral("tasks"), window.adaId)) {
            if (row.contains("title") && row["title"].is_string())
                saved = QString::fromStdString(row["title"].get<std::string>());
        }
        return saved.startsWith(QStringLiteral("Ask"));
    }));
    // In the stored title each mention becomes its text in square brackets followed by kind and id
    // in round ones, the same two values the token holds. The plain words between them are
    // unchanged.
    EXPECT_EQ(saved, QStringLiteral("Ask [@Joanna](person:person-joanna) and [@Ben](person:person-ben) about lunch"));
}

// "@" in the composer's description lists people as the title's does; Enter puts the mention in,
// one Backspace takes it away whole (in the title too), Escape closes only the list, and the created
// task's description keeps the mention's markup.
TEST_F(TaskPickersWindowTest, TheComposersDescriptionTakesMentionsThatOneBackspaceRemoves)
{
    window.service.entities().create(QStringLiteral("people"), window.adaId,
                                     {{"id", "person-joanna"}, {"name", "Joanna"}});
    QuickAddComposerState *composer = nullptr;
    ASSERT_NO_FATAL_FAILURE(openComposer(composer));
    QQuickItem *title = shown(QStringLiteral("composerTitle"));
    QQuickItem *description = shown(QStringLiteral("composerDescription"));
    ASSERT_TRUE(title && description);
    // Title and description each hold an item called composerTextEdit, so the lookup has to start
    // from the right parent; by name alone it could find the other one.
    QQuickItem *titleEdit = window.shownItem(title, QStringLiteral("composerTextEdit"));
    QQuickItem *edit = window.shownItem(description, QStringLiteral("composerTextEdit"));
    ASSERT_TRUE(titleEdit && edit);
    const auto textOf = [](QQuickItem *item) { return item->property("text").toString(); };

    window.type(QStringLiteral("Call @jo"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("searchResult_0")) != nullptr; }));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return textOf(titleEdit) == QStringLiteral("Call @Joanna"); }));
    window.press(Qt::Key_Backspace);
    // Deleting a single letter would have left "Call @Joann". The token has to go together with
    // its text, or the title would keep a mention that is no longer written there.
    EXPECT_EQ(textOf(titleEdit), QStringLiteral("Call ")) << "the title's mention goes whole";
    EXPECT_TRUE(composer->titleTokens().empty());
    // Completes the title to "Call back", the name by which the created task is found at the end.
    window.type(QStringLiteral("back"));

    // The click moves the focus to the description, so what is typed from here on goes there.
    window.click(edit);
    window.type(QStringLiteral("Ask @jo"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("searchResult_0")) != nullptr; }));
    EXPECT_TRUE(edit->hasActiveFocus()) << "the description keeps the keys";
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return textOf(edit) == QStringLiteral("Ask @Joanna"); }))
        << textOf(edit).toStdString();
    EXPECT_FALSE(shown(QStringLiteral("mentionPopup")));
    window.press(Qt::Key_Backspace);
    EXPECT_EQ(textOf(edit), QStringLiteral("Ask "));
    window.type(QStringLiteral("@jo"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("searchResult_0")) != nullptr; }));
    // Tab chooses the listed person just as Enter did above, instead of moving to the next field.
    window.press(Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return textOf(edit) == QStringLiteral("Ask @Joanna"); }))
        << textOf(edit).toStdString();
    window.type(QStringLiteral(" first"));
    // Escape closes only the description's list; the composer stays.
    window.type(QStringLiteral(" @jo"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("searchResult_0")) != nullptr; }));
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("searchResult_0")) == nullptr; }));
    EXPECT_TRUE(shown(QStringLiteral("composerDescription"))) << "the composer is still open";
    // Finishes the dismissed "@jo" as "@john", which is ordinary text because nobody was chosen
    // for it.
    window.type(QStringLiteral("hn"));

    window.press(Qt::Key_Return, Qt::ControlModifier);
    std::string saved;
    // The task is picked out by its title, and the wait ends once its description isn't empty.
    ASSERT_TRUE(waitUntil([&] {
        for (const auto &row : window.service.entities().all(QStringLiteral("tasks"), window.adaId))
            if (row.value("title", std::string()) == "Call back")
                saved = row.value("description", std::string());
        return !saved.empty();
    }));
    // Only the person chosen from the list gets markup; "@john" is stored as it was typed.
    EXPECT_EQ(saved, "Ask [@Joanna](person:person-joanna) first @john");
}

// Shift+Enter in the composer's title: with a person listed for "@" it puts the mention in and the
// title keeps the keys; with "@" matching nobody the list has nothing to choose and the key acts as
// without it, moving the keys to the description; so does Enter, which creates the task.
TEST_F(TaskPickersWindowTest, ShiftEnterChoosesAListedMentionAndOtherwiseMovesToTheDescription)
{
    window.service.entities().create(QStringLiteral("people"), window.adaId,
                                     {{"id", "person-joanna"}, {"name", "Joanna"}});
    QuickAddComposerState *composer = nullptr;
    ASSERT_NO_FATAL_FAILURE(openComposer(composer));
    QQuickItem *titleEdit =
        window.shownItem(shown(QStringLiteral("composerTitle")), QStringLiteral("composerTextEdit"));
    QQuickItem *description =
        window.shownItem(shown(QStringLiteral("composerDescription")), QStringLiteral("composerTextEdit"));
    ASSERT_TRUE(titleEdit && description);
    // The title must have the focus before the first letter is typed, since the keys go to the
    // focused item.
    ASSERT_TRUE(waitUntil([&] { return titleEdit->hasActiveFocus(); }));

    window.type(QStringLiteral("Call @jo"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("searchResult_0")) != nullptr; }));
    window.press(Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] {
        return titleEdit->property("text").toString() == QStringLiteral("Call @Joanna");
    })) << titleEdit->property("text").toString().toStdString();
    EXPECT_TRUE(titleEdit->hasActiveFocus()) << "the choice keeps the keys in the title";
    EXPECT_EQ(composer->titleTokens().size(), 1u);

    window.type(QStringLiteral(" and @zzq"));
    // The noResults item shows that the search has answered with nobody. Pressing the key earlier
    // would test a search still under way.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("noResults")) != nullptr; }))
        << titleEdit->property("text").toString().toStdString();
    window.press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(waitUntil([&] { return description->hasActiveFocus(); }))
        << "nothing to choose: on to the description";
    // The key leaves the text alone: the unmatched "@zzq" stays, and no line break is added.
    EXPECT_EQ(titleEdit->property("text").toString(), QStringLiteral("Call @Joanna and @zzq"));

    // Back in the title, a new "@" that matches nobody: Enter creates the task.
    window.click(titleEdit);
    // The click puts the caret where it landed, perhaps inside the text. End moves it behind the
    // last character, so the next words are appended.
    window.press(Qt::Key_End);
    window.type(QStringLiteral(" @qqz"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("noResults")) != nullptr; }));
    window.press(Qt::Key_Return);
    std::string saved;
    ASSERT_TRUE(waitUntil([&] {
        for (const auto &row : window.service.entities().all(QStringLiteral("tasks"), window.adaId))
            if (row.contains("title") && row["title"].is_string())
                saved = row["title"].get<std::string>();
        return !saved.empty();
    })) << "Enter with nothing to choose creates the task";
    // One Enter without Ctrl was enough to create the task, and both unmatched words are kept as
    // plain text beside Joanna's markup.
    EXPECT_EQ(saved, "Call [@Joanna](person:person-joanna) and @zzq @qqz");
}

} // namespace
} // namespace quellory
