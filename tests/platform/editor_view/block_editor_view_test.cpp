// The editor's view in an offscreen window, driven by keys: typing goes into the document, a
// selection runs across blocks and typing replaces it, Enter and Backspace split and join blocks,
// undo restores what the TextEdits show, and an embed is one caret step.
#include "platform/editor/view/block_editor_view.h"
#include "platform/editor/view/block_text_bridge.h"

#include "platform/editor/editor_state.h"
#include "tests/support/qml_items.h"

#include <QDir>
#include <QFont>
#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTest>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(Quellory_Platform_EditorPlugin)

namespace quellory {
namespace {

using editor::Delta;
using editor::Document;
using editor::Node;

const char *const kQml = R"(
import QtQuick
import Quellory.Platform.Editor

Window {
    id: window
    required property BlockEditorView editorView
    width: 480
    height: 320
    color: "white"
    BlockEditor {
        objectName: "blockEditor"
        anchors.fill: parent
        anchors.margins: 8
        editor: window.editorView
        textFont.pixelSize: 16
        textColor: "#202020"
        selectionColor: "#a0c0ff"
    }
}
)";

Document paragraphs(std::initializer_list<QString> texts)
{
    auto page = std::make_unique<Node>(QStringLiteral("page"));
    for (const QString &text : texts)
        page->appendChild(editor::makeTextNode(QStringLiteral("paragraph"), Delta().insert(text)));
    return Document(std::move(page));
}

QStringList blockTexts(const editor::EditorState &state)
{
    QStringList texts;
    for (const auto &block : state.document().root().children())
        texts << block->delta().plainText();
    return texts;
}

class EditorWindow {
public:
    explicit EditorWindow(Document document) : state(std::move(document)), view(state)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(kQml, QUrl(QStringLiteral("qrc:/editor_view_test.qml")));
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("editorView"), QVariant::fromValue(static_cast<QObject *>(&view))}})));
        EXPECT_TRUE(window) << component.errorString().toStdString();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The TextEdits in row order.
    QList<QQuickItem *> edits() const
    {
        QList<QQuickItem *> found;
        collect(window->contentItem(), found);
        std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
        });
        return found;
    }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (QQuickItem *edit : edits())
            texts << edit->property("text").toString();
        return texts;
    }

    void clickEnd(QQuickItem *edit)
    {
        const QPointF inside = edit->mapToScene({edit->width() - 2, edit->height() / 2});
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, inside.toPoint());
        edit->setProperty("cursorPosition", edit->property("length"));
    }

    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(window.get(), key, modifiers); }

    void screenshot(const QString &name)
    {
        const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(window->grabWindow().save(dir + QLatin1Char('/') + name));
    }

    editor::EditorState state;
    BlockEditorView view;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;

private:
    static void collect(QQuickItem *item, QList<QQuickItem *> &found)
    {
        if (item->objectName() == QLatin1String("blockText") && item->isVisible())
            found << item;
        for (QQuickItem *child : item->childItems())
            collect(child, found);
    }
};

TEST(BlockEditorView, ABlockWithoutTextIsDrawnAsARule)
{
    auto page = std::make_unique<Node>(QStringLiteral("page"));
    page->appendChild(editor::makeTextNode(QStringLiteral("paragraph"), Delta().insert(QStringLiteral("Above"))));
    page->appendChild(std::make_unique<Node>(QStringLiteral("divider")));
    page->appendChild(editor::makeTextNode(QStringLiteral("paragraph"), Delta().insert(QStringLiteral("Below"))));
    EditorWindow window{Document(std::move(page))};
    ASSERT_TRUE(window.window);
    QList<QQuickItem *> rules;
    const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        if (item->objectName() == QLatin1String("blockRule") && item->isVisible())
            rules << item;
        for (QQuickItem *child : item->childItems())
            collect(child);
    };
    collect(window.window->contentItem());
    ASSERT_EQ(rules.size(), 1) << "only the block without text draws the rule";
    QQuickItem *rule = rules.first();
    EXPECT_GT(rule->width(), 0);
    const QList<QQuickItem *> edits = window.edits();
    ASSERT_EQ(edits.size(), 2);
    const double ruleY = rule->mapToScene({0, 0}).y();
    EXPECT_GT(ruleY, edits[0]->mapToScene({0, 0}).y());
    EXPECT_LT(ruleY, edits[1]->mapToScene({0, 0}).y());
}

