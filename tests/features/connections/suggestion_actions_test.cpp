// A possible match confirmed or rejected from a list: it leaves the list at once, the toast says
// what happened and offers Undo (and "Wrong person"), and a refusal puts it back where it was.

#include "features/connections/connections_panel_model.h"
#include "features/connections/public/link_providers.h"
#include "features/connections/public/suggestion_actions.h"

#include "core/api/api_error.h"
#include "platform/async/scheduler.h"
#include "tests/features/connections/scripted_links.h"
#include "ui/toast/toast_controller.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// Drives verdicts on found links through a provider container whose link repository is scripted,
// then compares the rows left in the list, the toast and the recorded writes. The fixture lists
// five matches for one note and listens to both the short and the full list, so one action can be
// checked in both. Work that waits moves on when a test runs the virtual scheduler, which is why
// reads of a list come after runUntilIdle. The two menu and list tests at the end build a panel
// model instead, with a new scheduler, container and repository for each table row.
class SuggestionActionsTest : public ::testing::Test {
protected:
    // The member initialisers have already subscribed to both lists by the time this body fills
    // the repository. Both providers are therefore invalidated afterwards and the scheduler is
    // run, so that the tests start from the five matches and not from an empty answer.
    SuggestionActionsTest()
    {
        for (const char *id : {"s1", "s2", "s3", "s4", "s5"}) {
            LinkedEntity match = link(id, "system", "inferred");
            // Blanks at both ends and a mention in link markup, so the toast texts show what each
            // message does with a raw title.
            match.title = QStringLiteral("  Call [@Ada](person:p1)  ");
            match.relationType = QStringLiteral("references");
            m_links->suggested.push_back(match);
        }
        // Makes s2 a person while the others keep the "task" type that link() gives them. The
        // tests act on s2 through second().
        m_links->suggested[1].entityType = QStringLiteral("person");
        m_container.invalidate(entitySuggestionsProvider);
        m_container.invalidate(allEntitySuggestionsProvider);
        m_scheduler.runUntilIdle();
    }

    QStringList shown()
    {
        m_scheduler.runUntilIdle();
        QStringList ids;
        // The value is kept in a local for the length of the loop. Before C++23 a range-for does
        // not keep alive a temporary whose member function supplied the range.
        const AsyncValue<std::vector<LinkedEntity>> list = m_shortList.read();
        for (const LinkedEntity &match : list.value())
            ids << match.id;
        return ids;
    }
    std::optional<Toast> toast() { return m_container.read(toastControllerProvider); }
    // A copy taken from the repository's script, not from the visible list. Sending feedback does
    // not change that script, so this still returns s2 while the match is hidden.
    LinkedEntity second() { return m_links->suggested[1]; }

    // Declared first because the container is built on it. Members are destroyed in reverse order,
    // so the actions, the subscriptions and the container are gone before the scheduler.
    VirtualScheduler m_scheduler;
    std::shared_ptr<ScriptedLinks> m_links = std::make_shared<ScriptedLinks>();
    // The container gets the same object as m_links under its interface type, so what a test sets
    // through m_links is what the providers are answered with.
    ProviderContainer m_container{m_scheduler, {linkRepositoryProvider.overrideWithValue(
                                                   std::shared_ptr<LinkRepository>(m_links))}};
    const EntityReference m_item{QStringLiteral("note"), QStringLiteral("n1")};
    // The callbacks are empty because the tests read the current value through the subscription
    // when they need it.
    ProviderSubscription<AsyncValue<std::vector<LinkedEntity>>> m_shortList =
        m_container.listen(entitySuggestionsProvider(m_item), [](const auto &, const auto &) {});
    ProviderSubscription<AsyncValue<CursorPage<LinkedEntity>>> m_fullList =
        m_container.listen(allEntitySuggestionsProvider(m_item), [](const auto &, const auto &) {});
    PossibleMatchActions m_actions{m_container, m_item};
};

