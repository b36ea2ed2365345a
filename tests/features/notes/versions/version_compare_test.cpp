// Comparing a saved version with the current content: block fingerprints, the positional marks,
// and the panel and preview models with every text they show.

#include "core/store/collections/collection_providers.h"
#include "core/time/date_labels.h"
#include "features/editor/public/document_loading.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/versions/version_compare.h"
#include "features/notes/versions/version_detail_providers.h"
#include "features/notes/versions/version_history_models.h"
#include "features/tasks/public/version_history.h"
#include "platform/editor/view/block_editor_view.h"
#include "platform/log/log.h"
#include "tests/features/tasks/auxiliary/auxiliary_test_support.h"
#include "tests/features/tasks/repository/task_repository_fixture.h"

#include <QCoro/QCoroTimer>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace quellory::testing {
namespace {

Json text(const std::string &insert, Json attributes = Json())
{
    Json op{{"insert", insert}};
    if (!attributes.is_null())
        op["attributes"] = std::move(attributes);
    return op;
}

Json block(const std::string &type, Json delta, Json data = Json::object(), Json children = Json())
{
    data["delta"] = std::move(delta);
    Json node{{"type", type}, {"data", std::move(data)}};
    if (!children.is_null())
        node["children"] = std::move(children);
    return node;
}

Json mention(const std::string &name)
{
    return text("\xEF\xBF\xBC", Json{{"mention", {{"type", "page"}, {"page_id", "p1"}, {"name", name}}}});
}

Json cell(int col, int row, const std::string &words)
{
    return Json{{"type", "table/cell"},
                {"data", {{"colPosition", col}, {"rowPosition", row}}},
                {"children", Json::array({block("paragraph", Json::array({text(words)}))})}};
}

Json table(Json cells)
{
    return Json{
        {"type", "table"}, {"data", {{"colsLen", 2}, {"rowsLen", 1}}}, {"children", std::move(cells)}};
}

editor::Document documentOf(Json blocks)
{
    return editor::Document::fromJson(
        Json{{"document", {{"type", "page"}, {"children", std::move(blocks)}}}});
}

std::vector<BlockChange> marksInOrder(const editor::Document &version, const VersionComparison &comparison)
{
    std::vector<BlockChange> marks;
    for (const auto &child : version.root().children()) {
        const auto it = comparison.blockMarks.find(child->id());
        marks.push_back(it == comparison.blockMarks.end() ? BlockChange::unchanged : it->second);
    }
    return marks;
}

TEST(VersionComparisonTest, WhatCountsAsAChangeOfABlock)
{
    const Json plain = block("paragraph", Json::array({text("Call "), mention("Ada"), text(" today")}));
    struct Case {
        const char *what;
        Json version;
        Json current;
        BlockChange mark;
    };
    const Case cases[] = {
        {"the same text", plain, plain, BlockChange::unchanged},
        {"a mention's name changed", plain,
         block("paragraph", Json::array({text("Call "), mention("Ada L."), text(" today")})),
         BlockChange::modified},
        {"bold alone", plain,
         block("paragraph", Json::array({text("Call ", {{"bold", true}}), mention("Ada"), text(" today")})),
         BlockChange::unchanged},
        {"a text colour alone", plain,
         block("paragraph",
               Json::array({text("Call "), mention("Ada"), text(" today", {{"font_color", "0xFFFF0000"}})})),
         BlockChange::unchanged},
        {"a tag's name changed",
         block("paragraph", Json::array({text("x", {{"tag", {{"id", "t"}, {"name", "home"}}}})})),
         block("paragraph", Json::array({text("x", {{"tag", {{"id", "t"}, {"name", "work"}}}})})),
         BlockChange::modified},
        {"heading level changed", block("heading", Json::array({text("Plan")}), {{"level", 1}}),
         block("heading", Json::array({text("Plan")}), {{"level", 2}}), BlockChange::modified},
        {"a to-do ticked", block("todo_list", Json::array({text("Buy")}), {{"checked", false}}),
         block("todo_list", Json::array({text("Buy")}), {{"checked", true}}), BlockChange::modified},
        {"a block background", plain,
         block("paragraph", Json::array({text("Call "), mention("Ada"), text(" today")}),
               {{"bgColor", "0x1"}}),
         BlockChange::modified},
        {"attribute keys in another order",
         block("heading", Json::array({text("Plan")}), {{"level", 1}, {"align", "left"}}),
         block("heading", Json::array({text("Plan")}), {{"align", "left"}, {"level", 1}}),
         BlockChange::unchanged},
        {"table cells listed in another order", table(Json::array({cell(0, 0, "a"), cell(1, 0, "b")})),
         table(Json::array({cell(1, 0, "b"), cell(0, 0, "a")})), BlockChange::unchanged},
        {"a table cell's text changed", table(Json::array({cell(0, 0, "a"), cell(1, 0, "b")})),
         table(Json::array({cell(0, 0, "a"), cell(1, 0, "c")})), BlockChange::modified},
        {"another type", plain, block("quote", Json::array({text("Call "), mention("Ada"), text(" today")})),
         BlockChange::modified},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const editor::Document version = documentOf(Json::array({c.version}));
        const editor::Document current = documentOf(Json::array({c.current}));
        const VersionComparison comparison = compareVersionDocuments(&version, current, "T", "T");
        EXPECT_EQ(marksInOrder(version, comparison), std::vector<BlockChange>{c.mark});
        EXPECT_EQ(comparison.removedCount, 0);
    }
}

TEST(VersionComparisonTest, BlocksComparePositionallyAtEveryDepthWithTablesWhole)
{
    const Json a = block("paragraph", Json::array({text("a")}));
    const Json b = block("paragraph", Json::array({text("b")}));
    const Json c = block("paragraph", Json::array({text("c")}));
    const Json nested =
        block("bulleted_list", Json::array({text("parent")}), Json::object(), Json::array({a}));

    // One paragraph inserted near the top marks every later block as modified.
    const editor::Document inserted = documentOf(Json::array({a, c, b}));
    const editor::Document current = documentOf(Json::array({a, b}));
    VersionComparison comparison = compareVersionDocuments(&inserted, current, "T", "T");
    EXPECT_EQ(marksInOrder(inserted, comparison),
              (std::vector<BlockChange>{BlockChange::unchanged, BlockChange::modified, BlockChange::added}));
    EXPECT_EQ(comparison.removedCount, 0);

    // Two blocks fewer than the current content: two missing rows.
    const editor::Document shorter = documentOf(Json::array({a}));
    const editor::Document longer = documentOf(Json::array({a, b, c}));
    comparison = compareVersionDocuments(&shorter, longer, "Old", "New");
    EXPECT_EQ(comparison.removedCount, 2);
    EXPECT_TRUE(comparison.titleChanged);

    // A child counts by its depth: the same text one level down is another entry.
    const editor::Document deep = documentOf(Json::array({nested}));
    const editor::Document flat =
        documentOf(Json::array({block("bulleted_list", Json::array({text("parent")})), a}));
    comparison = compareVersionDocuments(&deep, flat, "T", "T");
    const editor::Node *child = deep.root().childAt(0)->childAt(0);
    EXPECT_EQ(comparison.blockMarks.at(child->id()), BlockChange::modified);
    EXPECT_EQ(comparison.blockMarks.size(), 2u);

    // A table is one entry: its cells are not walked.
    const editor::Document withTable =
        documentOf(Json::array({table(Json::array({cell(0, 0, "a"), cell(1, 0, "b")}))}));
    comparison = compareVersionDocuments(&withTable, withTable, "T", "T");
    EXPECT_EQ(comparison.blockMarks.size(), 1u);

    // A version without a document: nothing marked, every current block missing.
    comparison = compareVersionDocuments(nullptr, longer, "T", "T");
    EXPECT_TRUE(comparison.blockMarks.empty());
    EXPECT_EQ(comparison.removedCount, 3);
    EXPECT_FALSE(comparison.titleChanged);
}

TEST(VersionComparisonTest, FingerprintsSpellOutTypeTextAndAttributes)
{
    const editor::Document document = documentOf(Json::array(
        {block("heading", Json::array({text("Hi "), mention("Ada"), text("x", {{"tag", {{"id", "t"}}}})}),
               {{"level", 2}, {"align", "center"}}),
         table(Json::array({cell(1, 0, "b"), cell(0, 0, "a")}))}));
    EXPECT_EQ(blockFingerprint(*document.root().childAt(0)),
              QStringLiteral("heading:Hi @Ada#{\"align\":\"center\",\"level\":2}"));
    EXPECT_EQ(blockFingerprint(*document.root().childAt(1)),
              QStringLiteral("table:2x1|0,0:paragraph:a{}|1,0:paragraph:b{}"));
    EXPECT_EQ(canonicalJson(Json{{"b", Json{{"z", 1}, {"a", Json::array({2, 1})}}}, {"a", nullptr}}),
              "{\"a\":null,\"b\":{\"a\":[2,1],\"z\":1}}");

    // Operations a delta leaves out add nothing (an insert that is no text or is empty, a delete), a
    // tagged retain adds its tag; keys and texts that need escapes, or are not ASCII, are written as
    // JSON writes them.
    const editor::Document odd = documentOf(
        Json::array({block("paragraph",
                           Json::array({Json{{"insert", 5}}, text(""),
                                        Json{{"retain", 2}, {"attributes", {{"tag", {{"name", "x"}}}}}},
                                        Json{{"delete", 1}}, text("\xC3\xA9", Json::object())}),
                           {{"say \"hi\"", "tab\there"}, {"\xC3\xBC", "\xC3\xB6"}})}));
    EXPECT_EQ(blockFingerprint(*odd.root().childAt(0)),
              QStringLiteral("paragraph:#x\u00E9{\"say \\\"hi\\\"\":\"tab\\there\",\"\u00FC\":\"\u00F6\"}"));
}

// The panel and the preview over a scripted service.
class VersionModelsTest : public TaskRepositoryTest {
protected:
    VersionModelsTest()
    {
        TaskRepositoryParts parts;
        parts.client = m_client;
        m_container = std::make_unique<ProviderContainer>(
            m_scheduler,
            std::vector<Override>{
                fakeAuthOverride(), tasksProvider.overrideWithValue(AsyncValue<DecodedList<Task>>::data({})),
                taskRepositoryProvider.overrideWithValue(std::make_shared<TaskRepository>(parts)),
                noteRepositoryProvider.overrideWithValue(std::make_shared<NoteRepository>(m_client))});
        m_watch = std::make_shared<ProviderSubscription<AsyncValue<DecodedList<Task>>>>(
            m_container->listen(tasksProvider, [](const auto &, const auto &) {}));
    }
    ~VersionModelsTest() override
    {
        m_preview.reset();
        m_panel.reset();
        m_watch.reset();
        m_container.reset();
    }

