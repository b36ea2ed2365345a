// A client process for the crash tests. It runs one window over a store folder and a file key
// store, and prints one JSON line per event (flushed, so a killed process has reported all it did):
//   queue:  signs in, goes offline and makes `count` random task writes; a line per acknowledged one
//   replay: restores the saved session, goes online and syncs until the outbox is empty; a line per
//           replayed operation
//   queue-kinds: the same with writes of every other kind of item (habits, people, organisations,
//           goals, tags, saved filters, notes): a line per write with the state it leaves its item in
//   attach: signs in, keeps a file of `count` KiB as an attachment of a new task and uploads it; a
//           line when it is kept (acknowledged: the section shows its upload) and one per fraction sent
//   resume: restores the saved session and sends the kept uploads again; a line per outcome and one
//           with how many are still kept
//   dump:   prints the store's rows of tasks and of every other kind, and how much it still holds
//           unsynced, without syncing
// Usage: crash_driver <service URL> <store folder> <email:password> <mode> <seed> <count> [<kill>]
// <kill> is "<step>:<n>": the process kills itself (SIGKILL) inside its store's n-th write of that
// step, before the write commits, after printing {"killed_at": step}:
//   enqueue            a queued write going into the outbox (inserted, or merged into a queued one)
//   settle             a replayed write leaving the outbox
//   pull               a row of the change feed or of a refetched list going into the store
//   cursor-save        the feed's position being saved (sync_state)
//   after-cursor-save  the same, but once the save has committed
#include "tests/core/sync/crash/file_key_store.h"
#include "tests/core/sync/faults/every_kind.h"
#include "tests/core/sync/faults/listed_rows.h"
#include "tests/features/tasks/integration/tasks_window.h"

#include "core/api/api_error.h"
#include "core/api/error_presentation.h"
#include "features/attachments/public/pending_uploads.h"

#include "platform/async/detach.h"
#include "platform/sqlite/connection.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <any>
#include <atomic>
#include <csignal>
#include <iostream>
#include <random>
#include <string_view>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;

namespace {

const QString kTask = QStringLiteral("task");
// Where the driver keeps the signed-in user, so that "dump" can open the store without a session.
const QString kUserKey = QStringLiteral("crash_driver.user_id");

void say(const Json &line)
{
    std::cout << line.dump() << std::endl;
}

// Where the driver kills itself; hit on the store's worker thread by SQLite's hooks.
struct KillPoint {
    std::string step;
    int nth = 1;
    std::atomic<int> hits{0};
    std::atomic<bool> cursorSaved{false};
};
KillPoint *g_kill = nullptr;

[[noreturn]] void killSelf()
{
    std::cout << Json{{"killed_at", g_kill->step}}.dump() << std::endl;
    std::raise(SIGKILL);
    std::abort();
}

void onRowChange(void *, int operation, const char *, const char *table, sqlite3_int64)
{
    const std::string_view name(table);
    const std::string &step = g_kill->step;
    if (name == "sync_state" && step == "after-cursor-save")
        g_kill->cursorSaved = true;
    const bool hit = (step == "enqueue" && name == "outbox" && operation != SQLITE_DELETE) ||
                     (step == "settle" && name == "outbox" && operation == SQLITE_DELETE) ||
                     (step == "pull" && name == "entity_rows" && operation != SQLITE_DELETE) ||
                     (step == "cursor-save" && name == "sync_state");
    if (hit && ++g_kill->hits == g_kill->nth)
        killSelf();
}

// Called once a transaction has committed to the write-ahead log.
int onCommitted(void *, sqlite3 *, const char *, int)
{
    if (g_kill->cursorSaved && ++g_kill->hits == g_kill->nth)
        killSelf();
    g_kill->cursorSaved = false;
    return SQLITE_OK;
}

QCoro::Task<> watchStore(std::shared_ptr<LocalDatabase> database)
{
    co_await database->run([](Connection &connection) {
        sqlite3_update_hook(connection.handle(), &onRowChange, nullptr);
        // Replaces the automatic checkpoint's hook: the log only grows in a driver's short run.
        if (g_kill->step == "after-cursor-save")
            sqlite3_wal_hook(connection.handle(), &onCommitted, nullptr);
    });
}

// Opens the store as the app does; with a kill point, under the hooks that carry it out. The hooks
// go in before any statement the cache sends: the store's worker runs them in order.
std::shared_ptr<LocalDatabase> openWatchedDatabase(const QString &file)
{
    auto database = openLocalDatabase(file);
    if (g_kill)
        detach(watchStore(database), QStringLiteral("crash driver"));
    return database;
}

int fail(const std::string &message)
{
    say(Json{{"error", message}});
    return 2;
}

template <typename T> std::exception_ptr attempt(QCoro::Task<T> task)
{
    try {
        runToEnd(std::move(task));
        return nullptr;
    } catch (...) {
        return std::current_exception();
    }
}

std::string describe(const std::exception_ptr &failure)
{
    if (!failure)
        return "done";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return error.what();
    }
}

