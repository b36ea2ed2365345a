// The account pages in a real main window over the stand-in: the profile from the account menu with
// its display-name editor, the active sessions with a revoke, and the sign-out that warns about
// changes the service has not received yet.
#include "tests/app/wiring/stand_in_window.h"

#include "core/session/auth/auth_state.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/sync/connectivity/connectivity_providers.h"
#include "core/sync/connectivity/connectivity_service.h"
#include "features/tasks/public/pinned_filters_notifier.h"
#include "features/tasks/public/task_mutations.h"
#include "features/account/profile/data_portability.h"
#include "features/account/profile/data_transfer_form.h"
#include "platform/ui/overlay_stack.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

const QString kShots = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");

// gtest builds a new fixture for each test, so the window and the dialog paths start afresh and no
// test relies on what another one left behind.
class AccountWindowTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so tests can count on a booted window
    // with Ada signed in.
    void SetUp() override
    {
        // The system's file dialogs answer with what the test puts here.
        window.shellServices.saveFile = [this](QString, QString name, QString) {
            // The offered name is recorded before the answer, so it can be checked even when the
            // dialog counts as cancelled.
            suggestedName = name;
            return answerPath(savePath);
        };
        // The path is read when the dialog is asked for, not now, so a test can set pickedPath
        // after SetUp has run.
        window.shellServices.pickFile = [this] { return answerPath(pickedPath); };
        ASSERT_TRUE(window.boot());
        // The width that the "_1280" screenshot names refer to.
        window.context->window()->resize(1280, 800);
        ASSERT_TRUE(window.signIn());
    }

    // Asked from the context on each call: signing out brings a fresh root scope, so a reference
    // kept across it could belong to the old one.
    ProviderContainer &providers() { return window.context->providers(); }
    // Null when no shown item has this name. Tests rely on that both to wait for something to
    // appear and to see that it has gone.
    QQuickItem *item(const char *name) { return window.shownItem(QString::fromLatin1(name)); }
    // The assertion returns from this helper only. A missing item marks the test as failed, but
    // the caller's next lines still run.
    void click(const char *name)
    {
        QQuickItem *found = item(name);
        ASSERT_TRUE(found) << name;
        window.click(found);
    }
    // An absent item and an item with empty text both give an empty string, so waiting for an
    // empty dialogTitle also means waiting for the dialog to close.
    QString textOf(const char *name)
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QString();
    }

    // Waits before both clicks, since the footer button may not be back yet after a page change
    // and the menu entries exist only once the menu is open.
    void openAccountMenuItem(const char *key)
    {
        ASSERT_TRUE(waitUntil([&] { return item("footerButton_account") != nullptr; }));
        click("footerButton_account");
        // The key completes the object name: "profile" gives accountMenuItem_profile. The byte
        // array is a named variable so that constData() stays valid through the wait and the
        // click.
        const QByteArray name = QByteArray("accountMenuItem_") + key;
        ASSERT_TRUE(waitUntil([&] { return item(name.constData()) != nullptr; }));
        click(name.constData());
    }

    // Returns once both the route and the page item are there, so callers can look up the page's
    // rows at once.
    void openProfile()
    {
        openAccountMenuItem("profile");
        ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/profile") && item("profilePage"); }))
            << window.location().toStdString();
    }

    // Replaces the editor's text as typing would, then presses Enter.
    void submitName(const QString &name)
    {
        QQuickItem *field = item("profileNameField");
        ASSERT_TRUE(field);
        // Keys are sent to the window, which passes them to the focused item. Without this wait,
        // Ctrl+A and Backspace could land outside the editor.
        ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
        QTest::keyClick(window.context->window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window.context->window(), Qt::Key_Backspace);
        window.type(name);
        window.press(Qt::Key_Return);
    }

    // Reads the name on the service's side, which shows whether an edit really arrived rather than
    // only being displayed.
    QString serviceDisplayName()
    {
        return QString::fromStdString(window.service.accounts().user(window.adaId).value("display_name", std::string()));
    }

    // Gives false when the title does not turn up in time. Callers assert on it, because the
    // clicks that follow need the dialog.
    bool dialogShows(const QString &title)
    {
        return waitUntil([&] { return textOf("dialogTitle") == title; });
    }

    // The window as it is now, light and dark: <name>_light.png and <name>_dark.png.
    void shootBothThemes(const QString &name)
    {
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            window.context->themeMode().set(mode);
            // The new colours reach the screen only after the event loop has run; an immediate
            // grab could still show the previous theme.
            QTest::qWait(300);
            // QImage::save creates no folders and its result is not looked at, so callers make
            // kShots first.
            window.context->window()->grabWindow().save(
                kShots + u'/' + name +
                (mode == ThemeMode::dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png")));
        }
        // The rest of the test goes on in light mode, whichever theme was photographed last.
        window.context->themeMode().set(ThemeMode::light);
    }

    // None (the dialog was cancelled) for an empty path.
    static QCoro::Task<std::optional<QString>> answerPath(QString path)
    {
        // The path is a by-value parameter, so the coroutine holds its own copy and not a
        // reference to the fixture's member.
        co_return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    }

    // Leaves the settings home page open with the row clicked; callers still have to wait for the
    // dialog that the row opens.
    void openSettingsRow(const char *name)
    {
        openAccountMenuItem("settings");
        ASSERT_TRUE(waitUntil([&] { return item("settingsHomePage") != nullptr; }));
        // The data rows are far down the list: scroll the row into the window first.
        QQuickItem *row = item(name);
        QQuickItem *list = item("settingsHomeList");
        ASSERT_TRUE(row && list);
        // mapToItem gives the row's place in the visible part, and adding contentY turns it into a
        // place in the whole list. A row seen at 1200 while contentY is 300 sits at 1500, so
        // contentY becomes 1300 and the row ends up 200 below the top edge.
        list->setProperty("contentY",
                          row->mapToItem(list, QPointF(0, 0)).y() + list->property("contentY").toDouble() - 200);
        // Lets the list settle at its new position, since the click goes to where the row is then.
        QTest::qWait(50);
        window.click(row);
    }

    // Where an export is written. Empty means the save dialog was cancelled.
    QString savePath;
    // The file name the export offered the last time it asked for a place to save.
    QString suggestedName;
    // The file the import picker answers with. Empty means the picker was cancelled.
    QString pickedPath;
    QTemporaryDir files;
    // Declared last and so destroyed first: its dialog handlers read the path members above, and
    // the temporary folder has to outlast a window that may still use its files.
    StandInWindow window;
};

