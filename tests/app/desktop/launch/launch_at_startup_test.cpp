/*
 * Runs the launch-at-startup switch against a fake login item behind a method channel, in-memory
 * preferences and a recorded server save. The switch starts from the server document or the local
 * preference, and the system's answer replaces that value once it has been read. A later change
 * goes to the login item, the preferences and the server, and a failure shows a toast that can
 * retry. Answers arrive through the Qt event loop, so a test opens the gate timer and then turns
 * the loop with waitUntil. The last two tests cover the installer's marker file, which switches
 * the login item on without a switch object.
 */
#include "app/desktop/launch/launch_at_startup.h"

#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <QCborMap>
#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::runToEnd;

// The shell's side of the channel: one login item, with failures and a gate that holds the
// is-enabled answer back until a test opens it.
struct FakeLoginItem {
    bool enabled = false;
    bool failIsEnabled = false;
    // The question is answered, but with an undefined value instead of a boolean.
    bool noReply = false;
    bool failSet = false;
    // Not owned: the timer belongs to the test. Null means the answer comes without waiting.
    QTimer *gate = nullptr;
    QStringList calls;
};

// The method and arguments are taken by value because the coroutine can be suspended at the gate
// long after its caller has returned. The item is only pointed to and must outlive the answer.
QCoro::Task<QCborValue> answer(FakeLoginItem *item, QString method, QCborValue arguments)
{
    // Recorded before any wait or failure, so a test can see that a question has arrived while its
    // answer is still held back.
    item->calls << method;
    if (method == QLatin1String(launchAtStartupIsEnabledMethod)) {
        if (item->gate)
            co_await item->gate;
        if (item->failIsEnabled)
            throw MethodChannelError(QStringLiteral("FAILED"), QStringLiteral("no login items here"));
        if (item->noReply)
            co_return QCborValue();
        co_return QCborValue(item->enabled);
    }
    if (method == QLatin1String(launchAtStartupSetEnabledMethod)) {
        if (item->failSet)
            throw MethodChannelError(QStringLiteral("SMAPPSERVICE_FAILED"), QStringLiteral("refused"));
        // Reached only when the change is not refused, so a failed set leaves the login item as it
        // was. A missing or non-boolean argument counts as false.
        item->enabled = arguments.toMap().value(QStringLiteral("setEnabledValue")).toBool();
        co_return QCborValue();
    }
    throw MethodChannelError::notImplemented();
}

