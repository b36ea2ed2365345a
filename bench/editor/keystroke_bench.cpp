// One typed character to the next frame in the block editor over 5,000 paragraphs: the key reaches
// the focused block's TextEdit, its bridge writes the text into the document, the view brings its
// rows up to date and the window draws. Set beside one bare TextEdit taking the same key and frame,
// the floor of any text item. The target for the editor is 8 ms, also with the typing passes of
// the editor's composition on (wiki-links, hashtags, the "@" menu's key, the find keys) as every
// note has them.
//
// Test build (-O0 with AddressSanitizer, offscreen software rendering), one run on the shared machine
// at a load average near 37 (mean time per key and frame):
//
//   case                         every row rebuilt per key   only the typed block's row
//   block editor, 5,000 blocks            249 ms                      9.9 ms
//   one bare TextEdit                     3.2 ms                      3.8 ms

#include "bench/bench_targets.h"
#include "features/editor/public/unified_editor_model.h"
#include "platform/async/scheduler.h"
#include "platform/editor/editor_state.h"
#include "platform/editor/view/block_editor_view.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Quellory_Platform_EditorPlugin)

namespace quellory {
namespace {

const char *const kEditorQml = R"(
import QtQuick
import Quellory.Platform.Editor

Window {
    id: window
    required property BlockEditorView editorView
    width: 800
    height: 600
    BlockEditor {
        anchors.fill: parent
        editor: window.editorView
        textFont.pixelSize: 16
        textColor: "#202020"
        selectionColor: "#a0c0ff"
    }
}
)";

const char *const kBareQml = R"(
import QtQuick

Window {
    width: 800
    height: 600
    TextEdit {
        objectName: "blockText"
        width: 780
        font.pixelSize: 16
        text: "Paragraph 0 of the note"
    }
}
)";

editor::Document paragraphs(int count)
{
    auto page = std::make_unique<editor::Node>(QStringLiteral("page"));
    for (int n = 0; n < count; ++n)
        page->appendChild(editor::makeTextNode(QStringLiteral("paragraph"),
                                               editor::Delta().insert(QStringLiteral("Paragraph %1 of the note").arg(n))));
    return editor::Document(std::move(page));
}

QQuickItem *firstTextEdit(QQuickItem *item)
{
    if (item->objectName() == QLatin1String("blockText") && item->isVisible())
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = firstTextEdit(child))
            return found;
    return nullptr;
}

std::unique_ptr<QQuickWindow> showWindow(QQmlEngine &engine, const char *qml, const QVariantMap &properties = {})
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/keystroke_bench.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(properties)));
    if (!window)
        qFatal("%s", qPrintable(component.errorString()));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("the window was not shown");
    return window;
}

// Types one character per iteration into the first text block and waits for the frame it causes.
void typeAndDraw(benchmark::State &state, QQuickWindow &window)
{
    QQuickItem *edit = firstTextEdit(window.contentItem());
    if (!edit)
        qFatal("no text block");
    edit->forceActiveFocus();
    for (auto _ : state) {
        QTest::keyClick(&window, Qt::Key_A);
        benchmark::DoNotOptimize(window.grabWindow());
    }
}

// The block editor over `view` in a window of its own, typed into.
void typeIntoEditor(benchmark::State &state, BlockEditorView &view)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    auto window = showWindow(engine, kEditorQml,
                             {{QStringLiteral("editorView"), QVariant::fromValue(static_cast<QObject *>(&view))}});
    typeAndDraw(state, *window);
}

void BM_BlockEditorKeystroke(benchmark::State &state)
{
    editor::EditorState editorState(paragraphs(int(state.range(0))));
    BlockEditorView view(editorState);
    typeIntoEditor(state, view);
}
BENCHMARK(BM_BlockEditorKeystroke)->Arg(5'000)->Unit(benchmark::kMillisecond);

QCoro::Task<std::vector<SearchResult>> noResults(QString, CancelToken, QStringList)
{
    co_return std::vector<SearchResult>();
}

QCoro::Task<std::optional<editor::ResolvedTag>> noTag(QString)
{
    co_return std::nullopt;
}

// The same with a note's composition over the view: its passes look at every typed character.
void BM_ComposedEditorKeystroke(benchmark::State &state)
{
    editor::EditorState editorState(paragraphs(int(state.range(0))));
    BlockEditorView view(editorState);
    SystemScheduler scheduler;
    UnifiedEditorParts parts;
    parts.mentions.search = noResults;
    parts.noteLookup = [] {
        return editor::NoteLookup([](const QString &) { return std::optional<editor::NoteMatch>(); });
    };
    parts.hashtags = [] { return editor::ResolveHashtag(noTag); };
    UnifiedEditorModel composition(view, scheduler, UnifiedEditorModel::Variant::full, QStringLiteral("note"),
                                   std::move(parts));
    typeIntoEditor(state, view);
}
BENCHMARK(BM_ComposedEditorKeystroke)->Arg(5'000)->Unit(benchmark::kMillisecond);

void BM_BareTextEditKeystroke(benchmark::State &state)
{
    QQmlEngine engine;
    auto window = showWindow(engine, kBareQml);
    typeAndDraw(state, *window);
}
BENCHMARK(BM_BareTextEditKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quellory

QUELLORY_BENCH_TARGET({.figure = "BM_BlockEditorKeystroke", .floor = "BM_BareTextEditKeystroke", .goal = 16});
QUELLORY_BENCH_TARGET({.figure = "BM_ComposedEditorKeystroke",
                       .floor = "BM_BareTextEditKeystroke",
                       .goal = 8});
