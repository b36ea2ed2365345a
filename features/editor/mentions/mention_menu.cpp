/*
 * Runs the menu that opens while "@" or "[[" is being typed in a block. Edits and caret moves lead
 * to detect(), which finds the trigger, stores its block path, start and query, and calls
 * search(). That shows local results at once and starts a delayed remote search whose answer
 * showAnswer() merges in. handleKey() moves the highlight and ends in choose(), createNote() or
 * close(). close() resets the shared trigger state and cancels the search, so whatever an edit
 * needs from that state must be copied before it is called.
 */
#include "features/editor/public/mention_menu.h"

#include "features/editor/document/mention_markup.h"
#include "features/editor/public/mention_candidates.h"
#include "features/editor/mentions/plain_span.h"
#include "platform/async/detach.h"

#include <QDebug>

#include <algorithm>

namespace quellory {

using editor::Node;
using editor::NodePath;

namespace {

// Counts the characters after "[[". It bounds the backward scan, which runs again on edits and
// caret moves.
constexpr qsizetype kLongestWikiQuery = 120;

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

} // namespace

// Gives the offset of the first "[" of an open "[[" before the caret, or nullopt. For "see [[Pl"
// with the caret at 8 the answer is 4.
std::optional<qsizetype> findWikiLinkTriggerStart(const Node &block, qsizetype caret)
{
    if (block.type() == QLatin1String("code") || caret < 2 || !block.hasDelta())
        return std::nullopt;
    const editor::Delta delta = block.delta();
    const QString text = delta.plainText();
    // The search starts at caret - 2 so that both brackets lie before the caret.
    if (caret > text.size() || text.lastIndexOf(QLatin1String("[["), caret - 2) < 0)
        return std::nullopt;
    // The lowest j is caret - 122, which leaves exactly 120 characters between the brackets and
    // the caret.
    for (qsizetype j = caret - 2; j >= std::max<qsizetype>(caret - kLongestWikiQuery - 2, 0); --j) {
        const QChar next = text.at(j + 1);
        // A closing bracket, a line break or a lone "[" between the trigger and the caret ends the
        // link text, so "[[a]] b" and "[[a[b" open nothing.
        if (next == u']' || isLineBreak(next) || (next == u'[' && text.at(j) != u'['))
            return std::nullopt;
        if (text.at(j) == u'[' && next == u'[')
            return isPlainSpan(delta, j, caret) ? std::optional(j) : std::nullopt;
    }
    return std::nullopt;
}

// The "@" must open a word, at the start of the text or after a space or line break: "hi @an"
// gives 3, while "me@work" gives nullopt. A space or line break after the "@" ends the query, so
// unlike a wiki link it is a single word.
std::optional<qsizetype> findAtTriggerStart(const QString &text, qsizetype caret)
{
    for (qsizetype j = std::min(caret, text.size()) - 1; j >= 0; --j) {
        const QChar c = text.at(j);
        if (c == u'@' && (j == 0 || text.at(j - 1) == u' ' || isLineBreak(text.at(j - 1))))
            return j;
        if (c == u' ' || isLineBreak(c))
            return std::nullopt;
    }
    return std::nullopt;
}

// Results are matched by type and id, not by position, because merging can move them. If the
// highlighted one is gone, or the index was on no result, the first row is taken.
int keepHighlightedResult(const std::vector<SearchResult> &old, int index,
                          const std::vector<SearchResult> &fresh)
{
    if (index < 0 || index >= int(old.size()))
        return 0;
    const SearchResult &kept = old[std::size_t(index)];
    const auto found = std::find_if(fresh.begin(), fresh.end(), [&kept](const SearchResult &result) {
        return result.entityType == kept.entityType && result.id == kept.id;
    });
    return found == fresh.end() ? 0 : int(found - fresh.begin());
}

// Started anew for each search. The menu may be destroyed, or the search replaced, during either
// wait, so both are checked after every co_await and in both handlers; a late answer must not
// overwrite a newer one.
QCoro::Task<> runMenuSearch(QPointer<EditorMentionMenu> menu, CancelToken cancel, QString query,
                            QStringList kinds)
{
    try {
        co_await menu->m_scheduler.sleep(std::chrono::milliseconds(EditorMentionMenu::kDebounceMs), cancel);
        if (!menu || cancel.isCancelled())
            co_return;
        std::vector<SearchResult> results = co_await menu->m_sources.search(query, cancel, kinds);
        if (menu && !cancel.isCancelled())
            menu->showAnswer(std::move(results));
    } catch (const std::exception &error) {
        if (!menu || cancel.isCancelled())
            co_return;
        qWarning().noquote() << QStringLiteral("MentionTrigger: search failed: ") +
                                    QString::fromUtf8(error.what());
        // The local results stay in the menu; only the loading state ends.
        menu->searchEnded();
    } catch (...) {
        if (menu && !cancel.isCancelled())
            menu->searchEnded();
    }
}

QCoro::Task<> runCreateNote(QPointer<EditorMentionMenu> menu, NodePath path, qsizetype start, QString typed,
                            QString title)
{
    // Creating the note is not cancelled when the menu closes, so the note can exist even if
    // nothing is replaced in the text afterwards.
    const std::optional<std::pair<QString, QString>> created = co_await menu->m_sources.createNote(title);
    if (menu && created)
        menu->replaceTypedByNote(path, start, typed, created->first, created->second);
}

EditorMentionMenu::EditorMentionMenu(BlockEditorView &view, Scheduler &scheduler, MentionMenuSources sources,
                                     QObject *parent)
    : QObject(parent), m_view(&view), m_scheduler(scheduler), m_sources(std::move(sources))
{
    // Only the After phase counts, since detect() reads the document as the edit left it.
    connect(&view.state(), &editor::EditorState::transactionApplied, this,
            [this](const editor::TransactionEvent &event) {
                if (event.phase == editor::TransactionEvent::Phase::After)
                    detect();
            });
    connect(&view.state(), &editor::EditorState::selectionChanged, this, &EditorMentionMenu::detect);
}

EditorMentionMenu::~EditorMentionMenu()
{
    if (m_cancel)
        m_cancel->cancel();
}

EditorKeyCommand EditorMentionMenu::command()
{
    return {QStringLiteral("move through the open mention menu"), QString(),
            [this](BlockEditorView &, const EditorKeyEvent &event) { return handleKey(event); }};
}

void EditorMentionMenu::detect()
{
    // Any state in which no trigger can be edited closes the menu, which also cancels a running
    // search.
    if (!m_view || m_view->readOnly() || m_view->state().isDisposed()) {
        close();
        return;
    }
    const std::optional<editor::Selection> &selection = m_view->state().selection();
    const Node *block = selection ? m_view->state().document().nodeAt(selection->end.path) : nullptr;
    const QString text = block && block->hasDelta() ? block->delta().plainText() : QString();
    const qsizetype caret = selection ? selection->end.offset : 0;
    if (!selection || !selection->isCollapsed() || !block || caret <= 0 || caret > text.size()) {
        close();
        return;
    }
    // The wiki link is tried first, so in "[[a @b" the query is "a @b" and not a mention of "b".
    std::optional<qsizetype> start = findWikiLinkTriggerStart(*block, caret);
    const bool wikiLink = start.has_value();
    if (!start)
        start = findAtTriggerStart(text, caret);
    if (!start) {
        close();
        return;
    }
    // Skips the two characters of "[[" or the one of "@": "[[pl" with the caret at 4 gives mid(2,
    // 2), which is "pl".
    const QString query = text.mid(*start + (wikiLink ? 2 : 1), caret - *start - (wikiLink ? 2 : 1));
    // A caret event that leaves trigger kind and query as they were must not search again, for
    // search() resets the highlight and cancels the request under way.
    const bool searchAgain = wikiLink != m_wikiLink || query != m_query;
    m_wikiLink = wikiLink;
    m_path = block->path();
    m_start = *start;
    m_query = query;
    m_open = true;
    if (searchAgain)
        search();
    else
        emit changed();
}

void EditorMentionMenu::search()
{
    // The previous search is cancelled first, so its answer cannot land among the results for the
    // new query.
    if (m_cancel)
        m_cancel->cancel();
    const QStringList kinds = m_wikiLink ? QStringList{QStringLiteral("note")} : mentionableKinds();
    // Kept in a member because showAnswer() needs the same exclusions later, when the remote
    // results are merged. The remote search itself is still asked for all the kinds.
    m_excludedKinds = m_sources.excludedKinds ? m_sources.excludedKinds() : QStringList();
    QStringList offered = kinds;
    for (const QString &kind : std::as_const(m_excludedKinds))
        offered.removeAll(kind);
    m_localResults = offered.isEmpty() ? std::vector<SearchResult>()
                                       : localMentionResults(m_sources.candidates ? m_sources.candidates()
                                                                                  : std::vector<SearchResult>(),
                                                             m_query, offered);
    m_results = m_localResults;
    // With local hits to show, the menu does not count as loading even though the remote search is
    // still to come.
    m_loading = m_results.empty();
    m_highlighted = 0;
    m_navigated = false;
    emit changed();
    if (!m_sources.search) {
        m_loading = false;
        return;
    }
    m_cancel = std::make_unique<CancelSource>();
    detach(runMenuSearch(this, m_cancel->token(), m_query, kinds), QStringLiteral("MentionTrigger.search"));
}

void EditorMentionMenu::showAnswer(std::vector<SearchResult> results)
{
    std::vector<SearchResult> merged = mergeMentionResults(results, m_localResults, m_excludedKinds);
    // Must run before m_results is replaced, since the old index only has a meaning in the old
    // list.
    m_highlighted = keepHighlightedResult(m_results, m_highlighted, merged);
    m_results = std::move(merged);
    searchEnded();
}

void EditorMentionMenu::searchEnded()
{
    m_loading = false;
    emit changed();
}

// The title the create row would use, or nullopt when that row is not offered. It needs an open
// wiki link, a finished search and a query that is not blank. A listed note with the same name,
// ignoring case and mention markup, also removes it: "plan " offers nothing when "Plan" is in the
// results.
std::optional<QString> EditorMentionMenu::createNoteTitle() const
{
    if (!m_open || !m_wikiLink || m_loading || !m_sources.createNote)
        return std::nullopt;
    const QString title = m_query.trimmed();
    if (title.isEmpty())
        return std::nullopt;
    for (const SearchResult &result : m_results)
        if (result.entityType == u"note" &&
            plainTextFromMentionMarkup(result.name).compare(title, Qt::CaseInsensitive) == 0)
            return std::nullopt;
    return title;
}

QString EditorMentionMenu::createLabel() const
{
    const std::optional<QString> title = createNoteTitle();
    return title ? QStringLiteral("Create note \u201C%1\u201D").arg(*title) : QString();
}

QVariantList EditorMentionMenu::rows() const
{
    return mentionResultRows(m_results);
}

QString EditorMentionMenu::triggerKey() const
{
    const Node *block = m_open && m_view && m_path ? m_view->state().document().nodeAt(*m_path) : nullptr;
    return block ? BlockEditorView::keyOf(*block) : QString();
}

bool EditorMentionMenu::handleKey(const EditorKeyEvent &event)
{
    if (!m_open || !m_view || m_view->state().isComposing())
        return false;
    // The create row comes after the results. With 3 results and a create row the highlight runs
    // from 0 to 3, and index 3 creates the note.
    const int count = int(m_results.size()) + (createNoteTitle() ? 1 : 0);
    switch (event.key) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        m_navigated = true;
        if (count > 0)
            m_highlighted = std::clamp(m_highlighted + (event.key == Qt::Key_Down ? 1 : -1), 0, count - 1);
        emit changed();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // Text with a space after "[[" may be plain prose or a title typed out by hand. Unless the
        // user has moved through the menu, the key is handed back and keeps its usual effect in
        // the editor.
        if (m_wikiLink && !m_navigated && m_query.contains(u' ')) {
            close();
            return false;
        }
        if (m_highlighted < int(m_results.size())) {
            choose(m_highlighted);
            return true;
        }
        if (createNoteTitle()) {
            createNote();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void EditorMentionMenu::choose(int index)
{
    // Passes a copy, because insert() calls close(), which clears m_results and would leave a
    // reference into it dangling.
    if (index >= 0 && index < int(m_results.size()))
        insert(SearchResult(m_results[std::size_t(index)]));
}

void EditorMentionMenu::insert(const SearchResult &result)
{
    if (!m_view || !m_path || m_start < 0)
        return;
    editor::EditorState &state = m_view->state();
    const NodePath path = *m_path;
    const Node *block = state.document().nodeAt(path);
    if (!block || !block->hasDelta())
        return;
    const std::optional<editor::Selection> &selection = state.selection();
    const qsizetype start = m_start;
    // With a collapsed caret the range is the trigger plus the query: "@an" at 0 ends at 0 + 0 + 2
    // + 1 = 3, and "[[an" at 4. With a selection it ends where the selection begins. The clamp
    // keeps the range inside the block if the text has become shorter.
    qsizetype end = selection && !selection->isCollapsed()
                        ? selection->start.offset
                        : start + (m_wikiLink ? 1 : 0) + m_query.size() + 1;
    end = std::clamp(end, start, block->textLength());
    // A result found by an alias is labelled with that alias, so the text keeps the word the user
    // searched for.
    const QString label =
        plainTextFromMentionMarkup(result.matchedAlias ? *result.matchedAlias : result.name);
    const TokenTrigger trigger = m_wikiLink ? TokenTrigger::wikiLink : TokenTrigger::at;
    editor::Transaction transaction = state.transaction();
    transaction.replaceText(path, start, end - start, QString(QChar(editor::kEmbedCharacter)),
                            mentionTokenAttributes({result.id, result.entityType, label, 0, 0, trigger}));
    transaction.selectionAfter = editor::Selection::collapsed(path, start + 1);
    // The key and the trigger kind are read before close() and the edit, since close() resets
    // m_wikiLink and the edit changes the block.
    const QString key = BlockEditorView::keyOf(*block);
    close();
    state.apply(transaction);
    m_view->moveCaretTo(key, int(start + 1));
}

void EditorMentionMenu::createNote()
{
    const std::optional<QString> title = createNoteTitle();
    if (!title || !m_path || m_start < 0)
        return;
    // The exact typed text is remembered along with its place, so that replaceTypedByNote() can
    // tell whether it is still there once the note exists.
    const QString typed = QStringLiteral("[[") + m_query;
    const qsizetype start = m_start;
    const NodePath path = *m_path;
    close();
    detach(runCreateNote(this, path, start, typed, *title), QStringLiteral("MentionTrigger.createNote"));
}

void EditorMentionMenu::replaceTypedByNote(const NodePath &path, qsizetype start, const QString &typed,
                                           const QString &id, const QString &name)
{
    if (!m_view || m_view->state().isDisposed())
        return;
    editor::EditorState &state = m_view->state();
    const std::optional<editor::Selection> selection = state.selection();
    const Node *block = state.document().nodeAt(path);
    const QString text = block && block->hasDelta() ? block->delta().plainText() : QString();
    const qsizetype end = start + typed.size();
    // The user may have typed on while the note was being created. The text must still stand at
    // the same offset and be followed by a blank or the end: "[[Plan" that has become "[[Plans" is
    // left alone.
    if (!block || text.mid(start, typed.size()) != typed || (end < text.size() && !text.at(end).isSpace()))
        return;
    editor::Transaction transaction = state.transaction();
    transaction.replaceText(
        path, start, typed.size(), QString(QChar(editor::kEmbedCharacter)),
        mentionTokenAttributes({id, QStringLiteral("note"), name, 0, 0, TokenTrigger::wikiLink}));
    editor::Selection after = selection ? *selection : editor::Selection::collapsed(path, end);
    // Selection ends behind the typed text move left by what it shrinks. "[[Plan" is 6 characters
    // and becomes 1, so a caret at 6 goes to 1.
    for (editor::Position *position : {&after.start, &after.end})
        if (position->path == path && position->offset >= end)
            position->offset -= typed.size() - 1;
    transaction.selectionAfter = after;
    state.apply(transaction);
    if (after.isCollapsed())
        m_view->moveCaretTo(BlockEditorView::keyOf(*block), int(after.end.offset));
}

void EditorMentionMenu::close()
{
    if (m_cancel)
        m_cancel->cancel();
    m_cancel.reset();
    const bool wasOpen = m_open;
    m_open = false;
    m_wikiLink = false;
    m_path.reset();
    m_start = -1;
    m_query.clear();
    m_navigated = false;
    m_results.clear();
    m_loading = false;
    m_highlighted = 0;
    if (wasOpen)
        emit changed();
}

} // namespace quellory
