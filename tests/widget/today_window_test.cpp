#include "widget/today_window.h"

#include "shared-native/quellory_api_client.h"
#include "shared-native/widget_reload_socket.h"
#include "tests/widget/widget_test_support.h"
#include "tools/stand-in-service/stand_in_service.h"
#include "widget/widget_host.h"

#include <QDir>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>
#include <QToolButton>

namespace quellory {

namespace {

using nlohmann::ordered_json;

// The payload defaults to an empty one, so entries such as signed out or unavailable need just
// their state.
TodayEntry entryWith(TodayEntry::State state, TodayPayload payload = {})
{
    TodayEntry entry;
    entry.state = state;
    entry.payload = std::move(payload);
    return entry;
}

// A missing label and a hidden one both give an empty string, so an expected text also proves that
// the label is visible. A child counts as visible once its window is shown, so tests call show()
// before they read text.
QString labelText(const QWidget &window, const char *name)
{
    const auto *label = window.findChild<QLabel *>(QLatin1String(name));
    return label && label->isVisible() ? label->text() : QString();
}

// Unlike labelText this ignores visibility, so colours can be read from a window that was never
// shown. A missing label gives an invalid colour, which equals none of the theme colours.
QColor labelColour(const QWidget &window, const char *name)
{
    const auto *label = window.findChild<QLabel *>(QLatin1String(name));
    return label ? label->palette().color(QPalette::WindowText) : QColor();
}

// The widget's window and host over a stand-in service, signed in as a user with tasks due today.
class TodayWindowTest : public SharedNativeTest {
protected:
    void SetUp() override
    {
        SharedNativeTest::SetUp();
        service.start();
        // Set before the tokens are saved, because a stored session counts as current only while
        // the configured server is the one it belongs to.
        SharedConfig::setServerUrl(service.baseUrl().toString());
        const auto tokens =
            service.accounts().registerUser(QStringLiteral("ada@example.com"), QStringLiteral("password1"),
                                            QStringLiteral("Ada"), QStringLiteral("UTC"));
        userId = *SharedAuthManager::userId(tokens.accessToken);
        // A fatal failure here makes GoogleTest skip the test body, so no test runs half signed
        // in.
        ASSERT_TRUE(SharedAuthManager::saveTokens(tokens.accessToken, tokens.refreshToken));
        socketPath = dir.path() + QStringLiteral("/widget.sock");
        appSocketPath = dir.path() + QStringLiteral("/app.sock");
    }

    // Puts the task straight into the service's store under the signed-in user and returns the ID
    // from the created row. The due moment is stored in UTC; has_due_time tells whether its time
    // of day matters, and a null completed_at marks the task as open.
    QString addTask(const QString &title, const QDateTime &due, bool timed = false)
    {
        const auto row = service.entities().create(
            QStringLiteral("tasks"), userId,
            ordered_json{{"title", title.toStdString()},
                         {"due_date", due.toUTC().toString(Qt::ISODateWithMs).toStdString()},
                         {"has_due_time", timed},
                         {"completed_at", nullptr}});
        return QString::fromStdString(row.at("id").get<std::string>());
    }

    // A row without completed_at is read as null and so counts as open. An unknown ID gives false
    // as well, since no row matches.
    bool completedOnService(const QString &id)
    {
        const auto rows = service.entities().all(QStringLiteral("tasks"), userId);
        return std::any_of(rows.begin(), rows.end(), [&](const ordered_json &row) {
            return row.value("id", std::string()) == id.toStdString() &&
                   !row.value("completed_at", ordered_json()).is_null();
        });
    }

    // Counts from the last clearRequestLog() call, not from the start of the test.
    int todayFetches() const
    {
        const auto log = service.requestLog();
        return int(std::count_if(log.begin(), log.end(), [](const LoggedRequest &request) {
            return request.path == QLatin1String("/widgets/today");
        }));
    }

    // The default program exits at once and does nothing, for tests that do not look at starting
    // the application. The listen check is an EXPECT because a fatal ASSERT cannot be used in a
    // function that returns a value. Callers declare the window before the host, so the host,
    // which was given the window by reference, is destroyed first.
    std::unique_ptr<WidgetHost> makeHost(TodayWindow &window,
                                         QString appProgram = QStringLiteral("/bin/true"))
    {
        auto host = std::make_unique<WidgetHost>(
            window, WidgetHost::Options{socketPath, appSocketPath, std::move(appProgram)});
        EXPECT_TRUE(host->listen());
        return host;
    }