// The visible items named `name`, top to bottom.
QList<QQuickItem *> shownItemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        if (item->objectName() == name)
            found << item;
        for (QQuickItem *child : item->childItems())
            collect(child);
    };
    collect(root);
    std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
    });
    return found;
}

QStringList shownMarkers(const EditorWindow &window)
{
    QStringList markers;
    for (QQuickItem *marker : shownItemsNamed(window.window->contentItem(), QStringLiteral("listMarker")))
        markers << marker->property("text").toString();
    return markers;
}

Document listsDocument()
{
    auto page = std::make_unique<Node>(QStringLiteral("page"));
    const auto block = [](const char *type, const char *text, Json data = Json::object()) {
        return editor::makeTextNode(QString::fromLatin1(type), Delta().insert(QString::fromLatin1(text)), std::move(data));
    };
    page->appendChild(block("bulleted_list", "apples"));
    auto pears = block("bulleted_list", "pears");
    pears->appendChild(block("bulleted_list", "green"));
    page->appendChild(std::move(pears));
    page->appendChild(block("numbered_list", "third", Json{{"number", 3}}));
    page->appendChild(block("numbered_list", "fourth"));
    page->appendChild(block("paragraph", "between"));
    page->appendChild(block("numbered_list", "again"));
    page->appendChild(block("todo_list", "call", Json{{"checked", false}}));
    page->appendChild(block("quote", "said"));
    return Document(std::move(page));
}

TEST(BlockEditorView, ListItemsShowTheirMarkersAndATickedToDoIsStruckThrough)
{
    EditorWindow window(listsDocument());
    ASSERT_TRUE(window.window);
    // Bullets change with the nesting; a run of numbers counts on from its first item's number and
    // a new run starts again at 1.
    EXPECT_EQ(shownMarkers(window), (QStringList{"•", "•", "◦", "3.", "4.", "1."}));
    const QList<QQuickItem *> edits = window.edits();
    ASSERT_EQ(edits.size(), 9);
    EXPECT_GT(edits[0]->x(), edits[5]->x()) << "a list item's text starts after its marker";
    EXPECT_EQ(shownItemsNamed(window.window->contentItem(), QStringLiteral("quoteBar")).size(), 1);

    // Renumbering the first item renumbers the items after it.
    editor::Transaction renumber = window.state.transaction();
    renumber.updateNodeData({2}, Json{{"number", 7}});
    window.state.apply(renumber);
    QTRY_COMPARE(shownMarkers(window), (QStringList{"•", "•", "◦", "7.", "8.", "1."}));

    const QList<QQuickItem *> boxes = shownItemsNamed(window.window->contentItem(), QStringLiteral("todoCheckBox"));
    ASSERT_EQ(boxes.size(), 1);
    QQuickItem *todoText = window.edits()[7];
    const QPoint inBox = boxes.first()->mapToScene({14, 14}).toPoint();
    QTest::mouseClick(window.window.get(), Qt::LeftButton, {}, inBox);
    EXPECT_TRUE(window.state.document().nodeAt({6})->data().at("checked").get<bool>());
    QTRY_VERIFY(todoText->property("font").value<QFont>().strikeOut());
    EXPECT_LT(todoText->opacity(), 1.0);

    // Undo takes the tick back; a read-only view leaves the box alone.
    window.view.undo();
    EXPECT_FALSE(window.state.document().nodeAt({6})->data().at("checked").get<bool>());
    window.view.setReadOnly(true);
    QTest::mouseClick(window.window.get(), Qt::LeftButton, {}, inBox);
    EXPECT_FALSE(window.state.document().nodeAt({6})->data().at("checked").get<bool>());
    EXPECT_FALSE(window.view.toggleChecked(window.view.keyAt(7)));
}

