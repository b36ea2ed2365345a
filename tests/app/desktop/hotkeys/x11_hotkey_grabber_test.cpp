/*
 * Checks how HID key usages and modifier sets turn into X11 values, then how grabs behave on a
 * real X server. Each grab test has its own Xvfb process and two client connections, so that one
 * client can hold a combination while the other asks for it. Key events are not sent through the
 * server: the matching test builds them by hand, passes them to the grabber, then turns the Qt
 * event loop to see the action run. The last test puts a grabber behind HotkeyService and reads
 * the refusal from its status and log.
 */
#include "app/desktop/hotkeys/hotkey_service.h"
#include "app/desktop/hotkeys/x11_hotkey_grabber.h"

#include "platform/log/log.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstring>

namespace quellory {
namespace {

TEST(X11HotkeyMappingTest, PresetKeysAndModifiersHaveX11Equivalents)
{
    struct Case {
        std::uint32_t usage;
        std::optional<std::uint32_t> keysym;
    };
    // Letters map to the lower-case keysym: keyA gives 0x61, which is 'a', and Shift travels in
    // the modifier mask instead. The last two usages have no keysym and must give nullopt rather
    // than some default.
    const Case cases[] = {{hidUsage::keyA, 0x61},   {hidUsage::keyT, 0x74},  {hidUsage::space, 0x20},
                          {hidUsage::period, 0x2e}, {0x7001E, 0x31},         {0x70027, 0x30},
                          {0x7001D, 0x7a},          {0x7003A, std::nullopt}, {0x0, std::nullopt}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.usage);
        EXPECT_EQ(x11KeysymForHidUsage(c.usage), c.keysym);
    }
    using enum HotkeyModifier;
    EXPECT_EQ(x11ModifierMask({meta, shift}), XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT);
    EXPECT_EQ(x11ModifierMask({control, alt, capsLock}),
              XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_LOCK);
    // One modifier without an X11 mask voids the whole set. Dropping fn and keeping shift would
    // grab a different combination from the one asked for.
    EXPECT_FALSE(x11ModifierMask({fn, shift}));
}

// A private X server for the grab tests; they are skipped where Xvfb cannot start.
class XvfbServer {
public:
    XvfbServer()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        // Each early return leaves m_ready false, which SetUp turns into a skipped test.
        if (xvfb.isEmpty())
            return;
        // Xvfb picks a free display itself and writes its number to the given descriptor.
        m_process.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("320x240x24")});
        if (!m_process.waitForStarted(5000))
            return;
        QByteArray output;
        // The number can arrive in pieces, so reading goes on until the newline. If Xvfb ends or
        // stays silent for 10 s the loop stops, and empty output fails the conversion below.
        while (!output.contains('\n') && m_process.waitForReadyRead(10000))
            output += m_process.readAllStandardOutput();
        bool ok = false;
        m_display = output.trimmed().toInt(&ok);
        m_ready = ok && m_process.state() == QProcess::Running;
    }
    ~XvfbServer()
    {
        // Xvfb is asked to end and gets 3 s before it is killed. The last wait collects a killed
        // process and has nothing to wait for if it had already ended.
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }

    bool ready() const { return m_ready; }
    // A new client connection, or null.
    xcb_connection_t *connect() const
    {
        const QByteArray name = QStringLiteral(":%1").arg(m_display).toLatin1();
        xcb_connection_t *connection = xcb_connect(name.constData(), nullptr);
        // xcb_connect does not return null on failure: the error sits in the connection object,
        // which must still be freed with xcb_disconnect. On success the caller owns the
        // connection.
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return nullptr;
        }
        return connection;
    }

private:
    QProcess m_process;
    int m_display = 0;
    bool m_ready = false;
};

class X11HotkeyGrabberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip ends SetUp here and the test body is not run, but TearDown still is, with both
        // connections null.
        if (!server.ready())
            GTEST_SKIP() << "Xvfb is not available";
        first = server.connect();
        second = server.connect();
        ASSERT_TRUE(first && second);
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the connections close while
        // their server is still running. The grabbers are locals of the test bodies and are gone
        // by now.
        for (xcb_connection_t *connection : {first, second})
            if (connection)
                xcb_disconnect(connection);
    }

    static RegisteredHotkey hotkey(const HotkeyPreset &preset)
    {
        return RegisteredHotkey::fromPreset(preset);
    }

    XvfbServer server;
    xcb_connection_t *first = nullptr;
    xcb_connection_t *second = nullptr;
};

TEST_F(X11HotkeyGrabberTest, ACombinationHeldByAnotherClientIsRefusedUntilReleased)
{
    const HotkeyPreset controlShiftSpace = scratchPadHotkeyPresets()[1];
    {
        X11HotkeyGrabber holder(first, false);
        X11HotkeyGrabber other(second, false);
        // Kept in a variable because unregisterHotkey below needs its identifier.
        const RegisteredHotkey held = hotkey(controlShiftSpace);
        holder.registerHotkey(held, [] {});
        try {
            other.registerHotkey(hotkey(controlShiftSpace), [] {});
            FAIL() << "the second grab was accepted";
        } catch (const HotkeyRegistrationError &error) {
            // BadAccess is the X error for a combination that another client has already grabbed,
            // so the text shows that the refusal came from the server.
            EXPECT_NE(std::strstr(error.what(), "BadAccess"), nullptr) << error.what();
        }
        other.registerHotkey(hotkey(createTaskHotkeyPresets()[1]), [] {}); // another combination is free

        holder.unregisterHotkey(held.identifier);
        // The same grabber that was refused can try again: the failed attempt must leave nothing
        // behind that blocks this one.
        EXPECT_NO_THROW(other.registerHotkey(hotkey(controlShiftSpace), [] {}));
        other.unregisterAll();
    }
}

