#pragma once

// Small records of the screens and settings that compare by a rule of their own: editor drafts,
// reminder settings, the panel layout, keys of the connections graph, hotkey presets and an
// item's connections summary. Their equality decides whether a draft is kept, a setting counts
// as changed, a laid-out label is reused, or watchers are told of a change.

#include "core/model/organisation.h"
#include "core/model/own_rule_record.h"
#include "core/types/enums.h"

#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>
#include <tuple>

namespace quellory {

// The unsaved state of the saved-filter editor. A new filter starts from an empty name, no colour
// and the default criteria.
struct SavedFilterDraft {
    QString name;
    std::optional<QString> color;
    FilterCriteria criteria;

    auto namedFields() const
    {
        return std::tuple{namedField("name", name), namedField("color", color),
                          namedField("criteria", criteria)};
    }
    friend bool operator==(const SavedFilterDraft &a, const SavedFilterDraft &b) { return fieldsEqual(a, b); }
    std::size_t hashCode() const { return fieldsHash(*this); }
    QString toString() const;
};

// The goal creation form's inputs, texts as typed; a new goal starts as a yes/no goal.
struct GoalEditorDraft {
    QString title;
    QString description;
    QString goalType = QStringLiteral("binary");
    QString targetValue;
    QString unit;
    std::optional<DateTime> targetDate; // a calendar date at local midnight

    auto namedFields() const
    {
        return std::tuple{namedField("title", title),       namedField("description", description),
                          namedField("goalType", goalType), namedField("targetValue", targetValue),
                          namedField("unit", unit),         namedField("targetDate", targetDate)};
    }
    friend bool operator==(const GoalEditorDraft &a, const GoalEditorDraft &b) { return fieldsEqual(a, b); }
    std::size_t hashCode() const { return fieldsHash(*this); }
    QString toString() const;
};

// The habit editor's first fourteen form values; defaults are those of a new habit. The chosen
// days are a set, so the order in which they were picked does not matter.
struct HabitEditorDraft {
    QString title;
    QString unit;
    QString target;
    bool measured = false;                      // an amount rather than yes/no
    bool quit = false;                          // a limit to stay under rather than a target to reach
    QString schedule = QStringLiteral("daily"); // "daily", "weekdays", "times" or "every"
    QSet<int> days{1, 2, 3, 4, 5};              // ISO weekdays, 1 = Monday
    QString period = QStringLiteral("week");
    int times = 3;
    int interval = 3;
    bool afterCompletion = false;
    bool sameDayOk = false;
    std::optional<QString> color;
    std::optional<QString> icon;

    auto namedFields() const
    {
        return std::tuple{namedField("title", title),
                          namedField("unit", unit),
                          namedField("target", target),
                          namedField("measured", measured),
                          namedField("quit", quit),
                          namedField("schedule", schedule),
                          namedField("days", days),
                          namedField("period", period),
                          namedField("times", times),
                          namedField("interval", interval),
                          namedField("afterCompletion", afterCompletion),
                          namedField("sameDayOk", sameDayOk),
                          namedField("color", color),
                          namedField("icon", icon)};
    }
    friend bool operator==(const HabitEditorDraft &a, const HabitEditorDraft &b) { return fieldsEqual(a, b); }
    std::size_t hashCode() const { return fieldsHash(*this); }
    QString toString() const;
};

// The unsaved state of the area and project editor.
struct AreaProjectEditorDraft {
    QString name;
    std::optional<QString> color;
    std::optional<QString> icon;

    auto namedFields() const
    {
        return std::tuple{namedField("name", name), namedField("color", color), namedField("icon", icon)};
    }
    friend bool operator==(const AreaProjectEditorDraft &a, const AreaProjectEditorDraft &b)
    {
        return fieldsEqual(a, b);
    }
    std::size_t hashCode() const { return fieldsHash(*this); }
    QString toString() const;