struct Options {
    QString url;
    QString folder;
    QString email;
    QString password;
    QString mode;
    unsigned seed = 0;
    int count = 0;
};

std::unique_ptr<EntityCache> openCache(const QString &folder)
{
    EntityCacheOptions options;
    options.rootDirectory = folder + QStringLiteral("/store");
    options.serverScopeKey = [] { return QStringLiteral("stand-in"); };
    return std::make_unique<EntityCache>(options);
}

// Random offline task writes through the task mutations, as the screens make them.
class OfflineWriter {
public:
    static constexpr bool writesEveryKind = false;
    OfflineWriter(TasksWindow &window, unsigned seed) : m_window(window), m_seed(seed), m_rng(seed) {}

    void step(int n)
    {
        const int op = m_live.size() < 2 ? 0 : roll(10);
        if (op < 4)
            create(n);
        else if (op < 7)
            edit(n);
        else if (op < 8)
            complete();
        else
            remove();
    }

private:
    int roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(m_rng); }

    QString pick()
    {
        const auto index = std::size_t(roll(int(m_live.size())));
        return m_live[index];
    }

    void forget(const QString &id) { std::erase(m_live, id); }

    void report(const char *op, const QString &id, const std::exception_ptr &failure,
                Json extra = Json::object())
    {
        extra["op"] = op;
        extra["id"] = id.toStdString();
        // Offline, a write is acknowledged by being queued.
        extra["ack"] = !failure || ApiError::isOfflineQueued(failure);
        if (!extra["ack"].get<bool>())
            extra["failure"] = describe(failure);
        say(extra);
    }

    void create(int n)
    {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString title = QStringLiteral("seed %1 task %2").arg(m_seed).arg(n);
        CreateTaskRequest request;
        request.id = id;
        request.title = title;
        const auto failure = attempt(m_window.mutations().createTaskOptimistically(request));
        report("create", id, failure, Json{{"title", title.toStdString()}});
        m_live.push_back(id);
    }

    void edit(int n)
    {
        const QString id = pick();
        UpdateTaskRequest request;
        request.description = QStringLiteral("edit %1").arg(n);
        request.priority = TaskPriority(roll(4));
        const auto failure = attempt(m_window.mutations().updateTask(id, request));
        report("edit", id, failure, Json{{"description", request.description->toStdString()}});
    }

    void complete()
    {
        const QString id = pick();
        const auto failure = attempt(m_window.mutations().completeGuarded(id));
        report("complete", id, failure);
        forget(id); // a completed task leaves the task list
    }

    void remove()
    {
        const QString id = pick();
        const auto failure = attempt(m_window.mutations().deleteTask(id));
        report("delete", id, failure);
        forget(id);
    }

    TasksWindow &m_window;
    unsigned m_seed;
    std::mt19937 m_rng;
    std::vector<QString> m_live;
};

// Random offline writes of every other kind through each kind's mutations; each acknowledged one is
// reported with the whole state it leaves its item in.
class OfflineKindsWriter {
public:
    static constexpr bool writesEveryKind = true;
    OfflineKindsWriter(TasksWindow &window, unsigned seed) : m_window(window), m_seed(seed), m_rng(seed) {}

