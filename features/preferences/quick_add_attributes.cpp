/*
 * Decides which attribute buttons the quick-add composer offers by filtering one static table:
 * first by row and by task or note, then by what applies now and what the user has hidden. The
 * table's order carries through to the buttons. The notifier holds the hidden set as its state and
 * reads it from local storage when built; toggle() and reset() both go through save(). The filters
 * keep no state of their own, so the caller passes the hidden set in.
 */
#include "features/preferences/public/quick_add_attributes.h"

#include "features/preferences/enum_name_list.h"

#include <stdexcept>

namespace quellory {

namespace {

const QString kLabel = QStringLiteral("QuickAddAttributes");
const QString kPrefix = QStringLiteral("quick_add_attributes_");
const QString kItem = QStringLiteral("hidden");

bool applies(QuickAddAttribute attribute, const ComposerAttributeInputs &inputs)
{
    switch (attribute) {
    case QuickAddAttribute::goal:
        return inputs.hasActiveGoal;
    case QuickAddAttribute::attachments:
        return inputs.attachmentLimitsKnown;
    default:
        return true;
    }
}

} // namespace

const std::vector<QuickAddAttributeInfo> &quickAddAttributeInfos()
{
    using enum QuickAddAttribute;
    // An entry's position has to match the attribute's enumIndex(), because
    // quickAddAttributeInfo() looks it up by that index. A new or moved enumerator needs the same
    // change here.
    static const std::vector<QuickAddAttributeInfo> infos{
        {schedule, QStringLiteral("Schedule"), QStringLiteral("Set schedule"),
         QStringLiteral("Due date, time, reminders and repeats"), false, QuickAddButtonRow::attribute},
        {deadline, QStringLiteral("Deadline"), QStringLiteral("Add a deadline"),
         QStringLiteral("The day the task has to be done by"), false, QuickAddButtonRow::attribute},
        {priority, QStringLiteral("Priority"), QStringLiteral("Set priority"), QStringLiteral("Low, medium or high"),
         false, QuickAddButtonRow::attribute},
        {goal, QStringLiteral("Goal"), QStringLiteral("Link a goal"), QStringLiteral("The goal the task moves forward"),
         false, QuickAddButtonRow::attribute},
        {tags, QStringLiteral("Tags"), QStringLiteral("Add tags"), QStringLiteral("Labels on the task or note"), true,
         QuickAddButtonRow::attribute},
        {attachments, QStringLiteral("Attachments"), QStringLiteral("Attach files"),
         QStringLiteral("Files and photos on the task or note"), true, QuickAddButtonRow::attribute},
        {location, QStringLiteral("Location"), std::nullopt, QStringLiteral("Area, project and section"), true,
         QuickAddButtonRow::action},
    };
    return infos;
}

const QuickAddAttributeInfo &quickAddAttributeInfo(QuickAddAttribute attribute)
{
    // at() throws std::out_of_range for an attribute that has no entry, where operator[] would
    // read past the end.
    return quickAddAttributeInfos().at(static_cast<std::size_t>(enumIndex(attribute)));
}

std::vector<QuickAddAttribute> quickAddAttributesOfRow(QuickAddButtonRow row, bool forTask)
{
    std::vector<QuickAddAttribute> attributes;
    for (const QuickAddAttributeInfo &info : quickAddAttributeInfos()) {
        if (info.row == row && (forTask || info.offeredForNotes))
            attributes.push_back(info.attribute);
    }
    return attributes;
}

std::vector<QuickAddAttribute> composerAttributes(QuickAddButtonRow row, bool forTask, const ComposerAttributeInputs &inputs)
{
    std::vector<QuickAddAttribute> shown;
    for (QuickAddAttribute attribute : quickAddAttributesOfRow(row, forTask)) {
        // Example: for a note's attribute row with tags hidden and the limits not yet known, both
        // candidates (tags, attachments) drop out and the result is empty.
        if (applies(attribute, inputs) && !inputs.hidden.contains(attribute))
            shown.push_back(attribute);
    }
    return shown;
}

HiddenQuickAddAttributes QuickAddAttributesNotifier::build(Ref &ref)
{
    const auto stored = readEnumNameList<QuickAddAttribute>(ref, kItem, kLabel, kPrefix);
    // With nothing stored, no attribute is hidden.
    if (!stored)
        return {};
    return HiddenQuickAddAttributes(stored->begin(), stored->end());
}

QCoro::Task<> QuickAddAttributesNotifier::save(HiddenQuickAddAttributes hidden)
{
    setState(hidden);
    co_await writeEnumNameList(ref(), kItem, kLabel, kPrefix, std::vector<QuickAddAttribute>(hidden.begin(), hidden.end()));
}

QCoro::Task<> QuickAddAttributesNotifier::toggle(QuickAddAttribute attribute)
{
    HiddenQuickAddAttributes next = state();
    // erase() returns how many elements it removed, so 0 means the attribute was shown and now has
    // to be hidden. With {goal} hidden, toggling goal gives {} and toggling tags gives {goal,
    // tags}.
    if (!next.erase(attribute))
        next.insert(attribute);
    co_await save(std::move(next));
}

QCoro::Task<> QuickAddAttributesNotifier::reset()
{
    co_await save({});
}

const NotifierProvider<QuickAddAttributesNotifier> hiddenQuickAddAttributesProvider(
    QStringLiteral("hiddenQuickAddAttributesProvider"), KeepAlive::yes);

} // namespace quellory
