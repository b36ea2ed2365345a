// The knowledge base page in a real main window over the stand-in: reached from the settings home's
// "Manage knowledge" row, What I Know lists the service's items under the AI summary, a pending
// proposal approved on Review joins them (the Review badge drops), and "Clear All Memory" asks
// first, then clears everything and says how much it cleared.

#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"
#include "tests/support/qml_warnings.h"

#include "core/sync/service/sync_service.h"
#include "core/sync/service/sync_service_providers.h"
#include "features/preferences/public/bool_preference.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;
using Json = nlohmann::ordered_json;

// The tests create this folder with mkpath before they photograph into it; mkpath also succeeds
// when the folder is already there, so the tests can run in any order.
const QString kShots = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
const QString kEntities = QStringLiteral("knowledge_entities");

class KnowledgeWindowTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running. The entities are written straight to
    // the service under adaId, the user the window signs in as, so they look like data that was
    // there before the pages opened.
    void SetUp() override
    {
        ASSERT_TRUE(window.boot());
        window.context->window()->resize(1280, 800);
        ASSERT_TRUE(window.signIn());
        // Turns the assistant on for this window. waitFor blocks until the change has been carried
        // out, so a page opened by a test doesn't meet the old value.
        QCoro::waitFor(window.context->providers().notifier(aiEnabledProvider).set(true));
        // The two items differ in category, in wording and in being pinned, so that each filter in
        // the first test keeps one and drops the other.
        addItem("k1", "work", "Acme", "Leads the platform team at Acme.", 0.92, true);
        addItem("k2", "preferences", "Mornings", "Prefers deep work before noon.", 0.55, false);
        // The proposal creates an item, so it has no entity_id to point to. Being the one entry
        // with status "pending", it accounts for the "1" on the Review badge.
        window.service.entities().create(
            QStringLiteral("knowledge_patches"), window.adaId,
            Json{{"id", "p1"}, {"user_id", window.adaId.toStdString()}, {"entity_id", nullptr},
                 {"operation", "create"},
                 {"proposed_content", {{"category", "people"}, {"entity_type", "person"}, {"subject", "Sam"},
                                       {"content", "Sam is Ada's manager."}}},
                 {"description", "Sam was mentioned as your manager."}, {"confidence", 0.7}, {"status", "pending"}});
    }

    // The id also appears in the page's object names: "k1" is looked up as knowledgeItem_k1.
    // Fields that make no difference to these tests are given the same value for both items.
    void addItem(const char *id, const char *category, const char *subject, const char *content, double confidence,
                 bool pinned)
    {
        window.service.entities().create(
            kEntities, window.adaId,
            Json{{"id", id}, {"user_id", window.adaId.toStdString()}, {"category", category},
                 {"entity_type", "fact"}, {"subject", subject}, {"content", content}, {"confidence", confidence},
                 {"mention_count", 1}, {"is_active", true}, {"last_accessed_at", "2026-01-01T00:00:00Z"},
                 {"is_pinned", pinned}});
    }

    // Null stands for "not shown now", so the same call serves to wait for an item and to wait
    // until it is gone.
    QQuickItem *shown(const QString &name) { return window.shownItem(name); }
    // A missing item gives an empty string, which lets a wait poll a text before its item exists.
    // An empty result therefore doesn't tell a missing item from one without text.
    QString textOf(const QString &name)
    {
        QQuickItem *item = shown(name);
        return item ? item->property("text").toString() : QString();
    }
    // A row of a list whose sections above may still settle their height: scrolled into the window
    // until it stands still there, then clicked.
    void clickSettled(const QString &name)
    {
        QQuickItem *item = nullptr;
        // The first poll can't succeed: y has to be above 0 and equal to lastY, which starts at
        // -1. At least two polls must find the row in the same place.
        double lastY = -1;
        ASSERT_TRUE(waitUntil([&] {
            if (!(item = shown(name)))
                return false;
            // Repeated on each poll, since a section growing above the row can push it out of the
            // window again after it was scrolled in.
            StandInWindow::bringIntoView(item);
            // The middle of the row in window coordinates. If one poll gives 640 and the next 600,
            // the row is still moving and 600 becomes the value to compare with; 600 once more
            // lets the click go ahead.
            const double y = item->mapToScene(QPointF(0, item->height() / 2)).y();
            const bool still = y > 0 && y < window.context->window()->height() && y == lastY;
            lastY = y;
            return still;
        })) << name.toStdString();
        window.click(item);
    }
    // For items that are not expected to move any more: one scroll into view, then the click. The
    // assertion leaves only this method when the item doesn't appear, so the test itself carries
    // on to its next line.
    void click(const QString &name)
    {
        QQuickItem *item = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (item = shown(name)) != nullptr; })) << name.toStdString();
        StandInWindow::bringIntoView(item);
        window.click(item);
    }
    // The current toast's message, or an empty string when there is none, so it can be polled
    // until the expected wording comes up.
    QString toast()
    {
        const auto current = window.context->providers().read(toastControllerProvider);
        return current ? current->message : QString();
    }

    StandInWindow window;
};