    // Online, before the writes: an item of each kind with a page is made and its first detail
    // written (a habit checked in today), and its page is left open, as the user leaves a habit's
    // page open when the network goes.
    void prepareOnline(int n)
    {
        m_online = true;
        for (std::size_t k = 0; k < m_kinds.size(); ++k) {
            const Kind &kind = m_kinds[k];
            if (!kind.openPage || kind.details.empty())
                continue;
            create(n++, k);
            Item &item = m_items.back();
            item.prepared = true;
            writeDetail(item, kind.details.front(), 0);
            m_pages.push_back(kind.openPage(m_window.container(), item.id));
            m_prepared.push_back(m_items.size() - 1);
        }
        m_online = false;
    }

    // Offline, first: each prepared item's detail that changes the one written online (the undo of
    // today's check-in, from the page left open). The random steps leave the prepared items alone.
    void changePrepared(int n)
    {
        for (std::size_t index : m_prepared) {
            Item &item = m_items[index];
            const Kind &kind = m_kinds[item.kind];
            for (const Detail &detail : kind.details) {
                if (detail.field && detail.field == std::string_view(kind.details.front().name))
                    writeDetail(item, detail, n++);
            }
        }
    }

    void step(int n)
    {
        const std::size_t k = std::size_t(roll(int(m_kinds.size())));
        Item *item = roll(3) == 0 ? nullptr : pick(k);
        if (!item)
            return create(n, k);
        change(n, *item);
    }

private:
    struct Item {
        std::size_t kind = 0;
        QString id; // empty: a create known only by its name until it is replayed (a tag)
        Json state; // name, archived, pinned, deleted, details
        bool prepared = false; // made online, changed by changePrepared alone
    };