    void settle()
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < 60) {
            m_scheduler.runMicrotasks();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    // A large answer takes a while to decode under the sanitizers.
    void settleWhile(const std::function<bool()> &busy)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (busy() && elapsed.elapsed() < 5000)
            settle();
    }

    static Json entry(const std::string &id, int number, Json title, const std::string &source)
    {
        return Json{{"id", id},
                    {"version", number},
                    {"title", std::move(title)},
                    {"display_title", nullptr},
                    {"change_source", source},
                    {"created_at", "2020-01-02T03:04:05.000Z"}};
    }

    EntityVersion version(int number) const
    {
        return fromJson<EntityVersion>(entry("v" + std::to_string(number), number, "Plan", "user"));
    }

    static std::string documentText(Json blocks)
    {
        return Json{{"document", {{"type", "page"}, {"children", std::move(blocks)}}}}.dump();
    }

    VersionPreviewModel &preview(VersionEntityType kind, const QString &id, EntityVersion shown)
    {
        VersionPreviewModel::Seams seams;
        seams.confirmRestore = [this]() -> QCoro::Task<bool> { return answerConfirm(m_confirm); };
        seams.restoreNote = [this](QString noteId, QString versionId, std::optional<qint64> expected) {
            m_restores.push_back({noteId, versionId, expected});
            return restoreAnswer<Note>(m_restoreFailure);
        };
        seams.restoreTask = [this](QString taskId, qint64 version, std::optional<qint64> expected) {
            m_restores.push_back({taskId, QString::number(version), expected});
            return restoreAnswer<Task>(m_restoreFailure);
        };
        seams.close = [this](bool restored) { m_closed.push_back(restored); };
        seams.showToast = [this](const QString &message) { m_toasts.push_back(message); };
        seams.showFailure = [this](std::exception_ptr, std::function<void()> retry) {
            m_failures.push_back(bool(retry));
            m_retry = std::move(retry);
        };
        m_preview = std::make_unique<VersionPreviewModel>(*m_container, m_scheduler, kind, id,
                                                          std::move(shown), std::move(seams));
        settle();
        return *m_preview;
    }

