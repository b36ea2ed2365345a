/*
 * Holds a notes field's text and mentions in one value and reports each change through signals:
 * changed for what shows the notes, edited for what the user did, and rewritten when the field has
 * to take over text it did not type.
 */
#include "features/people/screen/mention_notes.h"

#include "ui/mentions/mention_text_highlighter.h"

namespace quellory {

MentionNotes::MentionNotes(ProviderContainer &container, QObject *parent)
    : QObject(parent), m_triggers(new InlineTriggerController(container, this))
{
    connect(m_triggers, &InlineTriggerController::mentionChosen, this, &MentionNotes::chooseMention);
}

QVariantList MentionNotes::mentions() const
{
    return tokenSpanList(m_value.tokens());
}

void MentionNotes::load(const QString &markup)
{
    const QString shown = m_value.text();
    m_value.setTextWithMentions(markup);
    emit changed();
    // Compared after the load, so markup that reads the same as before leaves the field's text and
    // caret alone.
    if (m_value.text() != shown)
        emit rewritten(-1);
}

void MentionNotes::setText(const QString &text, int selectionStart, int selectionEnd)
{
    const bool textChanged = text != m_value.text();
    if (!m_value.setValue({text, selectionStart, selectionEnd}))
        return;
    // Runs before the text check, because a caret move alone must also reach the "@" list.
    m_triggers->update(text, selectionEnd);
    if (!textChanged)
        return;
    emit changed();
    emit edited();
}

void MentionNotes::chooseMention(int start, int end, const QString &id, const QString &kind,
                                 const QString &label)
{
    const qsizetype caret = m_value.insertMention(start, end, {id, kind, label, 0, 0, TokenTrigger::at});
    emit changed();
    emit edited();
    emit rewritten(int(caret));
}

int MentionNotes::removeMentionBefore(int caret)
{
    const qsizetype at = m_value.removeTokenBefore(caret);
    if (at < 0)
        return -1;
    emit changed();
    emit edited();
    return int(at);
}

} // namespace quellory