TEST_F(KnowledgeWindowTest, SeeApproveAndClearWhatTheAssistantKnows)
{
    window.context->router()->go(QStringLiteral("/settings"));
    clickSettled(QStringLiteral("manageKnowledgeRow"));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/settings/knowledge"); }))
        << window.location().toStdString();
    EXPECT_EQ(textOf(QStringLiteral("knowledgeTitle")), QStringLiteral("Knowledge base"));
    // Waits for one item of the list; k1 can then be checked directly, without a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("knowledgeItem_k2")) != nullptr; }));
    EXPECT_TRUE(shown(QStringLiteral("knowledgeItem_k1")));
    EXPECT_TRUE(waitUntil([&] { return textOf(QStringLiteral("knowledgeReviewBadge")) == QStringLiteral("1"); }));
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("aiSummaryPanel")) != nullptr; }));

    // The summary opens on a tap and lists the pinned item as a core fact.
    click(QStringLiteral("aiSummaryHeader"));
    // The two are k1 and k2. The pending proposal doesn't count as something known until it is
    // approved.
    EXPECT_TRUE(waitUntil(
        [&] { return textOf(QStringLiteral("aiSummaryText")) == QStringLiteral("Knows 2 things about you."); }));

    // Searching keeps the items whose subject or content holds the words; a category chip narrows.
    QDir().mkpath(kShots);
    window.photograph(kShots, QStringLiteral("knowledge_what_i_know"));
    click(QStringLiteral("knowledgeSearchInput"));
    // "deep" occurs in k2's content, "Prefers deep work before noon.", and nowhere in k1's subject
    // or content, so k1 is the one that has to go.
    window.type(QStringLiteral("deep"));
    EXPECT_TRUE(waitUntil([&] { return !shown(QStringLiteral("knowledgeItem_k1")); }));
    EXPECT_TRUE(shown(QStringLiteral("knowledgeItem_k2")));
    // The search text is still in place, so both filters apply together: the category work has
    // only k1, which lacks "deep", and nothing is left to show.
    click(QStringLiteral("knowledgeChip_work"));
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *empty = shown(QStringLiteral("knowledgeEmpty"));
        return empty && empty->property("title").toString() == QStringLiteral("No Work knowledge");
    }));
    // Clearing the text leaves the chip chosen. k1 comes back as the work item, and k2 stays
    // hidden because it belongs to preferences.
    click(QStringLiteral("searchClear"));
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("knowledgeItem_k1")) != nullptr; }));
    EXPECT_FALSE(shown(QStringLiteral("knowledgeItem_k2")));
    click(QStringLiteral("knowledgeChip_all"));
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("knowledgeItem_k2")) != nullptr; }));

    // Review: approving the proposal takes it off the list, the badge goes, the item joins What I Know.
    click(QStringLiteral("knowledgeTab_review"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("patch_p1")) != nullptr; }));
    EXPECT_EQ(textOf(QStringLiteral("patchOperationBadge")), QStringLiteral("New Knowledge"));
    // The panel puts the proposal's fields on one line each, with the category and the entity type
    // joined by a slash.
    EXPECT_EQ(textOf(QStringLiteral("patchProposed")),
              QStringLiteral("Type: people / person\nSubject: Sam\nContent: Sam is Ada's manager."));
    window.photograph(kShots, QStringLiteral("knowledge_review"));
    click(QStringLiteral("patchApprove"));
    // The toast is awaited before the service is read below, so the stored status is checked after
    // the approval has been answered.
    EXPECT_TRUE(waitUntil([&] { return toast() == QStringLiteral("Knowledge approved and saved!"); }));
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("reviewCaughtUp")) != nullptr; }));
    EXPECT_FALSE(shown(QStringLiteral("knowledgeReviewBadge")));
    EXPECT_EQ(window.service.entities().get(QStringLiteral("knowledge_patches"), window.adaId, QStringLiteral("p1"))
                  .at("status"),
              "approved");
    click(QStringLiteral("knowledgeTab_whatIKnow"));
    // Three are k1, k2 and the item made from the approved proposal. The same count returns in the
    // clearing step, after Cancel and in the toast.
    EXPECT_EQ(window.service.entities().all(kEntities, window.adaId).size(), 3u);

    // Clear All Memory: Cancel keeps everything; confirming clears it and says how much.
    click(QStringLiteral("knowledgeMenu"));
    click(QStringLiteral("choiceMenuRow_clear_all"));
    click(QStringLiteral("dialogButton_cancel"));
    // Cancel should change nothing, so there is no event to wait for; the pause gives a mistaken
    // clear time to reach the service before the count.
    QTest::qWait(200);
    EXPECT_EQ(window.service.entities().all(kEntities, window.adaId).size(), 3u);
    click(QStringLiteral("knowledgeMenu"));
    click(QStringLiteral("choiceMenuRow_clear_all"));
    click(QStringLiteral("dialogButton_confirm"));
    EXPECT_TRUE(waitUntil([&] { return toast() == QStringLiteral("Cleared 3 knowledge entries"); })) << toast().toStdString();
    // Read once, without polling: the toast may appear only after the service has dropped the
    // items, and a toast shown too early would fail here.
    EXPECT_TRUE(window.service.entities().all(kEntities, window.adaId).empty()) << "cleared before the toast";
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("knowledgeEmpty")) != nullptr; }));
}

