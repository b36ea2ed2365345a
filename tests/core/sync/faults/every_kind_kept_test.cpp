// Two main windows of one user write habits, goals, people, organisations, tags, saved filters and
// notes through each kind's mutations (create, rename, archive and restore, pin, check-ins and
// amounts logged, goal progress and completion, e-mail, phone and aliases, note text and area,
// delete) while the service meets every kind of fault and restarts once, and the windows go offline
// now and then. Each window
// writes the items it created, so every item has one writer. After both settle, every write a
// window showed as done or queued is at the service, or was reported on the failure stream (never as
// a conflict: one writer cannot conflict with itself); no create was applied twice; a window started
// again on its store holds what the service holds; and the run proves it met at least 10 kept
// writes of each kind and every kind of fault.
// QUELLORY_FAULT_LOG=1 prints every run's log; QUELLORY_FAULT_SOAK=<n> makes each run n times longer.
#include "tests/core/sync/faults/every_kind.h"
#include "tests/core/sync/faults/fault_run.h"

#include "core/session/key_store.h"
#include "core/sync/outbox/queued_operation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;

namespace {

enum class Write { Create, Rename, Archive, Restore, Pin, Unpin, Detail, Delete, MergedAway };

const char *nameOf(Write write)
{
    constexpr std::array names = {"create", "rename", "archive", "restore",    "pin",
                                  "unpin",  "detail", "delete",  "merged away"};
    return names[std::size_t(write)];
}

// One write a window reported kept (done, or queued in its outbox).
struct Kept {
    int step = 0;
    int window = 0;
    std::size_t kind = 0;
    Write write = Write::Create;
    QString id; // empty: a create whose id the window does not know yet
    QString name;
    const char *detail = nullptr; // the detail a detail write wrote
};

// The state of one item the run wrote, as its last kept writes leave it.
struct Expected {
    QString name;
    bool archived = false;
    bool pinned = false;
    bool deleted = false;
    std::map<std::string, Json> details; // the details written, by name
};

class EveryKindKept : public FaultRunFixture {
protected:
    // An item of kind `k` a window created: the window writes it, and only while it is not deleted.
    struct Item {
        std::size_t kind = 0;
        int window = 0;
        QString id;
        Expected expected;
        // The writes the window reported failed: a failure whose answer was lost (a dropped
        // connection, an unreadable answer) may still have reached the service.
        std::vector<Expected> refusedStates;
    };

    QString nextName(int w, int step, const Kind &kind)
    {
        return QStringLiteral("%1 s%2 w%3 #%4").arg(QLatin1String(kind.name)).arg(GetParam()).arg(w).arg(step);
    }

    void keep(Kept write)
    {
        log << elapsed.elapsed() << "ms w" << write.window << ' ' << kinds[write.kind].name << ' '
            << nameOf(write.write) << ' ' << write.id.toStdString() << " kept\n";
        kept.push_back(std::move(write));
    }

    void refuse(int w, const Kind &kind, Write write, const QString &id, const std::exception_ptr &failure)
    {
        log << elapsed.elapsed() << "ms w" << w << ' ' << kind.name << ' ' << nameOf(write) << ' ' << id.toStdString()
            << ' ' << describe(failure) << '\n';
        ++refused;
    }

    void create(int w, int step, std::size_t k)
    {
        const Kind &kind = kinds[k];
        const QString name = nextName(w, step, kind);
        QString id;
        const auto failure = attempt([](const Kind &kind, ProviderContainer &container, QString name,
                                        QString *id) -> QCoro::Task<> {
            *id = co_await kind.create(container, QString(), name);
        }(kind, windows[w]->container(), name, &id));
        if (failure)
            return refuse(w, kind, Write::Create, name, failure);
        keep({.step = step, .window = w, .kind = k, .write = Write::Create, .id = id, .name = name});
        items.push_back({.kind = k, .window = w, .id = id, .expected = {.name = name}});
    }

    // An item of window `w` of kind `k` it may still write.
    Item *pickItem(int w, std::size_t k)
    {
        std::vector<Item *> candidates;
        for (Item &item : items) {
            if (item.window == w && item.kind == k && !item.expected.deleted)
                candidates.push_back(&item);
        }
        if (candidates.empty())
            return nullptr;
        Item *item = candidates[roll(int(candidates.size()))];
        if (item->id.isEmpty())
            item->id = listedIdOf(w, *item);
        return item->id.isEmpty() ? nullptr : item;
    }

