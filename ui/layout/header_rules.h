#pragma once

// The decisions of the page, section and group headers and of the sort menus, kept out of QML:
// which progress a page header shows, how its regular body arranges the title and the trailing
// group, the extra left inset beside a collapsed sidebar, the section header's count label and the
// sort menus' options.

#include <QList>
#include <QString>

#include <optional>

namespace quellory {

// What the page header's progress slot holds.
enum class HeaderProgressSlot { counts, loading, custom };

HeaderProgressSlot headerProgressSlot(std::optional<int> done, std::optional<int> total, bool loading);

// The regular (non-compact) page header body at width `width`.
struct RegularHeaderBody {
    bool hasTrailing = false;
    // Title above, the trailing group right-aligned under it.
    bool stacked = false;
    // The progress and the actions in one row (else a column).
    bool sideBySide = false;
    double trailingTopPadding = 8;
    // Between the progress and the actions when both are shown.
    double trailingGap = 0;
};

inline constexpr double kHeaderStackBelow = 380;
inline constexpr double kHeaderSideBySideRoom = 368;

RegularHeaderBody regularHeaderBody(double width, double minTitleWidth, bool hasProgress, bool hasActions);

// Extra left inset of headers beside a collapsed sidebar, so the content clears the sidebar's
// expand control: none on compact windows, under the title strip that carries that control, or
// while the sidebar is shown.
double collapsedSidebarInset(bool compact, bool underTitleStrip, bool sidebarCollapsed, double leftPadding);

// Section header: the count label ("" for none) and the width its title may not use.
QString sectionCountLabel(std::optional<int> count, const std::optional<QString> &countLabel);
double sectionTitleReserve(double countLabelWidth);
// What assistive technology hears for a collapsible section.
QString sectionToggleLabel(const QString &title, bool collapsed);

struct SortMenuOption {
    QString key;
    QString label;
    QString description;
    int glyph = 0;
    bool mirrored = false;
};

// A sort menu: its options in groups, in menu order, and its trigger's rules.
struct SortMenu {
    QString name;
    QString tooltip;
    QList<QList<SortMenuOption>> groups;
    bool hasDescriptions = true;
    // The order that is not "active" (none: never active).
    std::optional<QString> defaultKey;
    // The trigger shows a label: the current option's while active, else this.
    std::optional<QString> idleLabel;

    const SortMenuOption *option(const QString &key) const;
    bool active(const QString &current) const;
    // The trigger's label text, "" for a bare glyph.
    QString triggerLabel(const QString &current) const;
};

// "notes", "goals", "tags", "organizations", "people"; none for another name.
std::optional<SortMenu> sortMenuNamed(const QString &name);

} // namespace quellory
