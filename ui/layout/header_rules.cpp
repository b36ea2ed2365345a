/*
 * Pure functions that turn header widths, states and counts into layout choices, insets and label
 * texts, plus the tables behind the sort menus. sortMenuNamed builds the menus afresh and hands
 * the matching one back by value, and the SortMenu methods then answer from that copy's own
 * groups, defaultKey and idleLabel. Option keys tie the two together: the caller passes the
 * current key and the methods compare it with the stored ones. Nothing is kept between calls, so
 * they can come in any order.
 */
#include "ui/layout/header_rules.h"

#include <algorithm>

namespace quellory {

namespace {

// Counted from the left edge with the header's own padding included, which is why
// collapsedSidebarInset subtracts that padding.
constexpr double kSidebarExpandClearance = 50;

constexpr int kManualGlyph = 0xE207;
constexpr int kNameGlyph = 0xE5D3;
constexpr int kModifiedGlyph = 0xE21A;
constexpr int kCreatedGlyph = 0xE050;
constexpr int kProgressGlyph = 0xE67F;
constexpr int kTargetDateGlyph = 0xE23E;
constexpr int kUsageGlyph = 0xE67F;
constexpr int kOrganizationGlyph = 0xE11B;

SortMenuOption manualOption()
{
    return {QStringLiteral("manual"), QStringLiteral("Manual"), QStringLiteral("Custom order"), kManualGlyph};
}

// Both directions carry the label "Name", so a trigger showing the label alone reads the same for
// either; only the description tells them apart.
QList<SortMenuOption> nameOptions()
{
    return {{QStringLiteral("alphabetical"), QStringLiteral("Name"), QStringLiteral("A to Z"), kNameGlyph},
            {QStringLiteral("alphabeticalDesc"), QStringLiteral("Name"), QStringLiteral("Z to A"), kNameGlyph}};
}

QList<SortMenuOption> createdOptions()
{
    return {{QStringLiteral("dateCreated"), QStringLiteral("Created"), QStringLiteral("Newest first"), kCreatedGlyph},
            {QStringLiteral("dateCreatedAsc"), QStringLiteral("Created"), QStringLiteral("Oldest first"),
             kCreatedGlyph}};
}

SortMenu notesMenu()
{
    SortMenu menu;
    menu.name = QStringLiteral("notes");
    menu.tooltip = QStringLiteral("Sort notes");
    // Each inner list is one group. nameOptions() and createdOptions() are already groups, while
    // the single manualOption() needs its own braces to become a group of one.
    menu.groups = {{manualOption()},
                   {{QStringLiteral("dateModified"), QStringLiteral("Modified"), QStringLiteral("Recently edited"),
                     kModifiedGlyph},
                    {QStringLiteral("dateModifiedAsc"), QStringLiteral("Modified"), QStringLiteral("Oldest edited"),
                     kModifiedGlyph}},
                   nameOptions(),
                   createdOptions()};
    menu.defaultKey = QStringLiteral("dateModified");
    return menu;
}

SortMenu goalsMenu()
{
    SortMenu menu;
    menu.name = QStringLiteral("goals");
    menu.tooltip = QStringLiteral("Sort goals");
    // The trailing true fills `mirrored`, the last field of SortMenuOption, and is set for the two
    // progress orders only. These are positional initialisers, so reordering the struct's fields
    // would change what they set.
    menu.groups = {{manualOption()},
                   {{QStringLiteral("progress"), QStringLiteral("Progress"), QStringLiteral("Most progress"),
                     kProgressGlyph, true},
                    {QStringLiteral("progressAsc"), QStringLiteral("Progress"), QStringLiteral("Least progress"),
                     kProgressGlyph, true}},
                   {{QStringLiteral("targetDate"), QStringLiteral("Target Date"), QStringLiteral("Earliest first"),
                     kTargetDateGlyph},
                    {QStringLiteral("targetDateDesc"), QStringLiteral("Target Date"), QStringLiteral("Latest first"),
                     kTargetDateGlyph}},
                   nameOptions(),
                   createdOptions()};
    menu.defaultKey = QStringLiteral("manual");
    // The only menu here with an idle label, so the only one whose trigger shows text: "manual"
    // gives "Sort", "targetDateDesc" gives "Target Date".
    menu.idleLabel = QStringLiteral("Sort");
    return menu;
}

SortMenu tagsMenu()
{
    SortMenu menu;
    menu.name = QStringLiteral("tags");
    menu.tooltip = QStringLiteral("Sort tags");
    menu.hasDescriptions = false;
    menu.groups = {{{QStringLiteral("usage"), QStringLiteral("Most used"), {}, kUsageGlyph},
                    {QStringLiteral("name"), QStringLiteral("Name"), {}, kNameGlyph},
                    {QStringLiteral("recent"), QStringLiteral("Recently added"), {}, kCreatedGlyph}},
                   {{QStringLiteral("manual"), QStringLiteral("Custom order"), {}, kManualGlyph}}};
    // With defaultKey left unset, active() answers false for every key of this menu.
    return menu;
}

SortMenuOption dateAddedOption()
{
    return {QStringLiteral("dateAdded"), QStringLiteral("Date added"), {}, kCreatedGlyph};
}

SortMenuOption plainNameOption()
{
    return {QStringLiteral("alphabetical"), QStringLiteral("Name"), {}, kNameGlyph};
}

SortMenu organizationsMenu()
{
    SortMenu menu;
    menu.name = QStringLiteral("organizations");
    menu.tooltip = QStringLiteral("Sort organizations");
    menu.hasDescriptions = false;
    menu.groups = {{plainNameOption(), dateAddedOption()}};
    return menu;
}

SortMenu peopleMenu()
{
    SortMenu menu;
    menu.name = QStringLiteral("people");
    menu.tooltip = QStringLiteral("Sort people");
    menu.hasDescriptions = false;
    menu.groups = {{{QStringLiteral("byOrganization"), QStringLiteral("By organization"), {}, kOrganizationGlyph},
                    plainNameOption(),
                    dateAddedOption()}};
    menu.defaultKey = QStringLiteral("byOrganization");
    return menu;
}

} // namespace

HeaderProgressSlot headerProgressSlot(std::optional<int> done, std::optional<int> total, bool loading)
{
    // Usable counts win over `loading`: 0 of 5 shows counts even during a load. A total of 0 falls
    // through to the other two slots.
    if (done && total && *total >= 1)
        return HeaderProgressSlot::counts;
    return loading ? HeaderProgressSlot::loading : HeaderProgressSlot::custom;
}

RegularHeaderBody regularHeaderBody(double width, double minTitleWidth, bool hasProgress, bool hasActions)
{
    RegularHeaderBody body;
    body.hasTrailing = hasProgress || hasActions;
    body.stacked = body.hasTrailing && width < kHeaderStackBelow;
    // With a title of 100 the row needs 100 + 12 + 368 = 480, so a width of 400 is neither stacked
    // nor side by side and gets the column.
    body.sideBySide = !body.stacked && hasProgress && hasActions
                      && width >= minTitleWidth + 12 + kHeaderSideBySideRoom;
    body.trailingTopPadding = body.sideBySide ? 2 : 8;
    if (hasProgress && hasActions)
        body.trailingGap = body.sideBySide ? 16 : 2;
    return body;
}

double collapsedSidebarInset(bool compact, bool underTitleStrip, bool sidebarCollapsed, double leftPadding)
{
    if (compact || underTitleStrip || !sidebarCollapsed)
        return 0;
    // A padding of 16 gives 34 more; a padding of 50 or more already clears the control and gives
    // 0, never a negative inset.
    return std::max(0.0, kSidebarExpandClearance - leftPadding);
}

QString sectionCountLabel(std::optional<int> count, const std::optional<QString> &countLabel)
{
    // A given label wins over the count even when it is empty, so an empty one hides the number. A
    // count of 0 yields no label.
    if (countLabel)
        return *countLabel;
    if (count && *count >= 1)
        return QString::number(*count);
    return {};
}

double sectionTitleReserve(double countLabelWidth)
{
    // The label with its 8 px lead, then the hairline's 20 px of padding and 16 px of its own.
    const double label = countLabelWidth > 0 ? countLabelWidth + 8 : 0;
    // A label 24 wide reserves 24 + 8 + 36 = 68; without a label the hairline's 36 remain.
    return label + 20 + 16;
}

QString sectionToggleLabel(const QString &title, bool collapsed)
{
    // The verb names the action on offer, not the present state: a collapsed section says
    // "Expand".
    return (collapsed ? QStringLiteral("Expand ") : QStringLiteral("Collapse ")) + title
           + QStringLiteral(" section");
}

// The pointer leads into this menu's own groups, so it must not outlive the menu or a change to
// them. The first match wins, and an unknown key gives nullptr.
const SortMenuOption *SortMenu::option(const QString &key) const
{
    for (const auto &group : groups) {
        for (const auto &candidate : group) {
            if (candidate.key == key)
                return &candidate;
        }
    }
    return nullptr;
}

bool SortMenu::active(const QString &current) const
{
    // Any key other than the default counts as active, including one that no option has.
    return defaultKey && current != *defaultKey;
}

QString SortMenu::triggerLabel(const QString &current) const
{
    if (!idleLabel)
        return {};
    if (active(current)) {
        // An active key without an option falls back to the idle label.
        if (const SortMenuOption *chosen = option(current))
            return chosen->label;
    }
    return *idleLabel;
}

std::optional<SortMenu> sortMenuNamed(const QString &name)
{
    // The loop variable is a copy, because the elements of an initializer list are const and
    // vanish with the loop.
    for (SortMenu menu : {notesMenu(), goalsMenu(), tagsMenu(), organizationsMenu(), peopleMenu()}) {
        if (menu.name == name)
            return menu;
    }
    return std::nullopt;
}

} // namespace quellory