TEST_F(SuggestionActionsTest, ARefusedRejectionComesBackInPlaceAndRetriesOnce)
{
    ASSERT_EQ(shown(), (QStringList{"s1", "s2", "s3", "s4", "s5"}));
    // The repository records a write before it throws, so the refused attempt also ends up in
    // `writes`. That is why the list is cleared before the retry is counted.
    m_links->writeFailure = std::make_exception_ptr(ApiError(QStringLiteral("Down")));
    m_actions.reject(second());
    EXPECT_EQ(shown(), (QStringList{"s1", "s2", "s3", "s4", "s5"}));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message, QStringLiteral("Couldn't save that feedback."));
    ASSERT_TRUE(std::holds_alternative<ToastRetryAction>(toast()->action));
    // Copied out of the toast so that both calls below use this same callback, whatever toast is
    // showing by then.
    const ToastCallback retry = std::get<ToastRetryAction>(toast()->action).callback;

    m_links->writeFailure = nullptr;
    m_links->writes.clear();
    // While the retry runs the match is out of the list; later taps of the same Retry do nothing.
    retry();
    retry();
    // No scheduler run is needed first: sendFeedback appends to `writes` before it can wait or
    // fail.
    EXPECT_EQ(m_links->writes, QStringList{"s2 rejected"});
}

// A second verdict on a match whose first is still on its way sends nothing; once that one is
// answered the match can be judged again (Retry, Undo).
TEST_F(SuggestionActionsTest, ASecondVerdictWhileTheFirstIsOnItsWaySendsNothing)
{
    // Each write now sleeps for a millisecond of scheduler time before it answers, so the calls
    // below overlap until runUntilIdle.
    m_links->answerLater = &m_scheduler;
    m_actions.confirm(second());
    m_actions.reject(second());
    m_actions.confirm(second());
    // The guard is per match: s3 is sent although s2 is still waiting.
    m_actions.reject(m_links->suggested[2]);
    m_scheduler.runUntilIdle();
    EXPECT_EQ(m_links->writes, (QStringList{"s2 confirmed", "s3 rejected"}));

    m_links->writes.clear();
    m_actions.reject(second());
    m_scheduler.runUntilIdle();
    EXPECT_EQ(m_links->writes, QStringList{"s2 rejected"});
}

TEST_F(SuggestionActionsTest, TheToastsSayWhatHappenedAndUndoPutsTheMatchBack)
{
    struct Case {
        const char *name;
        bool confirm;
        QString message;
        bool wrongPerson;
    };
    // The confirmation quotes the title as stored, while the rejection trims it and shortens
    // "[@Ada](person:p1)" to "@Ada". The rejection is also the case that offers the second action,
    // for a person match on a note.
    for (const Case &c : {Case{"confirmed", true, QStringLiteral("Confirmed \"  Call [@Ada](person:p1)  \""), false},
                          Case{"not related", false, QStringLiteral("Not related: \"Call @Ada\""), true}}) {
        SCOPED_TRACE(c.name);
        // Each case ends with an Undo, so the next one finds all five matches again and just the
        // recorded writes need clearing.
        m_links->writes.clear();
        // Without the service refreshing, the hidden match stays out until undone.
        const LinkedEntity match = second();
        const MatchSteps steps = m_actions.stepsFor(match);
        // The runner sends through this function, while the steps from m_actions are what change
        // the two lists.
        SuggestionActionRunner runner(m_container, [this](LinkedEntity entry, QString verdict, std::optional<QString> reason) {
            return m_links->sendFeedback(entry.id, verdict, reason);
        });
        if (c.confirm)
            runner.confirm(match, steps);
        else
            runner.reject(match, steps, m_item.entityType);
        EXPECT_EQ(shown(), (QStringList{"s1", "s3", "s4", "s5"}));
        // allMatches is empty here, so the repository answers the first page with the five
        // suggested matches; hiding s2 leaves four.
        EXPECT_EQ(m_fullList.read().value().items.size(), 4u);
        ASSERT_TRUE(toast());
        EXPECT_EQ(toast()->message, c.message);
        EXPECT_EQ(toast()->maxLines, 2);
        ASSERT_TRUE(toast()->hasUndo());
        // Copied because running the second action replaces the toast this came from.
        const ToastUndoAction undo = std::get<ToastUndoAction>(toast()->action);
        EXPECT_EQ(undo.secondary.has_value(), c.wrongPerson);
        if (c.wrongPerson) {
            (*undo.secondary)();
            m_scheduler.runUntilIdle();
            EXPECT_EQ(toast()->message, QStringLiteral("Marked \"Call @Ada\" as the wrong person"));
        }
        m_container.read(toastControllerProvider);
        // Takes the undo from the toast showing now, which after "Wrong person" is the second one.
        // One Undo then takes back both rejections with a single "neutral" verdict.
        m_container.notifier(toastControllerProvider).runUndo(std::get<ToastUndoAction>(toast()->action).undo);
        EXPECT_EQ(shown(), (QStringList{"s1", "s2", "s3", "s4", "s5"}));
        EXPECT_EQ(m_fullList.read().value().items.size(), 5u);
        EXPECT_EQ(m_links->writes.last(), QStringLiteral("s2 neutral"));
        if (c.wrongPerson)
            EXPECT_EQ(m_links->writes, (QStringList{"s2 rejected", "s2 rejected wrong_person", "s2 neutral"}));
    }
    EXPECT_EQ(wrongPersonText(QStringLiteral("Trip"), false), QStringLiteral("\"Trip\" means someone else"));
}