// A file that cannot be opened reads as empty, so comparing with known bytes also fails when the
// file has gone.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Three attempts run in the same open dialog: a wrong content type, a failed request, then a good
// archive. Only the last may touch the chosen file, which is why it starts out with known content.
TEST_F(AccountWindowTest, AnExportThatIsNoArchiveKeepsTheOldFileAndAnArchiveReplacesIt)
{
    savePath = files.filePath(QStringLiteral("chosen.zip"));
    {
        QFile old(savePath);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the export of last year");
    }
    // The request itself succeeds here; only the type of the answer tells the client that this is
    // not a zip file.
    window.service.accounts().setExportContentType("application/octet-stream");
    openSettingsRow("exportDataRow");
    ASSERT_TRUE(waitUntil([&] { return item("dataTransferDialog") != nullptr; }));
    EXPECT_EQ(textOf("dataTransferTitle"), QStringLiteral("Export Data"));
    QDir().mkpath(kShots);
    shootBothThemes(QStringLiteral("export_dialog_1280"));
    click("dataTransferStart");
    EXPECT_TRUE(waitUntil([&] {
        return textOf("inlineErrorText") == QStringLiteral("This server can't export a zip file yet. Try again later.");
    }));
    EXPECT_TRUE(suggestedName.startsWith(QStringLiteral("quellory-export-"))) << suggestedName.toStdString();
    EXPECT_EQ(contentsOf(savePath), QByteArray("the export of last year"));

    // A failed request keeps it too, and is not tried again on its own.
    window.service.accounts().setExportContentType("application/zip");
    FaultRule unavailable;
    unavailable.kind = FaultKind::Unavailable;
    unavailable.path = QStringLiteral("/users/me/export");
    // The last attempt succeeds without this rule being taken back, so it covers a single request.
    // An automatic retry would therefore get through and replace the old file, which the content
    // check below would notice.
    window.service.faults().arm(unavailable);
    click("dataTransferStart");
    // The message of the first attempt may still be showing right after the click, so the wait
    // accepts only a text that is neither empty nor that earlier one.
    EXPECT_TRUE(waitUntil([&] {
        const QString error = textOf("inlineErrorText");
        return !error.isEmpty() && !error.startsWith(QStringLiteral("This server"));
    }));
    // The button is enabled again once the attempt is over; only then does an unchanged file prove
    // anything.
    EXPECT_TRUE(waitUntil([&] { return item("dataTransferStart") && item("dataTransferStart")->isEnabled(); }));
    EXPECT_EQ(contentsOf(savePath), QByteArray("the export of last year"));

    click("dataTransferStart");
    ASSERT_TRUE(waitUntil([&] { return item("dataTransferDialog") == nullptr; }));
    const QByteArray written = contentsOf(savePath);
    // The signature that opens a zip file's first entry. The length is given so that exactly these
    // four bytes are compared.
    EXPECT_TRUE(written.startsWith(QByteArray("PK\x03\x04", 4)));
    EXPECT_GT(written.size(), 256 * 1024);
    EXPECT_TRUE(written.contains(kAdaEmail.toUtf8()));
}