    // The id of a created item that the window knows only by its name, once its list holds it.
    QString listedIdOf(int w, const Item &item)
    {
        const auto rows = runToEnd(windows[w]->cache->readSnapshot(kinds[item.kind].storeKind));
        if (rows) {
            for (const Json &row : *rows) {
                if (QString::fromStdString(textAt(row, kinds[item.kind].nameField)) == item.expected.name)
                    return QString::fromStdString(textAt(row, "id"));
            }
        }
        return {};
    }

    void change(int w, int step, std::size_t k)
    {
        const Kind &kind = kinds[k];
        Item *item = pickItem(w, k);
        if (!item)
            return create(w, step, k);
        ProviderContainer &container = windows[w]->container();
        Expected next = item->expected;
        Write write = Write::Rename;
        const char *detailName = nullptr;
        std::exception_ptr failure;
        // Details as often as renames, one share for each detail of the kind.
        const int choice = roll(5 + int(kind.details.size()));
        if (choice == 0 && kind.remove) {
            write = Write::Delete;
            next.deleted = true;
            failure = attempt(kind.remove(container, item->id));
        } else if (choice == 1 && kind.archive) {
            next.archived = !item->expected.archived;
            write = next.archived ? Write::Archive : Write::Restore;
            failure = attempt(kind.archive(container, item->id, next.archived));
        } else if (choice == 2 && kind.pin && !item->expected.archived) { // archived notes offer no pin
            next.pinned = !item->expected.pinned;
            write = next.pinned ? Write::Pin : Write::Unpin;
            failure = attempt(kind.pin(container, item->id, next.pinned));
        } else if (choice == 3 && kind.merge) {
            return merge(w, step, k, *item);
        } else if (choice >= 5 && !item->expected.archived) {
            // The detail tried least so far, so each meets its share of the faults.
            const Detail &detail = *std::ranges::min_element(kind.details, {}, [&](const Detail &each) {
                return detailTries[{k, each.name}];
            });
            ++detailTries[{k, detail.name}];
            const auto held = item->expected.details.find(detail.name);
            const Json value = nextValue(detail, container, item->id,
                                         held == item->expected.details.end() ? Json() : held->second, step);
            next.details[detail.name] = value;
            write = Write::Detail;
            detailName = detail.name;
            failure = attempt(detail.write(container, item->id, value));
        } else {
            next.name = nextName(w, step, kind) + QStringLiteral(" renamed");
            failure = attempt(kind.rename(container, item->id, next.name));
        }
        if (failure) {
            item->refusedStates.push_back(next);
            return refuse(w, kind, write, item->id, failure);
        }
        item->expected = next;
        keep({.step = step,
              .window = w,
              .kind = k,
              .write = write,
              .id = item->id,
              .name = next.name,
              .detail = detailName});
    }

    // Another item of the window's merged into `target`: the other one is gone, `target` stays.
    void merge(int w, int step, std::size_t k, Item &target)
    {
        std::vector<Item *> sources;
        for (Item &item : items) {
            if (item.window == w && item.kind == k && !item.expected.deleted && !item.id.isEmpty() &&
                item.id != target.id)
                sources.push_back(&item);
        }
        if (sources.empty())
            return;
        Item &source = *sources[std::size_t(roll(int(sources.size())))];
        Expected gone = source.expected;
        gone.deleted = true;
        const Kind &kind = kinds[k];
        if (const auto failure = attempt(kind.merge(windows[w]->container(), target.id, source.id))) {
            source.refusedStates.push_back(gone);
            return refuse(w, kind, Write::MergedAway, source.id, failure);
        }
        source.expected = gone;
        keep({.step = step,
              .window = w,
              .kind = k,
              .write = Write::MergedAway,
              .id = source.id,
              .name = gone.name});
    }

    void watchLists(int w) { watchedLists[w] = watchEveryKind(windows[w]->container(), kinds); }

