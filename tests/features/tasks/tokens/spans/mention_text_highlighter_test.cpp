/*
 * Drives a MentionTextHighlighter over text documents and reads back what it painted as plain
 * FormatRun values. runsOf takes the formats from the first block's layout, so the tests see
 * painting only and not the document's own content. Tokens and highlight ranges are set in
 * document positions and are not moved when the text changes, which is how the tests reach the
 * case of a token that no longer matches its text. The last test goes through a QML TextEdit
 * instead of the setters.
 */
#include "ui/mentions/mention_text_highlighter.h"

#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Pulls the static QML plugin into the executable. Without the reference the linker may drop it,
// and the import of Quellory.Tasks.Tokens in the inline QML below would fail.
Q_IMPORT_QML_PLUGIN(Quellory_Tasks_TokensPlugin)

namespace quellory {
namespace {

struct FormatRun {
    int start;
    int length;
    bool tinted; // a chip background
    int weight;

    bool operator==(const FormatRun &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints runs such as
// "[5+4 tinted w500]" instead of raw bytes.
void PrintTo(const FormatRun &run, std::ostream *out)
{
    *out << '[' << run.start << '+' << run.length << (run.tinted ? " tinted" : "") << " w" << run.weight << ']';
}

// The formats the highlighter put on the first block.
std::vector<FormatRun> runsOf(const QTextDocument &document)
{
    std::vector<FormatRun> runs;
    // Range starts count from the beginning of the block, which equals the document position only
    // because this is the first block.
    for (const QTextLayout::FormatRange &range : document.firstBlock().layout()->formats())
        runs.push_back({range.start, range.length, range.format.hasProperty(QTextFormat::BackgroundBrush),
                        range.format.fontWeight()});
    return runs;
}

TitleTokenSpan ann()
{
    // The half-open range 5..9 covers "@Ann" in "Call @Ann today": the trigger plus three letters.
    return {QStringLiteral("p1"), QStringLiteral("person"), QStringLiteral("Ann"), 5, 9, TokenTrigger::at};
}

TEST(MentionTextHighlighter, PaintsTheDocumentAndFollowsItsEdits)
{
    QTextDocument document(QStringLiteral("Call @Ann today"));
    document.documentLayout(); // as a field's document has: edits are reported once there is one
    MentionTextHighlighter highlighter;
    highlighter.setTextDocument(&document);
    EXPECT_TRUE(runsOf(document).empty());

    highlighter.setTokens({ann()});
    EXPECT_EQ(runsOf(document), (std::vector<FormatRun>{{5, 4, true, QFont::Medium}}));

    // The range runs far past the text, which has 15 units, so the painted run is cut to 15 - 10 =
    // 5.
    highlighter.setHighlightRanges({{10, 40, QColor(Qt::red), {}}});
    EXPECT_EQ(runsOf(document), (std::vector<FormatRun>{{5, 4, true, QFont::Medium}, {10, 5, false, QFont::Medium}}));

    // The user deletes the "A": the token no longer holds its text, only the highlight is left.
    QTextCursor cursor(&document);
    // Position 6 lies between "@" and "A". The text shrinks to 14 units, so the unmoved range
    // 10..40 now paints 4.
    cursor.setPosition(6);
    cursor.deleteChar();
    EXPECT_EQ(runsOf(document), (std::vector<FormatRun>{{10, 4, false, QFont::Medium}}));

    highlighter.setHighlightRanges({});
    highlighter.setTokens({});
    EXPECT_TRUE(runsOf(document).empty());
}

TEST(MentionTextHighlighter, PaintsEachBlockOfAMultiLineField)
{
    // The second block starts at 11, after ten letters and the line break, so document position 15
    // becomes 4 inside that block.
    QTextDocument document(QStringLiteral("first line\nsee @Ann"));
    MentionTextHighlighter highlighter;
    highlighter.setTextDocument(&document);
    highlighter.setTokens({{QStringLiteral("p1"), QStringLiteral("person"), QStringLiteral("Ann"), 15, 19,
                            TokenTrigger::at}});
    const QTextBlock second = document.firstBlock().next();
    ASSERT_TRUE(second.isValid());
    EXPECT_TRUE(document.firstBlock().layout()->formats().isEmpty());
    ASSERT_EQ(second.layout()->formats().size(), 1);
    EXPECT_EQ(second.layout()->formats().front().start, 4);
    EXPECT_EQ(second.layout()->formats().front().length, 4);
}

TEST(MentionTextHighlighter, PaintsAQuickTextFieldFromQml)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Quellory.Tasks.Tokens
        TextEdit {
            id: field
            property alias painter: painter
            text: "Call @Ann today"
            textFormat: TextEdit.PlainText
            MentionTextHighlighter {
                id: painter
                document: field.textDocument
                ink: "#112233"
                tokens: [{ id: "p1", kind: "person", name: "Ann", trigger: "at", start: 5, end: 9 }]
            }
        })",
                      QUrl());
    std::unique_ptr<QObject> field(component.create());
    ASSERT_TRUE(field) << component.errorString().toStdString();
    // The property alias on the root is what makes the nested highlighter reachable from here.
    auto *painter = field->property("painter").value<MentionTextHighlighter *>();
    ASSERT_NE(painter, nullptr);
    QTextDocument *document = painter->document()->textDocument();
    ASSERT_EQ(runsOf(*document), (std::vector<FormatRun>{{5, 4, true, QFont::Medium}}));
    EXPECT_EQ(document->firstBlock().layout()->formats().front().format.foreground().color(), QColor("#112233"));

    // Typing in front of the mention without moving the token: the token no longer stands there.
    field->setProperty("text", QStringLiteral("xCall @Ann today"));
    // The range 5..9 now covers " @An", since the mention moved to 6..10.
    EXPECT_TRUE(runsOf(*painter->document()->textDocument()).empty());
}

} // namespace
} // namespace quellory