// Follows an import from the picked file to the summary toast, then checks in the service's log
// how the file was sent.
TEST_F(AccountWindowTest, AnImportSendsTheFileAndSumsUpWhatCameIn)
{
    pickedPath = files.filePath(QStringLiteral("old-export.json"));
    {
        QFile file(pickedPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Three tasks and one note, so that the summary has to use both the plural and the
        // singular form.
        file.write(R"({"tasks": [{"title": "a"}, {"title": "b"}, {"title": "c"}], "notes": [{"title": "n"}]})");
    }
    openSettingsRow("importDataRow");
    ASSERT_TRUE(waitUntil([&] { return item("dataTransferDialog") != nullptr; }));
    EXPECT_FALSE(item("dataTransferStart")->isEnabled()) << "no file chosen yet";
    click("chooseImportFile");
    // The picker answers asynchronously. The button's label changing to the file name shows that
    // the choice has been taken in.
    ASSERT_TRUE(waitUntil([&] { return textOf("chooseImportFile") == QStringLiteral("old-export.json"); }));
    click("dataTransferStart");
    ASSERT_TRUE(waitUntil([&] { return item("dataTransferDialog") == nullptr; }));
    // Read without waiting: the toast has to be up by the time the dialog has closed.
    const auto toast = providers().notifier(toastControllerProvider).current();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message, QStringLiteral("Imported 3 tasks, 1 note"));
    const auto log = window.service.requestLog();
    // Searched from the end, so the latest import request is the one found.
    const auto sent = std::find_if(log.rbegin(), log.rend(),
                                   [](const LoggedRequest &r) { return r.path == QStringLiteral("/users/me/import"); });
    ASSERT_NE(sent, log.rend());
    EXPECT_EQ(sent->header("Content-Type"), QByteArray("application/json"));
}

