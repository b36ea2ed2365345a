#include "features/settings/home/assistant_consent.h"

#include <QStringList>

namespace quellory {

std::optional<QString> includedAiDataPhrase(const AiDataKinds &kinds)
{
    const std::pair<bool, const char *> words[] = {{kinds.tasks, "tasks"},
                                                   {kinds.notes, "notes"},
                                                   {kinds.knowledge, "knowledge"},
                                                   {kinds.people, "people"},
                                                   {kinds.calendar, "calendar events"}};
    QStringList included;
    for (const auto &[on, word] : words) {
        if (on)
            included.append(QString::fromLatin1(word));
    }
    if (included.isEmpty())
        return std::nullopt;
    const QString last = included.takeLast();
    if (included.isEmpty())
        return QStringLiteral("your ") + last;
    return QStringLiteral("your ") + included.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString assistantDataSentence(const std::optional<QString> &phrase)
{
    if (phrase)
        return QStringLiteral("Quellory will send ") + *phrase +
               QStringLiteral(" to OpenRouter, which passes them to AI providers running models from DeepSeek, "
                              "OpenAI and others. You can change which data is sent under AI privacy.");
    return QStringLiteral("No data is selected under AI privacy yet. Whatever you choose there is sent to "
                          "OpenRouter, which passes it to AI providers running models from DeepSeek, OpenAI and "
                          "others.");
}

} // namespace quellory