Document toggleDocument()
{
    auto page = std::make_unique<Node>(QStringLiteral("page"));
    const auto toggle = [](const char *text) {
        return editor::makeTextNode(QStringLiteral("toggle_list"), Delta().insert(QString::fromLatin1(text)),
                                    Json{{"collapsed", true}});
    };
    auto steps = toggle("Steps");
    steps->appendChild(editor::makeTextNode(QStringLiteral("paragraph"), Delta().insert(QStringLiteral("one"))));
    auto inner = toggle("inner");
    inner->appendChild(editor::makeTextNode(QStringLiteral("paragraph"), Delta().insert(QStringLiteral("deep"))));
    steps->appendChild(std::move(inner));
    page->appendChild(std::move(steps));
    page->appendChild(editor::makeTextNode(QStringLiteral("paragraph"), Delta().insert(QStringLiteral("after"))));
    return Document(std::move(page));
}

bool storedCollapsed(const editor::EditorState &state, const editor::NodePath &path)
{
    return state.document().nodeAt(path)->data().at("collapsed").get<bool>();
}

TEST(BlockEditorView, AToggleListHidesItsBlocksUntilOpenedAndOpeningStaysOutOfUndo)
{
    EditorWindow window(toggleDocument());
    ASSERT_TRUE(window.window);
    QTRY_COMPARE(window.shownTexts(), (QStringList{"Steps", "after"}));

    // A text edit, then opening the toggle: undo takes back the edit and leaves the toggle open.
    window.state.updateSelection(editor::Selection::collapsed({1}, 5));
    window.view.insertText(QStringLiteral("!"));
    QQuickItem *arrow = shownItemsNamed(window.window->contentItem(), QStringLiteral("toggleArrow")).first();
    QTest::mouseClick(window.window.get(), Qt::LeftButton, {}, arrow->mapToScene({14, 11}).toPoint());
    EXPECT_FALSE(storedCollapsed(window.state, {0}));
    QTRY_COMPARE(window.shownTexts(), (QStringList{"Steps", "one", "inner", "after!"}));
    EXPECT_EQ(shownItemsNamed(window.window->contentItem(), QStringLiteral("toggleRail")).size(), 2);
    window.view.undo();
    EXPECT_FALSE(storedCollapsed(window.state, {0}));
    QTRY_COMPARE(window.shownTexts(), (QStringList{"Steps", "one", "inner", "after"}));

    // The caret landing two toggles down opens both at once.
    window.view.flipToggle(window.view.keyAt(0));
    ASSERT_TRUE(storedCollapsed(window.state, {0}));
    window.state.updateSelection(editor::Selection::collapsed({0, 1, 0}, 2));
    EXPECT_FALSE(storedCollapsed(window.state, {0}));
    EXPECT_FALSE(storedCollapsed(window.state, {0, 1}));
    QTRY_COMPARE(window.shownTexts(), (QStringList{"Steps", "one", "inner", "deep", "after"}));

    // A read-only view opens and closes toggles for itself only.
    window.view.setReadOnly(true);
    window.view.flipToggle(window.view.keyAt(0));
    EXPECT_FALSE(storedCollapsed(window.state, {0}));
    QTRY_COMPARE(window.shownTexts(), (QStringList{"Steps", "after"}));
}

