/*
 * Lists the document's headings as numbered entries and scrolls to the one chosen. refresh() reads
 * the headings anew and compares their signature with the stored one before it rebuilds the
 * entries; open() then uses the key stored in an entry.
 */
#include "features/editor/blocks/toc_block.h"

#include "platform/editor/view/block_editor_view.h"
#include "platform/editor/view/heading_collapse.h"

namespace quellory {

QStringList tocSignature(const std::vector<DocumentHeading> &headings)
{
    QStringList signature;
    for (const DocumentHeading &heading : headings)
        signature << QString::number(heading.level) + QLatin1Char('|') + heading.text;
    return signature;
}

int tocIndent(int level)
{
    return level <= 1 ? 0 : level == 2 ? 12 : 16;
}

TableOfContentsBlock::TableOfContentsBlock(QObject *parent) : EditorBlockBinding(parent) {}

void TableOfContentsBlock::refresh()
{
    BlockEditorView *view = editor();
    // Without a view or a node the list is empty, which clears the entries left from before.
    const std::vector<DocumentHeading> headings =
        view && node() ? documentHeadings(view->state().document()) : std::vector<DocumentHeading>();
    QStringList signature = tocSignature(headings);
    // Editability is compared as well because showsHint depends on it, even when no heading has
    // changed.
    const bool editable = viewEditable();
    // Typing elsewhere than in a heading leaves the block as it is.
    if (signature == m_signature && editable == m_editable && m_entries.size() == qsizetype(headings.size()))
        return;
    m_signature = std::move(signature);
    m_editable = editable;
    m_entries.clear();
    int number = 0;
    for (const DocumentHeading &heading : headings)
        m_entries.append(QVariantMap{
            {QStringLiteral("number"), QString::number(++number) + QLatin1Char('.')},
            {QStringLiteral("text"), heading.text.isEmpty() ? QStringLiteral("Untitled") : heading.text},
            {QStringLiteral("indent"), tocIndent(heading.level)},
            {QStringLiteral("key"), BlockEditorView::keyOf(*heading.block)}});
    emit entriesChanged();
    emit changed();
}

void TableOfContentsBlock::open(int index)
{
    BlockEditorView *view = editor();
    // The index comes from QML and may be out of range; such a call does nothing.
    if (!view || index < 0 || index >= m_entries.size())
        return;
    view->glideTo(m_entries.at(index).toMap().value(QStringLiteral("key")).toString());
}

} // namespace quellory
