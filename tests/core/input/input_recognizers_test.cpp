#include "core/input/editor_scrollbar_thumb_recognizer.h"
#include "core/input/modifier_click_recognizer.h"
#include "core/input/selection_modifiers.h"

#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace quellory;

namespace {

using Set = SelectionModifierSet;
constexpr auto control = SelectionModifier::control;
constexpr auto meta = SelectionModifier::meta;
constexpr auto shift = SelectionModifier::shift;

QMouseEvent pressEvent(Qt::MouseButton button, Qt::MouseButtons buttons, QPointF position = {10, 10})
{
    return QMouseEvent(QEvent::MouseButtonPress, position, position, button, buttons, Qt::NoModifier);
}

// A shown offscreen window whose content holds the item under test over its whole area.
class RecognizerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window.resize(200, 200);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    template <typename Item> Item *place(Item *item)
    {
        item->setParent(m_window.contentItem()); // owned by the window's content
        item->setParentItem(m_window.contentItem());
        item->setSize(QSizeF(200, 200));
        return item;
    }

    QQuickWindow m_window;
};

} // namespace

// ---- Held modifiers

TEST(HeldSelectionModifiers, ControlMetaAndShiftCountAltDoesNot)
{
    const struct {
        Qt::KeyboardModifiers modifiers;
        Set expected;
    } cases[] = {
        {Qt::NoModifier, {}},
        {Qt::AltModifier, {}},
        {Qt::KeypadModifier, {}},
        {Qt::ControlModifier, {control}},
        {Qt::MetaModifier, {meta}},
        {Qt::ShiftModifier | Qt::AltModifier, {shift}},
        {Qt::ControlModifier | Qt::ShiftModifier, {control, shift}},
        {Qt::ControlModifier | Qt::MetaModifier | Qt::ShiftModifier, {control, meta, shift}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(selectionModifiersFrom(c.modifiers), c.expected) << c.modifiers.toInt();
}

// ---- Modifier click

TEST(ModifierClickRecognizerPress, AcceptsOnlyAPrimaryPressWithAModifierAndNoTextFocus)
{
    const struct {
        const char *label;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers keys;
        bool textFocus;
        bool accepted;
    } cases[] = {
        {"shift click", Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier, false, true},
        {"control and shift", Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, false,
         true},
        {"no modifier", Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, false, false},
        {"only alt", Qt::LeftButton, Qt::LeftButton, Qt::AltModifier, false, false},
        {"shift while a text field has focus", Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier, true,
         false},
        {"secondary button", Qt::RightButton, Qt::RightButton, Qt::ControlModifier, false, false},
        {"middle button", Qt::MiddleButton, Qt::MiddleButton, Qt::ControlModifier, false, false},
        {"primary with another button held", Qt::LeftButton, Qt::LeftButton | Qt::RightButton,
         Qt::ControlModifier, false, false},
    };
    for (const auto &c : cases) {
        ModifierClickRecognizer recognizer;
        recognizer.setClickHandler([](const Set &) {});
        recognizer.setKeyboardState([&] { return c.keys; });
        recognizer.setTextInputFocus([&] { return c.textFocus; });
        EXPECT_EQ(recognizer.acceptsPress(pressEvent(c.button, c.buttons)), c.accepted) << c.label;
    }
}

TEST(ModifierClickRecognizerPress, AnAcceptedPressReplacesTheStoredSetARefusedOneKeepsIt)
{
    ModifierClickRecognizer recognizer;
    recognizer.setClickHandler([](const Set &) {});
    EXPECT_EQ(recognizer.pressModifiers(), Set{}) << "a new recognizer starts empty";

    Qt::KeyboardModifiers keys = Qt::ControlModifier | Qt::ShiftModifier;
    recognizer.setKeyboardState([&] { return keys; });
    recognizer.setTextInputFocus([] { return false; });
    ASSERT_TRUE(recognizer.acceptsPress(pressEvent(Qt::LeftButton, Qt::LeftButton)));
    EXPECT_EQ(recognizer.pressModifiers(), (Set{control, shift}));

    keys = Qt::MetaModifier;
    EXPECT_FALSE(recognizer.acceptsPress(pressEvent(Qt::RightButton, Qt::RightButton)));
    EXPECT_EQ(recognizer.pressModifiers(), (Set{control, shift}));

    // The tap check comes last: without a handler the set is stored but the press refused.
    recognizer.setClickHandler({});
    EXPECT_FALSE(recognizer.acceptsPress(pressEvent(Qt::LeftButton, Qt::LeftButton)));
    EXPECT_EQ(recognizer.pressModifiers(), Set{meta});
}

TEST_F(RecognizerWindow, AModifierClickReportsTheSetHeldAtThePress)
{
    auto *recognizer = place(new ModifierClickRecognizer);
    std::vector<Set> clicks;
    recognizer->setClickHandler([&](const Set &held) { clicks.push_back(held); });

    // The real keyboard state: what the window system reported with the last input event.
    QTest::mousePress(&m_window, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, QPoint(50, 50));
    QTest::mouseRelease(&m_window, Qt::LeftButton, Qt::NoModifier, QPoint(52, 50));
    QTest::mouseClick(&m_window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseClick(&m_window, Qt::LeftButton, Qt::MetaModifier, QPoint(60, 60));

    EXPECT_EQ(clicks, (std::vector<Set>{{control, shift}, {meta}}));
}

TEST_F(RecognizerWindow, ARefusedPressIsLeftToTheItemBeneath)
{
    auto *beneath = place(new ModifierClickRecognizer);
    int beneathClicks = 0;
    beneath->setClickHandler([&](const Set &) { ++beneathClicks; });
    beneath->setTextInputFocus([] { return false; });
    auto *recognizer = place(new ModifierClickRecognizer);
    int clicks = 0;
    recognizer->setClickHandler([&](const Set &) { ++clicks; });
    bool textFocus = true;
    recognizer->setTextInputFocus([&] { return textFocus; });

    QTest::mouseClick(&m_window, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 50));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(beneathClicks, 1);

    textFocus = false;
    QTest::mouseClick(&m_window, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 50));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(beneathClicks, 1);
}

TEST_F(RecognizerWindow, TextInputFocusFollowsTheFocusedItemAndItsAncestors)
{
    QQmlEngine engine;
    const struct {
        const char *label;
        const char *qml;
        bool expected;
    } cases[] = {
        {"text input", "import QtQuick\nTextInput { focus: true }", true},
        {"read-only text edit", "import QtQuick\nTextEdit { readOnly: true; focus: true }", true},
        {"inside a text input", "import QtQuick\nTextInput { Item { objectName: 'inner'; focus: true } }",
         true},
        {"plain item", "import QtQuick\nItem { focus: true }", false},
        {"text label", "import QtQuick\nText { text: 'x'; focus: true }", false},
    };
    EXPECT_FALSE(textInputHasFocus(nullptr));
    for (const auto &c : cases) {
        QQmlComponent component(&engine);
        component.setData(c.qml, QUrl());
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(item) << c.label << component.errorString().toStdString();
        item->setParentItem(m_window.contentItem());
        QQuickItem *focused = item->findChild<QQuickItem *>(QStringLiteral("inner"));
        (focused ? focused : item.get())->forceActiveFocus();
        EXPECT_EQ(textInputHasFocus(&m_window), c.expected) << c.label;
    }
}

// ---- Editor scrollbar thumb

TEST(EditorScrollbarThumbPress, AcceptsOnlyInsideTheInteractiveAreaWithThePrimaryButton)
{
    EditorScrollbarThumbRecognizer recognizer;
    recognizer.setSize(QSizeF(12, 400));
    // The interactive area: the right 8 px.
    recognizer.setHitTest([](const QMouseEvent &event) { return event.position().x() >= 4; });

    const struct {
        const char *label;
        Qt::MouseButtons buttons;
        QPointF position;
        bool listening;
        bool accepted;
    } cases[] = {
        {"on the thumb", Qt::LeftButton, {8, 100}, true, true},
        {"left of the interactive area", Qt::LeftButton, {2, 100}, true, false},
        {"secondary button on the thumb", Qt::RightButton, {8, 100}, true, false},
        {"nobody listens to the drag", Qt::LeftButton, {8, 100}, false, false},
    };
    for (const auto &c : cases) {
        const auto connection =
            c.listening ? QObject::connect(&recognizer, &EditorScrollbarThumbRecognizer::dragUpdated,
                                           [](QPointF, QPointF) {})
                        : QMetaObject::Connection();
        const auto buttonPressed = c.buttons.testFlag(Qt::RightButton) ? Qt::RightButton : Qt::LeftButton;
        EXPECT_EQ(recognizer.acceptsPress(pressEvent(buttonPressed, c.buttons, c.position)), c.accepted)
            << c.label;
        QObject::disconnect(connection);
    }

    EditorScrollbarThumbRecognizer withoutHitTest;
    QObject::connect(&withoutHitTest, &EditorScrollbarThumbRecognizer::dragEnded, [] {});
    EXPECT_FALSE(withoutHitTest.acceptsPress(pressEvent(Qt::LeftButton, Qt::LeftButton)));
    // A thumb's rectangle as the hit test: the track around it stays with the editor.
    withoutHitTest.setHitArea(QRectF(0, 100, 12, 48));
    EXPECT_TRUE(withoutHitTest.acceptsPress(pressEvent(Qt::LeftButton, Qt::LeftButton, {6, 120})));
    EXPECT_FALSE(withoutHitTest.acceptsPress(pressEvent(Qt::LeftButton, Qt::LeftButton, {6, 20})));
}

TEST_F(RecognizerWindow, AThumbDragReportsItsMovesAndAPressOutsideGoesToTheEditor)
{
    auto *editor = place(new ModifierClickRecognizer); // stands in for the editor beneath
    editor->setKeyboardState([] { return Qt::KeyboardModifiers(Qt::ShiftModifier); });
    editor->setTextInputFocus([] { return false; });
    int editorPresses = 0;
    editor->setClickHandler([&](const Set &) { ++editorPresses; });

    auto *thumb = place(new EditorScrollbarThumbRecognizer);
    thumb->setHitTest([](const QMouseEvent &event) { return event.position().x() >= 180; });
    std::vector<QString> drag;
    QObject::connect(thumb, &EditorScrollbarThumbRecognizer::dragStarted,
                     [&](QPointF p) { drag.push_back(QStringLiteral("start %1").arg(p.y())); });
    QObject::connect(thumb, &EditorScrollbarThumbRecognizer::dragUpdated,
                     [&](QPointF, QPointF d) { drag.push_back(QStringLiteral("move %1").arg(d.y())); });
    QObject::connect(thumb, &EditorScrollbarThumbRecognizer::dragEnded,
                     [&] { drag.push_back(QStringLiteral("end")); });

    QTest::mousePress(&m_window, Qt::LeftButton, Qt::NoModifier, QPoint(190, 20));
    QTest::mouseMove(&m_window, QPoint(190, 50));
    QTest::mouseRelease(&m_window, Qt::LeftButton, Qt::NoModifier, QPoint(190, 50));
    EXPECT_EQ(drag, (std::vector<QString>{"start 20", "move 30", "end"}));

    QTest::mouseClick(&m_window, Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
    EXPECT_EQ(drag.size(), 3u);
    EXPECT_EQ(editorPresses, 1);
}