TEST_F(KnowledgeWindowTest, ARefusedApprovalKeepsTheProposalAndSaysSo)
{
    window.context->router()->go(QStringLiteral("/settings/knowledge"));
    click(QStringLiteral("knowledgeTab_review"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("patch_p1")) != nullptr; }));
    // Armed once the proposal is on screen, and tied to the POST on this one path, so loading the
    // page is not affected and the refusal meets the approval itself.
    FaultRule rule;
    rule.kind = FaultKind::BadRequest;
    rule.method = QStringLiteral("POST");
    rule.path = QStringLiteral("/knowledge/patches/p1");
    window.service.faults().arm(rule);
    click(QStringLiteral("patchApprove"));
    // Looks for the error tone and not for a wording. The assertions after it then find the
    // proposal and the badge's count as they were.
    EXPECT_TRUE(waitUntil([&] {
        const auto current = window.context->providers().read(toastControllerProvider);
        return current && current->tone == ToastTone::error;
    }));
    EXPECT_TRUE(shown(QStringLiteral("patch_p1")));
    EXPECT_EQ(textOf(QStringLiteral("knowledgeReviewBadge")), QStringLiteral("1"));
}

// The texts of the shown items of that name under `root`, in tree order.
QStringList shownTexts(QQuickItem *root, QStringView name)
{
    QStringList texts;
    // Lets callers pass the result of a lookup directly: while the root isn't shown the list is
    // empty, and a wait simply tries again.
    if (!root)
        return texts;
    // isVisible is also false for an item inside a hidden parent, so a collapsed section adds no
    // texts even though its children are still walked.
    if (root->objectName() == name && root->isVisible())
        texts << root->property("text").toString();
    for (QQuickItem *child : root->childItems())
        texts << shownTexts(child, name);
    return texts;
}

// Builds a stored memory with one main source, the note n1, and `more` further ones, the tasks t0,
// t1 and so on. The titles in here are the names at the time of writing; a later test gives the
// same ids other names to tell the two apart.
Json memory(const char *id, const char *localDate, const char *headline, int more)
{
    // Made an array explicitly, so that with `more` at 0 the field is an empty list and not null.
    Json others = Json::array();
    for (int i = 0; i < more; ++i)
        others.push_back({{"entity_type", "task"}, {"entity_id", "t" + std::to_string(i)},
                          {"title", "Packed the tent " + std::to_string(i)}, {"snippet", ""},
                          {"occurred_at", std::string(localDate) + "T09:00:00Z"}});
    return {{"id", id}, {"local_date", localDate}, {"tier", "on_this_day"}, {"years_ago", 2}, {"months_ago", nullptr},
            {"headline", headline}, {"body", "You wrote about it in the evening."}, {"tone", "warm"},
            {"hero", {{"entity_type", "note"}, {"entity_id", "n1"}, {"title", "Lake weekend"},
                      {"snippet", "Cold water, long walks."}, {"occurred_at", std::string(localDate) + "T18:00:00Z"}}},
            {"more", others}, {"feedback", nullptr}};
}