TEST(BlockEditorView, AMarkdownPrefixAndASpaceTurnAParagraphAndEnterEndsAList)
{
    struct Case {
        const char *type;
        const char *text;
        int caret;
        const char *becomes; // the type after the space; the text keeps what followed the prefix
        int level;
    };
    const Case cases[] = {
        {"paragraph", "#Title", 1, "heading", 1},  {"paragraph", "###", 3, "heading", 3},
        {"paragraph", "-milk", 1, "bulleted_list", 0}, {"paragraph", "*", 1, "bulleted_list", 0},
        {"paragraph", "1.", 2, "numbered_list", 0}, {"paragraph", "[]call", 2, "todo_list", 0},
        {"paragraph", "####", 4, "paragraph", 0},  // no level-4 shortcut
        {"paragraph", "a-", 2, "paragraph", 0},    {"heading", "-", 1, "heading", 0},
    };
    for (const Case &c : cases) {
        auto page = std::make_unique<Node>(QStringLiteral("page"));
        page->appendChild(editor::makeTextNode(QString::fromLatin1(c.type), Delta().insert(QString::fromLatin1(c.text))));
        editor::EditorState state{Document(std::move(page))};
        BlockEditorView view(state);
        state.updateSelection(editor::Selection::collapsed({0}, c.caret));
        const QString key = BlockEditorView::keyOf(*state.document().nodeAt({0}));
        const bool taken = view.handleKey(key, Qt::Key_Space, 0, QStringLiteral(" "), false, c.caret, false, true, true);
        const Node *block = state.document().nodeAt({0});
        SCOPED_TRACE(std::string(c.type) + " " + c.text);
        EXPECT_EQ(taken, QLatin1String(c.becomes) != QLatin1String(c.type));
        EXPECT_EQ(block->type(), QLatin1String(c.becomes));
        if (taken) {
            EXPECT_EQ(block->delta().plainText(), QString::fromLatin1(c.text).mid(c.caret));
            EXPECT_EQ(state.selection(), editor::Selection::collapsed({0}, 0));
        }
        if (c.level > 0 && taken)
            EXPECT_EQ(block->data().at("level").get<int>(), c.level);
    }

    // Enter in an empty list item ends the list; in one with text it makes the next item.
    auto page = std::make_unique<Node>(QStringLiteral("page"));
    page->appendChild(editor::makeTextNode(QStringLiteral("bulleted_list"), Delta().insert(QStringLiteral("milk"))));
    editor::EditorState state{Document(std::move(page))};
    BlockEditorView view(state);
    state.updateSelection(editor::Selection::collapsed({0}, 4));
    ASSERT_TRUE(view.handleKey(view.keyAt(0), Qt::Key_Return, 0, QStringLiteral("\r"), false, 4, false, true, true));
    ASSERT_EQ(state.document().nodeAt({1})->type(), QLatin1String("bulleted_list"));
    ASSERT_TRUE(view.handleKey(view.keyAt(1), Qt::Key_Return, 0, QStringLiteral("\r"), false, 0, false, true, true));
    EXPECT_EQ(state.document().nodeAt({1})->type(), QLatin1String("paragraph"));
    EXPECT_EQ(state.document().root().childCount(), 2);
}

// A Markdown prefix typed in the first block (the list's current row, made again) leaves the caret
// in the new block, so the typing goes on there; the selected letters keep the text's colour.
TEST(BlockEditorView, TheFirstBlockTurnedIntoAHeadingKeepsTheCaret)
{
    for (const char *prefix : {"# ", "- ", "[] "}) {
        SCOPED_TRACE(prefix);
        EditorWindow window(paragraphs({""}));
        window.edits()[0]->forceActiveFocus();
        window.type(QString::fromLatin1(prefix) + QStringLiteral("Goals"));
        EXPECT_EQ(blockTexts(window.state), (QStringList{"Goals"}));
        QTRY_COMPARE(window.shownTexts(), (QStringList{"Goals"}));
        QTRY_VERIFY(window.edits()[0]->hasActiveFocus());
        EXPECT_EQ(window.edits()[0]->property("selectedTextColor").value<QColor>(),
                  window.edits()[0]->property("color").value<QColor>());
    }
}

TEST(BlockEditorView, TypingGoesIntoTheDocumentAndUndoComesBack)
{
    EditorWindow window(paragraphs({"one", "two", "three"}));
    ASSERT_EQ(window.shownTexts(), (QStringList{"one", "two", "three"}));
    window.clickEnd(window.edits()[0]);
    window.type("!");
    EXPECT_EQ(blockTexts(window.state), (QStringList{"one!", "two", "three"}));
    EXPECT_EQ(window.state.selection(), editor::Selection::collapsed({0}, 4));

    // Enter splits at the caret; Backspace at the start of the new block joins it again.
    window.edits()[1]->forceActiveFocus();
    window.edits()[1]->setProperty("cursorPosition", 1);
    window.key(Qt::Key_Return);
    EXPECT_EQ(blockTexts(window.state), (QStringList{"one!", "t", "wo", "three"}));
    QTRY_COMPARE(window.shownTexts(), (QStringList{"one!", "t", "wo", "three"}));
    QTRY_VERIFY(window.edits()[2]->hasActiveFocus());
    window.key(Qt::Key_Backspace);
    EXPECT_EQ(blockTexts(window.state), (QStringList{"one!", "two", "three"}));
    QTRY_COMPARE(window.shownTexts(), (QStringList{"one!", "two", "three"}));

    // Each step undoes in turn, and the TextEdits follow the document.
    window.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(blockTexts(window.state), (QStringList{"one!", "t", "wo", "three"}));
    window.key(Qt::Key_Z, Qt::ControlModifier);
    window.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(blockTexts(window.state), (QStringList{"one", "two", "three"}));
    QTRY_COMPARE(window.shownTexts(), (QStringList{"one", "two", "three"}));
}

