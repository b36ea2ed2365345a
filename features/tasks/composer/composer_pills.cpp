/*
 * Turns the composer's current choices into plain content values for its tags pill and location
 * pill, with no state kept between calls. Both pills pass stored colours through the same check,
 * so an unreadable one becomes no colour.
 */
#include "features/tasks/composer/composer_pills.h"

#include "ui/theme/color_text.h"

#include <algorithm>

namespace quellory {

namespace {

// Parsing and writing the colour back gives callers one uniform spelling, whatever form was
// stored.
std::optional<QString> readableColor(const std::optional<QString> &stored)
{
    const auto color = parseHexColor(stored);
    return color ? std::optional<QString>(colorToHex(*color)) : std::nullopt;
}

} // namespace

ComposerTagsPillContent composerTagsPill(const std::vector<Tag> &tags, const QStringList &chosenIds,
                                         const QStringList &newNames)
{
    std::vector<const Tag *> chosen;
    for (const Tag &tag : tags) {
        if (chosenIds.contains(tag.id))
            chosen.push_back(&tag);
    }
    const qsizetype count = qsizetype(chosen.size()) + newNames.size();
    if (count == 0)
        return {std::nullopt, QStringLiteral("Tags"), QString()};
    // The label already names one tag, so two chosen tags and one new name make a count of 3 and
    // the text "+2".
    const QString more = count > 1 ? QStringLiteral("+") + QString::number(count - 1) : QString();
    // The count is above zero here, so with no chosen tag newNames has a first entry.
    if (chosen.empty())
        return {std::nullopt, newNames.front(), more};
    const Tag &first = *chosen.front();
    return {readableColor(first.color), first.name, more};
}

ComposerLocationPillContent composerLocationPill(const std::optional<QString> &locationName,
                                                 const std::optional<QString> &locationColor,
                                                 const std::optional<QString> &projectId,
                                                 const std::optional<QString> &sectionId,
                                                 const std::vector<Section> &projectSections)
{
    ComposerLocationPillContent content;
    if (!locationName) {
        content.name = QStringLiteral("Inbox");
        return content;
    }
    content.projectIcon = true;
    content.iconColor = readableColor(locationColor);
    content.name = *locationName;
    content.nameMuted = false;
    if (projectId && sectionId) {
        // Both ids must match, so a section id left over from another project adds no section
        // name.
        const auto found = std::ranges::find_if(projectSections, [&](const Section &section) {
            return section.id == *sectionId && section.projectId == *projectId;
        });
        if (found != projectSections.end())
            content.sectionName = found->name;
    }
    return content;
}

bool composerLocationShowsChevron(double availableWidth, double scaledFontSize)
{
    // At a scaled font size of 14 the chevron needs a width of at least 52.
    return availableWidth >= scaledFontSize + 38;
}

} // namespace quellory