TEST_F(AccountWindowTest, AJsonExportOverTheLimitIsRefusedBeforeAnyRequest)
{
    // Both sides of the limit: a file of exactly kMaxJsonImportBytes is still sent, and one byte
    // more is refused on the client.
    const struct {
        const char *name;
        qint64 size;
        bool sent;
    } cases[] = {{"at the limit", kMaxJsonImportBytes, true}, {"one byte over", kMaxJsonImportBytes + 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pickedPath = files.filePath(QString::fromLatin1(c.name) + QStringLiteral(".json"));
        {
            QFile file(pickedPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Sets the size without writing any content; the added part of the file reads as zero
            // bytes.
            ASSERT_TRUE(file.resize(c.size));
        }
        // The refused import of the first round leaves the dialog open, so the second round
        // carries on in it.
        if (!item("dataTransferDialog"))
            openSettingsRow("importDataRow");
        ASSERT_TRUE(waitUntil([&] { return item("dataTransferDialog") != nullptr; }));
        click("chooseImportFile");
        // In the second round the label still shows the first file until the new choice arrives,
        // so the wait is for this case's own name.
        ASSERT_TRUE(waitUntil([&] { return textOf("chooseImportFile").startsWith(QString::fromLatin1(c.name)); }));
        const auto imports = [&] {
            const auto log = window.service.requestLog();
            return std::count_if(log.begin(), log.end(),
                                 [](const LoggedRequest &r) { return r.path == QStringLiteral("/users/me/import"); });
        };
        // The log keeps the requests of earlier rounds, so each round compares with its own
        // starting count: 0 in the first, 1 in the second.
        const auto before = imports();
        // What the busy button reads while the file goes up.
        QStringList shown;
        auto *form = qobject_cast<DataTransferForm *>(item("dataTransferDialog")->property("form").value<QObject *>());
        ASSERT_TRUE(form);
        // Connected before the click and sampled on each change, because a percentage may be shown
        // too briefly for polling to catch it.
        const auto sampling = QObject::connect(form, &DataTransferForm::changed, [&] { shown.append(form->progressText()); });
        click("dataTransferStart");
        if (c.sent) {
            // The service reads it (and refuses the zero bytes as JSON): the request went out.
            EXPECT_TRUE(waitUntil([&] { return imports() == before + 1; }));
            // One or two digits only: "7%" and "42%" match, "100%" does not, so a sample from
            // before the end of the upload is required.
            const QRegularExpression percentage(QStringLiteral("^[0-9]{1,2}%$"));
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const QString &t) { return percentage.match(t).hasMatch(); }))
                << shown.join(u' ').left(200).toStdString();
        } else {
            EXPECT_TRUE(waitUntil([&] { return textOf("inlineErrorText").startsWith(QStringLiteral("This file is over 24 MB")); }));
            EXPECT_EQ(imports(), before);
        }
        EXPECT_TRUE(waitUntil([&] { return item("dataTransferStart") && item("dataTransferStart")->isEnabled(); }));
        // The form lives on into the next round while the handler refers to this round's shown and
        // form variables, so the connection must end here.
        QObject::disconnect(sampling);
    }
}

// Takes the display name through a refused and an accepted edit, comparing the page with the
// service after each.
TEST_F(AccountWindowTest, TheProfileEditsTheDisplayNameWithItsLimit)
{
    openProfile();
    EXPECT_EQ(textOf("profileName"), QStringLiteral("Ada"));
    EXPECT_EQ(textOf("profileEmail"), kAdaEmail);
    EXPECT_EQ(textOf("profileInitials"), QStringLiteral("A"));
    EXPECT_TRUE(textOf("profileMemberSince").startsWith(QStringLiteral("Member since ")));
    // A new account has not confirmed its address yet.
    EXPECT_TRUE(item("verifyEmailBanner"));
    EXPECT_FALSE(item("pendingEmailBanner"));

    QDir().mkpath(kShots);
    window.photograph(kShots, QStringLiteral("profile"));

    click("profileNameButton");
    ASSERT_TRUE(waitUntil([&] { return item("profileNameField") != nullptr; }));
    // 81 code points after trimming are refused, nothing is sent; typing clears the message.
    submitName(QString(81, QLatin1Char('n')));
    ASSERT_TRUE(waitUntil([&] { return textOf("profileNameError") == QStringLiteral("Use 80 characters or fewer"); }));
    EXPECT_EQ(serviceDisplayName(), QStringLiteral("Ada"));
    // The text is now 82 characters and still too long, yet the message goes: typing clears it,
    // and the length is judged again only on Enter.
    window.type(QStringLiteral("x"));
    EXPECT_TRUE(waitUntil([&] { return item("profileNameError") == nullptr; }));

    submitName(QStringLiteral("Ada Byron"));
    EXPECT_TRUE(waitUntil([&] { return serviceDisplayName() == QStringLiteral("Ada Byron"); }));
    EXPECT_TRUE(waitUntil([&] { return textOf("profileName") == QStringLiteral("Ada Byron"); }));
    EXPECT_EQ(textOf("profileInitials"), QStringLiteral("AB"));
    // An accepted name also closes the editor; the refused one above left it open.
    EXPECT_FALSE(item("profileNameField"));
    const AuthState state = providers().read(authStateProvider);
    ASSERT_TRUE(state.user);
}

