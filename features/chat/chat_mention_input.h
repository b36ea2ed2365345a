#pragma once

// The assistant chat input's "@" mentions: putting a chosen search result into the text as a
// mention token, and the keys of the input while a mention search is open or the message is ready.
// The chat detects the query, runs the search, draws the results and sends; these steps only decide
// what the input does.

#include "core/model/organisation.h"
#include "core/items/tokens/title_tokens.h"

#include <QString>
#include <QtCore/qnamespace.h>

#include <optional>
#include <vector>

namespace quellory {

// The "@" the user is typing after: where the trigger stands in the text and what follows it.
struct ChatMentionQuery {
    qsizetype triggerPosition = 0;
    QString query;
};

struct ChatMentionSearch {
    std::optional<ChatMentionQuery> active;
    std::vector<SearchResult> results;
    bool loading = false;
    int highlight = 0;
};

// The input's text, its selection's base offset and its tokens sorted by start.
struct ChatInputText {
    QString text;
    qsizetype selectionBase = 0;
    std::vector<TitleTokenSpan> tokens;
    bool operator==(const ChatInputText &) const = default;
};

// The text with the typed query replaced by "@" and the result's alias (else its name) as it
// reads, the caret after it and the new token among the others; none while no query is active.
// The chat then closes the search, removes its results and focuses the field again.
std::optional<ChatInputText> insertChosenMention(const ChatInputText &input, const ChatMentionSearch &search,
                                                 const SearchResult &chosen);

// What a key-down does to the input.
struct ChatKeyOutcome {
    enum class Action { none, moveHighlight, insertHighlighted, closeSearch, send };
    bool handled = false;
    Action action = Action::none;
    int highlight = 0; // the new highlight, for moveHighlight
};

// Up and Down move the highlight within the results, Enter and Tab insert the highlighted one and
// Escape closes the search; without a search Enter (not Shift+Enter) sends. Other keys go on to the
// text field. `keyDown` false: ignored.
ChatKeyOutcome handleChatInputKey(const ChatMentionSearch &search, int key, Qt::KeyboardModifiers modifiers,
                                  bool keyDown = true);

} // namespace quellory
