#include "features/editor/blocks/inline_field_editor.h"

#include "core/types/small_helpers.h"

namespace quellory {

InlineFieldEditor::InlineFieldEditor(std::function<void(const QString &)> onCommit, QObject *parent)
    : QObject(parent), m_onCommit(std::move(onCommit))
{
}

void InlineFieldEditor::setText(const QString &text)
{
    if (!m_editing || text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

void InlineFieldEditor::start(const QString &initial)
{
    m_text = initial;
    m_editing = true;
    emit textChanged();
    emit editingChanged();
}

void InlineFieldEditor::commit()
{
    if (!m_editing)
        return;
    const QString text = trimText(m_text);
    // Idle before the write: the write rebuilds the owner, which may lose the field's focus.
    m_editing = false;
    m_text.clear();
    emit editingChanged();
    emit textChanged();
    if (m_onCommit)
        m_onCommit(text);
}

} // namespace quellory