    static QCoro::Task<bool> answerConfirm(bool confirm) { co_return confirm; }
    // Answers after a moment, as the service would.
    template <typename T> static QCoro::Task<T> restoreAnswer(std::optional<int> failure)
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        if (failure) {
            ApiError error(QStringLiteral("refused"));
            error.statusCode = *failure;
            throw error;
        }
        co_return T();
    }

    struct Restore {
        QString id;
        QString versionId;
        std::optional<qint64> expected;
    };

    std::unique_ptr<ProviderContainer> m_container;
    std::shared_ptr<void> m_watch;
    std::unique_ptr<VersionPreviewModel> m_preview;
    std::unique_ptr<VersionHistoryPanelModel> m_panel;
    bool m_confirm = true;
    std::optional<int> m_restoreFailure;
    std::vector<Restore> m_restores;
    std::vector<bool> m_closed;
    std::vector<bool> m_failures;
    std::function<void()> m_retry;
    QStringList m_toasts;
};

TEST_F(VersionModelsTest, ThePanelShowsLoadingErrorEmptyAndTheRowsWithTheirTexts)
{
    VersionHistoryPanelModel::Seams seams;
    std::vector<QString> opened;
    seams.openPreview = [&opened](EntityVersion shown) -> QCoro::Task<bool> {
        opened.push_back(shown.id);
        return answerConfirm(true);
    };
    std::vector<bool> closed;
    seams.close = [&closed](bool restored) { closed.push_back(restored); };

    answer(HttpMethod::get, "/notes/n1/versions", Json{{"detail", "down"}}, 500);
    m_panel = std::make_unique<VersionHistoryPanelModel>(*m_container, VersionEntityType::note, "n1", seams);
    EXPECT_EQ(m_panel->label("loading"), QStringLiteral("version history"));
    settle();
    EXPECT_EQ(m_panel->state(), QStringLiteral("error"));
    EXPECT_EQ(m_panel->label("errorTitle"), QStringLiteral("Failed to load version history"));
    EXPECT_EQ(m_panel->label("errorMessage"), QStringLiteral("Check your connection and try again."));
    EXPECT_EQ(m_panel->label("errorAction"), QStringLiteral("Try again"));
    EXPECT_EQ(m_panel->title(), QStringLiteral("Version history"));

    answer(HttpMethod::get, "/notes/n1/versions", Json::array());
    m_panel->retry();
    settle();
    EXPECT_EQ(m_panel->state(), QStringLiteral("empty"));
    EXPECT_EQ(m_panel->label("emptyTitle"), QStringLiteral("No previous versions"));
    EXPECT_EQ(m_panel->label("emptyMessage"),
              QStringLiteral("History is saved automatically when edits are made."));

    Json labelled = entry("v2", 2, "  Plan  ", "ai");
    labelled["display_title"] = " Shown ";
    answer(HttpMethod::get, "/notes/n1/versions", Json::array({labelled, entry("v1", 1, "", "import")}));
    m_panel->retry();
    settle();
    ASSERT_EQ(m_panel->state(), QStringLiteral("list"));
    const QVariantList rows = m_panel->rows();
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap first = rows[0].toMap();
    const QVariantMap second = rows[1].toMap();
    EXPECT_EQ(first.value("title").toString(), QStringLiteral("Shown"));
    EXPECT_EQ(first.value("badge").toString(), QStringLiteral("AI"));
    EXPECT_TRUE(first.value("first").toBool());
    EXPECT_FALSE(first.value("last").toBool());
    EXPECT_EQ(second.value("title").toString(), QStringLiteral("Untitled"));
    EXPECT_EQ(second.value("badge").toString(), QStringLiteral("System"));
    EXPECT_TRUE(second.value("last").toBool());
    EXPECT_EQ(second.value("accessibleName").toString(),
              QStringLiteral("Version 1: Untitled, ") + second.value("time").toString() +
                  QStringLiteral(", edited by import. Tap to preview."));

    // A row opens its preview; a preview that restored closes the panel with true.
    m_panel->openVersion(1);
    settle();
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("v1")});
    EXPECT_EQ(closed, std::vector<bool>{true});
    m_panel->close();
    EXPECT_EQ(closed, (std::vector<bool>{true, false}));
}