    StandInService service;
    QString userId;
    // The host listens here, and the reload test writes its lines to it.
    QString socketPath;
    // The host looks for the application here. Nothing listens on it unless a test sets up a
    // server of its own.
    QString appSocketPath;
};

} // namespace

TEST_F(TodayWindowTest, TheRoundButtonCompletesItsTaskOnceAndTheNextEntryDropsIt)
{
    const auto now = QDateTime::currentDateTimeUtc();
    // The user is registered in UTC, so both tasks fall on that user's current day: one at its
    // first minute without a due time, one at 23:59 with a due time.
    const auto water =
        addTask(QStringLiteral("Water the plants"), QDateTime(now.date(), QTime(0, 0), Qt::UTC));
    addTask(QStringLiteral("Send invoice"), QDateTime(now.date(), QTime(23, 59), Qt::UTC), true);

    TodayWindow window(WidgetFamily::medium);
    auto host = makeHost(window);
    window.show();
    host->start();
    // Waits for the fetch as well as the button, so the log is not cleared while the first request
    // is still to come.
    ASSERT_TRUE(waitFor([&] { return window.completeButton(water) && todayFetches() == 1; }));
    EXPECT_EQ(labelText(window, "count"), QStringLiteral("2"));
    EXPECT_FALSE(labelText(window, "dueTime").isEmpty()) << "the timed task shows its time";

    auto *button = window.completeButton(water);
    // From here the log holds just what the press causes, which lets the last check expect one
    // fetch instead of two.
    service.clearRequestLog();
    QTest::mouseClick(button, Qt::LeftButton);
    // The click is delivered before mouseClick returns, so this sees the button before the event
    // loop can handle an answer. The pointer is not used after this, since the next entry rebuilds
    // the rows.
    EXPECT_FALSE(button->isEnabled()) << "a pressed button waits for the next entry";
    // Both halves matter: the service must have recorded the completion, and a later entry must
    // have removed the row.
    ASSERT_TRUE(
        waitFor([&] { return completedOnService(water) && window.completeButton(water) == nullptr; }));
    EXPECT_EQ(labelText(window, "count"), QStringLiteral("1"));

    const auto log = service.requestLog();
    const auto completion = std::find_if(log.begin(), log.end(), [](const LoggedRequest &request) {
        return request.path.endsWith(QLatin1String("/complete"));
    });
    ASSERT_NE(completion, log.end());
    EXPECT_EQ(completion->method, QStringLiteral("POST"));
    EXPECT_FALSE(completion->header("Idempotency-Key").isEmpty());
    EXPECT_EQ(todayFetches(), 1) << "one reload after the press";
}

TEST_F(TodayWindowTest, EachPressCarriesItsOwnKeyAndAnIdIsOnePathSegment)
{
    // Each callback adds one outcome, where an empty optional would mean success. Both calls start
    // before either answer is handled, so the keys must differ even for overlapping requests with
    // the same ID.
    QList<std::optional<APIError>> outcomes;
    for (int press = 0; press < 2; ++press)
        QuelloryAPIClient::completeTask(QStringLiteral("a b/c?d"),
                                        [&](std::optional<APIError> error) { outcomes.append(error); });
    ASSERT_TRUE(waitFor([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes.value(0), APIError::rejected(404)) << "one unknown task, not a path elsewhere";
    QList<QByteArray> keys;
    for (const auto &request : service.requestLog())
        if (request.path.endsWith(QLatin1String("/complete"))) {
            // The space, slash and question mark become %20, %2F and %3F. Left as they are, the
            // slash would split the ID into two path segments and the question mark would begin a
            // query, which is why the query must be empty too.
            EXPECT_EQ(request.path, QStringLiteral("/tasks/a%20b%2Fc%3Fd/complete"));
            EXPECT_TRUE(request.query.isEmpty());
            keys.append(request.header("Idempotency-Key"));
        }
    // Fatal, because the next line indexes both keys.
    ASSERT_EQ(keys.size(), 2);
    EXPECT_NE(keys[0], keys[1]);
}

TEST_F(TodayWindowTest, AReloadLineFetchesAgainOnlyForTheTodayKind)
{
    TodayWindow window(WidgetFamily::small);
    auto host = makeHost(window);
    // Counts entries shown, not fetches: starting the host shows two entries but makes one
    // request.
    int shown = 0;
    QObject::connect(host.get(), &WidgetHost::entryShown, [&] { ++shown; });
    host->start();
    ASSERT_TRUE(waitFor([&] { return shown == 2; })) << "the kept entry, then the fetched one";
    // No task was added, so the fetched answer has nothing due.
    EXPECT_EQ(window.layout().body, TodayLayout::Body::allClear);
    // A lower bound just under half an hour, since the time left shrinks while the test runs.
    EXPECT_GT(QDateTime::currentDateTime().secsTo(host->nextReload()), 1790);

    // Opens a new connection for each line. The blocking waits work without the event loop because
    // the system queues the connection; the host reads it once waitFor runs events. A failed
    // ASSERT leaves this lambda, not the test.
    const auto send = [&](const std::optional<QString> &kind) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(widget_reload::encode(kind));
        ASSERT_TRUE(socket.waitForBytesWritten(2000));
        socket.disconnectFromServer();
    };
    // Sent first, so that a fetch wrongly made for this kind would show in the final count: one
    // from the start, one for the today kind and one for the line without a kind make 3.
    send(QStringLiteral("QuelloryTodayNoteWidget"));
    send(QString::fromLatin1(widget_reload::todayKind));
    ASSERT_TRUE(waitFor([&] { return todayFetches() == 2; }));
    // A line that names no kind applies to the today widget too.
    send(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return todayFetches() == 3; }));
    // The wait above ends as soon as the count reaches 3. This pause gives a surplus fetch time to
    // arrive before the count is checked again.
    QTest::qWait(200);
    EXPECT_EQ(todayFetches(), 3);
}

