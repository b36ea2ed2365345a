// The notes of the person and organisation pages in the main window over the stand-in service: "@"
// lists people while the notes keep the keys; Enter or Tab puts the mention in, one Backspace takes
// it away whole, and the notes are saved with the mention's markup, which shows as the mention again
// when the page opens once more. Both pages share one notes field, so one table drives both.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using Row = nlohmann::ordered_json;

// Types a mention into a page's notes, removes it, puts it in again, leaves the page and opens it
// once more, comparing the shown text with the stored one on the way. Each table row supplies the
// routes, object names and collection for one run of the same test. The seeded person and
// organization start with identical notes, so one set of expected texts fits both.
struct NotesPage {
    // Also becomes the end of the test's name, so it may hold only letters, digits and
    // underscores.
    const char *what;
    const char *collection; // the stand-in service's collection
    // Names the seeded row and also ends both the page's route and its list row's object name.
    const char *id;
    const char *list;   // the list route the page is opened from
    const char *prefix; // the page's object names: "<prefix>Row_<id>", "<prefix>Notes", ...
};

// googletest finds this through the parameter's namespace and prints the short name in failures
// instead of the struct's raw bytes.
void PrintTo(const NotesPage &page, std::ostream *out)
{
    *out << page.what;
}

class PageNotesMentionsWindowTest : public ::testing::TestWithParam<NotesPage> {
protected:
    void SetUp() override
    {
        auto &entities = window.service.entities();
        entities.create(QStringLiteral("organizations"), window.adaId,
                        {{"id", "o1"}, {"name", "North Works"}, {"notes", "Met at the fair."}});
        entities.create(QStringLiteral("people"), window.adaId,
                        {{"id", "p1"},
                         {"name", "Ada Lovelace"},
                         {"notes", "Met at the fair."},
                         {"organization_id", "o1"}});
        // Of the people seeded here only this one matches "jo", and the id has to turn up in the
        // saved markup.
        entities.create(QStringLiteral("people"), window.adaId,
                        {{"id", "person-joanna"}, {"name", "Joanna"}});
        ASSERT_TRUE(window.boot());
        ASSERT_TRUE(window.signIn());
    }

    // Builds a page's object name, so "Notes" gives "personNotes" on one page and
    // "organizationNotes" on the other.
    QString name(const char *suffix) const
    {
        return QString::fromLatin1(GetParam().prefix) + QLatin1String(suffix);
    }

    // The row as the service holds it, or JSON null when there is none.
    Row stored() const
    {
        return window.service.entities()
            .current(QString::fromLatin1(GetParam().collection), window.adaId,
                     QString::fromLatin1(GetParam().id))
            .value_or(Row());
    }

    // Opens the page from its list, as a user does.
    void openFromList()
    {
        const NotesPage &page = GetParam();
        window.context->router()->go(QString::fromLatin1(page.list));
        QQuickItem *row = nullptr;
        const QString rowName = name("Row_") + QLatin1String(page.id);
        ASSERT_TRUE(waitUntil([&] { return (row = window.shownItem(rowName)) != nullptr; }));
        window.click(row);
        const QString route = QString::fromLatin1(page.list) + u'/' + QLatin1String(page.id);
        // The click has taken effect once the location is the list route plus the id, such as
        // "/people/p1".
        ASSERT_TRUE(waitUntil([&] { return window.location() == route; })) << window.location().toStdString();
    }

    mutable StandInWindow window;
};