// Turns the event loop until the condition holds or 2 s have passed. The condition is checked once
// more at the end, so one that comes true in the last turn still counts.
bool waitUntil(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(2000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

struct LaunchFixture : ::testing::Test {
    MethodChannelRegistry registry;
    FakeLoginItem item;
    // Table tests put a new store here for each row, so that a value written by one row cannot
    // decide the next.
    std::shared_ptr<InMemoryLocalPreferences> preferences = std::make_shared<InMemoryLocalPreferences>();
    std::vector<QJsonObject> saved;
    // What the fake server save returns; false stands for a save that failed. The change is
    // recorded either way.
    bool saveAnswer = true;
    struct ToastShown {
        // None means a toast that was shown without a message of its own.
        std::optional<QString> message;
        std::function<void()> retry;
    };
    std::vector<ToastShown> toasts;
    LogCapture log;

    LaunchFixture()
    {
        // The handler keeps the address of `item`. Tests therefore reset it by assigning to it,
        // which changes the contents and leaves the address valid.
        registry.setHandler(QString::fromLatin1(launchAtStartupChannel),
                            [this](QString method, QCborValue arguments) {
                                return answer(&item, std::move(method), std::move(arguments));
                            });
    }

    // A static function rather than a coroutine lambda: its frame holds its own copies of the
    // pointer and the change, where a lambda's captures would live only as long as the lambda
    // object.
    static QCoro::Task<bool> save(LaunchFixture *fixture, QJsonObject change)
    {
        fixture->saved.push_back(change);
        co_return fixture->saveAnswer;
    }

    LaunchAtStartupDeps deps()
    {
        // Each call makes a new plugin on the shared registry and takes the preferences store that
        // is current at that moment, so a test must replace the store before it calls build().
        return {preferences, std::make_shared<LaunchAtStartupPlugin>(registry),
                [this](QJsonObject change) { return save(this, std::move(change)); },
                [this](std::function<void()> retry, std::optional<QString> message) {
                    toasts.push_back({std::move(message), std::move(retry)});
                }};
    }

    std::shared_ptr<LaunchAtStartup> build(std::optional<QJsonObject> document = std::nullopt)
    {
        // Returns when the switch has its starting value, which can be before the system's answer
        // has arrived; tests that need the answer wait for osStateRead().
        return runToEnd(LaunchAtStartup::create(deps(), std::move(document)));
    }

    // Three outcomes: nothing was ever written, off was written, or on was written. Tests that
    // expect no write need the first kept apart from the second.
    std::optional<bool> stored()
    {
        const auto it = preferences->values().find(QString::fromLatin1(launchAtStartupLocalKey));
        if (it == preferences->values().end())
            return std::nullopt;
        return it->second.toBool();
    }

    int setCalls() const
    {
        return static_cast<int>(item.calls.count(QLatin1String(launchAtStartupSetEnabledMethod)));
    }
};

// An undefined value gives a document without the key, which is not the same as a missing
// document.
QJsonObject serverDoc(const QJsonValue &value)
{
    QJsonObject document;
    if (!value.isUndefined())
        document.insert(QString::fromLatin1(launchAtStartupServerKey), value);
    return document;
}

TEST_F(LaunchFixture, BuildStartsFromServerOrLocalThenTheSystemDecides)
{
    struct Case {
        const char *name;
        std::optional<QJsonObject> document;
        std::optional<bool> local;
        bool osEnabled;
        bool osFails;
        bool initial;
        bool afterRead;
    };
    // `initial` is the value before the system answers and `afterRead` the one after. In the
    // second row a document without the key gives off although the local preference is on; the
    // system then says on, so the switch ends on. In the third row "yes" is no boolean, so the
    // local value is used until the system says off.
    const Case cases[] = {
        {"server on, this computer off", serverDoc(true), false, false, false, true, false},
        {"server key absent means off", serverDoc(QJsonValue::Undefined), true, true, false, false, true},
        {"server non-boolean falls to local", serverDoc(QStringLiteral("yes")), true, false, false, true,
         false},
        {"no document: local", std::nullopt, true, true, false, true, true},
        {"nothing stored means off", std::nullopt, std::nullopt, true, false, false, true},
        {"read fails: preferences stay in charge", serverDoc(true), false, false, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        preferences = std::make_shared<InMemoryLocalPreferences>();
        if (c.local)
            runToEnd(preferences->set(QString::fromLatin1(launchAtStartupLocalKey), *c.local));
        // This also clears the gate, so the row's own timer must be set after it.
        item = {};
        item.enabled = c.osEnabled;
        item.failIsEnabled = c.osFails;
        log.clear();
        QTimer gate;
        gate.setSingleShot(true);
        item.gate = &gate;
        auto launch = build(c.document);
        EXPECT_EQ(launch->value(), c.initial);
        gate.start(0);
        // A single-shot timer turns inactive when it fires, so this waits until the question was
        // asked and the gate has opened.
        ASSERT_TRUE(waitUntil([&] { return !item.calls.isEmpty() && !gate.isActive(); }));
        // Either outcome ends the wait: the state was read, or a failure was logged. The result is
        // not checked because the expectations below tell which one came.
        waitUntil([&] { return launch->osStateRead() || log.contains(QStringLiteral("[LaunchAtStartup]")); });
        EXPECT_EQ(launch->osStateRead(), !c.osFails);
        EXPECT_EQ(launch->value(), c.afterRead);
        if (c.osFails) {
            // The document's value was mirrored at the build, and stays.
            EXPECT_TRUE(log.contains(QStringLiteral("[LaunchAtStartup] OS state read failed: ")));
            EXPECT_EQ(stored(), c.initial);
        } else {
            // A successful read also overwrites the local preference, even where the document said
            // otherwise.
            EXPECT_EQ(stored(), c.osEnabled);
        }
    }
}

TEST_F(LaunchFixture, ServerDocumentIsFollowedOnlyUntilTheSystemWasRead)
{
    QTimer gate;
    gate.setSingleShot(true);
    item.gate = &gate;
    auto launch = build(serverDoc(false));
    std::vector<bool> changes;
    launch->setOnChanged([&](bool v) { changes.push_back(v); });
    launch->applyServerDocument(serverDoc(true));
    // With a switch already running, a value that is not a boolean changes nothing; it does not
    // fall back to the local preference as it does at the build.
    launch->applyServerDocument(serverDoc(QStringLiteral("ignored")));
    EXPECT_TRUE(launch->value());
    // A document that changes the value is also written to the local preference, which happens
    // through the event loop.
    ASSERT_TRUE(waitUntil([&] { return stored() == true; }));

    gate.start(0);
    ASSERT_TRUE(waitUntil([&] { return launch->osStateRead(); }));
    EXPECT_FALSE(launch->value());
    // The system has answered by now, so the same document that switched the value on before the
    // read is ignored.
    launch->applyServerDocument(serverDoc(true));
    EXPECT_FALSE(launch->value());
    // One call for each real change: the first document turned it on and the system's answer
    // turned it off. The two ignored documents add nothing.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(LaunchFixture, MissingIsEnabledReplyIsAFailure)
{
    item.noReply = true;
    auto launch = build(serverDoc(true));
    ASSERT_TRUE(
        waitUntil([&] { return log.contains(QStringLiteral("[LaunchAtStartup] OS state read failed: ")); }));
    // No answer must not be taken for "off": the document's value stays and the state still counts
    // as unread.
    EXPECT_FALSE(launch->osStateRead());
    EXPECT_TRUE(launch->value());
}

TEST_F(LaunchFixture, SwitchChangesLoginItemPreferencesAndServer)
{
    struct Case {
        const char *name;
        bool osBefore;
        bool wanted;
        bool failSet;
        bool saveAnswer;
        bool valueAfter;
        bool osAfter;
        std::optional<bool> storedAfter;
        int setCalls;
        std::optional<std::optional<QString>> toast; // outer none: no toast
    };
    const QString failed = QString::fromLatin1(launchAtStartupFailedText);
    // "Already on" asks the system, finds nothing to change and sends no set call, yet still saves
    // to the preferences and the server. When the system refuses, the switch returns to off with
    // the failure text. When only the server save fails, the login item and the switch keep the
    // new state and the toast has no message.
    const Case cases[] = {
        {"turn on", false, true, false, true, true, true, true, 1, std::nullopt},
        {"turn off (also signed out: save answers true)", true, false, false, true, false, false, false, 1,
         std::nullopt},
        {"already on: nothing sent to the system", true, true, false, true, true, true, true, 0,
         std::nullopt},
        {"system refuses: switch flips back", false, true, true, true, false, false, false, 1, failed},
        {"server save fails: login item keeps it", false, true, false, false, true, true, true, 1,
         std::optional<QString>()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        item = {};
        item.enabled = c.osBefore;
        item.failSet = c.failSet;
        saveAnswer = c.saveAnswer;
        saved.clear();
        toasts.clear();
        log.clear();
        preferences = std::make_shared<InMemoryLocalPreferences>();
        auto launch = build();
        // The first read must be over before the change, or its answer could mix with what the row
        // checks.
        ASSERT_TRUE(waitUntil([&] { return launch->osStateRead(); }));
        item.calls.clear();

        runToEnd(launch->setEnabled(c.wanted));
        EXPECT_EQ(launch->value(), c.valueAfter);
        EXPECT_EQ(item.enabled, c.osAfter);
        EXPECT_EQ(setCalls(), c.setCalls);
        // A refused change reaches neither the preferences nor the server, so the login item has
        // to be asked before either of them is written.
        if (c.failSet) {
            EXPECT_EQ(stored(), c.osBefore); // only the read's write
            EXPECT_TRUE(saved.empty());
            EXPECT_TRUE(log.contains(
                QStringLiteral("[LaunchAtStartup] OS registration failed: SMAPPSERVICE_FAILED: refused")));
        } else {
            EXPECT_EQ(stored(), c.storedAfter);
            // Exactly one save is sent, with the value that was asked for, even when the server
            // then answers false.
            ASSERT_EQ(saved.size(), 1u);
            EXPECT_EQ(saved[0], serverDoc(c.wanted));
        }
        ASSERT_EQ(toasts.size(), c.toast ? 1u : 0u);
        if (c.toast) {
            EXPECT_EQ(toasts[0].message, *c.toast);
        }
    }
}

TEST_F(LaunchFixture, RetryRunsTheSameChangeAgain)
{
    auto launch = build();
    ASSERT_TRUE(waitUntil([&] { return launch->osStateRead(); }));
    item.failSet = true;
    runToEnd(launch->setEnabled(true));
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_FALSE(launch->value());

    item.failSet = false;
    // The retry only starts the change and returns nothing to wait on, so the test watches the
    // login item instead. Success adds no second toast.
    toasts[0].retry();
    ASSERT_TRUE(waitUntil([&] { return item.enabled; }));
    EXPECT_TRUE(launch->value());
    EXPECT_EQ(toasts.size(), 1u);
}

TEST_F(LaunchFixture, ChangeWhileTheReadIsPendingEndsOnTheNewState)
{
    QTimer gate;
    gate.setSingleShot(true);
    item.gate = &gate;
    auto launch = build(serverDoc(false));
    // The switch's own is-enabled question waits at the same gate as the first read, and the read
    // ("off") is answered before the registration goes through: the switch must not flip back.
    QCoro::Task<> change = launch->setEnabled(true);
    // The switch shows the wanted value at once, while both questions to the system are still
    // unanswered.
    EXPECT_TRUE(launch->value());
    gate.start(0);
    runToEnd(std::move(change));
    ASSERT_TRUE(waitUntil([&] { return launch->osStateRead(); }));
    EXPECT_TRUE(item.enabled);
    EXPECT_TRUE(launch->value());
    EXPECT_EQ(stored(), true);
}

TEST_F(LaunchFixture, SwitchDroppedBeforeTheReadAnswersWritesNothing)
{
    QTimer gate;
    gate.setSingleShot(true);
    item.gate = &gate;
    // The system would answer "on", so a write after the switch is gone would show up as a stored
    // true.
    item.enabled = true;
    auto launch = build();
    // Drops the switch while its read is still waiting for the gate.
    launch.reset();
    gate.start(0);
    ASSERT_TRUE(waitUntil([&] { return !gate.isActive(); }));
    // One more turn of the loop gives the resumed read its chance to write before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(LaunchFixture, InstallerMarkerIsAppliedOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString marker = installerMarkerPath(dir.path());
    EXPECT_TRUE(marker.endsWith(QStringLiteral("/install-autostart.flag")));
    QFile file(marker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file stays empty: its presence alone is the request.
    file.close();
    auto plugin = std::make_shared<LaunchAtStartupPlugin>(registry);

    runToEnd(applyInstallerAutostartMarker(preferences, plugin, dir.path()));
    // Deleting the marker is what makes this happen once. The second call below finds no file, so
    // it asks the system nothing and logs nothing.
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_TRUE(item.enabled);
    EXPECT_EQ(stored(), true);
    EXPECT_TRUE(log.contains(QStringLiteral("[BOOT] applied installer launch-at-startup")));
    EXPECT_TRUE(saved.empty());

    item.calls.clear();
    log.clear();
    runToEnd(applyInstallerAutostartMarker(preferences, plugin, dir.path()));
    EXPECT_TRUE(item.calls.isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(LaunchFixture, InstallerMarkerFailureIsLoggedAndNeverThrows)
{
    QTemporaryDir dir;
    QFile file(installerMarkerPath(dir.path()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    item.failSet = true;
    // Nothing catches around this call, so an exception that got out would fail the test. The
    // refusal must end in the log and leave the preference unwritten.
    runToEnd(applyInstallerAutostartMarker(preferences, std::make_shared<LaunchAtStartupPlugin>(registry),
                                           dir.path()));
    EXPECT_TRUE(log.contains(
        QStringLiteral("[BOOT] installer autostart marker failed: SMAPPSERVICE_FAILED: refused")));
    EXPECT_EQ(stored(), std::nullopt);
}

} // namespace
} // namespace quellory