TEST_F(KnowledgeWindowTest, LookingBackHistoryFromThePalette)
{
    // Created before the page is opened, so warnings raised while it loads are collected for the
    // check further down.
    QmlWarnings warnings(QStringLiteral("QQmlComponent"));
    // Two memories fall in March 2024 and one in December 2023, which gives two month headers.
    // Only m1 has further sources, two of them.
    window.service.entities().create(QStringLiteral("memories"), window.adaId,
                                     memory("m1", "2024-03-05", "A weekend by the lake", 2));
    window.service.entities().create(QStringLiteral("memories"), window.adaId,
                                     memory("m2", "2024-03-01", "The first spring walk", 0));
    window.service.entities().create(QStringLiteral("memories"), window.adaId,
                                     memory("m3", "2023-12-25", "Winter lights", 0));

    // The "Go to…" palette lists Looking Back among the views.
    window.press(Qt::Key_G, Qt::ControlModifier);
    QQuickItem *list = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (list = shown(QStringLiteral("goToList"))) != nullptr; }));
    int index = -1;
    // The rows are read from the list's model and not from its items, because a list view creates
    // items only for the part in or near view. The index found here is what the row is then
    // scrolled to by.
    ASSERT_TRUE(waitUntil([&] {
        const QVariantList rows = list->property("model").toList();
        for (int row = 0; row < rows.size(); ++row) {
            if (rows[row].toMap().value(QStringLiteral("label")) == QStringLiteral("Looking Back"))
                index = row;
        }
        return index >= 0;
    }));
    // Scrolled to its row, as the wheel would.
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 4 /* ListView.Contain */));
    QQuickItem *command = nullptr;
    // The row's item may come into being only after the scroll, hence another wait before the
    // click.
    ASSERT_TRUE(waitUntil([&] { return (command = shown(QStringLiteral("goToRow") + QString::number(index))) != nullptr; }));
    window.click(command);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/memories"); }))
        << window.location().toStdString();
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("memoryCard_m3")) != nullptr; }));
    // The newest month comes first, and March has a single header although both m1 and m2 belong
    // to it.
    EXPECT_EQ(shownTexts(shown(QStringLiteral("lookingBackTimeline")), u"memoryMonthHeader"),
              (QStringList{"MARCH 2024", "DECEMBER 2023"}));
    // The page's title and subtitle head the timeline, above its first memory.
    QQuickItem *title = shown(QStringLiteral("lookingBackTitle"));
    QQuickItem *subtitle = shown(QStringLiteral("lookingBackSubtitle"));
    ASSERT_TRUE(title && subtitle);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Looking Back"));
    EXPECT_EQ(subtitle->property("text").toString(), QStringLiteral("Moments from your past"));
    QQuickItem *firstCard = shown(QStringLiteral("memoryCard_m1"));
    ASSERT_TRUE(firstCard);
    // The lower edge of the subtitle against the upper edge of the card, both in scene coordinates
    // because the two items may have different parents.
    EXPECT_LE(subtitle->mapToScene(QPointF(0, subtitle->height())).y(), firstCard->mapToScene(QPointF()).y());
    EXPECT_TRUE(QmlWarnings::messages().isEmpty()) << QmlWarnings::messages().join(u'\n').toStdString();
    saveThemeShots(window, QStringLiteral("looking-back-history"), 1280);
    saveThemeShots(window, QStringLiteral("looking-back-history"), 480);
    // Back to the wide window after the narrow shots, so the clicks that follow meet the same
    // layout as before.
    window.context->window()->resize(1280, 800);

    // The day's other sources open under the toggle.
    QQuickItem *card = shown(QStringLiteral("memoryCard_m1"));
    ASSERT_TRUE(card);
    // Looked up inside m1's card, so the item found can't belong to another memory. The steps
    // below do the same for the feedback and menu buttons.
    QQuickItem *toggle = StandInWindow::shownItem(card, QStringLiteral("memoryMoreToggle"));
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->property("label").toString(), QStringLiteral("More from this day (2)"));
    window.click(toggle);
    // Reads the item found before the click, so the toggle has to change its label in place and
    // not be replaced by another item.
    EXPECT_TRUE(waitUntil([&] { return toggle->property("label").toString() == QStringLiteral("Show less"); }));
    QDir().mkpath(kShots);
    window.photograph(kShots, QStringLiteral("looking_back_history"));

    // Helpful is saved on the service.
    window.click(StandInWindow::shownItem(shown(QStringLiteral("memoryCard_m1")), QStringLiteral("memory_helpful")));
    // feedback is null when the memory is created. is_object comes first because asking a null
    // value for "value" would throw; the order of the conditions lets the wait go on until the
    // answer is stored.
    EXPECT_TRUE(waitUntil([&] {
        const auto row = window.service.entities().current(QStringLiteral("memories"), window.adaId, QStringLiteral("m1"));
        return row && row->value("feedback", Json()).is_object() && row->at("feedback").at("value") == "positive";
    }));

    // Remove from history asks first, then the card goes.
    window.click(StandInWindow::shownItem(shown(QStringLiteral("memoryCard_m2")), QStringLiteral("memoryMore")));
    click(QStringLiteral("choiceMenuRow_remove"));
    click(QStringLiteral("dialogButton_confirm"));
    // The card and the service's row are awaited separately, so the check doesn't depend on which
    // of the two goes first.
    EXPECT_TRUE(waitUntil([&] { return !shown(QStringLiteral("memoryCard_m2")); }));
    EXPECT_TRUE(waitUntil([&] {
        return !window.service.entities().current(QStringLiteral("memories"), window.adaId, QStringLiteral("m2"));
    }));

    // Clear all empties it.
    click(QStringLiteral("lookingBackClearAll"));
    click(QStringLiteral("dialogButton_confirm"));
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("lookingBackEmpty")) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return window.service.entities().all(QStringLiteral("memories"), window.adaId).empty(); }));
    // Needs no wait of its own: the empty state is already shown, and the button has to be gone
    // with the last memory.
    EXPECT_FALSE(shown(QStringLiteral("lookingBackClearAll")));
}