TEST_F(TodayWindowTest, AClickOffTheButtonsHandsActivateToTheAppOrStartsIt)
{
    TodayWindow window(WidgetFamily::medium);
    const auto marker = dir.path() + QStringLiteral("/started");
    const auto starter = dir.path() + QStringLiteral("/quellory");
    {
        // The inner block closes the file before it is run. That flushes the script to disk, and
        // Linux refuses to execute a file that is still open for writing.
        QFile script(starter);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n");
    }
    QFile::setPermissions(starter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto host = makeHost(window, starter);
    window.show();
    // The host is never started here, so the placeholder stays on show and no fetch replaces it.
    window.showEntry(TodayProvider::placeholder());
    // Empty until the host reports, which keeps "not answered yet" apart from an answer of false.
    std::optional<bool> handed;
    QObject::connect(host.get(), &WidgetHost::activationHandled, [&](bool value) { handed = value; });

    // No application runs: it is started.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(window.width() / 2, 20));
    ASSERT_TRUE(waitFor([&] { return handed.has_value(); }));
    EXPECT_FALSE(*handed);
    // The script runs as a process of its own, so its marker may appear some time after the host
    // has reported.
    EXPECT_TRUE(waitFor([&] { return QFile::exists(marker); }));

    // Now something listens on the application's path, so the same host must hand the request over
    // instead of starting the program.
    QLocalServer app;
    ASSERT_TRUE(app.listen(appSocketPath));
    QByteArray received;
    QObject::connect(&app, &QLocalServer::newConnection, [&] {
        auto *socket = app.nextPendingConnection();
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, &received] {
            received += socket->readAll();
            // The host is told of success by this reply, which is sent after the received bytes
            // have been kept for the check below.
            socket->write("ok\n");
        });
    });
    // Clears the first result and its marker, so the second activation is judged by itself.
    handed.reset();
    QFile::remove(marker);
    QApplication::setActiveWindow(&window);
    window.setFocus();
    // The Return key on the focused window must do the same as a click beside the buttons.
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return handed.has_value(); }));
    EXPECT_TRUE(*handed);
    EXPECT_EQ(received, QByteArray("activate\n"));
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(TodayWindowTest, RowMarkersTellDueTimesAndOverdueTasksApart)
{
    TodayWindow window(WidgetFamily::large);
    const auto colours = WidgetColours::light();
    struct Case {
        std::optional<QString> dueTime;
        bool overdue;
        const char *marker; // the object shown at the row's end, or none
        QColor colour;
    };
    // All four combinations of due time and overdue. The time takes the place of the mark: an
    // overdue task at 9:30 shows a red time and no overdueMark, and the mark appears just when
    // there is no time to colour.
    const Case cases[] = {
        {QStringLiteral("9:30"), true, "dueTime", colours.red},
        {QStringLiteral("9:30"), false, "dueTime", colours.secondary},
        {std::nullopt, true, "overdueMark", colours.red},
        {std::nullopt, false, nullptr, {}},
    };
    for (const auto &c : cases) {
        window.showEntry(
            entryWith(TodayEntry::State::data,
                      {QString(), 1, {{QStringLiteral("t"), QStringLiteral("Task"), c.dueTime, c.overdue}}}));
        // findChild also finds hidden children, so a label left over from the previous case would
        // fail here. One window is reused for all cases on purpose of that check.
        const bool hasTime = window.findChild<QLabel *>(QStringLiteral("dueTime")) != nullptr;
        const bool hasMark = window.findChild<QLabel *>(QStringLiteral("overdueMark")) != nullptr;
        // A null marker makes both expected values false, so the last case demands that neither
        // label exists.
        EXPECT_EQ(hasTime, c.marker && QLatin1String(c.marker) == QLatin1String("dueTime"));
        EXPECT_EQ(hasMark, c.marker && QLatin1String(c.marker) == QLatin1String("overdueMark"));
        if (c.marker)
            EXPECT_EQ(labelColour(window, c.marker), c.colour);
    }
}