TEST_F(AccountWindowTest, ThePictureIsLoadedOnlyFromAnHttpsAddress)
{
    openProfile();
    // The address as the service stores it, or a JSON null when the user has none.
    const auto avatarUrl = [&] {
        return window.service.accounts().user(window.adaId).value("avatar_url", nlohmann::ordered_json());
    };
    // Saves an address through the photo dialog and returns once the dialog has closed. The
    // service's record and the picture are waited for separately.
    const auto setAddress = [&](const QString &address) {
        click("profileAvatarButton");
        ASSERT_TRUE(waitUntil([&] { return item("profilePhotoField") && item("profilePhotoField")->hasActiveFocus(); }));
        QTest::keyClick(window.context->window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window.context->window(), Qt::Key_Backspace);
        window.type(address);
        click("profilePhotoSave");
        ASSERT_TRUE(waitUntil([&] { return item("profilePhotoDialog") == nullptr; }));
    };
    // The picture stays hidden until it has loaded: look it up among the avatar's children.
    const auto pictureSource = [&] {
        QQuickItem *avatar = item("profileAvatar");
        QObject *picture = avatar ? avatar->findChild<QObject *>(QStringLiteral("profilePicture")) : nullptr;
        return picture ? picture->property("source").toUrl().toString() : QString();
    };
    // Whatever is typed is sent; only an https address is fetched, a local file never is.
    setAddress(QStringLiteral("file:///etc/passwd"));
    // Waiting for the service first makes the next check meaningful: the address was accepted and
    // stored, and still no picture source was set.
    EXPECT_TRUE(waitUntil([&] { return avatarUrl() == "file:///etc/passwd"; }));
    EXPECT_TRUE(pictureSource().isEmpty());
    EXPECT_EQ(textOf("profileInitials"), QStringLiteral("A"));

    setAddress(QStringLiteral("https://127.0.0.1:1/ada.png"));
    EXPECT_TRUE(waitUntil([&] { return pictureSource() == QStringLiteral("https://127.0.0.1:1/ada.png"); }));
    // Unreachable: the initials stay.
    EXPECT_TRUE(item("profileInitials"));

    // "Clear" removes the picture.
    click("profileAvatarButton");
    ASSERT_TRUE(waitUntil([&] { return item("profilePhotoClear") != nullptr; }));
    click("profilePhotoClear");
    EXPECT_TRUE(waitUntil([&] { return avatarUrl() == ""; }));
    EXPECT_TRUE(waitUntil([&] { return pictureSource().isEmpty(); }));
}

// Covers a malformed address, a real change that stays pending, and the return to the current
// address, which withdraws it.
TEST_F(AccountWindowTest, AnEmailChangeWaitsForItsLinkAndTheCurrentAddressCancelsIt)
{
    openProfile();
    // The first Return moves from the address to the password and the second submits. The helper
    // waits for the dialog to close, so it suits accepted input only; the malformed address below
    // is typed by hand.
    const auto changeTo = [&](const QString &address) {
        click("profileEmailRow");
        ASSERT_TRUE(waitUntil([&] { return item("changeEmailDialog") != nullptr; }));
        ASSERT_TRUE(waitUntil([&] { return item("newEmailInput") && item("newEmailInput")->hasActiveFocus(); }));
        window.type(address);
        window.press(Qt::Key_Return);
        window.type(kAdaPassword);
        window.press(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return item("changeEmailDialog") == nullptr; }));
    };
    // A malformed address is refused in the dialog, nothing is sent.
    click("profileEmailRow");
    ASSERT_TRUE(waitUntil([&] { return item("newEmailInput") && item("newEmailInput")->hasActiveFocus(); }));
    // The domain ends in a dot with nothing after it. The password is filled in as well, so the
    // address is the only thing left to refuse.
    window.type(QStringLiteral("ada@example."));
    window.press(Qt::Key_Return);
    window.type(kAdaPassword);
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return textOf("newEmailError") == QStringLiteral("Enter a valid email address"); }));
    // The refused dialog stays open and has to be closed before changeTo can open a new one with
    // empty fields.
    click("dialogCancel");
    ASSERT_TRUE(waitUntil([&] { return item("changeEmailDialog") == nullptr; }));

    changeTo(QStringLiteral("ada@new.example.com"));
    // Falls back to a JSON null, so an absent entry and an explicit null both count as no pending
    // change.
    const auto pending = [&] {
        return window.service.accounts().user(window.adaId).value("pending_email", nlohmann::ordered_json());
    };
    EXPECT_EQ(pending(), "ada@new.example.com");
    // Empty while no toast is up, which lets the waits below poll it without a null check.
    const auto toastText = [&] {
        const auto toast = providers().notifier(toastControllerProvider).current();
        return toast ? toast->message : QString();
    };
    EXPECT_TRUE(waitUntil([&] { return toastText() == QStringLiteral("Check ada@new.example.com for a confirmation link."); }));
    // The page follows the refreshed user: the account is still unverified, so that banner stays first.
    EXPECT_EQ(textOf("profileEmail"), kAdaEmail);

    changeTo(kAdaEmail);
    EXPECT_TRUE(pending().is_null());
    EXPECT_TRUE(waitUntil([&] { return toastText() == QStringLiteral("Email change cancelled."); }));
}