    void run()
    {
        for (int w : {0, 1})
            openWindow(
                w, {.storeRoot = storeRoots[w].path(), .keyStore = keyStores[w], .more = everyKindWiring()});
        signInBoth(QStringLiteral("kinds%1@example.com").arg(GetParam()));
        if (HasFatalFailure())
            return;
        // The screens open once signed in.
        for (int w : {0, 1})
            watchLists(w);

        const int steps = stepsOf(opsPerWindow);
        for (int step = 0; step < steps; ++step) {
            const int w = roll(2);
            disturb(w, step, steps);
            const std::size_t k = std::size_t(roll(int(kinds.size())));
            if (roll(3) == 0)
                create(w, step, k);
            else
                change(w, step, k);
            if (roll(4) == 0)
                syncOnce(w);
        }
        ASSERT_TRUE(settle()) << "the outboxes drain once the faults stop";
        verify();
        restartAWindowAndCompare();
        checkTheRunMetEnough();
    }

    // Whether window `w` reported a write of `item` on its failure stream, or left it as a conflict.
    bool reportedAsFailed(const Item &item) const
    {
        const auto names = [&](const QString &endpoint, const std::optional<Json> &body) {
            return (!item.id.isEmpty() && endpoint.contains(item.id)) ||
                   (body && body->dump().find(item.expected.name.toStdString()) != std::string::npos);
        };
        for (const auto &failure : failures[item.window]) {
            if (names(failure.operation.endpoint, failure.operation.body))
                return true;
        }
        for (const auto &conflict : conflictsLeft[item.window]) {
            if (names(conflict.endpoint, conflict.local))
                return true;
        }
        return false;
    }

    // Each compared field of the served row is as the last kept write left it, or as a later write
    // reported failed would have.
    bool servedAsKeptOrRefused(const Kind &kind, const Json &row, const Item &item)
    {
        const auto either = [&](auto field, auto served) {
            return field(item.expected) == served ||
                   std::ranges::any_of(item.refusedStates,
                                       [&](const Expected &state) { return field(state) == served; });
        };
        bool same = either([](const Expected &state) { return state.name.toStdString(); },
                           textAt(row, kind.nameField)) &&
                    either([](const Expected &state) { return state.archived; }, kind.archivedOf(row)) &&
                    either([](const Expected &state) { return state.pinned; }, kind.pinnedOf(row));
        for (const Detail &detail : kind.details) {
            const auto written = item.expected.details.find(detail.name);
            if (written == item.expected.details.end())
                continue;
            same = same && either(
                               [&](const Expected &state) {
                                   const auto value = state.details.find(detail.name);
                                   return value == state.details.end() ? written->second : value->second;
                               },
                               detail.read(row, service.entities(), userIdOfRun()));
        }
        return same;
    }

    bool metAConflict(const Item &item) const
    {
        for (const auto &failure : failures[item.window]) {
            if (failure.operation.endpoint.contains(item.id) &&
                failure.reason == QueuedChangeFailureReason::VersionConflict)
                return true;
        }
        return std::ranges::any_of(conflictsLeft[item.window], [&](const ConflictEntry &conflict) {
            return conflict.endpoint.contains(item.id);
        });
    }

    std::string failureText(const Item &item) const
    {
        std::ostringstream out;
        for (const auto &failure : failures[item.window]) {
            if (failure.operation.endpoint.contains(item.id))
                out << "  gave up " << failure.operation.method.toStdString() << ' '
                    << failure.operation.endpoint.toStdString() << ": " << failure.message.toStdString() << '\n';
        }
        for (const auto &conflict : conflictsLeft[item.window]) {
            if (conflict.endpoint.contains(item.id))
                out << "  conflict " << conflict.method.toStdString() << ' ' << conflict.endpoint.toStdString()
                    << " local " << conflict.local.dump() << '\n';
        }
        return out.str();
    }

    // The compared fields of a row: its name, archive and pin, and the details `written` names.
    std::string rowText(const Kind &kind, const Json &row, const std::map<std::string, Json> &written = {})
    {
        std::ostringstream out;
        out << '"' << textAt(row, kind.nameField) << '"' << (kind.archivedOf(row) ? " archived" : "")
            << (kind.pinnedOf(row) ? " pinned" : "");
        for (const auto &entry : written) {
            for (const Detail &detail : kind.details) {
                if (entry.first == detail.name)
                    out << ' ' << detail.name << '='
                        << detail.read(row, service.entities(), userIdOfRun()).dump();
            }
        }
        return out.str();
    }

