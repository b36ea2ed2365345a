#include "features/chat/chat_mention_input.h"

#include <algorithm>

namespace quellory {

std::optional<ChatInputText> insertChosenMention(const ChatInputText &input, const ChatMentionSearch &search,
                                                 const SearchResult &chosen)
{
    if (!search.active)
        return std::nullopt;
    const qsizetype length = input.text.size();
    const qsizetype start = std::clamp<qsizetype>(search.active->triggerPosition, 0, length);
    const qsizetype end = std::clamp<qsizetype>(input.selectionBase, start, length);
    const QString name = stripMentionMarkup(chosen.matchedAlias.value_or(chosen.name));
    const QString inserted = mentionTriggerText(name, TokenTrigger::at);

    ChatInputText next;
    next.text = input.text.left(start) + inserted + input.text.mid(end);
    next.selectionBase = start + inserted.size();
    next.tokens = shiftTokenSpans(input.tokens, input.text, next.selectionBase, end, start);
    next.tokens.push_back({chosen.id, chosen.entityType, name, start, start + inserted.size(), TokenTrigger::at});
    std::stable_sort(next.tokens.begin(), next.tokens.end(),
                     [](const TitleTokenSpan &a, const TitleTokenSpan &b) { return a.start < b.start; });
    return next;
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
        if (count == 0)
            return {true, Action::none};
        const int step = key == Qt::Key_Up ? -1 : 1;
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