    // The key its unsaved draft is stored under: "area:new", "area:<id>", "project:new:<areaId>",
    // "project:<id>".
    static QString areaKey(const std::optional<QString> &areaId);
    static QString projectKey(const std::optional<QString> &projectId, const QString &areaId);
};

// A time of day to the minute; its hash combines hour and minute.
struct TimeOfDay {
    int hour = 0;
    int minute = 0;

    auto namedFields() const { return std::tuple{namedField("hour", hour), namedField("minute", minute)}; }
    friend bool operator==(const TimeOfDay &a, const TimeOfDay &b) { return fieldsEqual(a, b); }
    std::size_t hashCode() const { return fieldsHash(*this); }
    // "TimeOfDay(08:05)"
    QString toString() const;
};

struct DailyNoteReminderSettings {
    bool enabled = false;
    TimeOfDay time{8, 0};

    auto namedFields() const { return std::tuple{namedField("enabled", enabled), namedField("time", time)}; }
    friend bool operator==(const DailyNoteReminderSettings &a, const DailyNoteReminderSettings &b)
    {
        return fieldsEqual(a, b);
    }
    std::size_t hashCode() const { return fieldsHash(*this); }
    QString toString() const;
};

struct DeadlineReminderSettings {
    bool enabled = true;
    TimeOfDay time{9, 0};
    QList<int> daysBefore{0, 1}; // compared in order: [0, 1] is not [1, 0]

    auto namedFields() const
    {
        return std::tuple{namedField("enabled", enabled), namedField("time", time),
                          namedField("daysBefore", daysBefore)};
    }
    friend bool operator==(const DeadlineReminderSettings &a, const DeadlineReminderSettings &b)
    {
        return fieldsEqual(a, b);
    }
    std::size_t hashCode() const { return fieldsHash(*this); }
    QString toString() const;
};

// The computed layout of the main window's side panels.
struct PanelLayout {
    double windowWidth = 0;
    bool sidebarCollapsed = false;
    bool canShowAi = false;
    bool aiOpen = false;
    bool aiDocked = false;
    double aiWidth = 0;
    double maxAiWidth = 0;
    double contentWidth = 0;
    bool canDockDetail = false;
    bool detailVisible = false;
    bool detailDocked = false;
    double detailWidth = 0;
    double maxDetailWidth = 0;

    auto namedFields() const
    {
        return std::tuple{namedField("windowWidth", windowWidth),
                          namedField("sidebarCollapsed", sidebarCollapsed),
                          namedField("canShowAi", canShowAi),
                          namedField("aiOpen", aiOpen),
                          namedField("aiDocked", aiDocked),
                          namedField("aiWidth", aiWidth),
                          namedField("maxAiWidth", maxAiWidth),
                          namedField("contentWidth", contentWidth),
                          namedField("canDockDetail", canDockDetail),
                          namedField("detailVisible", detailVisible),
                          namedField("detailDocked", detailDocked),
                          namedField("detailWidth", detailWidth),
                          namedField("maxDetailWidth", maxDetailWidth)};
    }
    friend bool operator==(const PanelLayout &a, const PanelLayout &b) { return fieldsEqual(a, b); }
    std::size_t hashCode() const { return fieldsHash(*this); }
    QString toString() const;
};

// One navigation step of the connections graph. The scope takes all, direct or nearby, the members
// of GraphDensity.
struct GraphHistoryEntry {
    std::optional<QString> focusedItem; // none for the whole graph
    GraphDensity scope = GraphDensity::all;
    GraphViewMode view = GraphViewMode::items;

    auto namedFields() const
    {
        return std::tuple{namedField("focusedItem", focusedItem), namedField("scope", scope),
                          namedField("view", view)};
    }
    friend bool operator==(const GraphHistoryEntry &a, const GraphHistoryEntry &b)
    {
        return fieldsEqual(a, b);
    }
    std::size_t hashCode() const { return fieldsHash(*this); }
    QString toString() const;
};

// The graph's context: type and identifier are absent when the scope is all or no entity is named.
struct GraphContext {
    std::optional<QString> entityType;
    std::optional<QString> entityId;
    GraphDensity scope = GraphDensity::all;