TEST_F(VersionModelsTest, ANotePreviewMarksItsBlocksAndCountsTheMissingOnes)
{
    const Json a = block("paragraph", Json::array({text("same")}));
    const Json b = block("paragraph", Json::array({text("old")}));
    Json detail = entry("v3", 3, "Old title", "user");
    detail["content_delta"] = documentText(Json::array({a, b}));
    answer(HttpMethod::get, "/notes/n1/versions/v3", detail);
    Json current{{"id", "n1"},
                 {"title", "New title"},
                 {"content", ""},
                 {"version", 7},
                 {"created_at", "2026-01-02T03:04:05.000Z"},
                 {"updated_at", "2026-01-02T03:04:05.000Z"},
                 {"content_delta",
                  documentText(Json::array({a, block("paragraph", Json::array({text("new")})), a, a}))}};
    answer(HttpMethod::get, "/notes/n1", current);

    VersionPreviewModel &shown = preview(VersionEntityType::note, "n1", version(3));
    ASSERT_FALSE(shown.loading());
    EXPECT_EQ(shown.error(), QString());
    EXPECT_EQ(shown.headerTitle(), QStringLiteral("Version 3"));
    EXPECT_EQ(shown.mode(), QStringLiteral("full"));
    EXPECT_EQ(shown.titleText(), QStringLiteral("Old title"));
    EXPECT_EQ(shown.titleMark(), QStringLiteral("modified"));
    EXPECT_EQ(shown.currentVersion(), 7);
    EXPECT_EQ(shown.removedCount(), 2);
    ASSERT_TRUE(shown.editorView());
    EXPECT_TRUE(shown.editorView()->readOnly());
    const QVariantMap marks = shown.marks();
    ASSERT_EQ(marks.size(), 1) << "only the changed block; unchanged ones carry no mark";
    const editor::Node *changed = shown.editorView()->state().document().root().childAt(1);
    EXPECT_EQ(marks.value(BlockEditorView::keyOfId(changed->id())).toString(), QStringLiteral("modified"));
    EXPECT_FALSE(shown.noContentShown());
    EXPECT_FALSE(shown.descriptionLabelShown());
    EXPECT_EQ(shown.label("removed"), QStringLiteral("Content not in this version"));
    EXPECT_EQ(shown.label("loading"), QStringLiteral("this version"));
    EXPECT_EQ(shown.label("errorMessage"), QStringLiteral("Use Retry below."));
    EXPECT_EQ(shown.label("retry"), QStringLiteral("Retry"));
    EXPECT_EQ(shown.restoreText(), QStringLiteral("Restore this version"));
    EXPECT_EQ(shown.restoreAccessibleName(), QStringLiteral("Restore this version"));
}

