/*
 * Turns a chosen search result into a mention token in the chat text, and maps a key press to an
 * outcome for the caller to carry out. Both functions only read the search state and input they
 * are given and return new values. An active query decides both: without one nothing is inserted,
 * and the only key handled is Enter without Shift.
 */
#include "features/chat/chat_mention_input.h"

#include <algorithm>

namespace quellory {

std::optional<ChatInputText> insertChosenMention(const ChatInputText &input, const ChatMentionSearch &search,
                                                 const SearchResult &chosen)
{
    if (!search.active)
        return std::nullopt;
    const QString name = stripMentionMarkup(chosen.matchedAlias.value_or(chosen.name));
    MentionInsertion inserted =
        insertMentionToken(input.text, input.tokens, search.active->triggerPosition, input.selectionBase,
                           {chosen.id, chosen.entityType, name, 0, 0, TokenTrigger::at});
    return ChatInputText{std::move(inserted.text), inserted.caret, std::move(inserted.tokens)};
}

ChatKeyOutcome handleChatInputKey(const ChatMentionSearch &search, int key, Qt::KeyboardModifiers modifiers,
                                  bool keyDown)
{
    using Action = ChatKeyOutcome::Action;
    if (!keyDown)
        return {};
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!search.active) {
        if (enter && !(modifiers & Qt::ShiftModifier))
            return {true, Action::send};
        return {};
    }
    const int count = int(search.results.size());
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The key counts as handled even with no results. Leaving here also keeps std::clamp below
        // from an upper bound of -1, which is undefined.
        if (count == 0)
            return {true, Action::none};
        const int step = key == Qt::Key_Up ? -1 : 1;
        // The highlight stops at the ends: with 3 results, Down at 2 gives clamp(3, 0, 2) = 2.
        return {true, Action::moveHighlight, std::clamp(search.highlight + step, 0, count - 1)};
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        if (search.highlight >= 0 && search.highlight < count)
            return {true, Action::insertHighlighted};
        return {true, Action::none};
    case Qt::Key_Escape:
        return {true, Action::closeSearch};
    default:
        return {};
    }
}

} // namespace quellory