TEST_P(PageNotesMentionsWindowTest, TheNotesTakeMentionsSavedAsMarkup)
{
    window.context->window()->resize(1280, 1600);
    openFromList();
    QQuickItem *notes = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (notes = window.shownItem(name("Notes"))) != nullptr; }));
    // Searched for below the notes field only, so an editor of the same name elsewhere in the
    // window is not picked up.
    QQuickItem *edit = StandInWindow::shownItem(notes, QStringLiteral("composerTextEdit"));
    ASSERT_TRUE(edit);
    const auto shownNotes = [&] { return edit->property("text").toString(); };
    EXPECT_TRUE(waitUntil([&] { return shownNotes() == QStringLiteral("Met at the fair."); }))
        << shownNotes().toStdString();
    window.click(edit);
    ASSERT_TRUE(waitUntil([&] { return edit->hasActiveFocus(); }));
    // The click leaves the cursor wherever it landed; Ctrl+End moves it behind the seeded sentence
    // so that the typed text is appended.
    window.press(Qt::Key_End, Qt::ControlModifier);
    window.type(QStringLiteral(" Ask @jo"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("searchResult_0")) != nullptr; }));
    EXPECT_TRUE(edit->hasActiveFocus()) << "the notes keep the keys";
    // Resizing for the shots can close the list. Deleting the "o" and typing it again leaves the
    // text at "@jo" but counts as an edit, which brings the list back; with the list still up
    // nothing is typed.
    const auto reopen = [&] {
        if (!window.shownItem(QStringLiteral("searchResult_0"))) {
            window.press(Qt::Key_Backspace);
            window.type(QStringLiteral("o"));
            waitUntil([&] { return window.shownItem(QStringLiteral("searchResult_0")) != nullptr; });
        }
    };
    const QString shots = QString::fromLatin1(GetParam().prefix) + QStringLiteral("-notes-mention");
    saveThemeShots(window, shots, 1280, reopen);
    saveThemeShots(window, shots, 480, reopen);
    window.context->window()->resize(1280, 1600);
    reopen();
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("searchResult_0")) != nullptr; }));
    window.press(Qt::Key_Return);
    // The choice replaces the typed "@jo" rather than adding to it, and puts no space after the
    // name.
    ASSERT_TRUE(waitUntil([&] { return shownNotes() == QStringLiteral("Met at the fair. Ask @Joanna"); }))
        << shownNotes().toStdString();
    EXPECT_FALSE(window.shownItem(QStringLiteral("searchResult_0")));
    // One key removes all seven characters of "@Joanna", while the space before it stays.
    window.press(Qt::Key_Backspace);
    EXPECT_EQ(shownNotes(), QStringLiteral("Met at the fair. Ask ")) << "the mention goes whole";
    window.type(QStringLiteral("@jo"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("searchResult_0")) != nullptr; }));
    window.press(Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return shownNotes() == QStringLiteral("Met at the fair. Ask @Joanna"); }));
    EXPECT_TRUE(edit->hasActiveFocus()) << "Tab chose rather than moving on";
    window.type(QStringLiteral(" soon"));
    QQuickItem *sheet = window.shownItem(name("Sheet"));
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(unnamedControls(sheet).isEmpty())
        << unnamedControls(sheet).join(QStringLiteral(", ")).toStdString();

    window.click(window.shownItem(name("Back")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QString::fromLatin1(GetParam().list); }));
    // No save button is pressed; after Back the test waits until the service has the text. The
    // JSON default lets a null or missing note compare as unequal instead of throwing.
    ASSERT_TRUE(waitUntil([&] {
        return stored().value("notes", Row()) == "Met at the fair. Ask [@Joanna](person:person-joanna) soon";
    })) << stored().value("notes", Row()).dump();

    openFromList();
    ASSERT_TRUE(waitUntil([&] { return (notes = window.shownItem(name("Notes"))) != nullptr; }));
    // The earlier items belonged to the page that was left. shownNotes captures edit by reference,
    // so assigning it here makes the lambda read the new editor.
    edit = StandInWindow::shownItem(notes, QStringLiteral("composerTextEdit"));
    ASSERT_TRUE(edit);
    EXPECT_TRUE(waitUntil([&] {
        return shownNotes() == QStringLiteral("Met at the fair. Ask @Joanna soon");
    })) << shownNotes().toStdString();
    // The text alone would look the same as plain characters; the single token shows that the
    // markup was read back as a mention.
    EXPECT_EQ(notes->property("tokens").toList().size(), 1) << "drawn as a mention again";
}

// The last argument names each run after its table row, so the runs end in "/person" and
// "/organisation" instead of an index.
INSTANTIATE_TEST_SUITE_P(Pages, PageNotesMentionsWindowTest,
                         ::testing::Values(NotesPage{"person", "people", "p1", "/people", "person"},
                                           NotesPage{"organisation", "organizations", "o1", "/organizations",
                                                     "organization"}),
                         [](const auto &info) { return std::string(info.param.what); });

} // namespace
} // namespace quellory::testing