// A memory's items go by the names they have now: renamed on another device, the cards follow at
// the next sync without the page being opened again; a deleted task goes back to the name the
// memory was written with.
TEST_F(KnowledgeWindowTest, MemoryCardsFollowTheirItemsRenamedOrDeletedElsewhere)
{
    // Names that differ from those in the memory: n1 was written there as "Lake weekend" and t0 as
    // "Packed the tent 0". A card that showed the stored names would fail the first comparison.
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     Json{{"id", "n1"}, {"title", "Lake weekend, written up"}, {"content", "Cold"}});
    window.seedTask(QStringLiteral("t0"), QStringLiteral("Pack the tent"));
    window.service.entities().create(QStringLiteral("memories"), window.adaId,
                                     memory("m1", "2024-03-05", "A weekend by the lake", 1));
    // Runs a full pass on demand and blocks until it is finished. What the test writes to the
    // service reaches the app this way, at a moment the test decides.
    const auto sync = [&] { QCoro::waitFor(window.context->providers().read(syncServiceProvider)->syncNowForced()); };
    sync();
    window.context->router()->go(QStringLiteral("/memories"));
    // Reads the tiles afresh on each call, the main source first and then the others. The others
    // count only while their section is open, which is why the toggle is clicked before the first
    // comparison.
    const auto titles = [&] { return shownTexts(shown(QStringLiteral("memoryCard_m1")), u"memoryTileTitle"); };
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("memoryCard_m1")) != nullptr; }));
    click(QStringLiteral("memoryMoreToggle"));
    ASSERT_TRUE(waitUntil([&] { return titles() == QStringList{"Lake weekend, written up", "Pack the tent"}; }))
        << titles().join(u'|').toStdString();

    // Changed on the service and not in the window, just as an edit from another device would
    // arrive. The page stays open, so the new names have to reach tiles that already exist.
    window.service.entities().update(QStringLiteral("notes"), window.adaId, QStringLiteral("n1"),
                                     {{"title", "Three days at the lake"}});
    window.service.entities().update(QStringLiteral("tasks"), window.adaId, QStringLiteral("t0"),
                                     {{"title", "Pack the big tent"}});
    sync();
    EXPECT_TRUE(waitUntil([&] { return titles() == QStringList{"Three days at the lake", "Pack the big tent"}; }))
        << titles().join(u'|').toStdString();

    // Only the task is deleted. The note has to keep its current name while t0 falls back to
    // "Packed the tent 0", the title that memory() gave it for index 0.
    window.service.entities().remove(QStringLiteral("tasks"), window.adaId, QStringLiteral("t0"));
    sync();
    EXPECT_TRUE(waitUntil([&] { return titles() == QStringList{"Three days at the lake", "Packed the tent 0"}; }))
        << titles().join(u'|').toStdString();
}

