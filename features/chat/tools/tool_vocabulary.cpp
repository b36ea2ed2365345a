/*
 * Maps tool names to the wording and kind the chat shows for them, and builds phrases from that
 * wording. Lookups go through toolLabelFor, which copies an entry from one constant table or, for
 * a name the table lacks, derives a label from the name itself, so callers get a usable label
 * either way. The phrase functions work on a label's verb and noun: toolCountPhrase for a number
 * of items, toolActionPhrase for the bare action, and quotedToolActions for a sentence-ready list
 * of several tools. The table is the only shared state and is never changed after it is built.
 */
#include "features/chat/tools/tool_vocabulary.h"

#include "core/types/count_format.h"

#include <QHash>

namespace quellory {

namespace {

// Returns a reference to the one table rather than a copy. toolLabelFor calls this twice and
// compares an iterator from one call with the end from the other, which is only valid while both
// come from the same hash.
const QHash<QString, ToolLabel> &toolTable()
{
    // Built on the first call and kept until the program ends; the language makes that first
    // construction happen once even with several threads. Values are positional: running label,
    // done label, verb, noun, kind, the name of an id argument, and the plural noun. A swapped
    // pair of texts still compiles, so keep the order when adding a row. Writes that act on an
    // existing item name its id, such as "task_id"; the create rows, save_to_memory and the reads
    // leave it empty. Keys must be unique, since a hash holds one value per key.
    static const QHash<QString, ToolLabel> table{
        {QStringLiteral("get_tasks"), {QStringLiteral("Reading your tasks"), QStringLiteral("Read your tasks"), QStringLiteral("Read"), QStringLiteral("tasks"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("get_task_detail"), {QStringLiteral("Opening the task"), QStringLiteral("Read the task"), QStringLiteral("Open"), QStringLiteral("task"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("create_task"), {QStringLiteral("Creating the task"), QStringLiteral("Created the task"), QStringLiteral("Create"), QStringLiteral("task"), ToolKind::write, std::nullopt, std::nullopt}},
        {QStringLiteral("update_task"), {QStringLiteral("Updating the task"), QStringLiteral("Updated the task"), QStringLiteral("Update"), QStringLiteral("task"), ToolKind::write, QStringLiteral("task_id"), std::nullopt}},
        {QStringLiteral("complete_task"), {QStringLiteral("Completing the task"), QStringLiteral("Completed the task"), QStringLiteral("Complete"), QStringLiteral("task"), ToolKind::write, QStringLiteral("task_id"), std::nullopt}},
        {QStringLiteral("delete_task"), {QStringLiteral("Deleting the task"), QStringLiteral("Deleted the task"), QStringLiteral("Delete"), QStringLiteral("task"), ToolKind::write, QStringLiteral("task_id"), std::nullopt}},
        {QStringLiteral("set_task_recurrence"), {QStringLiteral("Setting the repeat"), QStringLiteral("Set the repeat"), QStringLiteral("Set a repeat on"), QStringLiteral("task"), ToolKind::write, QStringLiteral("task_id"), std::nullopt}},
        {QStringLiteral("clear_task_recurrence"), {QStringLiteral("Removing the repeat"), QStringLiteral("Removed the repeat"), QStringLiteral("Stop repeating"), QStringLiteral("task"), ToolKind::write, QStringLiteral("task_id"), std::nullopt}},
        {QStringLiteral("move_task_to_section"), {QStringLiteral("Moving the task"), QStringLiteral("Moved the task"), QStringLiteral("Move"), QStringLiteral("task"), ToolKind::write, QStringLiteral("task_id"), std::nullopt}},
        {QStringLiteral("get_task_versions"), {QStringLiteral("Reading the task history"), QStringLiteral("Read the task history"), QStringLiteral("Read the history of"), QStringLiteral("task"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("restore_task_version"), {QStringLiteral("Restoring the task"), QStringLiteral("Restored an earlier version"), QStringLiteral("Restore an earlier version of"), QStringLiteral("task"), ToolKind::write, QStringLiteral("task_id"), std::nullopt}},
        {QStringLiteral("get_notes"), {QStringLiteral("Reading your notes"), QStringLiteral("Read your notes"), QStringLiteral("Read"), QStringLiteral("notes"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("get_note_detail"), {QStringLiteral("Opening the note"), QStringLiteral("Read the note"), QStringLiteral("Open"), QStringLiteral("note"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("create_note"), {QStringLiteral("Creating the note"), QStringLiteral("Created the note"), QStringLiteral("Create"), QStringLiteral("note"), ToolKind::write, std::nullopt, std::nullopt}},
        {QStringLiteral("update_note"), {QStringLiteral("Updating the note"), QStringLiteral("Updated the note"), QStringLiteral("Update"), QStringLiteral("note"), ToolKind::write, QStringLiteral("note_id"), std::nullopt}},
        {QStringLiteral("delete_note"), {QStringLiteral("Deleting the note"), QStringLiteral("Deleted the note"), QStringLiteral("Delete"), QStringLiteral("note"), ToolKind::write, QStringLiteral("note_id"), std::nullopt}},
        {QStringLiteral("get_note_versions"), {QStringLiteral("Reading the note history"), QStringLiteral("Read the note history"), QStringLiteral("Read the history of"), QStringLiteral("note"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("restore_note_version"), {QStringLiteral("Restoring the note"), QStringLiteral("Restored an earlier version"), QStringLiteral("Restore an earlier version of"), QStringLiteral("note"), ToolKind::write, QStringLiteral("note_id"), std::nullopt}},
        {QStringLiteral("get_projects"), {QStringLiteral("Reading your projects"), QStringLiteral("Read your projects"), QStringLiteral("Read"), QStringLiteral("projects"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("create_project"), {QStringLiteral("Creating the project"), QStringLiteral("Created the project"), QStringLiteral("Create"), QStringLiteral("project"), ToolKind::write, std::nullopt, std::nullopt}},
        {QStringLiteral("update_project"), {QStringLiteral("Updating the project"), QStringLiteral("Updated the project"), QStringLiteral("Update"), QStringLiteral("project"), ToolKind::write, QStringLiteral("project_id"), std::nullopt}},
        {QStringLiteral("get_areas"), {QStringLiteral("Reading your areas"), QStringLiteral("Read your areas"), QStringLiteral("Read"), QStringLiteral("areas"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("create_area"), {QStringLiteral("Creating the area"), QStringLiteral("Created the area"), QStringLiteral("Create"), QStringLiteral("area"), ToolKind::write, std::nullopt, std::nullopt}},
        {QStringLiteral("get_sections"), {QStringLiteral("Reading the sections"), QStringLiteral("Read the sections"), QStringLiteral("Read"), QStringLiteral("sections"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("create_section"), {QStringLiteral("Creating the section"), QStringLiteral("Created the section"), QStringLiteral("Create"), QStringLiteral("section"), ToolKind::write, std::nullopt, std::nullopt}},
        {QStringLiteral("update_section"), {QStringLiteral("Updating the section"), QStringLiteral("Updated the section"), QStringLiteral("Update"), QStringLiteral("section"), ToolKind::write, QStringLiteral("section_id"), std::nullopt}},
        {QStringLiteral("delete_section"), {QStringLiteral("Deleting the section"), QStringLiteral("Deleted the section"), QStringLiteral("Delete"), QStringLiteral("section"), ToolKind::write, QStringLiteral("section_id"), std::nullopt}},
        {QStringLiteral("get_goals"), {QStringLiteral("Reading your goals"), QStringLiteral("Read your goals"), QStringLiteral("Read"), QStringLiteral("goals"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("get_goal_detail"), {QStringLiteral("Opening the goal"), QStringLiteral("Read the goal"), QStringLiteral("Open"), QStringLiteral("goal"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("create_goal"), {QStringLiteral("Creating the goal"), QStringLiteral("Created the goal"), QStringLiteral("Create"), QStringLiteral("goal"), ToolKind::write, std::nullopt, std::nullopt}},
        {QStringLiteral("update_goal_progress"), {QStringLiteral("Recording progress"), QStringLiteral("Recorded progress"), QStringLiteral("Update progress on"), QStringLiteral("goal"), ToolKind::write, QStringLiteral("goal_id"), std::nullopt}},
        {QStringLiteral("get_calendar_events"), {QStringLiteral("Reading your calendar"), QStringLiteral("Read your calendar"), QStringLiteral("Read"), QStringLiteral("calendar"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("create_calendar_event"), {QStringLiteral("Adding the event"), QStringLiteral("Added the event"), QStringLiteral("Add"), QStringLiteral("event"), ToolKind::write, std::nullopt, std::nullopt}},
        {QStringLiteral("update_calendar_event"), {QStringLiteral("Updating the event"), QStringLiteral("Updated the event"), QStringLiteral("Update"), QStringLiteral("event"), ToolKind::write, QStringLiteral("event_id"), std::nullopt}},
        {QStringLiteral("delete_calendar_event"), {QStringLiteral("Removing the event"), QStringLiteral("Removed the event"), QStringLiteral("Remove"), QStringLiteral("event"), ToolKind::write, QStringLiteral("event_id"), std::nullopt}},
        {QStringLiteral("get_people"), {QStringLiteral("Reading your contacts"), QStringLiteral("Read your contacts"), QStringLiteral("Read"), QStringLiteral("contacts"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("get_person_detail"), {QStringLiteral("Opening the contact"), QStringLiteral("Read the contact"), QStringLiteral("Open"), QStringLiteral("contact"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("get_tags"), {QStringLiteral("Reading your tags"), QStringLiteral("Read your tags"), QStringLiteral("Read"), QStringLiteral("tags"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("create_tag"), {QStringLiteral("Creating the tag"), QStringLiteral("Created the tag"), QStringLiteral("Create"), QStringLiteral("tag"), ToolKind::write, std::nullopt, std::nullopt}},
        {QStringLiteral("add_tag_to_entity"), {QStringLiteral("Adding the tag"), QStringLiteral("Added the tag"), QStringLiteral("Add a tag to"), QStringLiteral("item"), ToolKind::write, QStringLiteral("entity_id"), std::nullopt}},
        {QStringLiteral("remove_tag_from_entity"), {QStringLiteral("Removing the tag"), QStringLiteral("Removed the tag"), QStringLiteral("Remove a tag from"), QStringLiteral("item"), ToolKind::write, QStringLiteral("entity_id"), std::nullopt}},
        {QStringLiteral("search_memory"), {QStringLiteral("Searching what it remembers"), QStringLiteral("Searched its memory"), QStringLiteral("Search"), QStringLiteral("memory"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("save_to_memory"), {QStringLiteral("Saving this to memory"), QStringLiteral("Saved this to memory"), QStringLiteral("Save"), QStringLiteral("to your memory"), ToolKind::write, std::nullopt, QStringLiteral("things to your memory")}},
        {QStringLiteral("update_memory"), {QStringLiteral("Updating what it remembers"), QStringLiteral("Updated its memory"), QStringLiteral("Update"), QStringLiteral("in your memory"), ToolKind::write, QStringLiteral("memory_id"), QStringLiteral("things in your memory")}},
        {QStringLiteral("delete_memory"), {QStringLiteral("Forgetting this"), QStringLiteral("Forgot this"), QStringLiteral("Forget"), QStringLiteral("memory"), ToolKind::write, QStringLiteral("memory_id"), QStringLiteral("memories")}},
        {QStringLiteral("search_entities"), {QStringLiteral("Searching everything"), QStringLiteral("Searched everything"), QStringLiteral("Search"), QStringLiteral("everything"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("explore_connections"), {QStringLiteral("Following the connections"), QStringLiteral("Followed the connections"), QStringLiteral("Explore the connections of"), QStringLiteral("item"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("find_related_entities"), {QStringLiteral("Finding what is related"), QStringLiteral("Found what is related"), QStringLiteral("Find what relates to"), QStringLiteral("item"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("explain_connection"), {QStringLiteral("Working out the link"), QStringLiteral("Explained the link"), QStringLiteral("Explain the link to"), QStringLiteral("item"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("get_hub_entities"), {QStringLiteral("Finding your busiest things"), QStringLiteral("Found your busiest things"), QStringLiteral("Find"), QStringLiteral("busiest items"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("get_productivity_stats"), {QStringLiteral("Checking your stats"), QStringLiteral("Checked your stats"), QStringLiteral("Read"), QStringLiteral("stats"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("get_productivity_insights"), {QStringLiteral("Looking for patterns"), QStringLiteral("Looked for patterns"), QStringLiteral("Read"), QStringLiteral("insights"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("get_time_patterns"), {QStringLiteral("Looking at when you work"), QStringLiteral("Checked when you work"), QStringLiteral("Read"), QStringLiteral("time patterns"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("get_project_analytics"), {QStringLiteral("Checking project activity"), QStringLiteral("Checked project activity"), QStringLiteral("Read"), QStringLiteral("project activity"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("get_yearly_summary"), {QStringLiteral("Reading your year"), QStringLiteral("Read your year"), QStringLiteral("Read"), QStringLiteral("year in review"), ToolKind::read, std::nullopt, std::nullopt}},
        {QStringLiteral("get_weather"), {QStringLiteral("Checking the weather"), QStringLiteral("Checked the weather"), QStringLiteral("Read"), QStringLiteral("weather"), ToolKind::read, std::nullopt, std::nullopt}},
    };
    // The kind in each row also steers the timeline: a finished read keeps its done label and
    // shows its summary as a detail, while a finished write shows the summary in place of the
    // label. Marking a row with the wrong kind therefore changes where its result appears.
    return table;
}

// Makes a label for a name outside the table. The same text serves as running and done label, so
// "sync_all_files" reads "Sync all files" both during and after the call. An unknown tool counts
// as a write, which means that its result summary, unless it is "Done", becomes the step label and
// that it never gets a separate detail.
ToolLabel fallbackLabel(const QString &toolName)
{
    QString words = toolName;
    words.replace(QLatin1Char('_'), QLatin1Char(' '));
    // Trimming comes after the replacement because leading or trailing underscores have only now
    // become spaces. Done the other way round, "_sync" would keep a space in front, and the
    // capital would be applied to that space instead of the "s".
    words = words.trimmed();
    // A name that is empty or made only of underscores and spaces leaves nothing here, and
    // "Working" keeps the label from being blank. Otherwise only the first character is raised;
    // the rest keeps the case it came with.
    const QString label = words.isEmpty() ? QStringLiteral("Working") : words.left(1).toUpper() + words.mid(1);
    // With this verb and noun the phrases stay readable for any name: toolActionPhrase gives "Run
    // action" and toolCountPhrase gives "Run this action" for one call. The tool's own name does
    // not show up in them.
    return {label, label, QStringLiteral("Run"), QStringLiteral("action"), ToolKind::write, std::nullopt, std::nullopt};
}

} // namespace

// The match is on the exact name, case included, so "Get_Tasks" misses the table and takes the
// fallback. The result is a copy the caller may keep or change without touching the table.
ToolLabel toolLabelFor(const QString &toolName)
{
    const auto found = toolTable().constFind(toolName);
    return found != toolTable().constEnd() ? *found : fallbackLabel(toolName);
}

// Words an action on a number of items. The noun may be a whole phrase, as in the memory rows:
// save_to_memory has the noun "to your memory", so a count of one reads "Save this to your
// memory".
QString toolCountPhrase(const ToolLabel &label, qint64 count)
{
    // One item is pointed at instead of counted: delete_task gives "Delete this task". Zero and
    // larger counts go on to the counted form.
    if (count == 1)
        return label.verb + QStringLiteral(" this ") + label.noun;
    // Some nouns have no plural that could be formed from the singular alone: "to your memory"
    // becomes "things to your memory". The row's own plural is passed when there is one, otherwise
    // nothing, which leaves the plural to formatCountNoun. The view only points into the label's
    // string, so the label has to outlive it; here it does, because the caller holds it for the
    // whole call.
    const std::optional<QStringView> plural =
        label.pluralNoun ? std::optional<QStringView>(*label.pluralNoun) : std::nullopt;
    return label.verb + QLatin1Char(' ') + formatCountNoun(count, label.noun, plural);
}

// Names the action with neither article nor count, so delete_task becomes "Delete task" and
// create_calendar_event becomes "Add event". quotedToolActions puts this form between quotation
// marks.
QString toolActionPhrase(const ToolLabel &label)
{
    return label.verb + QLatin1Char(' ') + label.noun;
}

// Lists the actions of several tools in the order given, without merging repeats: two names with
// the same phrase appear twice, and each unknown name adds another "Run action".
QString quotedToolActions(const QStringList &toolNames)
{
    QStringList quoted;
    for (const QString &name : toolNames)
        quoted << QLatin1Char('"') + toolActionPhrase(toolLabelFor(name)) + QLatin1Char('"');
    // Covers the lists that need no "and". A single entry is returned as it is, and for an empty
    // list value(0) yields an empty string where indexing would be out of bounds. It also
    // guarantees that takeLast below has an entry to take and leaves at least one to join.
    if (quoted.size() < 2)
        return quoted.value(0);
    // The last entry is removed first so that the comma join covers only those before it. Three
    // tools give "Delete task", "Create note" and "Add event", with no comma before the "and"; two
    // tools give just the "and", since joining one entry adds no separator.
    const QString last = quoted.takeLast();
    return quoted.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

} // namespace quellory
