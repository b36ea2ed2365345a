/*
 * Ties a block object to one node through a view and a key, and calls refresh() whenever that node
 * may have changed. Changing either half drops the old connections, connects to the new view and
 * refreshes at once. The node is looked up on each use and no pointer to it is kept, since a
 * transaction may replace it.
 */
#include "features/editor/public/editor_block_binding.h"

#include "platform/editor/view/block_editor_view.h"

namespace quellory {

EditorBlockBinding::EditorBlockBinding(QObject *parent) : QObject(parent)
{
}

EditorBlockBinding::~EditorBlockBinding()
{
    disconnect(m_transactions);
    disconnect(m_readOnly);
}

BlockEditorView *EditorBlockBinding::editor() const
{
    return m_view;
}

void EditorBlockBinding::setEditor(BlockEditorView *view)
{
    if (view == m_view)
        return;
    m_view = view;
    rebind();
}

void EditorBlockBinding::setBlockKey(const QString &key)
{
    if (key == m_key)
        return;
    m_key = key;
    rebind();
}

const editor::Node *EditorBlockBinding::node() const
{
    return m_view ? m_view->nodeForKey(m_key) : nullptr;
}

bool EditorBlockBinding::viewEditable() const
{
    return m_view && !m_view->readOnly();
}

void EditorBlockBinding::rebind()
{
    disconnect(m_transactions);
    disconnect(m_readOnly);
    if (m_view) {
        // Only the After phase counts: refreshing earlier would read the document before the
        // change is in it.
        m_transactions = connect(&m_view->state(), &editor::EditorState::transactionApplied, this,
                                 [this](const editor::TransactionEvent &event) {
                                     if (event.phase == editor::TransactionEvent::Phase::After)
                                         refresh();
                                 });
        // The node's data does not depend on the read-only state, so announcing the change is
        // enough and nothing is read again.
        m_readOnly = connect(m_view, &BlockEditorView::readOnlyChanged, this, &EditorBlockBinding::changed);
    }
    emit bindingChanged();
    // Runs without a view too, so each refresh() must cope with node() being null.
    refresh();
}

} // namespace quellory
