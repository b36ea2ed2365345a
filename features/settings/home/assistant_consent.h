#pragma once

// What the assistant's consent question says about the data it sends: the included kinds named in
// one phrase, and the sentence that opens the question.

#include <QString>

#include <optional>

namespace quellory {

// The five kinds of data the assistant may send, in display order.
struct AiDataKinds {
    bool tasks = true;
    bool notes = true;
    bool knowledge = true;
    bool people = false;
    bool calendar = true;
};

// "your tasks, notes and calendar events": the words of the included kinds, the last after " and "
// (no comma before it); none when nothing is included.
std::optional<QString> includedAiDataPhrase(const AiDataKinds &kinds);
// The first paragraph of the consent question, for that phrase or for none.
QString assistantDataSentence(const std::optional<QString> &phrase);

inline constexpr auto kAssistantConsentTitle = "Turn on the AI assistant?";
// The question's paragraphs after the first, in order.
inline constexpr const char *kAssistantConsentParagraphs[] = {
    "The assistant uses it to answer you, and search and suggested connections use it too, so sending starts "
    "as soon as you turn this on.",
    "Your data is not used to train AI models, and the model provider keeps nothing once it has answered.",
    "You can turn this off anytime in Settings. Quellory then stops sending and deletes the search data built "
    "from your content.",
};

} // namespace quellory
