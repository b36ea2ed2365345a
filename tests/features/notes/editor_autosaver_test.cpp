// The autosave of an open editor in virtual time: when saves and drafts go out, what a failed or
// overtaken save leaves, the hold on blanking a body, and what a flush answers.

#include "features/notes/public/editor_autosaver.h"

#include "platform/async/detach.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quellory {
namespace {

using namespace std::chrono_literals;

// An editor whose text the test sets; each save waits for the test to answer it.
struct Harness {
    // Declared first so that it is destroyed last: members go in reverse order, so the harness
    // lets go of the autosaver before the clock it was created with.
    VirtualScheduler scheduler;
    QString text = QStringLiteral("base");
    QStringList saves;
    QStringList drafts;
    int draftsCleared = 0;
    // One completer for each save started, in the order of `saves`; a save stays on its way until
    // its completer is completed.
    std::vector<Completer<bool>> answers;
    std::shared_ptr<EditorAutosaver> autosaver;

    // The steps capture `this`, so a harness has to stay where it was built for as long as its
    // autosaver can call them.
    Harness()
    {
        EditorAutosaverSteps steps;
        steps.snapshot = [this] { return text; };
        steps.isBlank = [](const QString &snapshot) { return snapshot.trimmed().isEmpty(); };
        // A QCoro task runs at once up to its first suspension, so the text is recorded and the
        // completer stored before the caller goes on. The snapshot comes by value and therefore
        // lives in the coroutine's frame during the wait.
        steps.save = [this](QString snapshot) -> QCoro::Task<bool> {
            saves << snapshot;
            Completer<bool> answer;
            answers.push_back(answer);
            co_return co_await answer.future();
        };
        steps.writeDraft = [this](const QString &snapshot) { drafts << snapshot; };
        steps.clearDraft = [this] { ++draftsCleared; };
        autosaver = EditorAutosaver::create(scheduler, std::move(steps), text);
    }
    // The text changes before markDirty, so a snapshot taken from inside that call would already
    // see it.
    void edit(const QString &now)
    {
        text = now;
        autosaver->markDirty();
    }
    // Answers the latest save only, and needs at least one to have started, as back() on an empty
    // vector is undefined.
    void answer(bool ok)
    {
        // Copied out of the vector: completing it may resume code that starts the next save, whose
        // push_back can move the elements.
        Completer<bool> last = answers.back();
        last.complete(ok);
        // Runs the continuations now, so a test can check the state or the next save right after
        // answer().
        scheduler.runMicrotasks();
    }
};

// The second edit comes at 150 ms. The draft is then due 200 ms later (199 + 1) and the save 1500
// ms later (199 + 1 + 1299 + 1), both counted from that edit.
TEST(EditorAutosaverTest, SavesOnceTypingPausesAndKeepsADraftMeanwhile)
{
    Harness h;
    h.edit(QStringLiteral("a"));
    h.scheduler.advance(150ms);
    h.edit(QStringLiteral("ab"));
    h.scheduler.advance(199ms);
    EXPECT_TRUE(h.drafts.isEmpty()) << "each edit restarts the draft timer";
    h.scheduler.advance(1ms);
    EXPECT_EQ(h.drafts, QStringList{QStringLiteral("ab")});
    h.scheduler.advance(1299ms);
    EXPECT_TRUE(h.saves.isEmpty()) << "1.5 s after the last edit, not the first";
    h.scheduler.advance(1ms);
    ASSERT_EQ(h.saves, QStringList{QStringLiteral("ab")});
    EXPECT_EQ(h.autosaver->state(), SaveState::saving);
    h.answer(true);
    EXPECT_EQ(h.autosaver->state(), SaveState::saved);
    EXPECT_EQ(h.draftsCleared, 1) << "the draft goes once the service has the text";
}

TEST(EditorAutosaverTest, AFailedSaveStaysDirtyAndTriesAgain)
{
    Harness h;
    h.edit(QStringLiteral("a"));
    h.scheduler.advance(1500ms);
    h.answer(false);
    EXPECT_EQ(h.autosaver->state(), SaveState::error);
    EXPECT_EQ(h.draftsCleared, 0) << "the draft stays while the service lacks the text";
    // No edit happens in between, so the second save can only come from the autosaver's own retry
    // after another 1.5 s.
    h.scheduler.advance(1500ms);
    ASSERT_EQ(h.saves.size(), 2);
    h.answer(true);
    EXPECT_TRUE(h.autosaver->isClean());
}

TEST(EditorAutosaverTest, TextTypedDuringASaveGoesInTheNextOne)
{
    Harness h;
    h.edit(QStringLiteral("a"));
    h.scheduler.advance(1500ms);
    // The save of "a" is still unanswered here, so its success must not count for the newer text.
    h.edit(QStringLiteral("ab"));
    h.answer(true);
    EXPECT_EQ(h.autosaver->state(), SaveState::dirty) << "the service has \"a\", not \"ab\"";
    EXPECT_EQ(h.draftsCleared, 0);
    h.scheduler.advance(1500ms);
    EXPECT_EQ(h.saves, (QStringList{QStringLiteral("a"), QStringLiteral("ab")}));
    h.answer(true);
    EXPECT_TRUE(h.autosaver->isClean());
}

TEST(EditorAutosaverTest, ATimedSaveNeverBlanksTheBodyButAFlushDoes)
{
    Harness h;
    // An empty string is blank by the isBlank step, and differs from the "base" the autosaver
    // started with, so there is a change to hold back.
    h.edit(QString());
    h.scheduler.advance(5s);
    EXPECT_TRUE(h.saves.isEmpty()) << "held";
    std::optional<bool> clean;
    // The autosaver and the result pointer are parameters, not captures: parameters are copied
    // into the coroutine's frame, while captures would go with the temporary lambda at the end of
    // this statement.
    detach([](std::shared_ptr<EditorAutosaver> a, std::optional<bool> *out) -> QCoro::Task<> {
        *out = co_await a->flush();
    }(h.autosaver, &clean), QStringLiteral("flush"));
    ASSERT_EQ(h.saves, QStringList{QString()});
    h.answer(true);
    EXPECT_EQ(clean, true);
}

TEST(EditorAutosaverTest, FlushSavesAtOnceWaitsForARunningSaveAndAnswersWhetherClean)
{
    Harness h;
    const auto flush = [&h](std::optional<bool> *out) {
        detach([](std::shared_ptr<EditorAutosaver> a, std::optional<bool> *result) -> QCoro::Task<> {
            *result = co_await a->flush();
        }(h.autosaver, out), QStringLiteral("flush"));
    };

    std::optional<bool> nothingToSave;
    // With the text still equal to the starting one, flush answers within the call and needs no
    // microtask run.
    flush(&nothingToSave);
    EXPECT_EQ(nothingToSave, true);
    EXPECT_TRUE(h.saves.isEmpty());

    h.edit(QStringLiteral("a"));
    h.scheduler.advance(1500ms);
    h.edit(QStringLiteral("ab"));
    std::optional<bool> clean;
    flush(&clean);
    EXPECT_EQ(h.saves.size(), 1) << "waits for the save on its way";
    // Completes the save of "a"; the waiting flush then sends "ab" itself, without the clock
    // moving.
    h.answer(true);
    ASSERT_EQ(h.saves, (QStringList{QStringLiteral("a"), QStringLiteral("ab")}));
    // Tests that the optional is still empty, so flush has not answered yet; a value of false
    // would fail here.
    EXPECT_FALSE(clean);
    h.answer(false);
    EXPECT_EQ(clean, false);
    h.scheduler.advance(1500ms);
    EXPECT_EQ(h.saves.size(), 3) << "a failed flush leaves the retry to the timer";

    // The third save is still unanswered at this point, so its late answer below must not start a
    // fourth.
    h.autosaver->dispose();
    h.edit(QStringLiteral("abc"));
    h.scheduler.advance(5s);
    EXPECT_EQ(h.saves.size(), 3) << "nothing after dispose";
    h.answer(true);
    EXPECT_EQ(h.saves.size(), 3);
}

// The editor closes within the draft delay of the last keystroke: the text is drafted at once, so a
// closing save that fails (the service refuses it, the app quits under it) leaves it on the device;
// a closing save that succeeds clears the draft again.
TEST(EditorAutosaverTest, ClosingRightAfterTypingKeepsTheTextAsADraftUntilTheCloseSaved)
{
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved);
        Harness h;
        h.edit(QStringLiteral("typed just now"));
        // 50 ms is well inside the 200 ms draft delay, so a draft seen below was written by
        // closing and not by the timer.
        h.scheduler.advance(50ms);
        std::optional<bool> clean;
        detach(
            [](std::shared_ptr<EditorAutosaver> a, std::optional<bool> *result) -> QCoro::Task<> {
                *result = co_await a->closeAndFlush();
            }(h.autosaver, &clean),
            QStringLiteral("close"));
        EXPECT_EQ(h.drafts, QStringList{QStringLiteral("typed just now")})
            << "drafted before the save is sent";
        ASSERT_EQ(h.saves, QStringList{QStringLiteral("typed just now")});
        h.answer(saved);
        EXPECT_EQ(clean, saved);
        EXPECT_EQ(h.draftsCleared, saved ? 1 : 0);
        // Goes past the moment the draft timer would have fired, which shows that closing leaves
        // no second draft to come.
        h.scheduler.advance(5s);
        EXPECT_EQ(h.drafts.size(), 1);
    }
}

} // namespace
} // namespace quellory
