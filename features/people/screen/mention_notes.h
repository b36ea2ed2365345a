#pragma once

// The notes of a person or organisation page as the field edits them: the shown text, where each
// mention reads "@" and its label, the mentions moved along with every edit, and the field's "@"
// list. A person chosen from the list goes in as a mention, one Backspace takes a mention away whole,
// and the page saves the notes as mention markup ("[@Name](person:<id>)").

#include "features/tasks/public/inline_trigger_controller.h"
#include "core/items/tokens/mention_title_controller.h"
#include "platform/providers/providers.h"

#include <QObject>
#include <QString>
#include <QVariantList>

namespace quellory {

class MentionNotes : public QObject {
    Q_OBJECT
    // The notes as the field shows them.
    Q_PROPERTY(QString text READ text NOTIFY changed)
    // The mentions: [{id, kind, name, trigger, start, end}] in the shown text.
    Q_PROPERTY(QVariantList mentions READ mentions NOTIFY changed)
    // The field's "@" list.
    Q_PROPERTY(quellory::InlineTriggerController *triggers READ triggers CONSTANT)

public:
    explicit MentionNotes(ProviderContainer &container, QObject *parent = nullptr);

    QString text() const { return m_value.text(); }
    QVariantList mentions() const;
    InlineTriggerController *triggers() const { return m_triggers; }
    // The notes as they are saved, mentions as markup.
    QString markup() const { return m_value.markup(); }

    // Stored notes (with mention markup) shown in the field; not an edit.
    void load(const QString &markup);
    // The field's text or caret changed.
    Q_INVOKABLE void setText(const QString &text, int selectionStart = -1, int selectionEnd = -1);
    // Backspace at `caret`: a mention before it goes whole; its start, or -1 when none stood there.
    Q_INVOKABLE int removeMentionBefore(int caret);

signals:
    void changed();
    // The user changed the notes (typed, chose or removed a mention).
    void edited();
    // The text was replaced here: stored notes loaded (caret -1) or a mention put in (the caret after it).
    void rewritten(int caret);

private:
    void chooseMention(int start, int end, const QString &id, const QString &kind, const QString &label);

    MentionTitleController m_value;
    InlineTriggerController *m_triggers = nullptr;
};

} // namespace quellory