TEST_F(TodayWindowTest, ButtonsAreNamedTabStopsInRowOrder)
{
    TodayWindow window(WidgetFamily::large);
    window.show();
    QApplication::setActiveWindow(&window);
    window.showEntry(TodayProvider::placeholder());
    const auto buttons = window.findChildren<QToolButton *>();
    ASSERT_EQ(buttons.size(), 3);
    // Focus starts on the window itself, so the first Tab must land on the first row's button.
    window.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &window);
    QStringList visited;
    for (int step = 0; step < 3; ++step) {
        // Sent to whichever widget has the focus now, so each step goes on from the button reached
        // before.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName()
                                                   : QString());
    }
    EXPECT_EQ(visited, (QStringList{QStringLiteral("Complete Review meeting notes"),
                                    QStringLiteral("Complete Water the plants"),
                                    QStringLiteral("Complete Send invoice")}));
}

// The host may answer a press with the next entry at once: the pressed button's rows are rebuilt
// from inside its own click.
TEST_F(TodayWindowTest, AnEntryShownFromInsideAButtonsClickLeavesTheButtonWhole)
{
    TodayWindow window(WidgetFamily::large);
    window.show();
    window.showEntry(TodayProvider::placeholder());
    const TodayEntry next = entryWith(
        TodayEntry::State::data, {QString(), 1, {{QStringLiteral("t2"), QStringLiteral("Next"), std::nullopt, false}}});
    // Signal and slot share a thread, so showEntry runs inside the emission while the click
    // handling of the old button is still on the stack. Deleting that button at once would leave
    // the handler working on a destroyed object.
    QObject::connect(&window, &TodayWindow::completeRequested, &window, [&] { window.showEntry(next); });
    auto *button = window.findChildren<QToolButton *>().value(0);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(window.completeButton(QStringLiteral("t2")));
    // The three placeholder buttons must have left the window's children already, even if their
    // deletion is put off.
    EXPECT_EQ(window.findChildren<QToolButton *>().size(), 1);
    // Carries out postponed deletions now, while the window still exists, so that trouble from
    // them shows up in this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TodayWindowTest, ShotsOfEveryStateInEveryFamily)
{
    // The four tasks cover each mix of due time and overdue, and the total of 8 is larger than the
    // number of tasks listed.
    const auto withTasks = *TodayPayload::read(
        R"({"date":"","total":8,"tasks":[{"id":"1","title":"Review the quarterly report","due_time":"9:00","overdue":true},)"
        R"({"id":"2","title":"Call Ana about the venue","due_time":"14:30","overdue":false},)"
        R"({"id":"3","title":"Renew passport","overdue":true},{"id":"4","title":"Buy bread and coffee","overdue":false}]})");
    const std::pair<const char *, TodayEntry> entries[] = {
        {"data", entryWith(TodayEntry::State::data, withTasks)},
        {"all-clear", entryWith(TodayEntry::State::data, {QString(), 0, {}})},
        {"signed-out", entryWith(TodayEntry::State::signedOut)},
        {"unavailable", entryWith(TodayEntry::State::unavailable)},
    };
    const std::pair<const char *, WidgetFamily> families[] = {
        {"small", WidgetFamily::small}, {"medium", WidgetFamily::medium}, {"large", WidgetFamily::large}};
    const std::pair<const char *, WidgetColours> themes[] = {{"light", WidgetColours::light()},
                                                             {"dark", WidgetColours::dark()}};
    // QImage::save does not create directories, so the folder has to exist first.
    QDir().mkpath(QStringLiteral(WIDGET_SHOTS_DIR));
    for (const auto &[theme, colours] : themes)
        for (const auto &[familyName, family] : families) {
            // One window per family and theme goes through all the states in turn, so each shot
            // after the first also shows that the previous state's content is gone.
            TodayWindow window(family, colours);
            window.show();
            for (const auto &[state, entry] : entries) {
                window.showEntry(entry);
                const auto image = window.grab().toImage();
                // The grabbed image is measured in device pixels, hence the factor: a ratio of 2
                // doubles both sides.
                EXPECT_EQ(image.size(), sizeOf(family) * window.devicePixelRatio());
                // Gives names such as data-small-light.png; four states, three families and two
                // themes make 24 files.
                EXPECT_TRUE(image.save(
                    QStringLiteral(WIDGET_SHOTS_DIR "/%1-%2-%3.png").arg(state, familyName, theme)));
            }
        }
}

} // namespace quellory