TEST_F(VersionModelsTest, APreviewWithoutTheCurrentCopyShowsTheVersionUnmarked)
{
    Json detail = entry("v3", 3, "", "user");
    detail["content_delta"] = documentText(Json::array({block("paragraph", Json::array({text("x")}))}));
    answer(HttpMethod::get, "/notes/n1/versions/v3", detail);
    answer(HttpMethod::get, "/notes/n1", Json{{"detail", "down"}}, 500);
    LogCapture log;
    VersionPreviewModel &shown = preview(VersionEntityType::note, "n1", version(3));
    EXPECT_EQ(shown.error(), QString());
    EXPECT_TRUE(shown.marks().isEmpty());
    EXPECT_EQ(shown.removedCount(), 0);
    EXPECT_EQ(shown.currentVersion(), std::nullopt);
    EXPECT_EQ(shown.titleText(), QString()) << "an empty note title shows no heading";
    EXPECT_TRUE(log.contains(QStringLiteral("[VersionPreviewSheet] Full note fetch for diff failed: ")));
}

TEST_F(VersionModelsTest, PreviewProblemsBecomeTheirTextsAndRetryLoadsAgain)
{
    answer(HttpMethod::get, "/notes/n1/versions/v3", Json{{"detail", "down"}}, 500);
    answer(HttpMethod::get, "/notes/n1", Json{{"detail", "down"}}, 500);
    VersionPreviewModel &shown = preview(VersionEntityType::note, "n1", version(3));
    EXPECT_FALSE(shown.loading());
    EXPECT_EQ(shown.error(), QStringLiteral("Failed to load version. Check your connection and try again."));

    Json large = entry("v3", 3, "T", "user");
    large["content_delta"] = std::string(500001, ' ');
    answer(HttpMethod::get, "/notes/n1/versions/v3", large);
    answer(HttpMethod::get, "/notes/n1", Json{{"detail", "down"}}, 500);
    shown.retry();
    settleWhile([&shown] { return shown.loading(); });
    EXPECT_EQ(shown.error(), QStringLiteral("Version content too large to preview"));
    EXPECT_EQ(shown.editorObject(), nullptr);

    Json empty = entry("v3", 3, "T", "user");
    empty["content_delta"] = nullptr;
    answer(HttpMethod::get, "/notes/n1/versions/v3", empty);
    answer(HttpMethod::get, "/notes/n1", Json{{"detail", "down"}}, 500);
    shown.retry();
    settle();
    EXPECT_EQ(shown.error(), QString());
    EXPECT_TRUE(shown.noContentShown());
    EXPECT_EQ(shown.label("noContent"), QStringLiteral("No content in this version"));
}

