#include "features/editor/public/document_loading.h"
#include "features/import/core/import_plan.h"
#include "features/import/markdown/markdown_folder.h"

#include "platform/editor/node.h"
#include "platform/json/json.h"

#include <map>
#include <utility>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::Node;

QString dataText(const Node &block, const char *key)
{
    const auto value = block.data().find(key);
    return value != block.data().end() && value->is_string() ? jsonString(*value) : QString();
}

QString cellText(const Node &cell)
{
    return cell.childCount() > 0 ? cell.childAt(0)->delta().plainText() : QString();
}

// A block as one line, "type (what its data says): text" with the text's line breaks written "\n",
// its children indented under it; a table as its rows.
void outline(const Node &block, const QString &indent, QStringList &lines)
{
    if (block.type() == u"table") {
        std::map<std::pair<int, int>, QString> cells;
        for (const auto &cell : block.children())
            cells[{int(cell->data().value("rowPosition", 0)), int(cell->data().value("colPosition", 0))}] = cellText(*cell);
        QString row;
        int rowIndex = 0;
        for (const auto &[position, text] : cells) {
            if (position.first != rowIndex) {
                lines << indent + QStringLiteral("table: ") + row;
                row.clear();
                rowIndex = position.first;
            }
            row += QStringLiteral("|") + text;
        }
        lines << indent + QStringLiteral("table: ") + row;
        return;
    }
    QString head = block.type();
    for (const char *key : {"calloutType", "icon", "language"})
        if (const QString value = dataText(block, key); !value.isEmpty())
            head += u' ' + value;
    if (block.data().contains("checked"))
        head += block.data()["checked"].get<bool>() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
    lines << indent + head + QStringLiteral(": ") + block.delta().plainText().replace(u'\n', QStringLiteral("\\n"));
    for (const auto &child : block.children())
        outline(*child, indent + QStringLiteral("  "), lines);
}

// The document the app opens an imported note's body as (the service keeps it as the note's text),
// one block a line.
std::string documentOutline(const QString &body)
{
    const editor::Document document = loadEditorDocument({.plainText = body});
    QStringList lines;
    for (const auto &block : document.root().children())
        outline(*block, QString(), lines);
    return lines.join(u'\n').toStdString();
}

// The vault in the test folder: front matter in its real forms, nested folders, names with spaces
// and non-ASCII letters, callouts holding tables and code, embeds, wiki-links with labels and
// headings, a settings folder, an attachment, a hidden note and a text file.
class MarkdownVaultTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const MarkdownGathering gathering = *gatherMarkdownFolder(QStringLiteral(QUELLORY_MARKDOWN_VAULT));
        EXPECT_EQ(gathering.name, QStringLiteral("vault"));
        EXPECT_TRUE(gathering.skipped.empty());
        plan = new ImportPlan(buildMarkdownPlan(gathering.files, gathering.skipped));
    }
    static void TearDownTestSuite() { delete plan; }

    static const PlanNote &note(const QString &path)
    {
        for (const PlanNote &note : plan->notes)
            if (note.sourcePath == path)
                return note;
        throw std::runtime_error("no note for " + path.toStdString());
    }

    static inline ImportPlan *plan = nullptr;
};

TEST_F(MarkdownVaultTest, EveryMarkdownFileIsANoteWithItsTitleAndTags)
{
    const struct {
        const char *path;
        const char *title;
        QStringList tags;
    } expected[] = {
        {"Broken front matter.md", "Broken front matter", {}},
        {"Daily/2024-01-05.md", "2024-01-05", {"daily", "journal"}},
        {"Projects/2024/Trip to Rome.md", "Rome, spring 2024", {"travel", "Italy", "packing"}},
        {"Projects/Café Überblick.md", "Café Überblick", {"café", "projekt/überblick"}},
        {"Welcome.md", "Welcome", {"vault", "Meta/Index", "Getting-started"}},
        {"日本語のメモ.md", "東京の計画", {"旅行", "計画/春"}},
    };
    ASSERT_EQ(plan->notes.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(plan->notes[i].sourcePath, QString::fromUtf8(expected[i].path));
        EXPECT_EQ(plan->notes[i].title, QString::fromUtf8(expected[i].title));
        EXPECT_EQ(plan->notes[i].tags, expected[i].tags);
    }
    EXPECT_EQ(plan->tags, (QStringList{"daily", "journal", "travel", "Italy", "packing", "café", "projekt/überblick",
                                       "vault", "Meta/Index", "Getting-started", "旅行", "計画/春"}));
}

TEST_F(MarkdownVaultTest, WhatDoesNotComeAcrossIsTold)
{
    QStringList told;
    for (const ImportNotice &notice : plan->notices)
        told << notice.subject.value_or(QString()) + QStringLiteral(": ") + notice.message;
    EXPECT_EQ(told, (QStringList{
                        "Broken front matter.md: The front matter at the top isn't valid YAML, so it stays in the note as text.",
                        "Daily/2024-01-05.md: The front matter's other fields are left off: mood.",
                        "Daily/2024-01-05.md: Links like [[this]] stay as text for now.",
                        "Empty.md: The file is empty.",
                        "Projects/2024/Trip to Rome.md: The front matter's other fields are left off: date.",
                        "Welcome.md: The front matter's other fields are left off: aliases, created.",
                        "Welcome.md: Links like [[this]] stay as text for now.",
                        "Welcome.md: Embeds like ![[this]] stay as text for now, so the file or note they show doesn't appear in the note.",
                    }));
}

TEST_F(MarkdownVaultTest, EachBodyOpensAsTheDocumentItWasWritten)
{
    EXPECT_EQ(documentOutline(note(QStringLiteral("Projects/2024/Trip to Rome.md")).body), R"(heading: Itinerary
callout note 💡: Flights\nOut on Friday, back on Monday.
  table: |Day|From|To
  table: |Fri|BER|FCO
  table: |Mon|FCO|BER
callout tip 💡: Packing list styles\nThe printed list uses these colours:
  code css: .done { color: #ff0000; }
  paragraph: Print it the night before. #packing
callout ⚠️: Museums close on Mondays.
quote: Quoted without a callout)");
    EXPECT_EQ(documentOutline(note(QStringLiteral("Projects/Café Überblick.md")).body),
              R"(paragraph: Prices and plans for the café, #café #2024 #projekt/überblick.
heading: Budget
table: |Item|Cost
table: |Beans|12 €
table: |Milk|3 €
todo_list [ ]: Order beans
todo_list [x]: Call the landlord)");
    EXPECT_EQ(documentOutline(note(QStringLiteral("Welcome.md")).body),
              R"(paragraph: This vault links to [[Projects/2024/Trip to Rome|the trip]], to [[Café Überblick#Budget]] and\nto a heading of this note: [[#Welcome]].
paragraph: ![[diagram.png]]
paragraph: ![[Café Überblick]]
paragraph: Tagged #vault inline too, and #Getting-started.)");
    EXPECT_EQ(documentOutline(note(QStringLiteral("Daily/2024-01-05.md")).body),
              R"(paragraph: Met Ana about the [[Trip to Rome]]. #Journal
code: indented code with #not-a-tag
code: fenced #not-either)");
}

} // namespace
} // namespace quellory
