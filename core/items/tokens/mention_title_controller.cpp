/*
 * Keeps mention tokens lined up with a title's text as it changes. An edit is reduced to one
 * replaced range, taken from the old selection if both texts bear it out, else from their common
 * ends. The controller holds text and tokens as a pair, so tokens are moved against the old text
 * before the new value replaces it.
 */
#include "core/items/tokens/mention_title_controller.h"

#include <algorithm>
#include <optional>

namespace quellory {
namespace {

struct EditRange {
    qsizetype start = 0;
    qsizetype oldEnd = 0;
    qsizetype newEnd = 0;
};

bool agrees(const QString &before, const QString &after, const EditRange &edit)
{
    // The bounds come first because first() and sliced() below need positions inside the text.
    if (edit.start < 0 || edit.oldEnd < edit.start || edit.newEnd < edit.start || edit.oldEnd > before.size() ||
        edit.newEnd > after.size())
        return false;
    if (before.size() - edit.oldEnd != after.size() - edit.newEnd)
        return false;
    const QStringView b(before);
    const QStringView a(after);
    return b.first(edit.start) == a.first(edit.start) && b.sliced(edit.oldEnd) == a.sliced(edit.newEnd);
}

// The edit as the old selection tells it, when it explains the change.
std::optional<EditRange> editFromSelection(const TitleFieldValue &before, const TitleFieldValue &after)
{
    const qsizetype s = before.selectionStart;
    const qsizetype e = before.selectionEnd;
    if (s < 0 || e < 0)
        return std::nullopt;
    const qsizetype from = std::min(s, e);
    const qsizetype to = std::max(s, e);
    const qsizetype grown = after.text.size() - before.text.size();
    EditRange edit;
    if (from != to) {
        // Selecting 2 to 5 in a text that shrinks from 10 to 8 gives {2, 5, 3}: three units became
        // one.
        edit = {from, to, to + grown};
    } else if (grown > 0) {
        edit = {from, from, from + grown};
    } else {
        // Deleted back to the new caret.
        const qsizetype caret = std::min(after.selectionStart, after.selectionEnd);
        if (caret < 0)
            return std::nullopt;
        // A caret going from 5 to 3 gives {3, 5, 3}. A forward delete leaves it at 5, and the
        // empty edit {5, 5, 5} fails agrees(), so the common ends decide.
        edit = {caret, from, caret};
    }
    if (!agrees(before.text, after.text, edit))
        return std::nullopt;
    return edit;
}

EditRange editFromCommonEnds(const QString &before, const QString &after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    // The suffix may use only what the prefix left, or the ranges would overlap: "aa" to "aaa"
    // gives {2, 2, 3}.
    while (suffix < shorter - prefix && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    return {prefix, before.size() - suffix, after.size() - suffix};
}

} // namespace

std::vector<TitleTokenSpan> rebaseMentionTokens(const std::vector<TitleTokenSpan> &tokens,
                                                const TitleFieldValue &before, const TitleFieldValue &after)
{
    if (tokens.empty() || before.text == after.text)
        return tokens;
    const EditRange edit = editFromSelection(before, after).value_or(editFromCommonEnds(before.text, after.text));
    const qsizetype shift = edit.newEnd - edit.oldEnd;
    std::vector<TitleTokenSpan> moved;
    moved.reserve(tokens.size());
    for (const TitleTokenSpan &token : tokens) {
        // Two units typed at 4 leave a token ending at 4 alone and move one spanning 4 to 8 to 6
        // to 10.
        if (token.end <= edit.start || !tokenStandsAtPlace(token, before.text)) {
            moved.push_back(token);
        } else if (token.start < edit.oldEnd) {
            continue; // the edit reached into it
        } else {
            TitleTokenSpan shifted = token;
            shifted.start += shift;
            shifted.end += shift;
            moved.push_back(std::move(shifted));
        }
    }
    return moved;
}

bool MentionTitleController::setValue(TitleFieldValue value)
{
    m_tokens = rebaseMentionTokens(m_tokens, m_value, value);
    if (value == m_value)
        return false;
    m_value = std::move(value);
    return true;
}

bool MentionTitleController::setTextWithMentions(const QString &markup)
{
    std::vector<TitleTokenSpan> tokens;
    QString visible;
    qsizetype cursor = 0;
    for (const MentionMarkupToken &found : mentionMarkupTokens(markup)) {
        visible += markup.mid(cursor, found.token.start - cursor);
        TitleTokenSpan token = found.token;
        // Found positions count in the markup, stored ones in the visible text: "Hi [@Bo](p:1)"
        // becomes "Hi @Bo" with its token at 3 to 6.
        token.start = visible.size();
        visible += visibleText(token);
        token.end = visible.size();
        tokens.push_back(std::move(token));
        cursor = found.token.end;
    }
    visible += markup.mid(cursor);
    // Stored before the comparison, since markups with equal visible text can differ in a
    // mention's id; the tokens then change though false is returned.
    m_tokens = std::move(tokens);
    TitleFieldValue value{visible};
    if (value == m_value)
        return false;
    m_value = std::move(value);
    return true;
}

QString MentionTitleController::markup() const
{
    return replaceInlineTokens(m_value.text, m_tokens);
}

qsizetype MentionTitleController::insertMention(qsizetype start, qsizetype end, TitleTokenSpan mention)
{
    MentionInsertion next = insertMentionToken(m_value.text, m_tokens, start, end, std::move(mention));
    // insertMentionToken has already moved the other tokens, so setValue is bypassed; moving them
    // again would misplace them.
    m_tokens = std::move(next.tokens);
    m_value = {std::move(next.text), next.caret, next.caret};
    return next.caret;
}

qsizetype MentionTitleController::removeTokenBefore(qsizetype caret)
{
    const std::optional<TitleTokenSpan> token = tokenBeforeCaret(m_tokens, m_value.text, caret);
    if (!token)
        return -1;
    // With "Hi @Bo" and the field's caret at 6, setValue finds the edit {3, 6, 3} and drops the
    // token along with its text.
    setValue({m_value.text.left(token->start) + m_value.text.mid(token->end), token->start, token->start});
    // The token is a copy, so its start outlives the change to m_tokens.
    return token->start;
}

} // namespace quellory