// Stands in for the menu: it notes the labels offered and answers with the scripted choice,
// without checking that the choice was among them. The entries and the choice are taken by value,
// so the coroutine owns them; `labels` has to outlive it.
QCoro::Task<std::optional<QString>> chooseFrom(QStringList *labels, QList<ChoiceMenuItem> entries, QString chosen)
{
    for (const ChoiceMenuItem &entry : entries)
        *labels << entry.label;
    co_return chosen;
}

TEST(ConnectionFeedbackMenuTest, AVerdictOnAFoundLinkIsSentAndARejectionCanBeUndone)
{
    struct Case {
        const char *choice;
        std::optional<QString> verdict; // the link's current one
        QStringList menu;
        QString sent;
        QString toast; // empty: none
    };
    // A link already confirmed is offered "Remove confirmation" in place of "Good connection", and
    // choosing it sends "neutral". "wrong_person" goes out as a rejection with that reason.
    const std::vector<Case> cases = {
        {"confirmed", std::nullopt, {"Good connection", "Not related", "Wrong person"}, "l1 confirmed", QString()},
        {"neutral", QStringLiteral("confirmed"), {"Remove confirmation", "Not related", "Wrong person"}, "l1 neutral", QString()},
        {"rejected", std::nullopt, {"Good connection", "Not related", "Wrong person"}, "l1 rejected",
         QStringLiteral("Not related: \"Ada Lovelace\"")},
        {"wrong_person", std::nullopt, {"Good connection", "Not related", "Wrong person"}, "l1 rejected wrong_person",
         QStringLiteral("Marked \"Ada Lovelace\" as the wrong person")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.choice);
        VirtualScheduler scheduler;
        auto links = std::make_shared<ScriptedLinks>();
        LinkedEntity found = link("l1", "system");
        found.entityType = QStringLiteral("person");
        found.title = QStringLiteral(" Ada Lovelace ");
        found.relationType = QStringLiteral("references");
        found.feedbackVerdict = c.verdict;
        links->links.links = {found};
        ProviderContainer container(scheduler, {linkRepositoryProvider.overrideWithValue(std::shared_ptr<LinkRepository>(links))});
        QStringList labels;
        ConnectionsPanelSeams seams;
        const QString chosen = QString::fromLatin1(c.choice);
        seams.menu = [&labels, chosen](QRectF, QList<ChoiceMenuItem> entries) { return chooseFrom(&labels, entries, chosen); };
        ConnectionsPanelModel panel(container, QStringLiteral("note"), QStringLiteral("n1"), seams);
        // The links load through the scheduler, so the row exists only after this run.
        scheduler.runUntilIdle();
        ASSERT_EQ(panel.linkedRows().size(), 1);
        EXPECT_EQ(panel.linkedRows()[0].toMap().value(QStringLiteral("feedbackLabel")).toString(),
                  c.verdict ? QStringLiteral("You confirmed this connection") : QStringLiteral("Connection feedback"));
        // The row's key is "link:" followed by the link's id.
        panel.openActions(QStringLiteral("link:l1"), {});
        scheduler.runUntilIdle();
        EXPECT_EQ(labels, c.menu);
        EXPECT_EQ(links->writes, QStringList{c.sent});
        const std::optional<Toast> toast = container.read(toastControllerProvider);
        EXPECT_EQ(toast ? toast->message : QString(), c.toast);
        if (toast && toast->hasUndo()) {
            container.notifier(toastControllerProvider).runUndo(std::get<ToastUndoAction>(toast->action).undo);
            scheduler.runUntilIdle();
            EXPECT_EQ(links->writes.last(), QStringLiteral("l1 neutral"));
        }
    }
}

