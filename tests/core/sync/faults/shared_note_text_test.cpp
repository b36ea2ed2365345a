// Two main windows of one user type into the same notes (the editor's saves) while the service meets
// every kind of fault and restarts once, and the windows go offline now and then. After both settle,
// the last text each window kept in each note is at the service (in the note itself, or in a
// conflict copy made of it), or waits among the window's conflicts or in the note page's conflict
// notice, or it was reported on the failure stream, or a later save made over the version holding it
// replaced it. Nothing typed is
// dropped silently, whichever window saved last.
// QUELLORY_FAULT_LOG=1 prints every run's log; QUELLORY_FAULT_SOAK=<n> makes each run n times longer.
#include "tests/core/sync/faults/fault_run.h"
#include "tests/core/sync/faults/note_documents.h"

#include "core/store/collections/collection_providers.h"
#include "features/notes/data/note_catch_up.h"
#include "features/notes/public/note_mutations.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <sstream>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;

namespace {

constexpr int kNotes = 3;
constexpr int kLeastKeptSaves = 20;

class SharedNoteText : public FaultRunFixture {
protected:
    // The run writes with PUT and POST only.
    SharedNoteText() { faultMethods = {QString(), QStringLiteral("POST"), QStringLiteral("PUT"), QStringLiteral("GET")}; }

    void open(int w)
    {
        openWindow(w, {.more = {noteCollectionSessionProvider.overrideWith(noteCatchUpFetch)}});
    }

    void watchNotes(int w)
    {
        watched[w].emplace(windows[w]->container().listen(notesProvider, [](const auto &, const auto &) {}));
    }

    NoteMutations &notes(int w) { return windows[w]->container().notifier(noteMutationsProvider); }

    bool listsEveryNote(int w)
    {
        const auto state = windows[w]->container().read(notesProvider);
        if (!state.hasValue())
            return false;
        int found = 0;
        for (const auto &note : state.value())
            found += std::count(noteIds.begin(), noteIds.end(), note->id) ? 1 : 0;
        return found == kNotes;
    }

    void save(int w, int step)
    {
        const int n = roll(kNotes);
        const QString text = QStringLiteral("typed s%1 w%2 #%3").arg(GetParam()).arg(w).arg(step);
        UpdateNoteRequest request;
        request.contentDelta = noteDocument(text);
        // The editor saves against the note as it shows it.
        const auto failure = attempt(notes(w).saveNote(
            noteIds[n], request, listedById(windows[w]->container(), notesProvider, noteIds[n])));
        log << elapsed.elapsed() << "ms w" << w << " note " << n << " \"" << text.toStdString() << "\" "
            << (failure ? describe(failure) : "kept") << '\n';
        if (failure)
            ++refused;
        else {
            ++kept;
            lastKept[{w, n}] = text;
        }
    }

    void run()
    {
        for (int w : {0, 1})
            open(w);
        signInBoth(QStringLiteral("shared%1@example.com").arg(GetParam()));
        if (HasFatalFailure())
            return;
        for (int w : {0, 1})
            watchNotes(w);
        for (int n = 0; n < kNotes; ++n) {
            CreateNoteRequest request;
            request.title = QStringLiteral("Shared %1").arg(n);
            noteIds.push_back(runToEnd(notes(0).createNote(request)).id);
        }
        syncOnce(0);
        ASSERT_TRUE(spinUntil(
            [&] {
                syncOnce(1);
                return listsEveryNote(1);
            },
            10s))
            << "the second window lists the notes";

        const int steps = stepsOf(opsPerWindow);
        for (int step = 0; step < steps; ++step) {
            const int w = roll(2);
            disturb(w, step, steps);
            save(w, step);
            if (roll(3) == 0)
                syncOnce(w);
        }
        ASSERT_TRUE(settle()) << "the outboxes drain once the faults stop";
        verify();
        EXPECT_GE(int(lastKept.size()), 2 * kNotes - 1);
        EXPECT_GE(kept, kLeastKeptSaves) << "too few kept saves to prove anything";
        checkTheFaultsWereMet();
    }

