/*
 * Loads QML text into a real window and drives it with synthetic mouse and key events in window
 * coordinates. A test calls load() first, because item lookup, clicks, typing and screenshots all
 * go through the window it creates.
 */
#include "tests/ui/controls/controls_qml_window.h"

#include <QDir>

namespace quellory::testing {

void ControlsQmlWindow::load(const char *qml)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/controls_test.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // The theme is passed during creation because a required property that is still unset then
    // makes creation fail.
    window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
        {{QStringLiteral("appTheme"), QVariant::fromValue(static_cast<QObject *>(&theme))}})));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    theme.setWindowWidth(window->width());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Parks the pointer 2 px inside the bottom right corner, (298, 298) in a 300 x 300 window,
    // away from controls laid out from the top left.
    QTest::mouseMove(window.get(), QPoint(window->width() - 2, window->height() - 2));
}

QPoint ControlsQmlWindow::centreOf(const QQuickItem *target) const
{
    return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
}

void ControlsQmlWindow::click(const QQuickItem *target)
{
    clickAt(centreOf(target));
}

void ControlsQmlWindow::clickAt(QPoint point)
{
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, point);
}

void ControlsQmlWindow::type(const QString &text)
{
    // Text must stay within Latin-1, as toLatin1() gives 0 for other characters.
    for (const QChar c : text)
        QTest::keyClick(window.get(), c.toLatin1());
}

void ControlsQmlWindow::saveScreenshot(const QString &name)
{
    QTest::qWait(250); // animations settle
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(window->grabWindow().save(dir + QLatin1Char('/') + name));
}

} // namespace quellory::testing
