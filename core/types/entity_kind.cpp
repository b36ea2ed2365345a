#include "core/types/entity_kind.h"

#include "core/types/small_helpers.h"

namespace quellory {

namespace {

struct KindRow {
    QStringView word;
    QStringView label;
    QStringView plural;
    ArgbColor color;
    EntityIcon icon;
};

constexpr std::array<KindRow, 12> kindRows = {{
    {EntityKinds::task, u"Task", u"Tasks", {0xFF046F84}, {0xF634}},
    {EntityKinds::note, u"Note", u"Notes", {0xFFCD6F03}, {0xEFAE}},
    {EntityKinds::person, u"Person", u"People", {0xFF9B8369}, {0xF006C}},
    {EntityKinds::organization, u"Organization", u"Organizations", {0xFF54784A}, {0xEF0B}},
    {EntityKinds::project, u"Project", u"Projects", {0xFF8B5FAC}, {0xF091}},
    {EntityKinds::area, u"Area", u"Areas", {0xFF179698}, {0xF157}},
    {EntityKinds::goal, u"Goal", u"Goals", {0xFF9A5D00}, {0xF07B}},
    {EntityKinds::habit, u"Habit", u"Habits", {0xFF5E87D2}, {0xF00F7}},
    {EntityKinds::tag, u"Tag", u"Tags", neutralEntityColor, {0xF83C, true}},
    {EntityKinds::section, u"Section", u"Sections", neutralEntityColor, {0xF48F}},
    {EntityKinds::date, u"Date", u"Dates", {0xFF766166}, {0xF5FE}},
    {EntityKinds::unfiled, u"Other items", u"Other items", neutralEntityColor, {0xF126}},
}};

constexpr EntityIcon linkIcon{0xF85A};

const KindRow *findKind(QStringView kind)
{
    for (const auto &row : kindRows) {
        if (row.word == kind) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

bool isKnownEntityKind(QStringView kind)
{
    return findKind(kind) != nullptr;
}

std::optional<QString> entityKindLabel(QStringView kind)
{
    if (const auto *row = findKind(kind)) {
        return row->label.toString();
    }
    return std::nullopt;
}

QString entityKindFallbackLabel(QStringView kind)
{
    QString words = kind.toString();
    words.replace(QLatin1Char('_'), QLatin1Char(' '));
    const QString label = trimText(words);
    if (label.isEmpty()) {
        return QStringLiteral("Item");
    }
    return label.left(1).toUpper() + label.mid(1);
}

QString entityKindLabelOrFallback(QStringView kind)
{
    return entityKindLabel(kind).value_or(entityKindFallbackLabel(kind));
}

QString resultKindLabel(QStringView kind)
{
    if (kind == u"organization")
        return QStringLiteral("Org");
    return entityKindLabel(kind).value_or(QStringLiteral("Link"));
}

QString entityKindPluralLabel(QStringView kind)
{
    const auto *row = findKind(kind);
    return row ? row->plural.toString() : QStringLiteral("Other");
}

ArgbColor entityKindColor(QStringView kind)
{
    const auto *row = findKind(kind);
    return row ? row->color : neutralEntityColor;
}

ArgbColor entityAccentColor(QStringView kind, bool completed)
{
    const ArgbColor color = entityKindColor(kind);
    return completed ? mutedAccentColor(color) : color;
}

EntityIcon entityKindIcon(QStringView kind)
{
    const auto *row = findKind(kind);
    return row ? row->icon : linkIcon;
}

EntityIcon entityIconOrDefault(QStringView kind, bool completed)
{
    return completed ? completedTaskIcon : entityKindIcon(kind);
}

} // namespace quellory
