/*
 * Adapts the controls library's rules to QML: arguments arrive as variants, lists and plain
 * strings, are converted to C++ types, and the results go back as numbers, strings, maps or lists.
 * Optionals are where the two sides differ most, so missing values are mapped explicitly in both
 * directions. The object keeps no state between calls. Permission levels cross the border by name
 * and are turned back into the enum before a rule sees them.
 */
#include "ui/controls/qml/controls_style.h"

#include "ui/controls/action_permissions.h"
#include "ui/controls/display_pieces.h"
#include "ui/controls/inline_fields.h"
#include "ui/controls/markdown_text.h"
#include "ui/controls/mention_chip.h"
#include "ui/controls/search_results.h"
#include "ui/controls/segmented_control.h"
#include "ui/theme/material_icons.h"

namespace quellory {

int ControlsStyle::segmentSelectedIndex(const QVariantList &optionValues, const QVariant &value) const
{
    // The namespace qualifier is required here and in the like-named methods below: unqualified,
    // the name would find this member and call it again.
    return quellory::segmentSelectedIndex(optionValues, value);
}

int ControlsStyle::segmentKeyTarget(int selectedIndex, int optionCount, int key) const
{
    return quellory::segmentKeyTarget(selectedIndex, optionCount, key).value_or(-1);
}

bool ControlsStyle::segmentChoiceReports(const QVariant &current, const QVariant &chosen) const
{
    return quellory::segmentChoiceReports(current, chosen);
}

double ControlsStyle::segmentIndicatorLeft(int index, int optionCount, double trackWidth, double indicatorWidth) const
{
    // Works in two steps: the index and option count give an alignment, which is then turned into
    // a left edge for the given track and indicator widths.
    return quellory::segmentIndicatorLeft(segmentIndicatorAlignment(index, optionCount), trackWidth, indicatorWidth);
}

double ControlsStyle::segmentedControlHeight(bool compactWidth) const
{
    return quellory::segmentedControlHeight(compactWidth);
}

double ControlsStyle::viewModeSegmentWidth(bool compactWidth) const
{
    return quellory::viewModeSegmentWidth(compactWidth);
}

int ControlsStyle::slideDuration(bool reducedMotion) const
{
    return reducedMotion ? 0 : 160;
}

bool ControlsStyle::inlineAddFoldsOnOutsideClick(const QString &text) const
{
    return quellory::inlineAddFoldsOnOutsideClick(text);
}

QString ControlsStyle::searchResultBody(bool searching, int resultCount, bool hasTrailingAction) const
{
    return quellory::searchResultBody(searching, resultCount, hasTrailingAction);
}

double ControlsStyle::searchHighlightOffset(int highlighted, int itemCount, double viewportHeight,
                                            double maxScrollExtent) const
{
    // An empty result cannot be returned as 0, since that is a real scroll offset, the top of the
    // list.
    return quellory::searchHighlightOffset(highlighted, itemCount, viewportHeight, maxScrollExtent).value_or(-1);
}

double ControlsStyle::searchResultRowHeight() const
{
    return kSearchResultRowHeight;
}

QVariantMap ControlsStyle::searchResultLook(const QVariantMap &result) const
{
    // A key missing from the map yields an invalid variant and a QML null yields a null one; both
    // count as no value. Empty text is not singled out here, which is why the alias gets its own
    // test below.
    const auto optionalText = [&result](const char *key) -> std::optional<QString> {
        const QVariant value = result.value(QString::fromLatin1(key));
        if (!value.isValid() || value.isNull())
            return std::nullopt;
        return value.toString();
    };
    std::optional<QString> alias = optionalText("matchedAlias");
    if (alias && alias->isEmpty())
        alias.reset();
    const SearchResultLook look = quellory::searchResultLook(result.value(QStringLiteral("entityType")).toString(),
                                                             result.value(QStringLiteral("name")).toString(), alias,
                                                             optionalText("subtitle"));
    // QML receives a string for the subtitle in every case, so a missing subtitle and an empty one
    // look the same there. The colour is wrapped in QColor so that it arrives as a colour value.
    return {{QStringLiteral("initial"), look.initial},
            {QStringLiteral("title"), look.title},
            {QStringLiteral("subtitle"), look.subtitle.value_or(QString())},
            {QStringLiteral("kindLabel"), look.kindLabel},
            {QStringLiteral("kindColor"), QColor(look.kindColor)}};
}

QString ControlsStyle::mentionLabel(const QString &name) const
{
    // The "@" takes position 0, so highlight ranges meant for this label must count it: in "@Ann"
    // the name spans 1 to 4. Repair swaps one UTF-16 unit for one, so it never shifts those
    // positions.
    return repairSurrogates(QStringLiteral("@") + name);
}

QString ControlsStyle::highlightMarkup(const QString &text, const QVariantList &ranges,
                                       const QString &highlightColor) const
{
    std::vector<std::pair<int, int>> pairs;
    for (const QVariant &range : ranges) {
        const QVariantList bounds = range.toList();
        // An entry without exactly two bounds is skipped and the others still count: [[1, 3], [5]]
        // leaves the single pair 1 to 3. A bound that cannot be read as a number becomes 0.
        if (bounds.size() == 2)
            pairs.emplace_back(bounds[0].toInt(), bounds[1].toInt());
    }
    return quellory::highlightMarkup(text, pairs, highlightColor);
}

QVariantMap ControlsStyle::mentionCardPlacement(QRectF chip, QSizeF overlay, double cardHeight) const
{
    const auto placement = quellory::mentionCardPlacement(chip, overlay, cardHeight);
    return {{QStringLiteral("x"), placement.position.x()},
            {QStringLiteral("y"), placement.position.y()},
            {QStringLiteral("below"), placement.below}};
}

bool ControlsStyle::hoverSurfaceShown(bool enabled, bool tracked, const QVariant &hoveredOverride) const
{
    // An override of false is still an override and is passed on as such; only undefined or null
    // leaves it empty.
    const bool given = hoveredOverride.isValid() && !hoveredOverride.isNull();
    return quellory::hoverSurfaceShown(enabled, tracked,
                                       given ? std::optional<bool>(hoveredOverride.toBool()) : std::nullopt);
}

double ControlsStyle::hoverLiftOffset(bool enabled, bool hovered, bool pressed, bool reducedMotion) const
{
    return quellory::hoverLiftOffset(enabled, hovered, pressed, reducedMotion);
}

double ControlsStyle::staggeredRise(int index, double progress) const
{
    return quellory::staggeredRise(index, progress);
}

bool ControlsStyle::hoverLiftRaised(bool enabled, bool hovered, bool pressed) const
{
    return quellory::hoverLiftRaised(enabled, hovered, pressed);
}

QVariantList ControlsStyle::scrollEdgeFades(double pixels, double minExtent, double maxExtent) const
{
    const auto fades = quellory::scrollEdgeFades(pixels, minExtent, maxExtent);
    return {fades.start, fades.end};
}

double ControlsStyle::headerProgressFraction(int done, int total) const
{
    return quellory::headerProgressFraction(done, total);
}

bool ControlsStyle::isLargeText(double probeHeight) const
{
    return quellory::isLargeText(probeHeight);
}

QString ControlsStyle::headerProgressText(int done, int total) const
{
    return quellory::headerProgressText(done, total);
}

QString ControlsStyle::markdownStyledText(const QString &markdown, const QColor &strongColor) const
{
    // QColor::name() gives the #rrggbb form, so any transparency in strongColor is dropped.
    return markdownToStyledText(markdown, strongColor.name());
}

QString ControlsStyle::markdownLinkTarget(const QString &href) const
{
    return quellory::markdownLinkTarget(href);
}

namespace {

ActionPermissionLevel permissionLevelNamed(const QString &name)
{
    // A name that matches no level, the empty one included, is read as ask, so callers always have
    // a level to work with.
    return enumFromName<ActionPermissionLevel>(name).value_or(ActionPermissionLevel::ask);
}

} // namespace

QVariantList ControlsStyle::permissionLevels() const
{
    QVariantList levels;
    // The list keeps the order of actionPermissionChoices(). Each level goes out as its enum name,
    // the form in which permissionLevelLook and permissionChoiceReports take it back.
    for (const ActionPermissionChoice &choice : actionPermissionChoices())
        levels.append(QVariantMap{{QStringLiteral("level"), enumName(choice.level)},
                                  {QStringLiteral("label"), choice.label}});
    return levels;
}

QVariantMap ControlsStyle::permissionLevelLook(const QString &level) const
{
    // The label and the look both come from the resolved level, so an unknown name shows the
    // complete look of ask rather than a mixture.
    const ActionPermissionLevel named = permissionLevelNamed(level);
    const ActionPermissionLook look = actionPermissionLook(named);
    return {{QStringLiteral("label"), actionPermissionLabel(named)},
            {QStringLiteral("weight"), look.weight},
            {QStringLiteral("textColor"), look.textColor},
            {QStringLiteral("arrowColor"), look.arrowColor},
            {QStringLiteral("arrowGlyph"), materialIconText(int(kActionPermissionArrowGlyph))}};
}

bool ControlsStyle::permissionChoiceReports(const QString &current, const QString &chosen) const
{
    // Unlike the current level, an unknown choice does not fall back to ask: it becomes no choice,
    // just like an empty string. Otherwise a mistyped name would pass for the user picking ask.
    const std::optional<ActionPermissionLevel> picked =
        chosen.isEmpty() ? std::nullopt : enumFromName<ActionPermissionLevel>(chosen);
    return actionPermissionChoiceReports(permissionLevelNamed(current), picked);
}

} // namespace quellory