TEST(PossibleMatchesListTest, ShowsThreeThenAllOrThePagesTheServiceCounts)
{
    struct Case {
        int listed;
        int counted;
        int total;
        QString toggle;
        int folded;
        int unfolded;
        bool pagesAsked;
    };
    // With three listed, the count of 12 is ignored and there is no toggle. With seven listed and
    // four counted, the list itself is the larger, so it unfolds to its own seven. With five
    // listed and 12 counted, the total is 12 and unfolding asks for pages.
    const std::vector<Case> cases = {
        {3, 12, 3, QString(), 3, 3, false},
        {7, 4, 7, QStringLiteral("Show all 7"), 3, 7, false},
        {5, 12, 12, QStringLiteral("Show all 12"), 3, 20, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.listed);
        VirtualScheduler scheduler;
        auto links = std::make_shared<ScriptedLinks>();
        for (int i = 0; i < c.listed; ++i)
            links->suggested.push_back(link(qPrintable(QStringLiteral("s%1").arg(i)), "system", "inferred"));
        links->serviceCount = c.counted;
        // Ids that differ from the short list's. Since this list is not empty, the repository does
        // not fall back to the suggested matches, and the page of 20 explains why 20 rows unfold
        // although the count says 12.
        for (int i = 0; i < 20; ++i)
            links->allMatches.items.push_back(link(qPrintable(QStringLiteral("a%1").arg(i)), "system", "inferred"));
        // The scripted page is the same for every cursor, so there is still more to ask for after
        // the first page.
        links->allMatches.nextCursor = QStringLiteral("0.5:a19");
        ProviderContainer container(scheduler, {linkRepositoryProvider.overrideWithValue(std::shared_ptr<LinkRepository>(links))});
        ConnectionsPanelModel panel(container, QStringLiteral("note"), QStringLiteral("n1"), {});
        scheduler.runUntilIdle();
        EXPECT_EQ(panel.possibleTotal(), c.total);
        EXPECT_EQ(panel.possibleToggleText(), c.toggle);
        EXPECT_EQ(panel.possibleRows().size(), c.folded);
        panel.togglePossible();
        scheduler.runUntilIdle();
        EXPECT_EQ(panel.possibleRows().size(), c.unfolded);
        EXPECT_EQ(!links->pageCursors.isEmpty(), c.pagesAsked);
        EXPECT_EQ(panel.allPossibleHasMore(), c.pagesAsked);
        if (!c.toggle.isEmpty())
            EXPECT_EQ(panel.possibleToggleText(), QStringLiteral("Show fewer"));
        if (c.pagesAsked) {
            panel.showMorePossible();
            scheduler.runUntilIdle();
            EXPECT_EQ(links->pageCursors, (QStringList{"first", "0.5:a19"}));
            // The next page holds the same matches: none is listed twice.
            EXPECT_EQ(panel.possibleRows().size(), 20);
        }
    }
}

} // namespace
} // namespace quellory