TEST_F(KnowledgeWindowTest, ManageLooksBackRestoresHiddenDatesAndItems)
{
    // The ids are month and day with two digits each. February 29 is the awkward one: it exists
    // only in leap years, and 2000, the year used in the key for restoring, is one.
    for (const auto &[id, month, day] : {std::tuple{"02-29", 2, 29}, std::tuple{"12-25", 12, 25}})
        window.service.entities().create(QStringLiteral("memory_hidden_dates"), window.adaId,
                                         Json{{"id", id}, {"month", month}, {"day", day}});
    window.service.entities().create(QStringLiteral("memory_suppressions"), window.adaId,
                                     Json{{"id", "s1"}, {"entity_type", "note"}, {"entity_id", "n1"}, {"title", "Trip"}});
    // A title of blanks only, to check that it counts as no title: the row has to read "No longer
    // available" and not appear empty.
    window.service.entities().create(QStringLiteral("memory_suppressions"), window.adaId,
                                     Json{{"id", "s2"}, {"entity_type", "person"}, {"entity_id", "p1"}, {"title", "  "}});

    window.context->router()->go(QStringLiteral("/settings"));
    clickSettled(QStringLiteral("manageHiddenMemoriesRow"));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/memories/manage"); }));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("hiddenRow_date-02-29")) != nullptr; }));
    // Finds the title within the given row, since the rows share the object name hiddenRowTitle. A
    // missing row or title gives an empty string, which fails the comparison without a crash.
    const auto titleOf = [&](const char *row) {
        QQuickItem *item = shown(QString::fromLatin1(row));
        QQuickItem *title = item ? StandInWindow::shownItem(item, QStringLiteral("hiddenRowTitle")) : nullptr;
        return title ? title->property("text").toString() : QString();
    };
    EXPECT_EQ(titleOf("hiddenRow_date-02-29"), QStringLiteral("February 29"));
    // Rows for items are named after the entity's type and id, here person/p1, and not after the
    // suppression's own id s2.
    EXPECT_EQ(titleOf("hiddenRow_item-person/p1"), QStringLiteral("No longer available"));
    EXPECT_EQ(titleOf("hiddenRow_item-note/n1"), QStringLiteral("Trip"));

    // Restoring a date sends its year-2000 key and the row goes.
    window.click(StandInWindow::shownItem(shown(QStringLiteral("hiddenRow_date-02-29")), QStringLiteral("hiddenRowRestore")));
    // The row leaving the page is one thing and the entry leaving the service another; both are
    // awaited, so a restore that only hides the row fails.
    EXPECT_TRUE(waitUntil([&] { return !shown(QStringLiteral("hiddenRow_date-02-29")); }));
    EXPECT_TRUE(waitUntil([&] {
        return !window.service.entities().current(QStringLiteral("memory_hidden_dates"), window.adaId, QStringLiteral("02-29"));
    }));

    // A refused restore puts the row back and says so.
    FaultRule rule;
    rule.kind = FaultKind::BadRequest;
    rule.method = QStringLiteral("DELETE");
    // The path addresses the hidden item by its type and id, as its row name does. Only this
    // DELETE is refused.
    rule.path = QStringLiteral("/memories/suppressions/note/n1");
    window.service.faults().arm(rule);
    window.click(StandInWindow::shownItem(shown(QStringLiteral("hiddenRow_item-note/n1")), QStringLiteral("hiddenRowRestore")));
    EXPECT_TRUE(waitUntil([&] { return toast() == QStringLiteral("Couldn't restore that item. Try again."); }));
    // Checked right after the toast, so the row has to be back on the page by the time the message
    // is shown.
    EXPECT_TRUE(shown(QStringLiteral("hiddenRow_item-note/n1")));
    QDir().mkpath(kShots);
    window.photograph(kShots, QStringLiteral("looking_back_manage"));
}

} // namespace
} // namespace quellory