TEST_F(AccountWindowTest, TheSessionsPageRevokesAnotherDevicesSession)
{
    // Ada is signed in somewhere else too.
    window.service.accounts().signIn(kAdaEmail, kAdaPassword);
    openProfile();
    click("activeSessionsRow");
    // Cards are numbered from 0, so sessionCard_2 is the third one: the registration, this
    // window's sign-in and the extra sign-in above.
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/profile/sessions") && item("sessionCard_2"); }))
        << window.location().toStdString();
    // This window's own agent names its card, which alone carries the chip; the sessions started
    // elsewhere (the registration, the sign-in above) sent no agent here.
    const auto card = [&](int index) { return item(QStringLiteral("sessionCard_%1").arg(index).toLatin1().constData()); };
    // The cards share the same inner object names, so a lookup has to stay inside one card to give
    // that card's text or button.
    const auto within = [&](QQuickItem *parent, const char *name) {
        return window.shownItem(parent, QString::fromLatin1(name));
    };
    int count = 0;
    int current = -1;
    // Stops at the first number without a card, so count ends as the number of cards and current
    // as the index of this window's own.
    for (; card(count); ++count) {
        const QString device = within(card(count), "sessionDevice")->property("text").toString();
        if (within(card(count), "thisDeviceChip")) {
            EXPECT_EQ(current, -1) << "one card is this device's";
            current = count;
            EXPECT_EQ(device, QStringLiteral("Quellory on Linux"));
        } else {
            EXPECT_EQ(device, QStringLiteral("Unknown device"));
        }
    }
    ASSERT_EQ(count, 3);
    ASSERT_NE(current, -1);
    QDir().mkpath(kShots);
    shootBothThemes(QStringLiteral("sessions_1280"));

    // Picks a card that is not this window's: index 1 when its own is 0, otherwise index 0.
    // Revoking its own would sign the window out.
    const int other = current == 0 ? 1 : 0;
    window.click(within(card(other), "sessionRevoke"));
    ASSERT_TRUE(dialogShows(QStringLiteral("Revoke session?")));
    EXPECT_EQ(textOf("dialogMessage"), QStringLiteral("This will sign out whichever device is using this session."));
    click("dialogButton_confirm");
    // The remaining cards are numbered anew, so two cards are left when index 1 exists and index 2
    // does not, whichever one was revoked.
    EXPECT_TRUE(waitUntil([&] { return card(1) && !card(2); }));
    EXPECT_TRUE(providers().read(authStateProvider).isSignedIn());
}