    std::string expectedText(const Expected &expected) const
    {
        if (expected.deleted)
            return "deleted";
        std::string text = '"' + expected.name.toStdString() + '"' + (expected.archived ? " archived" : "") +
                           (expected.pinned ? " pinned" : "");
        for (const auto &[name, value] : expected.details)
            text += ' ' + name + '=' + value.dump();
        return text;
    }

    void verify()
    {
        const QString userId = *windows[0]->cache->userId();
        for (int w : {0, 1})
            conflictsLeft[w] = runToEnd(windows[w]->queue()->conflicts());
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            const Kind &kind = kinds[k];
            std::map<QString, Json> byId;
            std::map<std::string, int> names;
            const std::string ours = std::string(kind.name) + " s" + std::to_string(GetParam()) + ' ';
            for (const Json &row : service.entities().all(kind.serviceTable, userId)) {
                const std::string name = textAt(row, kind.nameField);
                if (name.rfind(ours, 0) != 0)
                    continue; // made by the service for the new account
                byId[QString::fromStdString(textAt(row, "id"))] = row;
                EXPECT_EQ(++names[name], 1) << kind.name << ": created once: " << name << '\n'
                                            << requestsFor(QString::fromStdString(name));
            }
            for (Item &item : items) {
                if (item.kind != k)
                    continue;
                if (item.id.isEmpty())
                    item.id = listedIdOf(item.window, item);
                // One window writes each item, so nothing it wrote may meet a conflict or be given up:
                // a failure here is a write the user loses, reported or not.
                if (reportedAsFailed(item)) {
                    ++accountedAsFailed;
                    if (metAConflict(item))
                        ADD_FAILURE() << kind.name << " of w" << item.window << ' ' << item.id.toStdString()
                                      << ": a write of its only writer met a conflict\n"
                                      << failureText(item) << requestsFor(item.id);
                    continue;
                }
                SCOPED_TRACE(std::string(kind.name) + " of w" + std::to_string(item.window) + ' ' +
                             item.id.toStdString() + "\n" + requestsFor(item.id) +
                             requestsFor(item.expected.name));
                const auto found = byId.find(item.id);
                if (item.expected.deleted) {
                    EXPECT_TRUE(found == byId.end()) << "a kept delete stays done";
                    continue;
                }
                if (found == byId.end() && std::ranges::any_of(item.refusedStates, &Expected::deleted))
                    continue;
                ASSERT_TRUE(found != byId.end()) << "a kept create is at the service: " << expectedText(item.expected);
                EXPECT_TRUE(servedAsKeptOrRefused(kind, found->second, item))
                    << "served: " << rowText(kind, found->second, item.expected.details)
                    << "\nkept:   " << expectedText(item.expected);
            }
            checkStoreHoldsTheService(0, k, byId);
            checkStoreHoldsTheService(1, k, byId);
        }
    }

    // Every row of the kind the store of window `w` holds is the service's as it stands, and a row
    // the service deleted is gone from the store.
    void checkStoreHoldsTheService(int w, std::size_t k, const std::map<QString, Json> &served)
    {
        const Kind &kind = kinds[k];
        const auto rows = runToEnd(windows[w]->cache->readSnapshot(kind.storeKind));
        ASSERT_TRUE(rows) << "window " << w << " keeps its " << kind.name;
        const std::string ours = std::string(kind.name) + " s" + std::to_string(GetParam()) + ' ';
        for (const Json &row : *rows) {
            if (textAt(row, kind.nameField).rfind(ours, 0) != 0)
                continue;
            const QString id = QString::fromStdString(textAt(row, "id"));
            const auto found = served.find(id);
            if (found == served.end()) {
                ADD_FAILURE() << "window " << w << " holds a " << kind.name << " the service does not: "
                              << rowText(kind, row) << ' ' << id.toStdString() << '\n'
                              << requestsFor(id);
                continue;
            }
            EXPECT_EQ(rowText(kind, row), rowText(kind, found->second))
                << "window " << w << "'s stored " << kind.name << ' ' << id.toStdString();
        }
    }