TEST_F(VersionModelsTest, ATaskPreviewShowsItsFieldsAndTheDescriptionLabel)
{
    Json detail = entry("tv1", 1, "", "user");
    detail["description_delta"] = nullptr;
    detail["priority"] = "medium";
    detail["due_date"] = "2026-03-07T23:30:00.000Z";
    detail["deadline"] = "2026-03-09T00:00:00.000Z";
    answer(HttpMethod::get, "/tasks/t1/versions/1", detail);
    Json current = taskRow("t1", "Now");
    current["description_delta"] =
        documentText(Json::array({block("paragraph", Json::array({text("body")}))}));
    answer(HttpMethod::get, "/tasks/t1", current);

    VersionPreviewModel &shown = preview(VersionEntityType::task, "t1", version(1));
    EXPECT_EQ(shown.mode(), QStringLiteral("compact"));
    EXPECT_EQ(shown.titleText(), QStringLiteral("Untitled"));
    EXPECT_EQ(shown.error(), QString());
    const QVariantList fields = shown.fields();
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[0].toMap().value("label").toString(), QStringLiteral("Priority"));
    EXPECT_EQ(fields[0].toMap().value("value").toString(), QStringLiteral("Medium"));
    EXPECT_EQ(fields[1].toMap().value("label").toString(), QStringLiteral("Due date"));
    EXPECT_EQ(fields[1].toMap().value("value").toString(),
              formatMonthDayYear(DateTime::parse(QStringLiteral("2026-03-07T23:30:00.000Z")).toLocal()));
    EXPECT_EQ(fields[2].toMap().value("label").toString(), QStringLiteral("Deadline"));
    EXPECT_EQ(fields[2].toMap().value("value").toString(), QStringLiteral("Mar 9, 2026"))
        << "a day, in no zone";
    // No description in the version while the task has one: the label and the empty line show.
    EXPECT_EQ(shown.removedCount(), 1);
    EXPECT_TRUE(shown.descriptionLabelShown());
    EXPECT_TRUE(shown.noContentShown());
    EXPECT_EQ(shown.label("description"), QStringLiteral("Description"));
}