// An input method's preedit shows in the block without reaching the document; the engine hears when
// the composition starts and ends, and the committed text lands in the block.
TEST(BlockEditorView, AnInputMethodCompositionStartsAndEnds)
{
    EditorWindow window(paragraphs({"ab"}));
    QStringList heard;
    QObject::connect(&window.state, &editor::EditorState::compositionStarted, [&] { heard << "started"; });
    QObject::connect(&window.state, &editor::EditorState::compositionEnded, [&] { heard << "ended"; });
    window.clickEnd(window.edits()[0]);

    QInputMethodEvent composing(QStringLiteral("ni"), {});
    QCoreApplication::sendEvent(window.edits()[0], &composing);
    EXPECT_TRUE(window.state.isComposing());
    EXPECT_EQ(blockTexts(window.state), (QStringList{"ab"}));

    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("你"));
    QCoreApplication::sendEvent(window.edits()[0], &committed);
    EXPECT_FALSE(window.state.isComposing());
    EXPECT_EQ(heard, (QStringList{"started", "ended"}));
    EXPECT_EQ(blockTexts(window.state), (QStringList{"ab你"}));
}

TEST(BlockEditorView, ASelectionRunsAcrossBlocks)
{
    EditorWindow window(paragraphs({"one", "two", "three"}));
    window.clickEnd(window.edits()[0]);
    window.edits()[0]->setProperty("cursorPosition", 1);
    // Shift and Down at the last line carry the selection into the next blocks.
    window.key(Qt::Key_Down, Qt::ShiftModifier);
    window.key(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_TRUE(window.view.crossBlockSelection());
    EXPECT_EQ(window.state.selection(), (editor::Selection{{{0}, 1}, {{2}, 1}}));
    const QList<QQuickItem *> edits = window.edits();
    EXPECT_EQ(edits[0]->property("selectedText").toString(), "ne");
    EXPECT_EQ(edits[1]->property("selectedText").toString(), "two");
    EXPECT_EQ(edits[2]->property("selectedText").toString(), "t");
    window.screenshot(QStringLiteral("editor_cross_block_selection.png"));

    // Typing replaces the whole selection, in one step.
    window.type("X");
    EXPECT_EQ(blockTexts(window.state), (QStringList{"oXhree"}));
    QTRY_COMPARE(window.shownTexts(), (QStringList{"oXhree"}));
    window.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(blockTexts(window.state), (QStringList{"one", "two", "three"}));
    QTRY_COMPARE(window.shownTexts(), (QStringList{"one", "two", "three"}));
}

TEST(BlockEditorView, AnEmbedIsOneCaretStep)
{
    // The application's rule: text typed beside an embed never takes the embed over.
    editor::EditorState::setTypedTextAttributeRule([](const Delta &text, qsizetype caret) {
        Json attributes = editor::EditorState::defaultTypedTextAttributes(text, caret);
        if (attributes.is_object())
            attributes.erase("mention");
        return attributes.is_object() && attributes.empty() ? Json() : attributes;
    });
    auto page = std::make_unique<Node>(QStringLiteral("page"));
    page->appendChild(editor::makeTextNode(
        QStringLiteral("paragraph"),
        Delta().insert("ask ").insert(QString(QChar(editor::kEmbedCharacter)),
                                      parseJson(std::string_view(R"({"mention":{"id":"p1","name":"Ann"}})"))).insert(" now")));
    EditorWindow window{Document(std::move(page))};
    QQuickItem *edit = window.edits()[0];
    window.clickEnd(edit);
    edit->setProperty("cursorPosition", 5); // just after the chip
    window.key(Qt::Key_Left);
    EXPECT_EQ(edit->property("cursorPosition").toInt(), 4);
    window.key(Qt::Key_Right);
    window.type("!");
    // The typed text does not become part of the mention.
    EXPECT_EQ(dumpJsonUtf8(window.state.document().nodeAt({0})->delta().toJson()),
              R"([{"insert":"ask "},{"insert":"￼","attributes":{"mention":{"id":"p1","name":"Ann"}}},{"insert":"! now"}])");
    window.screenshot(QStringLiteral("editor_embed_chip.png"));
    editor::EditorState::setTypedTextAttributeRule(nullptr);
}

} // namespace
} // namespace quellory