    int roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(m_rng); }

    // A live item of kind `k` known by its id, other than `except`.
    Item *pick(std::size_t k, const QString &except = {})
    {
        std::vector<Item *> candidates;
        for (Item &item : m_items) {
            if (item.kind == k && !item.id.isEmpty() && item.id != except && !item.prepared &&
                !item.state["deleted"].get<bool>())
                candidates.push_back(&item);
        }
        return candidates.empty() ? nullptr : candidates[std::size_t(roll(int(candidates.size())))];
    }

    QString nameFor(int n, const Kind &kind) const
    {
        return QStringLiteral("%1 s%2 #%3").arg(QLatin1String(kind.name)).arg(m_seed).arg(n);
    }

    void report(const char *op, const Item &item, const std::exception_ptr &failure,
                const char *detail = nullptr)
    {
        Json line = item.state;
        line["kind"] = m_kinds[item.kind].name;
        line["op"] = op;
        line["id"] = item.id.toStdString();
        line["ack"] = !failure || ApiError::isOfflineQueued(failure);
        if (m_online)
            line["online"] = true;
        if (detail)
            line["detail"] = detail;
        if (!line["ack"].get<bool>())
            line["failure"] = describe(failure);
        say(line);
    }

    void create(int n, std::size_t k)
    {
        const Kind &kind = m_kinds[k];
        Item item{.kind = k,
                  .state = Json{{"name", nameFor(n, kind).toStdString()},
                                {"archived", false},
                                {"pinned", false},
                                {"deleted", false},
                                {"details", Json::object()}}};
        const QString name = nameFor(n, kind);
        const auto failure = attempt(
            [](const Kind &kind, ProviderContainer &container, QString name, QString *id) -> QCoro::Task<> {
                *id = co_await kind.create(container, QString(), name);
            }(kind, m_window.container(), name, &item.id));
        report("create", item, failure);
        if (!failure || ApiError::isOfflineQueued(failure))
            m_items.push_back(std::move(item));
    }

    void change(int n, Item &item)
    {
        const Kind &kind = m_kinds[item.kind];
        ProviderContainer &container = m_window.container();
        Json next = item.state;
        const bool archived = item.state["archived"].get<bool>();
        const char *op = "rename";
        std::exception_ptr failure;
        const int choice = roll(6);
        if (choice == 0 && kind.remove) {
            op = "delete";
            next["deleted"] = true;
            failure = attempt(kind.remove(container, item.id));
        } else if (choice == 1 && kind.archive) {
            next["archived"] = !archived;
            op = archived ? "restore" : "archive";
            failure = attempt(kind.archive(container, item.id, !archived));
        } else if (choice == 2 && kind.pin && !archived) {
            const bool pinned = item.state["pinned"].get<bool>();
            next["pinned"] = !pinned;
            op = pinned ? "unpin" : "pin";
            failure = attempt(kind.pin(container, item.id, !pinned));
        } else if (Item *source = choice == 4 && kind.merge ? pick(item.kind, item.id) : nullptr) {
            // Merged into `item`: the source is the one that is gone.
            Json gone = source->state;
            gone["deleted"] = true;
            const auto merged = attempt(kind.merge(container, item.id, source->id));
            if (!merged || ApiError::isOfflineQueued(merged))
                source->state = gone;
            Item reported = *source;
            reported.state = gone;
            return report("merged away", reported, merged);
        } else if (choice == 3 && !kind.details.empty() && !archived) {
            return writeDetail(item, kind.details[std::size_t(roll(int(kind.details.size())))], n);
        } else {
            next["name"] = (nameFor(n, kind) + QStringLiteral(" renamed")).toStdString();
            failure = attempt(
                kind.rename(container, item.id, QString::fromStdString(next["name"].get<std::string>())));
        }
        const bool kept = !failure || ApiError::isOfflineQueued(failure);
        if (kept)
            item.state = next;
        Item reported = item;
        reported.state = next;
        report(op, reported, failure);
    }

    // The value of step `n` of the detail. A detail the window does not offer on the item now (an
    // undo with nothing listed to undo) is no write.
    void writeDetail(Item &item, const Detail &detail, int n)
    {
        ProviderContainer &container = m_window.container();
        Json next = item.state;
        std::exception_ptr failure;
        try {
            const Json value = nextValue(detail, container, item.id,
                                         item.state["details"].value(fieldOf(detail), Json()), n);
            next["details"][fieldOf(detail)] = value;
            failure = attempt(detail.write(container, item.id, value));
        } catch (const NotOffered &) {
            return;
        }
        if (!failure || ApiError::isOfflineQueued(failure))
            item.state = next;
        Item reported = item;
        reported.state = next;
        report("detail", reported, failure, detail.name);
    }

    TasksWindow &m_window;
    unsigned m_seed;
    std::mt19937 m_rng;
    std::vector<Kind> m_kinds = everyKind();
    std::vector<Item> m_items;
    std::vector<std::size_t> m_prepared;
    std::vector<std::shared_ptr<void>> m_pages;
    bool m_online = false;
};

// Signs in and shows the task list once synced, and saves the user for "dump": 0, or the driver's
// exit code when that fails.
int signIn(TasksWindow &window, KeyStore &keys, const Options &options)
{
    auto &auth = window.auth();
    if (!runToEnd(auth.registerAccount(options.email, options.password, QStringLiteral("Ada"))) &&
        !runToEnd(auth.signIn(options.email, options.password)))
        return fail("cannot sign in");
    if (!spinUntil([&] { return window.sync()->completedCycles() >= 1; }, 10s))
        return fail("no first sync");
    window.mount();
    // The window shows its task list: the feed keeps a kind only once the whole list is stored, and
    // a later start keeps doing so once the list's fetch time is stored with it.
    runToEnd(window.cache->replaceCollection(kTask, std::vector<Json>{}));
    runToEnd(window.cache->touchFetched(kTask));
    runToEnd(keys.write(kUserKey, *window.cache->userId()));
    return 0;
}

// The screens of every kind open and show their lists, as the user opens them before writing.
int openEveryList(TasksWindow &window, std::vector<std::any> &watched)
{
    watched = watchEveryKind(window.container(), everyKind());
    const auto unloaded = [&] {
        std::string names;
        for (const Kind &kind : everyKind())
            names += kind.listLoaded(window.container()) ? "" : std::string(" ") + kind.name;
        return names;
    };
    if (!spinUntil([&] { return unloaded().empty(); }, 10s))
        return fail("lists not loaded:" + unloaded());
    return 0;
}

