#pragma once

// The text of an inline title field that carries mentions (a task row's in-place title): the
// visible text with its selection and composing range, and the mention tokens of that text, moved
// along with every edit so that saving writes each mention back where the user left it.

#include "core/items/tokens/title_tokens.h"

#include <QString>

#include <vector>

namespace quellory {

// A field's value: the text, the selection (start and end, -1 when there is none; equal for a
// caret) and the composing range (-1 when none).
struct TitleFieldValue {
    QString text;
    qsizetype selectionStart = -1;
    qsizetype selectionEnd = -1;
    qsizetype composingStart = -1;
    qsizetype composingEnd = -1;

    bool operator==(const TitleFieldValue &) const = default;
};

// The tokens of `before` carried over to `after`. The edit is found from the old selection when it
// explains the change (a selection replaced, text typed at the caret, or deleted back to the new
// caret), else from the longest common prefix and suffix. Tokens ending at or before the edit, and
// tokens that no longer held their text before it, stay; tokens reaching into it are dropped; tokens
// after it move with the text.
std::vector<TitleTokenSpan> rebaseMentionTokens(const std::vector<TitleTokenSpan> &tokens,
                                                const TitleFieldValue &before, const TitleFieldValue &after);

class MentionTitleController {
public:
    const TitleFieldValue &value() const { return m_value; }
    const QString &text() const { return m_value.text; }
    const std::vector<TitleTokenSpan> &tokens() const { return m_tokens; }

    // An edit of the field: moves the tokens, stores the value; true when the value changed.
    bool setValue(TitleFieldValue value);
    // A stored title with mention markup: its visible text with no selection, its tokens as found
    // (not moved); true when the value changed.
    bool setTextWithMentions(const QString &markup);
    // The text with its tokens written back as markup.
    QString markup() const;
    // [start, end) replaced by the mention's visible text, the other tokens moved along; the caret
    // (returned) stands right after it.
    qsizetype insertMention(qsizetype start, qsizetype end, TitleTokenSpan mention);
    // Backspace at `caret` right after or inside a token: the whole token goes and its start is
    // returned as the caret; -1 (nothing changed) where no token stands before the caret.
    qsizetype removeTokenBefore(qsizetype caret);

private:
    TitleFieldValue m_value;
    std::vector<TitleTokenSpan> m_tokens;
};

} // namespace quellory
