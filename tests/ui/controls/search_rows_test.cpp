// The rows of the mention and note-link result list: what each shows of a result, and how the list
// draws them, its header, the create row and the empty line.

#include "tests/ui/controls/controls_qml_window.h"
#include "ui/controls/search_results.h"

#include <QtQml/qqmlextensionplugin.h>

// In a static build this links the QML module in and registers it, and without it the import of
// Quellory.Ui.Controls in the scene below could not be resolved. It stands outside the namespaces
// because the macro declares a global symbol.
Q_IMPORT_QML_PLUGIN(Quellory_Ui_ControlsPlugin)

namespace quellory {
namespace {

using testing::ControlsQmlWindow;
using testing::findItem;

// An at-sign does not count as an initial, so a name of "@" gets "?" just like an empty one. A
// kind that has no label of its own falls back to "Link".
TEST(SearchResultLookRules, InitialTitleSubtitleAndKindOfEachResult)
{
    const std::optional<QString> none;
    const struct {
        const char *name;
        QString kind;
        QString resultName;
        std::optional<QString> alias;
        std::optional<QString> subtitle;
        // The parts are the initial, the title, the second line, the kind's label and its colour.
        // The colour is left empty in the cases because it is not compared.
        SearchResultLook look;
    } cases[] = {
        // The alias the query matched leads; the name moves to the second line.
        {"alias with subtitle", u"person"_qs, u"Samantha Reed"_qs, u"@sam"_qs, u"Acme"_qs,
         {u"S"_qs, u"@sam"_qs, u"Samantha Reed · Acme"_qs, u"Person"_qs, {}}},
        {"alias without subtitle", u"person"_qs, u"Samantha Reed"_qs, u"@sam"_qs, none,
         {u"S"_qs, u"@sam"_qs, u"Samantha Reed"_qs, u"Person"_qs, {}}},
        {"plain note", u"note"_qs, u"weekly plan"_qs, none, u"Notes"_qs,
         {u"W"_qs, u"weekly plan"_qs, u"Notes"_qs, u"Note"_qs, {}}},
        {"empty name", u"note"_qs, QString(), none, none, {u"?"_qs, QString(), none, u"Note"_qs, {}}},
        {"only an at-sign", u"note"_qs, u"@"_qs, none, none, {u"?"_qs, u"@"_qs, none, u"Note"_qs, {}}},
        {"organisation", u"organization"_qs, u"acme"_qs, none, none, {u"A"_qs, u"acme"_qs, none, u"Org"_qs, {}}},
        {"kind without a label", u"meeting_note"_qs, u"standup"_qs, none, none,
         {u"S"_qs, u"standup"_qs, none, u"Link"_qs, {}}},
        // One user-perceived character: a flag is two code points, an accent may follow its letter.
        {"flag", u"note"_qs, u"🇫🇷 trip"_qs, none, none, {u"🇫🇷"_qs, u"🇫🇷 trip"_qs, none, u"Note"_qs, {}}},
        {"combining accent", u"note"_qs, u"e\u0301cole"_qs, none, none,
         {u"E\u0301"_qs, u"e\u0301cole"_qs, none, u"Note"_qs, {}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SearchResultLook look = searchResultLook(c.kind, c.resultName, c.alias, c.subtitle);
        // The look comes back with its colour filled in, so it is cleared to match the cases;
        // otherwise the comparison of the whole struct would fail on it.
        look.kindColor.clear();
        EXPECT_EQ(look, c.look);
    }
}

// The two results differ on purpose: the first has an alias and a subtitle, the second an empty
// alias and a null subtitle, which both have to count as absent. The handlers record what was
// activated in picked and created, where the test reads it back.
const char *const listQml = R"(
import QtQuick
import Quellory.Ui.Controls

Window {
    id: window
    required property QtObject appTheme
    property var picked: []
    property int created: 0
    width: 400
    height: 400
    color: appTheme.background

    SearchResultList {
        objectName: "results"
        x: 20; y: 20
        theme: window.appTheme
        title: "Link to note"
        trigger: "[["
        results: [
            { id: "p1", name: "Samantha Reed", entityType: "person", subtitle: "Acme", matchedAlias: "@sam" },
            { id: "o1", name: "acme", entityType: "organization", subtitle: null, matchedAlias: "" }
        ]
        trailingLabel: "Create note \"sam\""
        onSelected: result => window.picked = window.picked.concat([result.id])
        onTrailingActivated: window.created++
    }
}
)";

// Adds nothing to the window fixture but gives these tests a suite name of their own.
class SearchRowsQml : public ControlsQmlWindow {};

TEST_F(SearchRowsQml, RowsShowTheLeadingNameItsSecondLineAndKindAndTheCreateRowItsLabel)
{
    load(listQml);
    // The search is limited to the given row, so rows can use the same object names inside. The
    // child has to exist, as the result is dereferenced at once.
    const auto text = [](QQuickItem *row, const char *name) {
        return findItem(row, QString::fromLatin1(name))->property("text").toString();
    };
    QQuickItem *person = item("searchResult_0");
    QQuickItem *mark = findItem(person, u"searchRowMark"_qs);
    EXPECT_EQ(text(mark, "scaledLabel"), u"S"_qs);
    EXPECT_EQ(QSizeF(mark->width(), mark->height()), QSizeF(28, 28));
    EXPECT_EQ(text(person, "searchRowTitle"), u"@sam"_qs);
    EXPECT_EQ(text(person, "searchRowSubtitle"), u"Samantha Reed · Acme"_qs);
    EXPECT_EQ(findItem(person, u"searchRowKind"_qs)->property("label").toString(), u"Person"_qs);
    // Highlighted: a faint fill of the kind's colour.
    const QColor kind = findItem(person, u"searchRowKind"_qs)->property("chipColour").value<QColor>();
    // Leaves time for a change of the fill to settle before its colour is read.
    QTest::qWait(250);
    const QColor fill = person->property("color").value<QColor>();
    // rgb() leaves the alpha out, so the hue is compared here and the strength apart from it: for
    // an opaque kind colour the fill has an alpha of about 0.09.
    EXPECT_EQ(fill.rgb(), kind.rgb());
    EXPECT_NEAR(fill.alphaF(), kind.alphaF() * 0.09, 0.01);

    QQuickItem *org = item("searchResult_1");
    EXPECT_EQ(text(org, "searchRowTitle"), u"acme"_qs) << "an empty alias is none";
    // The item still exists without a subtitle and is only hidden, so the lookup succeeds and
    // visibility is what has to be checked.
    EXPECT_FALSE(findItem(org, u"searchRowSubtitle"_qs)->isVisible());
    EXPECT_EQ(findItem(org, u"searchRowKind"_qs)->property("label").toString(), u"Org"_qs);

    QQuickItem *create = item("searchTrailingRow");
    EXPECT_EQ(text(create, "searchRowTitle"), u"Create note \"sam\""_qs);
    EXPECT_FALSE(findItem(create, u"searchRowKind"_qs)->isVisible());
    EXPECT_EQ(findItem(item("searchListTrigger"), u"searchListTriggerText"_qs)->property("text").toString(), u"[["_qs);
    // Taken before the clicks and before the list is emptied, so the picture holds both results
    // and the create row.
    saveScreenshot(u"search_rows.png"_qs);
    // The two clicks must reach different signals. One creation and a pick of "o1" alone show that
    // the create row does not count as a result, nor a result as the create row.
    click(create);
    click(org);
    EXPECT_EQ(value("created").toInt(), 1);
    EXPECT_EQ(value("picked").toStringList(), QStringList{u"o1"_qs});

    // No rows: the empty line, inset 18 at the sides and 20 above and below.
    item("results")->setProperty("trailingLabel", QString());
    // The create row's label was emptied just before, so after this the list has neither results
    // nor a trailing row, the state in which the empty line is expected.
    item("results")->setProperty("results", QVariantList());
    QQuickItem *empty = item("noResults");
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->property("leftPadding").toDouble(), 18);
    EXPECT_EQ(empty->property("topPadding").toDouble(), 20);
}

} // namespace
} // namespace quellory
