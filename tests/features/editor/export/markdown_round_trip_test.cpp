// Markdown read into a document, exported, and read again must give the same document: the export
// writes what the reader (and any CommonMark reader) takes back as the same note. The corpus is the
// CommonMark examples (tests/data/markdown_round_trip/commonmark_examples.json, with its licence
// line) and notes written in the shapes real notes take (tests/data/markdown_round_trip/notes).

#include "features/editor/document/mention_markup.h"
#include "features/editor/public/markdown_export.h"
#include "platform/editor/node.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <map>
#include <string>

namespace quellory {
namespace {

struct RoundTrip {
    QString exported;
    std::string first;
    std::string second;
    std::string error; // a throw on the way
    bool same() const { return error.empty() && first == second; }
};

std::string blocksJson(const editor::Document &document)
{
    Json blocks = Json::array();
    for (const auto &block : document.root().children())
        blocks.push_back(editor::nodeToJson(*block));
    // Keys compared without their order.
    return nlohmann::json::parse(blocks.dump()).dump();
}

RoundTrip roundTrip(const QString &markdown)
{
    RoundTrip trip;
    try {
        const editor::Document first = documentFromMarkupText(markdown);
        trip.first = blocksJson(first);
        trip.exported = exportMarkdownBody(first);
        trip.second = blocksJson(documentFromMarkupText(trip.exported));
    } catch (const std::exception &error) {
        trip.error = error.what();
    }
    return trip;
}

QByteArray fixture(const QString &path)
{
    QFile file(QStringLiteral(QUELLORY_MARKDOWN_ROUND_TRIP_DIR "/") + path);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
    return file.readAll();
}

// The cases that cannot come back the same, because the document has no place for what the
// Markdown says, each with the reason. Anything else that changes fails, and so does a case
// listed here that has come to round-trip.
const std::map<std::string, std::string> &knownDifferences()
{
    static const std::string quoteAfterCode =
        "a list item holding code and then a block quote: the reader takes the quote's text into the "
        "item's paragraph right after the code, and no Markdown puts text after a code block in the "
        "same paragraph, so it reads back as a paragraph of its own";
    static const std::string emptyLink =
        "a link without text leaves an empty paragraph, and a blank block is not written";
    static const std::map<std::string, std::string> differences = {
        {"example 254", quoteAfterCode}, {"example 286", quoteAfterCode}, {"example 287", quoteAfterCode},
        {"example 288", quoteAfterCode}, {"example 290", quoteAfterCode}, {"example 484", emptyLink},
        {"example 487", emptyLink},
    };
    return differences;
}

// Runs every case, and checks the differences against the list.
void expectRoundTrips(const std::vector<std::pair<std::string, QString>> &cases, int &sameCount)
{
    sameCount = 0;
    for (const auto &[name, markdown] : cases) {
        const RoundTrip trip = roundTrip(markdown);
        const bool known = knownDifferences().count(name) > 0;
        if (trip.same()) {
            ++sameCount;
            EXPECT_FALSE(known) << name << " round-trips now: take it off the list of known differences";
            continue;
        }
        if (known)
            continue;
        ADD_FAILURE() << name << " does not come back the same"
                      << (trip.error.empty() ? "" : ": " + trip.error) << "\n--- markdown\n"
                      << markdown.toStdString() << "\n--- exported\n"
                      << trip.exported.toStdString() << "\n--- first\n"
                      << trip.first << "\n--- second\n"
                      << trip.second;
    }
}

TEST(MarkdownRoundTrip, CommonMarkExamples)
{
    const Json corpus = parseJson(fixture(QStringLiteral("commonmark_examples.json")));
    std::vector<std::pair<std::string, QString>> cases;
    for (const Json &example : corpus.at("examples"))
        cases.emplace_back("example " + std::to_string(example.at("number").get<int>()),
                           jsonString(example.at("markdown")));
    ASSERT_FALSE(cases.empty());
    int same = 0;
    expectRoundTrips(cases, same);
    std::cout << same << " of " << cases.size() << " examples come back the same\n";
}

TEST(MarkdownRoundTrip, Notes)
{
    const QDir notes(QStringLiteral(QUELLORY_MARKDOWN_ROUND_TRIP_DIR "/notes"));
    std::vector<std::pair<std::string, QString>> cases;
    for (const QString &name : notes.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name))
        cases.emplace_back("note " + name.toStdString(), QString::fromUtf8(fixture("notes/" + name)));
    ASSERT_FALSE(cases.empty());
    int same = 0;
    expectRoundTrips(cases, same);
    std::cout << same << " of " << cases.size() << " notes come back the same\n";
}

// Openings that never close, many times over in one paragraph: each must be looked at once, not
// searched to the end of the text from every one of them (which took minutes for a long note).
TEST(MarkdownRoundTrip, LongTextsOfUnclosedOpenings)
{
    const QString markdown =
        QStringLiteral("a \\<!--x \\<?x \\<![x <a b=\"x &#x \\[x *x <https:x ").repeated(5000);
    const RoundTrip trip = roundTrip(markdown);
    EXPECT_TRUE(trip.same()) << trip.error;
}

} // namespace
} // namespace quellory