    auto namedFields() const
    {
        return std::tuple{namedField("entityType", entityType), namedField("entityId", entityId),
                          namedField("scope", scope)};
    }
    friend bool operator==(const GraphContext &a, const GraphContext &b) { return fieldsEqual(a, b); }
    std::size_t hashCode() const { return fieldsHash(*this); }
    QString toString() const;
};

// The key of the graph painter's cache of laid-out label text. The weight is stored with its
// default applied, so a label that gives 400 and one that gives none share a cache entry.
struct GraphLabelKey {
    static constexpr int kDefaultFontWeight = 400;

    QString text;
    double fontSize = 0;
    std::uint32_t color = 0; // ARGB
    int fontWeight = kDefaultFontWeight;
    std::optional<QString> fontFamily;
    std::optional<double> maxWidth;

    static GraphLabelKey of(QString text, double fontSize, std::uint32_t color, std::optional<int> fontWeight,
                            std::optional<QString> fontFamily = std::nullopt,
                            std::optional<double> maxWidth = std::nullopt);

    auto namedFields() const
    {
        return std::tuple{namedField("text", text),
                          namedField("fontSize", fontSize),
                          namedField("color", color),
                          namedField("fontWeight", fontWeight),
                          namedField("fontFamily", fontFamily),
                          namedField("maxWidth", maxWidth)};
    }
    friend bool operator==(const GraphLabelKey &a, const GraphLabelKey &b) { return fieldsEqual(a, b); }
    std::size_t hashCode() const { return fieldsHash(*this); }
    QString toString() const;
};

// Modifier keys of a global hotkey.
enum class HotkeyModifier { alt, capsLock, control, fn, meta, shift };

constexpr auto describeEnum(HotkeyModifier)
{
    using enum HotkeyModifier;
    return enumTable<HotkeyModifier>("HotkeyModifier", {{alt, "alt"},
                                                        {capsLock, "capsLock"},
                                                        {control, "control"},
                                                        {fn, "fn"},
                                                        {meta, "meta"},
                                                        {shift, "shift"}});
}

// The modifier as this desktop writes it on key caps and in menus: "Ctrl", "Shift", "Alt", "Super"
// (the logo key), "CapsLock", "Fn".
QString hotkeyModifierName(HotkeyModifier modifier);
// The caps of one shortcut as one label, the desktop's way: "Ctrl+Shift+Space".
inline QString hotkeyCapsLabel(const QStringList &caps)
{
    return caps.join(u'+');
}

// One choice of a global hotkey. The key's display label is for showing only: two presets that
// differ in it alone are the same preset.
struct HotkeyPreset {
    QList<HotkeyModifier> modifiers; // in the order they are shown
    std::uint32_t key = 0;           // USB HID keyboard usage code
    QString keyLabel;

    friend bool operator==(const HotkeyPreset &a, const HotkeyPreset &b)
    {
        return a.key == b.key && a.modifiers == b.modifiers;
    }
    std::size_t hashCode() const { return orderedHash({hashOf(key), hashOf(modifiers)}); }
    QString toString() const;
};

// What is known of one item's connections. The empty summary is not loaded, with both counts 0
// and every flag false.
struct ConnectionsSummary {
    bool loaded = false;
    qint64 establishedCount = 0;
    qint64 possibleMatchCount = 0;
    bool possibleMatchesListed = false;
    bool hasMore = false;
    bool hasError = false;

    auto namedFields() const
    {
        return std::tuple{namedField("loaded", loaded),
                          namedField("establishedCount", establishedCount),
                          namedField("possibleMatchCount", possibleMatchCount),
                          namedField("possibleMatchesListed", possibleMatchesListed),
                          namedField("hasMore", hasMore),
                          namedField("hasError", hasError)};
    }
    friend bool operator==(const ConnectionsSummary &a, const ConnectionsSummary &b)
    {
        return fieldsEqual(a, b);
    }
    std::size_t hashCode() const { return fieldsHash(*this); }
    QString toString() const;
};

} // namespace quellory