namespace quellory {
namespace {

// The application's commands go in front of the standard ones and win the keys they take.
TEST(BlockEditorView, KeyCommandsRunInOrder)
{
    editor::EditorState state(paragraphs({"ab"}));
    BlockEditorView view(state);
    const QString key = BlockEditorView::keyOf(*state.document().nodeAt({0}));
    state.updateSelection(editor::Selection::collapsed({0}, 2));
    state.insertTextAtSelection("c");

    QStringList ran;
    std::vector<EditorKeyCommand> commands{{QStringLiteral("own undo"), QStringLiteral("ctrl+z"),
                                            [&ran](BlockEditorView &, const EditorKeyEvent &event) {
                                                if (!event.control() || event.key != Qt::Key_Z)
                                                    return false;
                                                ran << QStringLiteral("own undo");
                                                return true;
                                            }}};
    for (auto &standard : standardEditorKeyCommands())
        commands.push_back(std::move(standard));
    view.setCommands(std::move(commands));

    EXPECT_TRUE(view.handleKey(key, Qt::Key_Z, Qt::ControlModifier, {}, false, 3, false, true, true));
    EXPECT_EQ(ran, QStringList{"own undo"});
    EXPECT_EQ(blockTexts(state), QStringList{"abc"});
    // Keys no command takes are left to the TextEdit.
    EXPECT_FALSE(view.handleKey(key, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"), false, 3, false, true, true));
    EXPECT_FALSE(view.handleKey(key, Qt::Key_Down, Qt::NoModifier, {}, false, 3, false, true, true)); // no block below
    // Read-only: nothing changes the document.
    view.setReadOnly(true);
    EXPECT_FALSE(view.handleKey(key, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), false, 1, false, true, true));
    EXPECT_EQ(blockTexts(state), QStringList{"abc"});
}

} // namespace
} // namespace quellory

namespace quellory {
namespace {

// A change of attributes alone (bold on selected text) is drawn in the TextEdit, which keeps its
// selection.
TEST(BlockEditorView, AnAttributeChangeRedrawsTheTextAndKeepsItsSelection)
{
    EditorWindow window(paragraphs({"one two"}));
    QQuickItem *edit = window.edits()[0];
    edit->forceActiveFocus();
    QMetaObject::invokeMethod(edit, "select", Q_ARG(int, 0), Q_ARG(int, 3));
    editor::Transaction transaction = window.state.transaction();
    transaction.formatText({0}, 0, 3, Json{{"bold", true}});
    window.state.apply(transaction);
    const auto *document = edit->property("textDocument").value<QQuickTextDocument *>()->textDocument();
    const auto weightAt = [&](int position) {
        QTextCursor cursor(const_cast<QTextDocument *>(document));
        cursor.setPosition(position);
        return cursor.charFormat().fontWeight();
    };
    EXPECT_EQ(weightAt(2), int(QFont::Bold));
    EXPECT_NE(weightAt(6), int(QFont::Bold));
    EXPECT_EQ(edit->property("selectionStart").toInt(), 0);
    EXPECT_EQ(edit->property("selectionEnd").toInt(), 3);
    EXPECT_EQ(edit->property("text").toString(), QStringLiteral("one two"));
}

// Stored run colours are drawn: the stored "0x" ARGB form with its alpha, and both "#" forms;
// text that is no colour draws nothing.
TEST(BlockTextBridge, DrawsStoredTextAndHighlightColours)
{
    const struct {
        const char *key;
        const char *stored;
        std::optional<QColor> drawn;
    } cases[] = {
        {"bg_color", "0x59e2725b", QColor::fromRgba(0x59e2725bu)},
        {"font_color", "0xfff3ecde", QColor::fromRgba(0xfff3ecdeu)},
        {"font_color", "#1c1a19", QColor::fromRgba(0xff1c1a19u)},
        {"bg_color", "#80e2725b", QColor::fromRgba(0x80e2725bu)},
        {"font_color", "red", std::nullopt},
        {"bg_color", "0xe2725b", std::nullopt},
    };
    for (const auto &c : cases) {
        const QTextCharFormat format = BlockTextBridge::formatFor(Json{{c.key, c.stored}});
        const bool background = std::string_view(c.key) == "bg_color";
        const QTextFormat::Property property =
            background ? QTextFormat::BackgroundBrush : QTextFormat::ForegroundBrush;
        EXPECT_EQ(format.hasProperty(property), c.drawn.has_value()) << c.stored;
        if (c.drawn)
            EXPECT_EQ((background ? format.background() : format.foreground()).color().rgba(),
                      c.drawn->rgba())
                << c.stored;
    }
    EXPECT_EQ(BlockTextBridge::formatFor(Json{{"bg_color", "0x59e2725b"}}).background().color().alpha(), 89);
}

// The link card's "Remove link" unlinks the whole stretch it names in one undo step, never in a
// read-only view; the rows inside a table know it; a chip whose look is struck takes no click.
TEST(BlockEditorView, LinksAreRemovedWholeAndStruckChipsTakeNoClick)
{
    auto page = std::make_unique<Node>(QStringLiteral("page"));
    const Json link = parseJson(std::string_view(R"({"href":"https://a.example"})"));
    const Json bold = parseJson(std::string_view(R"({"href":"https://a.example","bold":true})"));
    page->appendChild(editor::makeTextNode(
        QStringLiteral("paragraph"),
        Delta()
            .insert("see ")
            .insert("the ", link)
            .insert("site", bold)
            .insert(QString(QChar(editor::kEmbedCharacter)),
                    parseJson(std::string_view(R"({"mention":{"id":"p1","type":"person","name":"Ann"}})")))));
    page->appendChild(editor::makeTableNode(1, 1));
    editor::EditorState state{Document(std::move(page))};
    BlockEditorView view(state);
    const QString key = view.keyAt(0);
    EXPECT_EQ(view.linkAt(key, 9), (QVariantList{4, 8, QStringLiteral("https://a.example")}));

    view.setReadOnly(true);
    EXPECT_FALSE(view.removeLink(key, 4, 8));
    view.setReadOnly(false);
    EXPECT_FALSE(view.removeLink(key, 4, 99)) << "past the text";
    ASSERT_TRUE(view.removeLink(key, 4, 8));
    EXPECT_EQ(dumpJsonUtf8(state.document().nodeAt({0})->delta().slice(0, 12).toJson()),
              R"([{"insert":"see the "},{"insert":"site","attributes":{"bold":true}}])");
    state.undo();
    EXPECT_EQ(view.linkAt(key, 5).size(), 3) << "one step";

    EXPECT_FALSE(view.insideTable(key));
    EXPECT_FALSE(view.insideTable(view.keyAt(1))) << "the table itself";
    EXPECT_TRUE(view.insideTable(view.keyAt(2))) << "its cell";
    EXPECT_TRUE(view.insideTable(view.keyAt(3))) << "the cell's text";

    int taps = 0;
    view.setEmbedTap([&](const Json &) { return ++taps > 0; });
    bool struck = false;
    view.setEmbedLooks([&](const Json &) { return std::optional(EmbedLook{"@Ann", struck, "person: Ann"}); });
    EXPECT_TRUE(view.tapEmbed(key, 12));
    EXPECT_EQ(view.embedDescription(key, 12), QStringLiteral("person: Ann"));
    EXPECT_EQ(view.embedDescription(key, 0), QString()) << "no embed there";
    struck = true;
    EXPECT_FALSE(view.tapEmbed(key, 12));
    EXPECT_EQ(taps, 1);
}

} // namespace
} // namespace quellory
