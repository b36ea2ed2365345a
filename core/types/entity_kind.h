#pragma once

// The entity kind: the lower-case word that names what an item of a mixed list is ("task", "note",
// ...), and its label, plural, accent colour and icon. Words match exactly and case-sensitively:
// "Task" is not a known word.

#include "core/types/argb_color.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace quellory {

struct EntityKinds {
    static constexpr QStringView task = u"task";
    static constexpr QStringView note = u"note";
    static constexpr QStringView person = u"person";
    static constexpr QStringView organization = u"organization";
    static constexpr QStringView project = u"project";
    static constexpr QStringView area = u"area";
    static constexpr QStringView goal = u"goal";
    static constexpr QStringView habit = u"habit";
    static constexpr QStringView tag = u"tag";
    static constexpr QStringView section = u"section";
    // Synthetic groups, not stored entities: a calendar day, and items in no area or project.
    static constexpr QStringView date = u"date";
    static constexpr QStringView unfiled = u"unfiled";

    static constexpr std::array<QStringView, 12> all = {task, note,  person, organization, project, area,
                                                        goal, habit, tag,    section,      date,    unfiled};
};

// A glyph of the Material icon font.
struct EntityIcon {
    char32_t codePoint = 0;
    // Drawn mirrored in right-to-left text (only the tag icon).
    bool mirrorsInRightToLeft = false;

    friend constexpr bool operator==(const EntityIcon &, const EntityIcon &) = default;
};

inline constexpr EntityIcon completedTaskIcon{0xF635};
// The neutral accent of kinds without a colour of their own.
inline constexpr ArgbColor neutralEntityColor{0xFF7E746C};

bool isKnownEntityKind(QStringView kind);

// The table label, or no value for a word outside the table.
std::optional<QString> entityKindLabel(QStringView kind);
// The label made from the word itself: "meeting_note" -> "Meeting note"; "Item" when nothing is left.
QString entityKindFallbackLabel(QStringView kind);
QString entityKindLabelOrFallback(QStringView kind);
// The kind as search rows name it: "Org" for organisations, "Link" for a kind without a label.
QString resultKindLabel(QStringView kind);
// The table plural, "Other" for any other word.
QString entityKindPluralLabel(QStringView kind);

ArgbColor entityKindColor(QStringView kind);
// The colour of an item row or map node: muted once the item is completed.
ArgbColor entityAccentColor(QStringView kind, bool completed);

EntityIcon entityKindIcon(QStringView kind);
// The completed-task icon for a completed item of any kind, else the kind icon.
EntityIcon entityIconOrDefault(QStringView kind, bool completed);

} // namespace quellory
