// "Reading the title" drawn offscreen over the title parser's stored choices: everything below the
// switch goes at once when parsing is turned off and comes back with the same values.
#include "features/settings/home/title_parsing_settings_model.h"

#include "core/time/date_labels.h"
#include "features/tasks/public/title_parsing_providers.h"
#include "features/tasks/parsing/title_parsing_settings.h"
#include "tests/features/settings/memory_title_parsing_store.h"
#include "platform/async/scheduler.h"
#include "platform/providers/provider_container.h"
#include "tests/support/qml_items.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/theme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>

// Draws the title parsing block in a real window over an in-memory store and checks which of its
// items are shown while parsing is switched off and on. The store feeds the model through an
// overridden provider, the model and the theme go into the window as initial properties, and the
// test finds the drawn items by name. The plugin is imported here because a statically linked QML
// module has to be registered before the QML text can import it.
Q_IMPORT_QML_PLUGIN(Quellory_Settings_HomePlugin)

namespace quellory {
namespace {

// Both objects are required properties, so the window cannot be created without them. The block
// takes its width from the window.
const char *const blockQml = R"(
import QtQuick
import Quellory.Settings.Home

Window {
    id: window
    required property QtObject appTheme
    required property QtObject blockModel
    width: 700
    height: 900

    TitleParsingSettingsBlock {
        width: window.width
        theme: window.appTheme
        model: window.blockModel
    }
}
)";

TEST(TitleParsingBlockQml, TurningParsingOffHidesEverythingBelowTheSwitchAtOnce)
{
    // Fixes the 24-hour clock, so that the slot's subtitle below reads 17:00 whatever the
    // machine's setting.
    setUses24HourClockSource([] { return true; });
    SystemScheduler scheduler;
    auto store = std::make_shared<testing::MemoryTitleParsingStore>();
    // Stored before the model exists. Saturday (6) differs from the week end of 7 that en_US gets
    // with an empty store, so seeing 6 later proves that the stored value was read.
    store->values[QStringLiteral("title_parsing_week_ends_on")] = QStringLiteral("6");
    ProviderContainer container(scheduler,
                                {titleParsingPreferenceStoreProvider.overrideWithValue(
                                     std::static_pointer_cast<TitleParsingPreferenceStore>(store)),
                                 platformLocaleTagProvider.overrideWithValue(QStringLiteral("en_US"))});
    TitleParsingSettingsModel model(container, nullptr, {});
    Theme theme;
    theme.setWindowWidth(700);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(blockQml, QUrl(QStringLiteral("qrc:/title_parsing_block_test.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // The window is declared last and so destroyed first, before the engine, theme and model that
    // its bindings use. The cast gives null both when creation fails and when the root is not a
    // window, and the next check then prints the component's error.
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
        {{QStringLiteral("appTheme"), QVariant::fromValue(&theme)},
         {QStringLiteral("blockModel"), QVariant::fromValue(&model)}})));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The stored choice need not be in the model right after construction, so the event loop runs
    // until it arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.weekEndsOn() == 6; }));

    const auto shown = [&](const char *name) {
        return testing::findShownItem(window->contentItem(), QString::fromLatin1(name)) != nullptr;
    };
    // The first and the last of the five time slots stand for the whole row of slots, next to the
    // two other controls under the switch.
    const char *const below[] = {"titleParsingSlot0", "titleParsingSlot4", "dayFirstSwitch", "weekEndsOnChooser"};
    for (const char *name : below)
        EXPECT_TRUE(shown(name)) << name;
    EXPECT_EQ(testing::findItem(window->contentItem(), QStringLiteral("titleParsingSlot4"))->property("subtitle").toString(),
              QStringLiteral("17:00"));

    model.toggleEnabled();
    // A wait of zero handles the pending events but leaves no time for an animation, so items that
    // faded out slowly would still be found and fail the check.
    QTest::qWait(0);
    for (const char *name : below)
        EXPECT_FALSE(shown(name)) << name;
    // The switch itself has to stay, or parsing could not be turned on again.
    EXPECT_TRUE(shown("titleParsingSwitch"));

    model.toggleEnabled();
    QTest::qWait(0);
    for (const char *name : below)
        EXPECT_TRUE(shown(name)) << name;
    // Hiding the chooser must not reset the choice behind it.
    EXPECT_EQ(model.weekEndsOn(), 6);
    setUses24HourClockSource({});
}

} // namespace
} // namespace quellory