TEST_F(AccountWindowTest, SigningOutWithAQueuedWriteWarnsAndDiscardKeepsItFromTheService)
{
    // The start-up data has to be in and the requests settled before the network goes, so that the
    // task below is the only change waiting: the dialog's text speaks of exactly one.
    ASSERT_TRUE(waitUntil([&] {
        const auto &filters = providers().read(pinnedFiltersProvider);
        return filters.hasValue() && !filters.value().empty();
    }));
    window.settleRequests();
    window.network->setOnline(false);
    const auto connectivity = providers().read(connectivityServiceProvider);
    // The network change reaches the connectivity service later. A task created before that could
    // be sent straight away and leave nothing to warn about.
    ASSERT_TRUE(waitUntil([&] { return !connectivity->isOnline(); }));
    CreateTaskRequest request;
    // The id is chosen here, so the last check can ask the service for this very task.
    request.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    request.title = QStringLiteral("Written offline");
    QCoro::waitFor(providers().notifier(taskMutationsProvider).createTaskOptimistically(request));

    // The account menu asks nothing of its own, but the waiting change is worth a question.
    openAccountMenuItem("signout");
    ASSERT_TRUE(dialogShows(QStringLiteral("Sign out with changes waiting?")));
    EXPECT_EQ(textOf("dialogMessage"),
              QStringLiteral("One change made here has not reached the server yet. Keep them and they are sent "
                             "when this account signs in here again."));
    QDir().mkpath(kShots);
    shootBothThemes(QStringLiteral("sign_out_warning_1280"));

    // Cancel keeps the session and the change.
    click("dialogButton_cancel");
    EXPECT_TRUE(waitUntil([&] { return textOf("dialogTitle").isEmpty(); }));
    EXPECT_TRUE(providers().read(authStateProvider).isSignedIn());

    // The question has to come again, since cancelling left the change in the queue.
    openAccountMenuItem("signout");
    ASSERT_TRUE(dialogShows(QStringLiteral("Sign out with changes waiting?")));
    click("dialogButton_discard");
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/login"); }));

    // Back online and signed in again, nothing of the discarded write reaches the service.
    window.network->setOnline(true);
    // Read from the providers again instead of through connectivity above, which was taken before
    // the sign-out replaced the root scope.
    ASSERT_TRUE(waitUntil([&] { return providers().read(connectivityServiceProvider)->isOnline(); }));
    // The sign-out's fresh root scope builds its login page anew: type into that one.
    window.settleRequests();
    ASSERT_TRUE(window.signIn());
    // Gives a write that had survived the sign-out time to arrive; without this wait the check
    // below could pass too early.
    window.settleRequests();
    EXPECT_FALSE(window.service.entities().current(QStringLiteral("tasks"), window.adaId, *request.id).has_value());
}

// Goes from an empty form to an accepted change, then shows that the window holds new tokens and
// that the service takes the new password.
TEST_F(AccountWindowTest, APasswordChangeOverHttpAdoptsTheNewPair)
{
    openAccountMenuItem("settings");
    ASSERT_TRUE(waitUntil([&] { return item("settingsHomePage") != nullptr; }));
    click("passwordRow");
    ASSERT_TRUE(waitUntil([&] { return item("passwordDialog") != nullptr; }));
    EXPECT_EQ(textOf("passwordDialogTitle"), QStringLiteral("Change Password"));

    // An empty form shows "Required" under every field and sends nothing.
    click("dialogPrimary");
    for (const char *field : {"currentPasswordField", "newPasswordField", "confirmPasswordField"}) {
        SCOPED_TRACE(field);
        EXPECT_TRUE(waitUntil([&] {
            // The three fields use the same name for their error item, so it is looked up inside
            // the field in question.
            QQuickItem *error = window.shownItem(item(field), QStringLiteral("fieldError"));
            return error && error->property("text").toString() == QStringLiteral("Required");
        }));
    }
    EXPECT_TRUE(window.service.requestLog().empty() ||
                window.service.requestLog().back().path != QStringLiteral("/users/me/password"));

    // Kept for comparison: a changed refresh token is the sign that the window has adopted the
    // pair issued with the new password.
    const QString before = providers().read(authStateProvider).refreshToken.value_or(QString());
    // Return moves on from one field to the next.
    window.click(window.shownItem(item("currentPasswordField"), QStringLiteral("passwordInput")));
    window.type(kAdaPassword);
    window.press(Qt::Key_Return);
    window.type(QStringLiteral("new password 1"));
    window.press(Qt::Key_Return);
    window.type(QStringLiteral("new password 1"));
    QDir().mkpath(kShots);
    shootBothThemes(QStringLiteral("password_dialog_1280"));
    // On the last field Return submits the form, so the screenshots have to be taken before it.
    window.press(Qt::Key_Return);

    ASSERT_TRUE(waitUntil([&] { return item("passwordDialog") == nullptr; }));
    EXPECT_TRUE(waitUntil([&] {
        const AuthState state = providers().read(authStateProvider);
        return state.isSignedIn() && state.refreshToken && *state.refreshToken != before;
    }));
    // The new pair works: the window keeps talking to the service as Ada.
    window.settleRequests();
    EXPECT_TRUE(providers().read(authStateProvider).isSignedIn());
    // Still on the settings page: the password change did not send the window to the login page.
    EXPECT_EQ(window.location(), QStringLiteral("/settings"));
    EXPECT_NO_THROW(window.service.accounts().signIn(kAdaEmail, QStringLiteral("new password 1")));
}

