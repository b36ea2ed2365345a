#include "features/knowledge/knowledge_format.h"

#include "core/time/date_time.h"
#include "core/types/small_helpers.h"
#include "platform/json/json.h"

#include <array>
#include <cmath>

namespace quellory {

namespace {

struct CategoryLook {
    const char *label;
    int icon;
};

// In the enumeration's order.
constexpr std::array<CategoryLook, 8> kCategories{{
    {"Personal", 0xE491},
    {"Preferences", 0xE683},
    {"Work", 0xE6F2},
    {"People", 0xE2EB},
    {"Projects", 0xE2A3},
    {"Interests", 0xE25B},
    {"Schedule", 0xE122},
    {"Context", 0xE33C},
}};

constexpr quint32 kGreen = 0xFF7A8560;
constexpr quint32 kAmber = 0xFFD99C3B;
constexpr quint32 kRedBrown = 0xFFB0432A;
constexpr quint32 kSlate = 0xFF3E5766;
constexpr quint32 kGrey = 0xFF8A9199;

constexpr std::int64_t kMinute = 60'000'000;
constexpr std::int64_t kHour = 3'600'000'000;
constexpr std::int64_t kDay = 86'400'000'000;

bool present(const Json &map, const char *key)
{
    return map.is_object() && map.contains(key) && !map.at(key).is_null();
}

// A value as it reads in a sentence: text as itself, anything else in its JSON form.
QString plainText(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : dumpJsonString(value);
}

bool containsQuery(const KnowledgeEntity &item, const QString &query)
{
    return item.subject.toLower().contains(query) || item.content.toLower().contains(query);
}

} // namespace

QString knowledgeCategoryLabel(KnowledgeCategory category)
{
    return QString::fromLatin1(kCategories.at(std::size_t(category)).label);
}

int knowledgeCategoryIcon(KnowledgeCategory category)
{
    return kCategories.at(std::size_t(category)).icon;
}

quint32 confidenceColor(double confidence)
{
    if (confidence > 0.8)
        return kGreen;
    return confidence >= 0.5 ? kAmber : kRedBrown;
}

int confidencePercent(double confidence)
{
    return int(std::lround(confidence * 100));
}

QString mentionCountText(qint64 count)
{
    return QString::number(count) + QStringLiteral(" mention") + (count == 1 ? QString() : QStringLiteral("s"));
}

QString knowledgeUpdatedAge(const DateTime &time, const DateTime &now)
{
    const std::int64_t elapsed = now.microsecondsSinceEpoch() - time.microsecondsSinceEpoch();
    const std::int64_t days = elapsed / kDay;
    if (days > 365)
        return QString::number(days / 365) + QStringLiteral("y ago");
    if (days > 30)
        return QString::number(days / 30) + QStringLiteral("mo ago");
    if (days > 0)
        return QString::number(days) + QStringLiteral("d ago");
    if (const std::int64_t hours = elapsed / kHour; hours > 0)
        return QString::number(hours) + QStringLiteral("h ago");
    const std::int64_t minutes = elapsed / kMinute;
    if (minutes < 1)
        return QStringLiteral("just now");
    return QString::number(minutes) + QStringLiteral("m ago");
}

QString formatProposedContent(const Json &proposed)
{
    QString text;
    const auto line = [&text](const QString &content) { text += content + QLatin1Char('\n'); };
    if (present(proposed, "category") && present(proposed, "entity_type"))
        line(QStringLiteral("Type: ") + plainText(proposed.at("category")) + QStringLiteral(" / ") +
             plainText(proposed.at("entity_type")));
    else if (present(proposed, "category"))
        line(QStringLiteral("Category: ") + plainText(proposed.at("category")));
    if (present(proposed, "subject"))
        line(QStringLiteral("Subject: ") + plainText(proposed.at("subject")));
    if (present(proposed, "attributes") && proposed.at("attributes").is_object() && !proposed.at("attributes").empty()) {
        line(QStringLiteral("Attributes:"));
        for (const auto &[key, value] : proposed.at("attributes").items())
            line(QStringLiteral("  ") + QString::fromStdString(key) + QStringLiteral(": ") + plainText(value));
    }
    if (present(proposed, "content"))
        line(QStringLiteral("Content: ") + plainText(proposed.at("content")));
    return trimText(text);
}

PatchOperationBadge patchOperationBadge(const QString &operation)
{
    const QString word = operation.toLower();
    if (word == u"create")
        return {QStringLiteral("New Knowledge"), kGreen, 0xE145};
    if (word == u"update")
        return {QStringLiteral("Update"), kSlate, 0xE3C9};
    if (word == u"delete")
        return {QStringLiteral("Delete"), kRedBrown, 0xE872};
    return {operation, kGrey, 0xE88E};
}

std::optional<KnowledgeCategory> storedKnowledgeCategory(const QVariant &stored)
{
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString name = stored.toString();
    for (std::size_t i = 0; i < kCategories.size(); ++i) {
        const auto category = KnowledgeCategory(i);
        if (enumName(category) == name)
            return category;
    }
    return std::nullopt;
}

RecordList<KnowledgeEntity> filterKnowledge(const RecordList<KnowledgeEntity> &items,
                                            std::optional<KnowledgeCategory> category, const QString &query)
{
    const QString needle = trimText(query).toLower();
    RecordList<KnowledgeEntity> kept;
    for (const auto &item : items) {
        if (category && item->category != *category)
            continue;
        if (!needle.isEmpty() && !containsQuery(*item, needle))
            continue;
        kept.append(item);
    }
    return kept;
}

QString knowledgeEmptyTitle(std::optional<KnowledgeCategory> category)
{
    if (!category)
        return QStringLiteral("No knowledge yet");
    return QStringLiteral("No ") + knowledgeCategoryLabel(*category) + QStringLiteral(" knowledge");
}

} // namespace quellory