template <class Writer> int queueWrites(TasksWindow &window, KeyStore &keys, const Options &options)
{
    if (const int failed = signIn(window, keys, options))
        return failed;
    std::vector<std::any> watched;
    if (const int failed = Writer::writesEveryKind ? openEveryList(window, watched) : 0)
        return failed;
    Writer writer(window, options.seed);
    if constexpr (Writer::writesEveryKind)
        writer.prepareOnline(options.count);
    window.network->setOnline(false);
    if (!spinUntil([&] { return !window.connectivity->isOnline(); }, 2s))
        return fail("still online");
    if constexpr (Writer::writesEveryKind)
        writer.changePrepared(options.count + 100);
    for (int n = 0; n < options.count; ++n)
        writer.step(n);
    runToEnd(window.cache->pendingWrites());
    say(Json{{"queued", window.queue()->queue().size()}});
    return 0;
}

int replay(TasksWindow &window)
{
    if (!window.auth().state().isSignedIn())
        return fail("the session was not restored");
    // The window shows its task list again, as it does at every start, and the other screens theirs.
    window.mount();
    const std::vector<std::any> watched = watchEveryKind(window.container(), everyKind());
    runToEnd(window.cache->loadRows(kTask));
    auto queue = window.queue();
    runToEnd(queue->ensureLoaded());
    std::size_t pending = queue->queue().size();
    say(Json{{"pending", pending}});
    queue->queueStream().listen([&pending](const std::vector<QueuedOperation> &now) {
        for (; pending > now.size(); --pending)
            say(Json{{"replayed", pending - 1}});
        pending = now.size();
    });
    queue->failures().listen([](const QueuedChangeFailure &failure) {
        say(Json{{"failed", failure.operation.opId.toStdString()},
                 {"message", failure.message.toStdString()}});
    });
    for (int round = 0; round < 30 && !queue->queue().empty(); ++round) {
        window.reconnect();
        const auto failure = attempt(window.sync()->syncNowForced());
        say(Json{{"sync", describe(failure)}, {"pending", queue->queue().size()}});
    }
    // One more cycle pulls the feed after the last replay.
    window.reconnect();
    const auto failure = attempt(window.sync()->syncNowForced());
    say(Json{{"done", describe(failure)}, {"pending", queue->queue().size()}});
    return queue->queue().empty() ? 0 : 3;
}

QCoro::Task<> keepInto(std::shared_ptr<PendingUploads> uploads, PreparedUpload file, EntityReference item,
                       std::optional<PendingUpload> *kept)
{
    *kept = co_await uploads->keep(std::move(file), std::move(item));
}

