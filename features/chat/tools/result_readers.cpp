/*
 * Reads loosely shaped JSON payloads into plain values that can be shown, leaving out what does
 * not fit. readFigureBlocks builds its blocks through blockOf, which picks a title and a narrative
 * and hands the remaining plain members to figureOf. readReferenceItem and readVersions read list
 * elements one by one. Text goes through nonBlankText and humanizeKey of the tool outcomes, which
 * in turn call these readers to learn whether a payload has something to show.
 */
#include "features/chat/tools/result_readers.h"

#include "core/model/record_json.h"
#include "core/types/count_format.h"
#include "features/chat/tools/tool_outcomes.h"

#include <cmath>

namespace quellory {

namespace {

// The order is the priority: the first key with non-blank text gives the title.
constexpr const char *kTitleKeys[] = {"title", "name", "project_name", "subject"};
constexpr const char *kNarrativeKeys[] = {"description", "narrative", "summary", "explanation"};

// A blank or non-text value does not stop the search; the next key is tried.
std::optional<QString> firstText(const Json &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (auto text = nonBlankText(object, key))
            return text;
    }
    return std::nullopt;
}

std::optional<Figure> figureOf(const QString &key, const Json &value)
{
    // Identifiers and priorities are no figures. The suffix test also covers the bare key
    // "priority".
    if (key == u"id" || key.endsWith(QLatin1String("_id")) || key.endsWith(QLatin1String("priority")))
        return std::nullopt;
    // A true flag is a label without a value and a false one is left out: "is_archived": true
    // reads "Archived".
    if (value.is_boolean())
        return value.get<bool>() ? std::optional<Figure>(Figure{humanizeKey(key), std::nullopt})
                                 : std::nullopt;
    if (value.is_string()) {
        const QString text = jsonString(value).trimmed();
        if (text.isEmpty())
            return std::nullopt;
        return Figure{humanizeKey(key), text};
    }
    if (!value.is_number())
        return std::nullopt;
    QString label = key;
    QString suffix;
    if (label.endsWith(QLatin1String("_percent"))) {
        // Eight is the length of "_percent". "completion_percent": 62.5 thus gives the label
        // "Completion" and the value "62.5%".
        label.chop(8);
        suffix = QStringLiteral("%");
    }
    const double number = value.get<double>();
    QString text;
    // A fraction keeps one decimal, while a whole number stored as floating point shows none: 7.0
    // reads "7".
    if (number != std::floor(number))
        text = QString::number(number, 'f', 1);
    else if (key == u"year")
        text = QString::number(qint64(number));
    else
        text = formatThousands(qint64(number));
    return Figure{humanizeKey(label), text + suffix};
}

FigureBlock blockOf(const Json &object)
{
    FigureBlock block;
    QString titleKey;
    for (const char *key : kTitleKeys) {
        if (auto text = nonBlankText(object, key)) {
            block.title = text;
            titleKey = QString::fromLatin1(key);
            break;
        }
    }
    for (const char *key : kNarrativeKeys) {
        if (auto text = nonBlankText(object, key)) {
            block.narrative = text;
            break;
        }
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        // Only the key that gave the title is left out, so a "name" beside a used "title" still
        // becomes a figure. All narrative keys are left out, even those whose text was not chosen.
        if (key == titleKey ||
            std::ranges::any_of(kNarrativeKeys, [&](const char *k) { return key == QLatin1String(k); }))
            continue;
        // Nested values are not descended into; a block shows the object's own plain members only.
        if (it->is_null() || it->is_object() || it->is_array())
            continue;
        if (auto figure = figureOf(key, *it))
            block.figures.push_back(*figure);
    }
    return block;
}

} // namespace

std::vector<FigureBlock> readFigureBlocks(const Json &value)
{
    std::vector<FigureBlock> blocks;
    if (value.is_string()) {
        const QString text = jsonString(value).trimmed();
        if (!text.isEmpty())
            blocks.push_back({std::nullopt, text, {}});
    } else if (value.is_object()) {
        FigureBlock block = blockOf(value);
        if (!block.empty())
            blocks.push_back(std::move(block));
    } else if (value.is_array()) {
        // Each object is a block of its own. Plain elements, and objects with nothing to show,
        // leave no empty block behind.
        for (const Json &element : value) {
            if (!element.is_object())
                continue;
            FigureBlock block = blockOf(element);
            if (!block.empty())
                blocks.push_back(std::move(block));
        }
    }
    return blocks;
}

std::optional<ReferenceItem> readReferenceItem(const Json &item, const std::optional<QString> &kind)
{
    if (!item.is_object())
        return std::nullopt;
    const auto title = firstText(item, {"title", "name"});
    if (!title)
        return std::nullopt;
    ReferenceItem read;
    read.title = *title;
    if (kind)
        read.kind = *kind;
    else if (item.contains("entity_type") && item.at("entity_type").is_string())
        read.kind = jsonString(item.at("entity_type"));
    // An item carrying both is known by its "entity_id".
    read.id = firstText(item, {"entity_id", "id"});
    read.subtitle = firstText(item, {"subtitle", "explanation"});
    read.color = nonBlankText(item, "color");
    // The chips are added in a fixed order: relation, links, usage, archived.
    if (auto relation = nonBlankText(item, "link_type"))
        read.chips.push_back({ReferenceChipKind::relation, humanizeKey(*relation)});
    if (item.contains("connection_count") && item.at("connection_count").is_number())
        read.chips.push_back(
            {ReferenceChipKind::links,
             formatCountNoun(qint64(std::llround(item.at("connection_count").get<double>())), u"link")});
    if (item.contains("usage_count") && item.at("usage_count").is_number()) {
        // Rounded to the nearest whole number first: 1 reads "Used once", 0 or less "Not used
        // yet".
        const qint64 used = std::llround(item.at("usage_count").get<double>());
        read.chips.push_back({ReferenceChipKind::usage,
                              used == 1 ? QStringLiteral("Used once")
                              : used > 1
                                  ? QStringLiteral("Used ") + formatThousands(used) + QStringLiteral(" times")
                                  : QStringLiteral("Not used yet")});
    }
    // The null default makes an absent flag fail the boolean test, so at() is reached only when
    // the key exists.
    if (item.value("archived", Json()).is_boolean() && item.at("archived").get<bool>())
        read.chips.push_back({ReferenceChipKind::archived, QStringLiteral("Archived")});
    return read;
}

std::vector<EntityVersion> readVersions(const Json &value, std::size_t limit)
{
    std::vector<EntityVersion> versions;
    if (!value.is_array())
        return versions;
    for (const Json &element : value) {
        // The limit counts versions that were read, not elements visited. With a limit of 1 the
        // call therefore tells whether any version is readable, stopping at the first.
        if (versions.size() >= limit)
            break;
        if (!element.is_object())
            continue;
        try {
            versions.push_back(fromJson<EntityVersion>(element));
        } catch (const std::exception &) {
            // An unreadable version is left out; the next one takes its place.
        }
    }
    return versions;
}

qint64 objectElementCount(const Json &value)
{
    if (!value.is_array())
        return 0;
    // Counts by shape alone, so an object that readVersions would skip is still included.
    return std::ranges::count_if(value, [](const Json &element) { return element.is_object(); });
}

} // namespace quellory
