/*
 * Builds draft keys, graph label keys, modifier labels and printable texts for the screen and
 * settings records. Most texts come from handing fieldsText a type name and the record; TimeOfDay
 * and HotkeyPreset format their own. The functions share no state, so they can be called in any
 * order.
 */
#include "core/model/screen_state.h"

#include <utility>

namespace quellory {

QString AreaProjectEditorDraft::areaKey(const std::optional<QString> &areaId)
{
    // Only an absent id becomes "new"; a present but empty one yields "area:".
    return QStringLiteral("area:") + areaId.value_or(QStringLiteral("new"));
}

QString AreaProjectEditorDraft::projectKey(const std::optional<QString> &projectId, const QString &areaId)
{
    // An existing project's key ignores areaId, so its draft is still found if the project changes
    // area.
    if (projectId) {
        return QStringLiteral("project:") + *projectId;
    }
    return QStringLiteral("project:new:") + areaId;
}

QString SavedFilterDraft::toString() const
{
    return fieldsText("SavedFilterDraft", *this);
}

QString GoalEditorDraft::toString() const
{
    return fieldsText("GoalEditorDraft", *this);
}

QString HabitEditorDraft::toString() const
{
    return fieldsText("HabitEditorDraft", *this);
}

QString AreaProjectEditorDraft::toString() const
{
    return fieldsText("AreaProjectEditorDraft", *this);
}

QString DailyNoteReminderSettings::toString() const
{
    return fieldsText("DailyNoteReminderSettings", *this);
}

QString DeadlineReminderSettings::toString() const
{
    return fieldsText("DeadlineReminderSettings", *this);
}

QString PanelLayout::toString() const
{
    return fieldsText("PanelLayout", *this);
}

QString GraphHistoryEntry::toString() const
{
    return fieldsText("GraphHistoryEntry", *this);
}

QString GraphContext::toString() const
{
    return fieldsText("GraphContext", *this);
}

QString GraphLabelKey::toString() const
{
    return fieldsText("GraphLabelKey", *this);
}

QString ConnectionsSummary::toString() const
{
    return fieldsText("ConnectionsSummary", *this);
}

QString TimeOfDay::toString() const
{
    return QString::asprintf("TimeOfDay(%02d:%02d)", hour, minute);
}

GraphLabelKey GraphLabelKey::of(QString text, double fontSize, std::uint32_t color,
                                std::optional<int> fontWeight, std::optional<QString> fontFamily,
                                std::optional<double> maxWidth)
{
    // Values fill the members by position, so their order must match the declaration order in
    // GraphLabelKey.
    return GraphLabelKey{std::move(text),       fontSize, color, fontWeight.value_or(kDefaultFontWeight),
                         std::move(fontFamily), maxWidth};
}

// The text includes keyLabel, which equality and hash ignore, so equal presets can print
// differently.
QString HotkeyPreset::toString() const
{
    QString out = QStringLiteral("HotkeyPreset(modifiers: ");
    appendText(out, modifiers);
    out += QStringLiteral(", key: ") + QString::number(key) + QStringLiteral(", keyLabel: ") + keyLabel +
           QLatin1Char(')');
    return out;
}

QString hotkeyModifierName(HotkeyModifier modifier)
{
    // These labels differ from the words in describeEnum, such as "Ctrl" against "control", so
    // they cannot replace them.
    switch (modifier) {
    case HotkeyModifier::alt:
        return QStringLiteral("Alt");
    case HotkeyModifier::capsLock:
        return QStringLiteral("CapsLock");
    case HotkeyModifier::control:
        return QStringLiteral("Ctrl");
    case HotkeyModifier::fn:
        return QStringLiteral("Fn");
    case HotkeyModifier::meta:
        return QStringLiteral("Super");
    case HotkeyModifier::shift:
        return QStringLiteral("Shift");
    }
    // Reached only by a value outside the listed enumerators, which gives a null string.
    return {};
}

} // namespace quellory