// A file attached to a task from its attachments section: kept, then uploaded.
int attach(TasksWindow &window, KeyStore &keys, const Options &options)
{
    if (const int failed = signIn(window, keys, options))
        return failed;
    std::mt19937 rng(options.seed);
    QByteArray bytes(qsizetype(options.count) * 1024, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(rng());
    const EntityReference task{kTask, QUuid::createUuid().toString(QUuid::WithoutBraces)};
    const auto uploads = window.container().read(pendingUploadsProvider);
    PendingUploads *shown = uploads.get();
    QObject::connect(shown, &PendingUploads::runningChanged, [shown] {
        for (const RunningUpload &running : shown->running())
            if (running.fraction && *running.fraction > 0 && *running.fraction < 1)
                say(Json{{"uploading", *running.fraction}});
    });
    const QString name = QStringLiteral("seed %1.bin").arg(options.seed);
    std::optional<PendingUpload> kept;
    const auto failure = attempt(keepInto(
        uploads, PreparedUpload{bytes, name, QStringLiteral("application/octet-stream")}, task, &kept));
    if (failure)
        return fail("not kept: " + describe(failure));
    say(Json{{"kept", kept->id.toStdString()},
             {"task", task.entityId.toStdString()},
             {"size", bytes.size()},
             {"digest", QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString()}});
    say(Json{{"sent", describe(attempt(uploads->send(*kept)))}});
    return 0;
}

int resume(TasksWindow &window)
{
    if (!window.auth().state().isSignedIn())
        return fail("the session was not restored");
    const auto uploads = window.container().read(pendingUploadsProvider);
    uploads->setResumeHandlers(
        [](const PendingUpload &upload, const Attachment &attachment) {
            say(Json{{"uploaded", upload.id.toStdString()}, {"attachment", attachment.id.toStdString()}});
        },
        [](const PendingUpload &upload, std::exception_ptr failure) {
            say(Json{{"failed", upload.id.toStdString()},
                     {"message", toUserFacingError(failure).message.toStdString()}});
        });
    runToEnd(uploads->resumeAll());
    const auto left = runToEnd(window.cache->readSnapshot(kPendingUploadKind));
    say(Json{{"kept_left", left ? left->size() : std::size_t(0)}});
    return 0;
}

int dump(KeyStore &keys, const Options &options)
{
    const auto userId = runToEnd(keys.read(kUserKey));
    if (!userId)
        return fail("no user was saved");
    auto cache = openCache(options.folder);
    cache->setUser(*userId);
    const auto rows = runToEnd(cache->readSnapshot(kTask));
    Json kinds = Json::object();
    for (const Kind &kind : everyKind()) {
        const auto stored = runToEnd(cache->readSnapshot(kind.storeKind));
        kinds[kind.name] = stored ? Json(*stored) : Json();
    }
    // The outbox, the set-aside conflicts and unsaved editor drafts: what the app counts as unsynced.
    const auto unsynced = runToEnd(cache->countUnsynced(QStringList{QStringLiteral("editor_draft")}));
    runToEnd(cache->close());
    say(Json{{"user", userId->toStdString()},
             {"tasks", rows ? Json(*rows) : Json()},
             {"kinds", kinds},
             {"unsynced", unsynced ? Json(*unsynced) : Json()}});
    return 0;
}

int run(const Options &options)
{
    SystemScheduler scheduler;
    auto keys = std::make_shared<FileKeyStore>(options.folder + QStringLiteral("/keys.json"));
    if (options.mode == QLatin1String("dump"))
        return dump(*keys, options);
    auto config = std::make_shared<ApiConfig>(ApiConfig::Dependencies{}, options.url);
    TasksWindowOptions windowOptions;
    windowOptions.storeRoot = options.folder + QStringLiteral("/store");
    windowOptions.keyStore = keys;
    windowOptions.openDatabase = openWatchedDatabase;
    windowOptions.more = everyKindWiring();
    TasksWindow window(scheduler, config, QStringLiteral("crash-device"), windowOptions);
    if (options.mode == QLatin1String("queue"))
        return queueWrites<OfflineWriter>(window, *keys, options);
    if (options.mode == QLatin1String("queue-kinds"))
        return queueWrites<OfflineKindsWriter>(window, *keys, options);
    if (options.mode == QLatin1String("replay"))
        return replay(window);
    if (options.mode == QLatin1String("attach"))
        return attach(window, *keys, options);
    if (options.mode == QLatin1String("resume"))
        return resume(window);
    return fail("unknown mode");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7 && args.size() != 8)
        return fail("usage: crash_driver <url> <folder> <email:password> "
                    "<queue|queue-kinds|replay|attach|resume|dump> "
                    "<seed> <count> "
                    "[<step>:<n>]");
    const qsizetype colon = args[3].indexOf(QLatin1Char(':'));
    Options options;
    options.url = args[1];
    options.folder = args[2];
    options.email = args[3].left(colon);
    options.password = args[3].mid(colon + 1);
    options.mode = args[4];
    options.seed = args[5].toUInt();
    options.count = args[6].toInt();
    KillPoint kill;
    if (args.size() == 8) {
        const QStringList parts = args[7].split(QLatin1Char(':'));
        kill.step = parts[0].toStdString();
        kill.nth = std::max(1, parts.value(1).toInt());
        g_kill = &kill;
    }
    try {
        return run(options);
    } catch (const std::exception &error) {
        return fail(error.what());
    }
}