    // Whether window `w` gave a save of note `n` up with its reason, keeping no copy of its text.
    bool givenUpWithoutACopy(int w, int n) const
    {
        return std::ranges::any_of(failures[w], [&](const QueuedChangeFailure &failure) {
            return failure.operation.endpoint.contains(noteIds[n]) && !failure.conflictKept;
        });
    }

    // Whether the service applied the save of `text`, and later a save of the note made against the
    // version that save wrote or a newer one: whoever typed it had the text before them.
    bool savedOverKnowingly(const QString &id, const QString &text) const
    {
        const QString path = QStringLiteral("/notes/") + id;
        std::optional<qint64> written;
        for (const auto &request : service.requestLog()) {
            if (request.method != QLatin1String("PUT") || request.path != path || request.status < 200 ||
                request.status > 299)
                continue;
            const Json body = Json::parse(request.body.toStdString(), nullptr, false);
            const qint64 guard = body.is_object() ? body.value("expected_version", qint64(-1)) : -1;
            if (!written && textAt(body, "content_delta").find(text.toStdString()) != std::string::npos)
                written = guard + 1;
            else if (written && guard >= *written)
                return true;
        }
        return false;
    }

    void verify()
    {
        const QString userId = *windows[0]->cache->userId();
        std::string served;
        for (const Json &row : service.entities().all(QStringLiteral("notes"), userId))
            served += textAt(row, "title") + ": " + textAt(row, "content_delta") + '\n';
        // A save refused as a conflict while online keeps its text for the note page's conflict notice.
        std::string offered[2];
        for (int w : {0, 1}) {
            for (const auto &[id, copy] : notes(w).conflictCopies())
                offered[w] += copy.title.toStdString() + ": " + std::string(copy.contentDelta.value_or(QString()).utf8()) + '\n';
            // A replayed save refused as a conflict waits among the window's conflicts for the user.
            for (const ConflictEntry &conflict : runToEnd(windows[w]->queue()->conflicts()))
                offered[w] += conflict.local.dump() + '\n';
        }
        for (const auto &[writer, text] : lastKept) {
            const auto [w, n] = writer;
            if (offered[w].find(text.toStdString()) != std::string::npos)
                continue;
            if (savedOverKnowingly(noteIds[n], text)) {
                ++overwritten;
                continue;
            }
            if (givenUpWithoutACopy(w, n)) {
                ++givenUp;
                continue;
            }
            EXPECT_NE(served.find(text.toStdString()), std::string::npos)
                << "w" << w << "'s last text of note " << n << " \"" << text.toStdString()
                << "\" is at the service, in the note or a copy of it; the service holds:\n"
                << served << "the writes naming the note:\n"
                << requestsFor(noteIds[n]);
        }
    }

    void runAndReport()
    {
        run();
        std::cerr << "seed " << GetParam() << ": " << lastKept.size() << " last texts checked, " << refused
                  << " saves refused, failures reported " << failures[0].size() + failures[1].size() << " ("
                  << givenUp << " without a copy), " << overwritten << " saved over by a later save that had them"
                  << "; faults hit:" << faultCounts() << "; restarts " << restarts << '\n';
        reportTheRun();
        for (int w : {1, 0}) {
            watched[w].reset();
            windows[w].reset();
        }
    }

    std::optional<ProviderSubscription<AsyncValue<DecodedList<Note>>>> watched[2];
    std::vector<QString> noteIds;
    std::map<std::pair<int, int>, QString> lastKept; // (window, note) → the last text it kept
    int kept = 0;
    int refused = 0;
    int givenUp = 0;
    int overwritten = 0;
    int opsPerWindow = 40;
};

TEST_P(SharedNoteText, theLastTextEachWindowKeptIsAtTheService)
{
    runAndReport();
}

INSTANTIATE_TEST_SUITE_P(Seeds, SharedNoteText, ::testing::Values(11u, 23u, 37u));

} // namespace