// Confirms three times, correcting one entry each time, so each message can be tied to the entry
// that caused it.
TEST_F(AccountWindowTest, DeletingTheAccountChecksThePasswordThenTheWordDelete)
{
    openAccountMenuItem("settings");
    ASSERT_TRUE(waitUntil([&] { return item("settingsHomePage") != nullptr; }));
    // The row is far down the list: scroll it into the window first.
    QQuickItem *row = item("deleteAccountRow");
    QQuickItem *list = item("settingsHomeList");
    ASSERT_TRUE(row && list);
    list->setProperty("contentY", row->mapToItem(list, QPointF(0, 0)).y() + list->property("contentY").toDouble() - 200);
    QTest::qWait(50);
    window.click(row);
    ASSERT_TRUE(waitUntil([&] { return item("deleteAccountDialog") != nullptr; }));

    // Clicks into the field and replaces its text as typing would.
    const auto typeInto = [&](const char *field, const QString &text) {
        QQuickItem *input = item(field);
        ASSERT_TRUE(input) << field;
        window.click(input);
        QTest::keyClick(window.context->window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window.context->window(), Qt::Key_Backspace);
        window.type(text);
    };
    const auto errorShown = [&](const QString &text) {
        return waitUntil([&] { return textOf("inlineErrorText") == text; });
    };
    // The identity comes first: an empty password with a wrong word names only the password.
    typeInto("deleteWordField", QStringLiteral("Delete"));
    click("deleteAccountConfirm");
    EXPECT_TRUE(errorShown(QStringLiteral("Enter your password to confirm")));

    // The named field wraps the actual input, and the click has to reach that inner item to give
    // it the focus.
    window.click(window.shownItem(item("deletePasswordField"), QStringLiteral("passwordInput")));
    window.type(kAdaPassword);
    click("deleteAccountConfirm");
    // The word field still holds "Delete" from before, so upper and lower case count.
    EXPECT_TRUE(errorShown(QStringLiteral("Type DELETE exactly to confirm")));
    QDir().mkpath(kShots);
    shootBothThemes(QStringLiteral("delete_account_1280"));

    // Spaces around the word are accepted, although its case has to match.
    typeInto("deleteWordField", QStringLiteral(" DELETE "));
    click("deleteAccountConfirm");
    // Signed out with the history gone: the window offers registration, and the account is gone.
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/register"); }))
        << window.location().toStdString();
    EXPECT_FALSE(providers().read(authStateProvider).isSignedIn());
    // The service throws when asked for a user it no longer has, which proves the deletion on its
    // side too.
    EXPECT_THROW(window.service.accounts().user(window.adaId), std::exception);
}

// The counterpart of the sign-out with a queued write: the profile's button asks for confirmation
// even when nothing would be lost.
TEST_F(AccountWindowTest, WithNothingWaitingTheProfileAsksThePlainQuestion)
{
    // A write still under way could count as waiting and bring up the other dialog, so the
    // requests are settled first.
    window.settleRequests();
    openProfile();
    click("profileSignOut");
    ASSERT_TRUE(dialogShows(QStringLiteral("Sign out")));
    EXPECT_EQ(textOf("dialogMessage"), QStringLiteral("Are you sure you want to sign out?"));
    click("dialogButton_confirm");
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/login"); }));
}

} // namespace
} // namespace quellory
