#pragma once

// What the quick-add composer's tags and location pills show: the chosen tags by the tag list's
// order, and the chosen place with its section.

#include "core/model/organisation.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quellory {

// Text widths the pills cut at, in units the text scale multiplies.
inline constexpr double kComposerTagNameWidth = 80;
inline constexpr double kComposerLocationNameWidth = 100;
inline constexpr double kComposerSectionNameWidth = 90;

struct ComposerTagsPillContent {
    // The first chosen tag's colour ("#RRGGBB"); none: the muted ink.
    std::optional<QString> iconColor;
    // "Tags" while no chosen id names a tag, else the first chosen tag's name.
    QString label;
    // "+" and the number of further chosen tags; empty with one or none.
    QString extra;

    bool operator==(const ComposerTagsPillContent &) const = default;
};

// `tags` in the tag list's order (empty while it has no value); ids that name no tag are ignored.
// `newNames`: tags chosen that are made only with the item, counted after the chosen ones.
ComposerTagsPillContent composerTagsPill(const std::vector<Tag> &tags, const QStringList &chosenIds,
                                         const QStringList &newNames = {});

struct ComposerLocationPillContent {
    // A project icon with a location, else the inbox icon.
    bool projectIcon = false;
    // The location's colour ("#RRGGBB") when given and readable; none: the muted ink.
    std::optional<QString> iconColor;
    // The location's name, or "Inbox" (muted) without one.
    QString name;
    bool nameMuted = true;
    // The section's name after a "/" when the location, its project and its section are all known.
    std::optional<QString> sectionName;

    bool operator==(const ComposerLocationPillContent &) const = default;
};

// `projectSections`: the sections of the chosen project, as they stand now.
ComposerLocationPillContent composerLocationPill(const std::optional<QString> &locationName,
                                                 const std::optional<QString> &locationColor,
                                                 const std::optional<QString> &projectId,
                                                 const std::optional<QString> &sectionId,
                                                 const std::vector<Section> &projectSections);

// The drop-down chevron shows only when the pill has room for it: the scaled font size plus 38.
bool composerLocationShowsChevron(double availableWidth, double scaledFontSize);

} // namespace quellory