    // A window closed and started again on its store and saved session holds what the service holds:
    // no delete or archive comes back from the store.
    void restartAWindowAndCompare()
    {
        watchedLists[0].clear();
        windows[0].reset();
        log << elapsed.elapsed() << "ms window 0 started again\n";
        openWindow(0,
                   {.storeRoot = storeRoots[0].path(), .keyStore = keyStores[0], .more = everyKindWiring()});
        watchLists(0);
        ASSERT_TRUE(spinUntil([&] { return windows[0]->sync()->completedCycles() >= 1; }, 10s));
        windows[0]->mount();
        syncOnce(0);
        const QString userId = *windows[0]->cache->userId();
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            std::map<QString, Json> byId;
            for (const Json &row : service.entities().all(kinds[k].serviceTable, userId))
                byId[QString::fromStdString(textAt(row, "id"))] = row;
            checkStoreHoldsTheService(0, k, byId);
        }
    }

    std::string figures()
    {
        std::ostringstream out;
        out << "seed " << GetParam() << ": kept writes";
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            std::map<Write, int> byWrite;
            std::map<std::string, int> byDetail;
            for (const Kept &write : kept) {
                byWrite[write.write] += write.kind == k ? 1 : 0;
                if (write.kind == k && write.detail)
                    ++byDetail[write.detail];
            }
            int total = 0;
            out << "\n  " << kinds[k].name << ':';
            for (const auto &[write, count] : byWrite) {
                out << ' ' << nameOf(write) << '=' << count;
                total += count;
            }
            for (const Detail &detail : kinds[k].details)
                out << ' ' << detail.name << '=' << byDetail[detail.name];
            out << " (" << total << "); faults met:" << faultsMetBy(k);
        }
        out << "\n  refused " << refused << ", failures reported " << failures[0].size() + failures[1].size()
            << " (" << accountedAsFailed << " items among them), conflicts left "
            << conflictsLeft[0].size() + conflictsLeft[1].size() << "; faults hit:" << faultCounts() << "; restarts "
            << restarts << ", realtime streams " << realtimeStreams;
        return out.str();
    }

    QString userIdOfRun() const
    {
        return windows[0] ? windows[0]->cache->userId().value_or(QString()) : QString();
    }

    // The faults that met a request of the kind, by fault: a request naming one of its items (an
    // alias of a person, a check-in of a habit), or of its table naming no item of another kind.
    std::string faultsMetBy(std::size_t k)
    {
        std::map<QString, std::size_t> kindOfId;
        for (const Item &item : items) {
            if (!item.id.isEmpty())
                kindOfId[item.id] = item.kind;
        }
        std::map<FaultKind, int> met;
        for (const auto &hit : service.faults().hits()) {
            const QStringList segments = pathSegments(hit.path);
            std::optional<std::size_t> named;
            for (const QString &segment : segments) {
                if (const auto found = kindOfId.find(segment); found != kindOfId.end())
                    named = found->second;
            }
            if (named ? *named == k : segments.value(0) == kinds[k].serviceTable)
                ++met[hit.kind];
        }
        std::ostringstream out;
        for (FaultKind fault : kEveryFault)
            out << ' ' << FaultInjection::nameOf(fault) << '=' << met[fault];
        return out.str();
    }

    void checkTheRunMetEnough()
    {
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            const auto count = std::count_if(kept.begin(), kept.end(), [k](const Kept &write) { return write.kind == k; });
            EXPECT_GE(count, kLeastKeptWrites)
                << "too few kept writes of " << kinds[k].name << " to prove anything";
        }
        checkTheFaultsWereMet();
    }

    void runAndReport()
    {
        run();
        std::cerr << figures() << '\n';
        reportTheRun();
        for (int w : {1, 0}) {
            watchedLists[w].clear();
            windows[w].reset();
        }
    }

    std::vector<Kind> kinds = everyKind();
    QTemporaryDir storeRoots[2];
    std::shared_ptr<KeyStore> keyStores[2] = {std::make_shared<InMemoryKeyStore>(),
                                              std::make_shared<InMemoryKeyStore>()};
    std::vector<std::any> watchedLists[2];
    std::vector<Item> items;
    std::vector<Kept> kept;
    std::vector<ConflictEntry> conflictsLeft[2];
    std::map<std::pair<std::size_t, std::string>, int> detailTries;
    int refused = 0;
    int accountedAsFailed = 0;
    int opsPerWindow = 150;
};

TEST_P(EveryKindKept, everyKeptWriteOfEveryKindSurvivesTheFaults)
{
    runAndReport();
}

INSTANTIATE_TEST_SUITE_P(Seeds, EveryKindKept, ::testing::Values(11u, 23u, 37u));

} // namespace