TEST_F(VersionModelsTest, PriorityNoneOrUnknownShowsNoPriorityRow)
{
    for (const char *priority : {"none", "urgent"}) {
        SCOPED_TRACE(priority);
        Json detail = entry("tv1", 1, "T", "user");
        detail["priority"] = priority;
        answer(HttpMethod::get, "/tasks/t1/versions/1", detail);
        answer(HttpMethod::get, "/tasks/t1", Json{{"detail", "down"}}, 500);
        m_preview.reset();
        m_container->invalidate(
            taskVersionDetailProvider(VersionDetailKey{QStringLiteral("t1"), QStringLiteral("1")}));
        VersionPreviewModel &shown = preview(VersionEntityType::task, "t1", version(1));
        EXPECT_EQ(shown.error(), QString());
        EXPECT_TRUE(shown.fields().isEmpty());
        EXPECT_FALSE(shown.descriptionLabelShown());
        EXPECT_FALSE(shown.noContentShown()) << "a task without description shows no empty line";
    }
}

TEST_F(VersionModelsTest, RestoreAsksFirstAndEndsAsItsAnswerSays)
{
    Json detail = entry("v3", 3, "T", "user");
    answer(HttpMethod::get, "/notes/n1/versions/v3", detail);
    Json current{{"id", "n1"},
                 {"title", "T"},
                 {"version", 7},
                 {"created_at", "2026-01-02T03:04:05.000Z"},
                 {"updated_at", "2026-01-02T03:04:05.000Z"}};
    answer(HttpMethod::get, "/notes/n1", current);
    VersionPreviewModel &shown = preview(VersionEntityType::note, "n1", version(3));

    // Cancel sends nothing.
    m_confirm = false;
    shown.restore();
    settle();
    EXPECT_TRUE(m_restores.empty());
    EXPECT_TRUE(m_closed.empty());

    // A failure shows a toast with Retry, which restores again without asking.
    m_confirm = true;
    m_restoreFailure = 500;
    shown.restore();
    settle();
    ASSERT_EQ(m_restores.size(), 1u);
    EXPECT_EQ(m_restores[0].versionId, QStringLiteral("v3"));
    EXPECT_EQ(m_restores[0].expected, 7) << "the current copy's version";
    EXPECT_EQ(m_failures, std::vector<bool>{true});
    EXPECT_FALSE(shown.restoring());
    EXPECT_TRUE(m_closed.empty());
    m_restoreFailure.reset();
    m_confirm = false; // the retry does not ask again
    m_retry();
    settle();
    ASSERT_EQ(m_restores.size(), 2u);
    EXPECT_EQ(m_toasts, QStringList{QStringLiteral("Version restored")});
    EXPECT_EQ(m_closed, std::vector<bool>{true});
}

TEST_F(VersionModelsTest, AConflictOnRestoreClosesThePreviewWithoutRetry)
{
    answer(HttpMethod::get, "/notes/n1/versions/v3", entry("v3", 3, "T", "user"));
    answer(HttpMethod::get, "/notes/n1", Json{{"detail", "down"}}, 500);
    VersionPreviewModel &shown = preview(VersionEntityType::note, "n1", version(3));
    m_restoreFailure = 409;
    shown.restore();
    // Pressed again while the first restore runs: one restore.
    shown.restore();
    settle();
    ASSERT_EQ(m_restores.size(), 1u);
    EXPECT_EQ(m_restores[0].expected, std::nullopt)
        << "no current copy: the restore finds the version itself";
    EXPECT_EQ(m_failures, std::vector<bool>{false});
    EXPECT_EQ(m_closed, std::vector<bool>{false});
    EXPECT_TRUE(m_toasts.isEmpty());
}

} // namespace
} // namespace quellory::testing
