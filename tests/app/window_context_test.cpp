#include "app/window_context.h"

#include "platform/channels/window_bus.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <stdexcept>

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace quellory {
namespace {

// Collects Qt warnings while it lives: loading the root page must not produce any.
class WarningCapture {
public:
    WarningCapture() { s_previous = qInstallMessageHandler(&WarningCapture::handle); }
    ~WarningCapture() { qInstallMessageHandler(s_previous); }
    static QStringList &messages()
    {
        static QStringList list;
        return list;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            messages().append(message);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

QString textOf(QQuickWindow *window, const char *objectName)
{
    auto *item = window->findChild<QQuickItem *>(QString::fromLatin1(objectName));
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

TEST(WindowContextTest, RootPageShowsTheAppAndTheServiceItTalksTo)
{
    WarningCapture warnings;
    WarningCapture::messages().clear();
    const QUrl service(QStringLiteral("http://127.0.0.1:4321/<b>base</b>"));
    WindowContext context(service, QStringLiteral("main"));
    ASSERT_TRUE(context.loadRootPage()) << WarningCapture::messages().join(u'\n').toStdString();

    QQuickWindow *window = context.window();
    EXPECT_EQ(window->title(), QStringLiteral("Quellory"));
    EXPECT_EQ(window->size(), QSize(1200, 800));
    EXPECT_EQ(window->minimumSize(), QSize(800, 560));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(textOf(window, "appName"), QStringLiteral("Quellory"));
    EXPECT_EQ(textOf(window, "serviceUrl"), service.toString());
    // Text from outside stays text.
    auto *urlLabel = window->findChild<QQuickItem *>(QStringLiteral("serviceUrl"));
    ASSERT_NE(urlLabel, nullptr);
    EXPECT_EQ(urlLabel->property("textFormat").toInt(), 0 /* Text.PlainText */);
    EXPECT_TRUE(WarningCapture::messages().isEmpty()) << WarningCapture::messages().join(u'\n').toStdString();
}

TEST(WindowContextTest, EachWindowHasItsOwnEngineAndBusEndpoint)
{
    WindowBus bus;
    const QUrl service(QStringLiteral("http://127.0.0.1:1"));
    WindowContext first(service, QStringLiteral("main"), &bus);
    WindowContext second(service, WindowContext::newWindowId(), &bus);
    EXPECT_NE(&first.engine(), &second.engine());
    EXPECT_NE(&first.scheduler(), &second.scheduler());
    ASSERT_NE(first.busEndpoint(), nullptr);
    EXPECT_EQ(first.busEndpoint()->windowId(), QStringLiteral("main"));
    EXPECT_EQ(bus.windowIds().size(), 2);
    EXPECT_THROW(WindowContext(service, QStringLiteral("main"), &bus), std::invalid_argument);

    ASSERT_TRUE(first.loadRootPage());
    ASSERT_TRUE(second.loadRootPage());
    EXPECT_NE(first.window(), second.window());
}

} // namespace
} // namespace quellory