TEST_F(X11HotkeyGrabberTest, AGrabberReleasesItsGrabsWhenDestroyed)
{
    const HotkeyPreset preset = createTaskHotkeyPresets()[0];
    {
        X11HotkeyGrabber holder(first, false);
        holder.registerHotkey(hotkey(preset), [] {});
    }
    // The connection `first` is still open here. The server drops a client's grabs when it
    // disconnects, so only the destructor of `holder` can have freed the combination.
    X11HotkeyGrabber other(second, false);
    EXPECT_NO_THROW(other.registerHotkey(hotkey(preset), [] {}));
}

TEST_F(X11HotkeyGrabberTest, KeysWithoutAnX11EquivalentAreRefused)
{
    X11HotkeyGrabber grabber(first, false);
    // Here the key has a keysym and the modifier has no mask; in the next call the modifier is
    // fine and the key has no keysym. Either gap alone must refuse the hotkey.
    EXPECT_THROW(
        grabber.registerHotkey(hotkey({{HotkeyModifier::fn}, hidUsage::keyA, QStringLiteral("A")}), [] {}),
        HotkeyRegistrationError);
    EXPECT_THROW(
        grabber.registerHotkey(hotkey({{HotkeyModifier::meta}, 0x7003A, QStringLiteral("F1")}), [] {}),
        HotkeyRegistrationError);
}

TEST_F(X11HotkeyGrabberTest, APressMatchesWhateverTheLockKeysAndRunsOnTheEventLoop)
{
    X11HotkeyGrabber grabber(first, false);
    int presses = 0;
    grabber.registerHotkey(hotkey(createTaskHotkeyPresets()[0]), [&] { ++presses; });
    // Keycodes depend on the server's keyboard map, so the test asks the grabber instead of fixing
    // a number.
    const std::optional<xcb_keycode_t> keycode = grabber.keycodeForHidUsage(hidUsage::keyA);
    ASSERT_TRUE(keycode);

    struct Case {
        std::uint8_t type;
        std::uint16_t state;
        bool matches;
    };
    const std::uint16_t metaShift = XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT;
    // Caps Lock and Num Lock bits are ignored, and the other modifiers must match exactly. With
    // metaShift as 0x41, states 0x41, 0x51 and 0x53 match, while 0x40 lacks Shift and 0x45 has
    // Control added.
    const Case cases[] = {
        {XCB_KEY_PRESS, metaShift, true},
        {XCB_KEY_PRESS, metaShift | XCB_MOD_MASK_2, true},                     // Num Lock on
        {XCB_KEY_PRESS, metaShift | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2, true}, // both locks on
        {XCB_KEY_PRESS, XCB_MOD_MASK_4, false},
        {XCB_KEY_PRESS, metaShift | XCB_MOD_MASK_CONTROL, false},
        {XCB_KEY_RELEASE, metaShift, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.type) << ' ' << c.state);
        xcb_key_press_event_t event{};
        event.response_type = c.type;
        event.detail = *keycode;
        event.state = c.state;
        const int before = presses;
        EXPECT_EQ(grabber.handleEvent(reinterpret_cast<const xcb_generic_event_t *>(&event)), c.matches);
        EXPECT_EQ(presses, before); // never inside the event filter
        // The action was only queued by handleEvent; this turn of the event loop runs it.
        QCoreApplication::processEvents();
        EXPECT_EQ(presses, before + (c.matches ? 1 : 0));
    }
}

TEST_F(X11HotkeyGrabberTest, TheServiceShowsARefusalByTheServerAsNotRegistered)
{
    // The first connection takes the scratch-pad combination before the service starts, so the
    // service's own request for it is refused while the create-task one goes through.
    X11HotkeyGrabber holder(first, false);
    holder.registerHotkey(hotkey(scratchPadHotkeyPresets()[0]), [] {});

    LogCapture log;
    HotkeyService service(std::make_shared<X11HotkeyGrabber>(second, false));
    service.initialize();
    service.registerScratchPad(scratchPadHotkeyPresets()[0], [] {});
    service.registerCreateTask(createTaskHotkeyPresets()[0], [] {});
    // The pair is scratch pad, then create task: one refusal neither throws out of the service nor
    // stops the other registration.
    EXPECT_EQ(service.status(), (HotkeyRegistrationStatus{false, true}));
    EXPECT_TRUE(log.contains(
        QString::fromUtf8("[HotkeyService] scratch-pad hotkey (Super+Shift+Space) rejected by OS")));
}

} // namespace
} // namespace quellory
