#include "features/editor/public/editor_finder.h"

#include "core/items/lists/find_in_list.h"
#include "platform/editor/view/block_editor_view.h"

#include <algorithm>

namespace quellory {

EditorFinder::EditorFinder(BlockEditorView *view, QObject *parent) : QObject(parent), m_view(view)
{
    m_state.mark = [this](const std::vector<DocumentFindMatch> &) { markMatches(); };
    if (!view)
        return;
    // An edit moves or ends matches: the open bar searches again, at the same place in the list.
    connect(&view->state(), &editor::EditorState::transactionApplied, this,
            [this](const editor::TransactionEvent &event) {
                if (m_open && !m_query.isEmpty() && !m_replacing &&
                    event.phase == editor::TransactionEvent::Phase::After)
                    search();
            });
}

EditorFinder::~EditorFinder() = default;

QString EditorFinder::statusText() const
{
    return m_status.isEmpty() ? findStatusText(m_query, matchCount(), m_index) : QString();
}

void EditorFinder::setPatternMode(bool on)
{
    if (on == m_state.patternMode)
        return;
    // The place in the list stays where it still is one.
    m_state.patternMode = on;
    search();
}

void EditorFinder::setCaseSensitive(bool on)
{
    if (on == m_state.caseSensitive)
        return;
    m_state.caseSensitive = on;
    search();
}

void EditorFinder::setReplaceShown(bool shown)
{
    if (shown == m_replaceShown)
        return;
    m_replaceShown = shown;
    emit changed();
}

bool EditorFinder::canReplace() const
{
    return m_view && !m_view->readOnly();
}

void EditorFinder::setReplacement(const QString &text)
{
    if (text == m_replacement)
        return;
    m_replacement = text;
    emit changed();
}

void EditorFinder::openReplace()
{
    m_replaceShown = m_replaceShown || canReplace();
    m_open = true;
    emit changed();
    emit focusWanted();
}

void EditorFinder::openBar()
{
    if (!m_open) {
        m_open = true;
        emit changed();
    }
    emit focusWanted();
}

void EditorFinder::close()
{
    m_open = false;
    m_query.clear();
    m_index = 0;
    search();
}

void EditorFinder::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    m_index = 0;
    search();
    if (!m_state.matches.empty() && m_view)
        m_view->reveal(BlockEditorView::keyOfId(m_state.matches.front().blockId));
}

void EditorFinder::next()
{
    step(1);
}

void EditorFinder::previous()
{
    step(-1);
}

bool EditorFinder::replacing() const
{
    return canReplace() && !m_replacement.isEmpty() && !m_query.isEmpty() && !m_state.matches.empty();
}

void EditorFinder::replaceMatch(const DocumentFindMatch &match)
{
    const editor::Node *block = m_view->nodeForKey(BlockEditorView::keyOfId(match.blockId));
    if (!block)
        return;
    editor::EditorState &state = m_view->state();
    editor::Transaction transaction = state.transaction();
    transaction.replaceText(block->path(), match.start, match.length,
                            expandReplacement(m_replacement, match, m_state.patternMode));
    // Not searched again from inside the edit: the rows have not shown the new text yet, and
    // marking the old one would write it back.
    m_replacing = true;
    state.apply(transaction);
    m_replacing = false;
}

void EditorFinder::replaceCurrent()
{
    if (!replacing())
        return;
    // Searched again once the edit is shown; the place stays at the same index.
    replaceMatch(m_state.matches[std::size_t(m_index)]);
    search();
}

void EditorFinder::replaceAll()
{
    if (!replacing())
        return;
    const std::vector<DocumentFindMatch> matches = m_state.matches;
    // From the last: the offsets of the earlier matches stay as they were found.
    for (auto match = matches.rbegin(); match != matches.rend(); ++match)
        replaceMatch(*match);
    m_state.matches.clear();
    m_index = 0;
    markMatches();
    emit changed();
}

void EditorFinder::search()
{
    // The search marks an empty list on its way, which would move the place to the start.
    const int place = m_index;
    if (m_view)
        m_status = findInDocumentSearch(m_state, m_view->state().document().root(), m_query);
    m_index = place;
    markMatches();
    emit changed();
}

void EditorFinder::step(int by)
{
    const int count = matchCount();
    if (count == 0)
        return;
    m_index = ((m_index + by) % count + count) % count;
    markMatches();
    if (m_view)
        m_view->reveal(BlockEditorView::keyOfId(m_state.matches[std::size_t(m_index)].blockId));
    emit changed();
}

void EditorFinder::markMatches()
{
    // After an edit the list may be shorter: the place stays at its end.
    m_index = std::clamp(m_index, 0, std::max(matchCount() - 1, 0));
    if (!m_view)
        return;
    QHash<QString, std::vector<TextHighlight>> marks;
    for (std::size_t i = 0; i < m_state.matches.size(); ++i) {
        const DocumentFindMatch &match = m_state.matches[i];
        marks[BlockEditorView::keyOfId(match.blockId)].push_back({match.start, match.length, int(i) == m_index});
    }
    m_view->setHighlights(std::move(marks));
}

} // namespace quellory
