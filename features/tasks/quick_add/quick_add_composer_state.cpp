/*
 * Holds what has been entered for a new task or note and offers it to QML as chips, highlights and
 * notes, and to the create step as an input. A title edit runs through reparseTitle(), which
 * merges the parser's finds with what is already set and ends in publish(); picks write their
 * fields and publish directly. submit() starts a detached run that is busy until finishSubmit().
 * The destructor stores unsaved entries as a draft under a key made from the opening place, and
 * the constructor restores it from there.
 */
#include "features/tasks/quick_add/quick_add_composer_state.h"

#include "features/attachments/public/attachment_repository.h"

#include "core/time/app_clock.h"
#include "core/time/calendar_dates.h"
#include "core/time/date_labels.h"
#include "features/organisation/public/destination_lookups.h"
#include "features/organisation/public/sections.h"
#include "features/organisation/public/tag_collections.h"
#include "features/organisation/public/tag_names.h"
#include "features/preferences/public/quick_add_attributes.h"
#include "features/tasks/public/attribute_actions.h"
#include "ui/actions/task_action_seams.h"
#include "features/tasks/bulk/bulk_action_handlers.h"
#include "features/tasks/composer/composer_pills.h"
#include "features/tasks/parsing/title_parser.h"
#include "features/tasks/public/title_parsing_providers.h"
#include "features/tasks/quick_add/quick_add_merge.h"
#include "features/tasks/quick_add/quick_add_openers.h"
#include "features/tasks/quick_add/quick_add_seams.h"
#include "features/tasks/quick_add/typed_tags.h"
#include "ui/mentions/mention_text_highlighter.h"
#include "platform/async/detach.h"
#include "ui/audio/audio_providers.h"
#include "ui/audio/audio_service.h"
#include "ui/theme/app_palette.h"
#include "ui/theme/color_text.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QPointer>

namespace quellory {

namespace {

// The chips' icons, by the icon font's names.
const QString kCalendarIcon = QStringLiteral("calendar_today");
const QString kRepeatIcon = QStringLiteral("repeat");
const QString kDeadlineIcon = QStringLiteral("hourglass_empty");
const QString kDeadlineSetIcon = QStringLiteral("hourglass_full");
const QString kPriorityIcon = QStringLiteral("outlined_flag");
const QString kPrioritySetIcon = QStringLiteral("flag");
const QString kGoalIcon = QStringLiteral("trending_up");
const QString kTagIcon = QStringLiteral("label_outline");
const QString kAttachmentIcon = QStringLiteral("cloud_upload");
const QString kInboxIcon = QStringLiteral("inbox");
const QString kProjectIcon = QStringLiteral("folder");

// Tone names for the chips. A chip's tone may also be a priority's name, a goal's colour or the
// icon colour of the tags pill.
const QString kInk = QStringLiteral("ink");
const QString kInk2 = QStringLiteral("ink2");
const QString kAccent = QStringLiteral("accent");

QString priorityLabel(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::high:
        return QStringLiteral("High");
    case TaskPriority::medium:
        return QStringLiteral("Medium");
    case TaskPriority::low:
        return QStringLiteral("Low");
    case TaskPriority::none:
        break;
    }
    // No priority gives an empty label; chipOf() shows the attribute's title for that case and
    // does not come here.
    return QString();
}

// Yesterday counts as -1 and takes the accent tone; today counts as 0 and stays in the quiet one,
// as later days do.
QString dateTone(const DateTime &date) { return daysFromToday(date) < 0 ? kAccent : kInk2; }

// The keys are the ones setTitleTokenList() reads, so a list handed to QML can come back without
// conversion. A key renamed here must be renamed there.
QVariantMap tokenEntry(const TitleTokenSpan &token)
{
    return {{QStringLiteral("id"), token.entityId},     {QStringLiteral("kind"), token.entityKind},
            {QStringLiteral("name"), token.label},      {QStringLiteral("trigger"), enumName(token.trigger)},
            {QStringLiteral("start"), int(token.start)}, {QStringLiteral("end"), int(token.end)}};
}

std::optional<QString> optionalText(const QString &text)
{
    // QML passes an empty string for no choice. Turning it into nullopt keeps an empty id from
    // being stored as if it named something.
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

QuickAddComposerState::QuickAddComposerState(QuickAddComposerServices services, QuickAddOpening opening,
                                             QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_container(m_services.container), m_live(m_container)
{
    // The key comes from the opening's ids as given, before they are checked, and does not follow
    // a later pick of another place. Uploads and the draft therefore stay under one key for the
    // composer's whole life.
    m_draftKey = quickAddDraftKey(opening.areaId, opening.projectId, opening.sectionId);
    if (m_container) {
        m_uploadsWatch.emplace(m_container->listen(composerAttachmentsProvider, [this](const auto &, const auto &) {
            publish();
        }));
        m_limitsWatch.emplace(m_container->listen(attachmentLimitsProvider, [this](const auto &, const auto &) {
            publish();
        }));
        // Hiding a button in the settings, or losing the last active goal, takes its chip away at once.
        m_hiddenWatch.emplace(m_container->listen(hiddenQuickAddAttributesProvider,
                                                  [this](const auto &, const auto &) { publish(); }));
        m_goalsWatch.emplace(
            m_container->listen(activeGoalsProvider, [this](const auto &, const auto &) { publish(); }));
    }
    // A stored draft takes the place of the opening's area, project and section; of the opening,
    // restore() still uses the date, for a draft whose date was a default.
    const QuickAddDrafts drafts = m_container ? m_container->read(quickAddDraftsProvider) : QuickAddDrafts();
    if (const auto found = drafts.find(m_draftKey); found != drafts.end()) {
        restore(found->second, opening.date);
        return;
    }
    if (m_container) {
        m_areaId = validAreaIdOrNull(*m_container, opening.areaId);
        m_projectId = validProjectIdOrNull(*m_container, opening.projectId);
    }
    // A section only makes sense inside its project, so it is dropped when the project id did not
    // pass the check.
    m_sectionId = m_projectId ? opening.sectionId : std::nullopt;
    m_title.attributes.schedule = {defaultDateSlot(opening.date), std::nullopt};
}

QuickAddComposerState::~QuickAddComposerState()
{
    *m_alive = false;
    writeDraftLater();
}

// Puts a stored draft back and drops references that no longer resolve. The order matters: mode,
// text, tokens, then the attributes, with one last reparse once everything is in place.
void QuickAddComposerState::restore(const QuickAddDraft &draft, const std::optional<DateTime> &defaultDate)
{
    // The mode goes first because setTitleTokens() reparses, and reparseTitle() parses only for a
    // task.
    m_title.mode = draft.itemType;
    // The text must be in the field before the tokens, since setTitleTokens() builds its markup
    // from the text the field holds.
    m_titleField.setValue({draft.title});
    setTitleTokens(draft.titleTokens);
    m_description = draft.description;
    m_descriptionTokens = draft.descriptionTokens;
    if (m_container) {
        m_areaId = validAreaIdOrNull(*m_container, draft.areaId);
        m_projectId = validProjectIdOrNull(*m_container, draft.projectId);
    }
    m_sectionId = m_projectId ? draft.sectionId : std::nullopt;
    // Overwrites what the reparse inside setTitleTokens() merged, as that ran without the draft's
    // picks and dismissals. The reparse at the end merges again with both in place.
    m_title.attributes = draft.attributes;
    m_title.dismissed = draft.dismissed;
    m_duration = draft.durationMinutes;
    m_reminders = draft.reminderOffsets;
    m_goalId = draft.goalId;
    m_tagIds = draft.tagIds;
    m_newTagNames = draft.newTagNames;
    if (m_container) {
        // Ids are filtered only against a complete list. Without one they are kept as stored, so
        // tags that are still loading are not lost from the draft.
        if (const auto tags = completeListOrNull(m_container->notifier(tagsProvider))) {
            QStringList kept;
            for (const QString &id : std::as_const(m_tagIds))
                if (std::any_of(tags->begin(), tags->end(), [&id](const auto &tag) { return tag->id == id; }))
                    kept.append(id);
            m_tagIds = kept;
        }
        // An empty goal list is not taken as proof that the goal is gone. With active goals A and
        // B a stored C is reset; with no goals at all C stays.
        const std::vector<Goal> goals = m_container->read(activeGoalsProvider);
        if (m_goalId && !goals.empty() &&
            std::none_of(goals.begin(), goals.end(), [this](const Goal &goal) { return goal.id == *m_goalId; }))
            m_goalId.reset();
    }
    // A default date of the place is today's default, not the one stored.
    ComposerSchedule &schedule = m_title.attributes.schedule;
    // The default may be the current slot or the one kept in beforeTitle, so both are checked. The
    // slot is then built anew, and the reparse below can fill in the dates that the title names.
    const bool wasDefault = schedule.value.isDefault || (schedule.beforeTitle && schedule.beforeTitle->isDefault);
    if (wasDefault) {
        schedule = {defaultDateSlot(defaultDate), std::nullopt};
        m_title.attributes.extraDates.clear();
    }
    reparseTitle();
}

QString QuickAddComposerState::titleHint() const
{
    return isTask() ? QStringLiteral("Task name") : QStringLiteral("Note title");
}

QString QuickAddComposerState::descriptionHint() const
{
    return isTask() ? QStringLiteral("Description") : QStringLiteral("Start writing…");
}

QVariantList QuickAddComposerState::titleTokenList() const
{
    QVariantList list;
    for (const TitleTokenSpan &token : m_titleField.tokens())
        list.append(tokenEntry(token));
    return list;
}

QVariantList QuickAddComposerState::descriptionTokenList() const
{
    QVariantList list;
    for (const TitleTokenSpan &token : m_descriptionTokens)
        list.append(tokenEntry(token));
    return list;
}

// The ranges are half-open, as tapTitleAt() reads them: a span with start 4 and end 9 covers
// positions 4 to 8. A note gets an empty list, even when an earlier parse is still held.
QVariantList QuickAddComposerState::highlights() const
{
    QVariantList list;
    if (!isTask())
        return list;
    for (const NaturalLanguageToken &span : highlightedSpans(m_title))
        list.append(QVariantMap{{QStringLiteral("start"), int(span.start)},
                                {QStringLiteral("end"), int(span.end)},
                                {QStringLiteral("kind"), enumName(span.kind)},
                                {QStringLiteral("color"), m_highlightColor}});
    return list;
}

void QuickAddComposerState::setHighlightColor(const QColor &color)
{
    // An unchanged colour stops here, so setting the same one again causes no repaint and no
    // changed().
    if (color == m_highlightColor)
        return;
    m_highlightColor = color;
    publish();
}

QStringList QuickAddComposerState::parseNotes() const
{
    QStringList lines;
    if (!isTask() || !m_title.parse)
        return lines;
    const QList<DateTime> dates = composerDates();
    // A parse without warnings or extra dates needs no line here, as a single date is already
    // shown by its chip.
    if (m_title.parse->warnings.empty() && m_title.attributes.extraDates.isEmpty())
        return lines;
    // A scheduled date with two extra dates gives "Adds 3 tasks: " followed by the three short
    // dates, separated by commas.
    if (dates.size() >= 2) {
        QStringList days;
        for (const DateTime &date : dates)
            days.append(formatShortDate(date));
        lines.append(QStringLiteral("Adds %1 tasks: ").arg(dates.size()) + days.join(QStringLiteral(", ")));
    }
    for (NaturalLanguageWarning warning : m_title.parse->warnings) {
        switch (warning) {
        case NaturalLanguageWarning::tooManyDates:
            lines.append(QStringLiteral("That is more than 8 dates. Only the first was used."));
            break;
        case NaturalLanguageWarning::relativeOffsetUnsupported:
            lines.append(QStringLiteral("Quellory cannot schedule from another date yet. Pick the day instead."));
            break;
        case NaturalLanguageWarning::repeatNotUnderstood:
            lines.append(QStringLiteral("Could not read that repeat. Try \"every Monday\" or \"every 2 weeks\"."));
            break;
        }
    }
    return lines;
}

// The scheduled date comes first, then the extra ones. submitLabel() and parseNotes() both count
// this list, so the button and the note name the same number.
QList<DateTime> QuickAddComposerState::composerDates() const
{
    QList<DateTime> dates;
    if (m_title.attributes.schedule.value.value)
        dates.append(*m_title.attributes.schedule.value.value);
    dates.append(m_title.attributes.extraDates);
    return dates;
}

bool QuickAddComposerState::composerHasContent() const
{
    // A task needs a title that is more than spaces; for a note, a description alone is enough.
    return !title().trimmed().isEmpty() || (!isTask() && !m_description.trimmed().isEmpty());
}

QString QuickAddComposerState::submitLabel() const
{
    if (!isTask())
        return QStringLiteral("Add note");
    // No date and one date both make a single task, so 0 and 1 read "Add task" while 3 reads "Add
    // 3 tasks".
    const qsizetype count = composerDates().size();
    return count <= 1 ? QStringLiteral("Add task") : QStringLiteral("Add %1 tasks").arg(count);
}

bool QuickAddComposerState::hasPendingUploads() const
{
    // The namespace is spelled out to reach the free function; unqualified, the member of the same
    // name would hide it.
    return m_container && quellory::hasPendingUploads(composerAttachmentsOf(*m_container, m_draftKey));
}

std::optional<QStringList> QuickAddComposerState::uploadedAttachmentIds() const
{
    return m_container ? quellory::uploadedAttachmentIds(composerAttachmentsOf(*m_container, m_draftKey))
                       : std::nullopt;
}

QVariantList QuickAddComposerState::uploads() const
{
    QVariantList rows;
    if (!m_container)
        return rows;
    // The optional values are flattened for QML: progress that is not known becomes -1, which
    // cannot be mistaken for 0, and a missing error becomes an empty string.
    for (const ComposerAttachment &entry : composerAttachmentsOf(*m_container, m_draftKey)) {
        const QString status = enumName(entry.status);
        rows.append(QVariantMap{{QStringLiteral("id"), entry.id},
                                {QStringLiteral("name"), entry.displayName()},
                                {QStringLiteral("status"), status},
                                {QStringLiteral("progress"), entry.progress.value_or(-1.0)},
                                {QStringLiteral("error"), entry.error.value_or(QString())},
                                {QStringLiteral("retryable"), entry.retryable}});
    }
    return rows;
}

void QuickAddComposerState::removeUpload(const QString &entryId)
{
    if (m_container)
        removeComposerAttachment(*m_container, m_draftKey, entryId);
}

void QuickAddComposerState::retryUpload(const QString &entryId)
{
    // The task gets m_live, not the bare container pointer, because it runs detached and the
    // container may be gone before it ends.
    detach(retryComposerUpload(m_live, m_draftKey, entryId), QStringLiteral("QuickAddComposer"));
}

// Looks at content and uploads only. The busy flag and the topmost check belong to
// canStartSubmit(), which submit() asks as well.
bool QuickAddComposerState::submitEnabled() const { return composerHasContent() && !hasPendingUploads(); }

// An attribute is available when the provider of its picker has been overridden in the container.
// Without that its chip is left out and openAttribute() ignores it. Priority and goal share the
// choice menu, so they come and go together.
bool QuickAddComposerState::attributeAvailable(QuickAddAttribute attribute) const
{
    if (!m_container)
        return false;
    switch (attribute) {
    case QuickAddAttribute::schedule:
        return m_container->isOverridden(showSchedulePickerProvider);
    case QuickAddAttribute::deadline:
        return m_container->isOverridden(showDeadlinePickerProvider);
    case QuickAddAttribute::priority:
    case QuickAddAttribute::goal:
        return m_container->isOverridden(showChoiceMenuProvider);
    case QuickAddAttribute::tags:
        return m_container->isOverridden(pickComposerTagsProvider);
    case QuickAddAttribute::location:
        return m_container->isOverridden(showLocationPickerProvider);
    case QuickAddAttribute::attachments:
        return m_container->isOverridden(pickAttachmentFileProvider);
    }
    return false;
}

// Two filters apply in turn: composerAttributes() picks by row, item type, hidden settings, goals
// and limits, then attributeAvailable() drops those without a picker. The providers are read at
// each call, which is why the constructor's listeners need only publish.
QVariantList QuickAddComposerState::chipsOf(bool actionRow) const
{
    QVariantList chips;
    if (!m_container)
        return chips;
    ComposerAttributeInputs inputs;
    inputs.hidden = m_container->read(hiddenQuickAddAttributesProvider);
    inputs.hasActiveGoal = !m_container->read(activeGoalsProvider).empty();
    inputs.attachmentLimitsKnown = knownAttachmentLimits(*m_container).has_value();
    const auto row = actionRow ? QuickAddButtonRow::action : QuickAddButtonRow::attribute;
    for (QuickAddAttribute attribute : composerAttributes(row, isTask(), inputs))
        if (attributeAvailable(attribute))
            chips.append(chipOf(attribute));
    return chips;
}

QVariantList QuickAddComposerState::attributeChips() const { return chipsOf(false); }

QVariantList QuickAddComposerState::actionChips() const { return chipsOf(true); }

QVariantMap QuickAddComposerState::chipOf(QuickAddAttribute attribute) const
{
    const QuickAddAttributeInfo &info = quickAddAttributeInfo(attribute);
    const ParsedTitleAttributes &values = m_title.attributes;
    QString text;       // what the chip shows after its icon; empty: the icon alone
    bool placeholder = false;
    // Set when the attribute holds something worth saying. While it is unset, the spoken label at
    // the end falls back to the action label or the title.
    std::optional<QString> summary;
    QString icon;
    QString tone = kInk2;
    QString extra;
    switch (attribute) {
    case QuickAddAttribute::schedule: {
        const auto &date = values.schedule.value.value;
        // A repeat changes the icon even when a date is set; the date still supplies the text.
        icon = values.rule ? kRepeatIcon : kCalendarIcon;
        if (date) {
            text = relativeDayLabel(*date, true);
            summary = text;
            tone = dateTone(*date);
        } else if (values.rule) {
            // The text stays empty here and for reminders without a date, so the chip is an icon
            // alone and only the spoken label tells what is set.
            summary = QStringLiteral("repeating");
        } else if (!m_reminders.isEmpty()) {
            summary = QStringLiteral("reminder set");
        } else {
            text = info.title;
            placeholder = true;
        }
        break;
    }
    case QuickAddAttribute::deadline:
        icon = values.deadline ? kDeadlineSetIcon : kDeadlineIcon;
        if (values.deadline) {
            text = relativeDayLabel(*values.deadline, true);
            summary = text;
            tone = dateTone(*values.deadline);
        } else {
            text = info.title;
            placeholder = true;
        }
        break;
    case QuickAddAttribute::priority:
        icon = values.priority == TaskPriority::none ? kPriorityIcon : kPrioritySetIcon;
        if (values.priority == TaskPriority::none) {
            text = info.title;
            placeholder = true;
        } else {
            text = priorityLabel(values.priority);
            summary = text;
            tone = enumName(values.priority);
        }
        break;
    case QuickAddAttribute::goal: {
        icon = kGoalIcon;
        const std::vector<Goal> goals = m_container->read(activeGoalsProvider);
        const auto goal = std::find_if(goals.begin(), goals.end(),
                                       [this](const Goal &candidate) { return candidate.id == m_goalId; });
        // A goal id that is not among the active goals shows the placeholder, as if none were
        // chosen.
        if (m_goalId && goal != goals.end()) {
            text = goal->title;
            summary = text;
            // A colour that cannot be read leaves the default tone in place.
            if (const auto color = colorFromHex(goal->color))
                tone = color->name();
        } else {
            text = info.title;
            placeholder = true;
        }
        break;
    }
    case QuickAddAttribute::tags: {
        icon = kTagIcon;
        const ComposerTagsPillContent pill = composerTagsPill(
            tagValues(m_container->notifier(tagsProvider).state()), m_tagIds, m_newTagNames);
        // Saved tags and names not yet saved count together: two ids and one new name are spoken
        // as "3 chosen".
        const qsizetype chosen = m_tagIds.size() + m_newTagNames.size();
        text = pill.label;
        extra = pill.extra;
        placeholder = chosen == 0;
        if (pill.iconColor)
            tone = *pill.iconColor;
        if (chosen > 0)
            summary = QStringLiteral("%1 chosen").arg(chosen);
        break;
    }
    case QuickAddAttribute::location: {
        const QString place = destinationLabel(*m_container, m_areaId, m_projectId);
        // The inbox is what remains when neither id resolves, so a place that has since gone shows
        // the inbox icon and not a folder.
        const bool inbox = !validProjectIdOrNull(*m_container, m_projectId) && !validAreaIdOrNull(*m_container, m_areaId);
        icon = inbox ? kInboxIcon : kProjectIcon;
        text = place;
        summary = place;
        tone = inbox ? kInk2 : kInk;
        break;
    }
    case QuickAddAttribute::attachments: {
        icon = kAttachmentIcon;
        const auto count = composerAttachmentsOf(*m_container, m_draftKey).size();
        placeholder = count == 0;
        text = placeholder ? info.title : QString::number(count);
        tone = placeholder ? kInk2 : kInk;
        if (count > 0)
            summary = QStringLiteral("%1 attached").arg(count);
        break;
    }
    }
    // With a value the label is the title, a colon and the summary, so a high priority ends in ":
    // High". The chip's own text is not enough, as it can be empty or a bare number.
    QString spoken;
    if (summary)
        spoken = info.title + QStringLiteral(": ") + *summary;
    else
        spoken = info.actionLabel.value_or(info.title);
    return {{QStringLiteral("attribute"), enumName(attribute)},
            {QStringLiteral("text"), text},
            {QStringLiteral("extra"), extra},
            {QStringLiteral("placeholder"), placeholder},
            {QStringLiteral("spoken"), spoken},
            {QStringLiteral("icon"), materialIconTextNamed(icon)},
            {QStringLiteral("tone"), tone}};
}

// The title is repainted before the signal, so the painter already matches the state when
// changed() makes listeners read it again.
void QuickAddComposerState::publish()
{
    repaintTitle();
    emit changed();
}

void QuickAddComposerState::setTitlePainter(QObject *painter)
{
    // An object of another type casts to null, and repaintTitle() then does nothing.
    m_painter = qobject_cast<MentionTextHighlighter *>(painter);
    repaintTitle();
}

void QuickAddComposerState::repaintTitle()
{
    if (!m_painter)
        return;
    // The list stays empty for a note, which clears highlights left from the time it was a task.
    std::vector<HighlightRange> ranges;
    if (isTask())
        for (const NaturalLanguageToken &span : highlightedSpans(m_title))
            ranges.push_back({span.start, span.end, m_highlightColor, {}});
    const auto &painted = m_painter->highlightRanges();
    // The painter is written only on a difference. Publishes come from uploads, goals and settings
    // too, and those should not make it lay the same highlights again.
    const bool sameRanges = std::equal(ranges.begin(), ranges.end(), painted.begin(), painted.end(),
                                       [](const HighlightRange &a, const HighlightRange &b) {
                                           return a.start == b.start && a.end == b.end && a.color == b.color;
                                       });
    if (!sameRanges || m_titleField.tokens() != m_painter->tokens()) {
        m_painter->setTokens(m_titleField.tokens());
        m_painter->setHighlightRanges(std::move(ranges));
    }
}

void QuickAddComposerState::reparseTitle()
{
    // For a note, or with title parsing switched off, the attributes and the last parse stay as
    // they are, but listeners are still told.
    if (!isTask() || !m_container || !m_container->read(titleParsingEnabledProvider)) {
        publish();
        return;
    }
    // One reading of the clock serves both the parse and the merge, so a relative day cannot mean
    // two different dates when midnight passes between them.
    const QDateTime now = AppClock::now().toQDateTime();
    TitleParseResult result =
        parseTitle(m_titleField.text(), m_titleField.tokens(), m_container->read(naturalLanguageOptionsProvider), now);
    // The merge takes the current attributes and the dismissed kinds along with the new result. It
    // has to come before the next line, which moves the result away.
    m_title.attributes = mergeParsedAttributes(result, m_title.attributes, m_title.dismissed, now);
    m_title.parse = std::move(result);
    publish();
}

void QuickAddComposerState::setTitleValue(const QString &text, int selectionStart, int selectionEnd)
{
    TitleFieldValue value;
    value.text = text;
    value.selectionStart = selectionStart;
    value.selectionEnd = selectionEnd;
    // Compared before setValue(), after which the field would hold the new text and the difference
    // could no longer be seen.
    const bool textChanged = text != m_titleField.text();
    // When the field reports no change, nothing is emitted or parsed, which ends the round trip of
    // a value that QML sends back unchanged.
    if (!m_titleField.setValue(std::move(value)))
        return;
    if (textChanged)
        emit titleChanged();
    reparseTitle();
}

void QuickAddComposerState::setDescription(const QString &text)
{
    if (text == m_description)
        return;
    // Rebasing needs both the old and the new text to shift the tokens, so it must run before
    // m_description is overwritten.
    m_descriptionTokens = rebaseMentionTokens(m_descriptionTokens, {m_description}, {text});
    m_description = text;
    emit descriptionChanged();
    publish();
}

void QuickAddComposerState::setItemType(const QString &type)
{
    // Only "note" selects a note; other strings, an empty one included, mean a task.
    const QuickAddRow mode = type == QLatin1String("note") ? QuickAddRow::note : QuickAddRow::task;
    if (mode == m_title.mode)
        return;
    if (m_container)
        if (const auto selection = m_container->read(hapticsProvider).selection)
            selection();
    m_title.mode = mode;
    // The title may have been edited while this was a note and not parsed, so a return to a task
    // parses it again.
    if (mode == QuickAddRow::task)
        reparseTitle();
    else
        publish();
}

// Tokens enter the field through markup: the current text is written out with the tokens inline
// and loaded again. The plain value is saved first and put back afterwards, so the selection
// survives the reload.
void QuickAddComposerState::setTitleTokens(std::vector<TitleTokenSpan> tokens)
{
    const QString markup = replaceInlineTokens(m_titleField.text(), tokens);
    const TitleFieldValue value = m_titleField.value();
    m_titleField.setTextWithMentions(markup);
    m_titleField.setValue(value);
    emit titleChanged();
    reparseTitle();
}

void QuickAddComposerState::setTitleTokenList(const QVariantList &tokens)
{
    std::vector<TitleTokenSpan> spans;
    for (const QVariant &entry : tokens) {
        const QVariantMap map = entry.toMap();
        TitleTokenSpan span;
        span.entityId = map.value(QStringLiteral("id")).toString();
        span.entityKind = map.value(QStringLiteral("kind")).toString();
        span.label = map.value(QStringLiteral("name")).toString();
        span.start = map.value(QStringLiteral("start")).toInt();
        span.end = map.value(QStringLiteral("end")).toInt();
        // A trigger name that is not recognised falls back to the at sign, so the token is kept.
        span.trigger = enumFromName<MentionTriggerType>(map.value(QStringLiteral("trigger")).toString())
                           .value_or(MentionTriggerType::at);
        spans.push_back(std::move(span));
    }
    setTitleTokens(std::move(spans));
}

// Puts the mention in place of the text from start to end and returns where the caret belongs. The
// tokens go in through markup, then the plain text is set with the caret at both selection ends,
// so nothing is left selected.
int QuickAddComposerState::chooseMention(int start, int end, const QString &id, const QString &kind,
                                         const QString &label)
{
    const MentionInsertion next = insertMentionToken(m_titleField.text(), m_titleField.tokens(), start, end,
                                                     {id, kind, label, 0, 0, TokenTrigger::at});
    m_titleField.setTextWithMentions(replaceInlineTokens(next.text, next.tokens));
    m_titleField.setValue({next.text, next.caret, next.caret});
    emit titleChanged();
    reparseTitle();
    return int(next.caret);
}

int QuickAddComposerState::chooseDescriptionMention(int start, int end, const QString &id,
                                                    const QString &kind, const QString &label)
{
    // The description keeps its text and tokens as plain members, so both are replaced directly.
    // No reparse follows, because the parser reads the title alone.
    MentionInsertion next = insertMentionToken(m_description, m_descriptionTokens, start, end,
                                               {id, kind, label, 0, 0, TokenTrigger::at});
    m_description = std::move(next.text);
    m_descriptionTokens = std::move(next.tokens);
    emit descriptionChanged();
    publish();
    return int(next.caret);
}

// Takes out a whole mention at once. In "Call Ann now" with a token at 5 to 8 and the caret at 8,
// the parts before 5 and from 8 on are joined and 5 is returned as the new caret. Without a token
// there the result is -1 and the text is untouched.
int QuickAddComposerState::removeTitleTokenBefore(int caret)
{
    const QString text = m_titleField.text();
    const std::optional<TitleTokenSpan> token = tokenBeforeCaret(m_titleField.tokens(), text, caret);
    if (!token)
        return -1;
    setTitleValue(text.left(token->start) + text.mid(token->end), int(token->start), int(token->start));
    return int(token->start);
}

int QuickAddComposerState::removeDescriptionTokenBefore(int caret)
{
    const std::optional<TitleTokenSpan> token = tokenBeforeCaret(m_descriptionTokens, m_description, caret);
    if (!token)
        return -1;
    // Going through setDescription() rebases the remaining tokens onto the shorter text.
    setDescription(m_description.left(token->start) + m_description.mid(token->end));
    return int(token->start);
}

bool QuickAddComposerState::tapTitleAt(int position)
{
    if (!isTask())
        return false;
    for (const NaturalLanguageToken &span : highlightedSpans(m_title)) {
        // The end is excluded: for a span from 4 to 9, a tap at 8 dismisses it and a tap at 9 does
        // not. The return value tells whether the tap was used.
        if (position >= span.start && position < span.end) {
            dismissKind(span.kind);
            return true;
        }
    }
    return false;
}

void QuickAddComposerState::dismissKind(NaturalLanguageTokenType kind)
{
    dismissTitleKind(m_title, kind);
    publish();
}

bool QuickAddComposerState::canTakeBackParse() const
{
    // The dismissal is tried on a copy, so asking changes nothing. escape() runs the same function
    // on the real state, which keeps the two answers in step.
    ComposerTitleState trial = m_title;
    return dismissFirstParsedAttribute(trial);
}

bool QuickAddComposerState::escape()
{
    if (!dismissFirstParsedAttribute(m_title))
        return false;
    publish();
    return true;
}

void QuickAddComposerState::choosePriority(const QString &priority)
{
    const auto chosen = enumFromName<TaskPriority>(priority);
    // A name that is no priority is ignored and leaves the current one.
    if (chosen)
        setPriority(*chosen);
}

// Looks a name up among the known tags, ignoring case, and returns the stored spelling with its
// id. An empty id in the result marks a name that no known tag has; callers tell new tags by it.
TagPick QuickAddComposerState::tagNamed(const QString &name) const
{
    const std::vector<Tag> tags =
        m_container ? tagValues(m_container->notifier(tagsProvider).state()) : std::vector<Tag>();
    const auto known = std::ranges::find_if(tags, [&](const Tag &tag) {
        return normalizeTagName(tag.name).compare(normalizeTagName(name), Qt::CaseInsensitive) == 0;
    });
    return known != tags.end() ? TagPick{known->id, known->name} : TagPick{QString(), name};
}

void QuickAddComposerState::chooseTag(const QString &tagId, const QString &name)
{
    if (!m_container)
        return;
    // An empty id means a name was given, and that name may still belong to a saved tag, so it is
    // looked up before being treated as new.
    const TagPick pick = tagId.isEmpty() ? tagNamed(name) : TagPick{tagId, name};
    if (!pick.existingId.isEmpty()) {
        detach(addComposerTagTo(this, pick), QStringLiteral("QuickAddComposer"));
        return;
    }
    // A new tag is made with the item: a composer closed without adding it leaves no tag behind.
    if (!m_newTagNames.contains(pick.name, Qt::CaseInsensitive))
        m_newTagNames.append(pick.name);
    publish();
}

// Hands over the tags picked by name and those typed in the title, and removes both from the
// composer. The title changes on the way, so an input built before this call still holds the typed
// tags.
std::vector<TagPick> QuickAddComposerState::takeUnsavedTags()
{
    std::vector<TagPick> picks;
    // Each name is looked up again, since a tag of that name may have been saved after it was
    // picked.
    for (const QString &name : std::as_const(m_newTagNames))
        picks.push_back(tagNamed(name));
    m_newTagNames.clear();
    const std::vector<TypedTag> typed = typedTagsIn(m_titleField.text(), m_titleField.tokens());
    // Without typed tags the title is untouched, so no title signal is sent.
    if (typed.empty())
        return picks;
    for (const TypedTag &word : typed)
        picks.push_back(tagNamed(word.name));
    // Last first, so the words before keep their places; the tokens move with each cut.
    for (auto word = typed.rbegin(); word != typed.rend(); ++word) {
        const QString text = withoutTypedTag(m_titleField.text(), *word);
        m_titleField.setValue({text, text.size(), text.size()});
    }
    emit titleChanged();
    // Sent in addition to titleChanged(), which is also emitted for ordinary edits, to mark that
    // words were cut from the title here.
    emit titleRewritten();
    reparseTitle();
    return picks;
}

void QuickAddComposerState::chooseLocation(const QString &areaId, const QString &projectId)
{
    const std::optional<QString> project = optionalText(projectId);
    // Compared before m_projectId is replaced. Choosing the same project again keeps the section;
    // another project, or none, drops it.
    if (project != m_projectId)
        m_sectionId.reset();
    m_areaId = optionalText(areaId);
    m_projectId = project;
    publish();
}

void QuickAddComposerState::chooseSection(const QString &sectionId)
{
    m_sectionId = optionalText(sectionId);
    publish();
}

// Replaces the whole schedule with a choice made by hand: date, repeat, duration and reminders
// together. What the title had supplied, extra dates included, is discarded, and the rule is
// marked as not from the title.
void QuickAddComposerState::applySchedule(std::optional<DateTime> date, bool hasTime, std::optional<qint64> duration,
                                          std::optional<SetRecurrenceRequest> rule, QList<qint64> reminders)
{
    QuickAddDateSlot slot;
    slot.value = date;
    // A time without a date is dropped, so hasTime is true only beside a date.
    slot.hasTime = date && hasTime;
    m_title.attributes.schedule = {slot, std::nullopt};
    m_title.attributes.rule = std::move(rule);
    m_title.attributes.ruleFromTitle = false;
    m_title.attributes.extraDates.clear();
    m_duration = duration;
    m_reminders = std::move(reminders);
    publish();
}

// Clears the duration, the repeat and the reminders along with the date.
void QuickAddComposerState::clearSchedule() { applySchedule(std::nullopt, false, std::nullopt, std::nullopt, {}); }

void QuickAddComposerState::setDeadline(std::optional<DateTime> day)
{
    m_title.attributes.deadline = std::move(day);
    // Marks the deadline as chosen by hand, so that it can be told from one read out of the title.
    // Clearing it sets the mark as well.
    m_title.attributes.deadlineFromTitle = false;
    publish();
}

void QuickAddComposerState::setPriority(TaskPriority priority)
{
    m_title.attributes.priority = priority;
    m_title.attributes.priorityFromTitle = false;
    publish();
}

void QuickAddComposerState::setGoalId(std::optional<QString> goalId)
{
    m_goalId = std::move(goalId);
    publish();
}

void QuickAddComposerState::setTagIds(QStringList tagIds)
{
    m_tagIds = std::move(tagIds);
    publish();
}

void QuickAddComposerState::openAttribute(const QString &attribute, const QRectF &anchor)
{
    const auto which = enumFromName<QuickAddAttribute>(attribute);
    // An unknown name or an attribute without a picker does nothing, so a late tap on a chip that
    // has just gone is harmless.
    if (!which || !attributeAvailable(*which))
        return;
    detach(openComposerAttribute(this, *which, anchor), QStringLiteral("QuickAddComposer"));
}

// m_newTagNames is not part of the input; those names leave through takeUnsavedTags(). The last
// parse and the dismissed kinds go along with the attributes already merged from them.
QuickAddTaskInput QuickAddComposerState::taskInput() const
{
    QuickAddTaskInput input;
    input.title = title();
    input.lastParse = m_title.parse;
    input.titleTokens = m_titleField.tokens();
    input.descriptionTokens = m_descriptionTokens;
    input.description = m_description;
    input.scheduleDate = m_title.attributes.schedule.value.value;
    input.hasTime = m_title.attributes.schedule.value.hasTime;
    input.durationMinutes = m_duration;
    input.reminderOffsets = m_reminders;
    input.recurrence = m_title.attributes.rule;
    input.priority = m_title.attributes.priority;
    input.areaId = m_areaId;
    input.projectId = m_projectId;
    input.sectionId = m_sectionId;
    input.deadline = m_title.attributes.deadline;
    input.goalId = m_goalId;
    input.tagIds = m_tagIds;
    input.extraDates = m_title.attributes.extraDates;
    input.dismissed = m_title.dismissed;
    input.attachmentIds = uploadedAttachmentIds();
    return input;
}

QuickAddNoteInput QuickAddComposerState::noteInput() const
{
    // Filled by position, so the order here must follow the fields of QuickAddNoteInput. A note
    // carries no section, dates, priority or goal.
    return {title(), m_description, m_areaId, m_projectId, m_tagIds, uploadedAttachmentIds()};
}

// The counterpart of restore(): a field added to one needs adding to the other, or it is lost when
// the composer is reopened.
QuickAddDraft QuickAddComposerState::draft() const
{
    QuickAddDraft draft;
    draft.itemType = m_title.mode;
    draft.title = title();
    draft.description = m_description;
    draft.titleTokens = m_titleField.tokens();
    draft.descriptionTokens = m_descriptionTokens;
    draft.areaId = m_areaId;
    draft.projectId = m_projectId;
    draft.sectionId = m_sectionId;
    draft.attributes = m_title.attributes;
    draft.durationMinutes = m_duration;
    draft.reminderOffsets = m_reminders;
    draft.goalId = m_goalId;
    draft.tagIds = m_tagIds;
    draft.newTagNames = m_newTagNames;
    draft.dismissed = m_title.dismissed;
    return draft;
}

// Runs from the destructor, so the draft is copied now, while the members still exist, and stored
// in a microtask. Nothing is written once the item has been created or the container is gone.
void QuickAddComposerState::writeDraftLater()
{
    ProviderContainer *container = m_live.get();
    if (m_created || !container)
        return;
    // A title of spaces alone is not worth keeping, but a description with text of whatever kind
    // is. When neither holds, the stored draft is removed, so emptying the composer also forgets
    // the earlier one.
    const bool keep = !title().trimmed().isEmpty() || !m_description.isEmpty();
    QuickAddDraft snapshot = draft();
    const QString key = m_draftKey;
    // The lambda captures no this, as the object no longer exists when it runs. The container is
    // looked up again for the same reason.
    container->scheduler().microtask([live = m_live, keep, snapshot = std::move(snapshot), key]() mutable {
        ProviderContainer *container = live.get();
        if (!container)
            return;
        if (keep)
            saveQuickAddDraft(*container, key, std::move(snapshot));
        else
            removeQuickAddDraft(*container, key);
    });
}

bool QuickAddComposerState::canStartSubmit() const
{
    // Without an isTopmost callback the composer counts as topmost, and only the busy flag can
    // hold back a submit.
    return !m_busy && (!m_services.isTopmost || m_services.isTopmost());
}

// Discards nothing: the entries are kept as a draft when the object is destroyed.
void QuickAddComposerState::cancel() { emit finished(); }

QString QuickAddComposerState::glyph(const QString &name) const { return materialIconTextNamed(name); }

const AppPalette *QuickAddComposerState::palette() const
{
    // Both a missing callback and a null result lead to the light palette, so callers get a usable
    // pointer.
    const AppPalette *palette = m_services.palette ? m_services.palette() : nullptr;
    return palette ? palette : &AppPalette::light();
}

void QuickAddComposerState::finishSubmit(bool created, std::exception_ptr failure)
{
    // Cleared on success and failure alike; while it is set, canStartSubmit() refuses, and the
    // toast's retry could not run.
    m_busy = false;
    if (created) {
        // Set before finished() is emitted, since a handler may destroy the composer, and the
        // destructor would otherwise store the created item as a draft.
        m_created = true;
        publish();
        emit finished();
        return;
    }
    publish();
    if (failure && m_container && !m_container->isDisposed()) {
        // The toast can outlive the composer, so its retry holds a guarded pointer and does
        // nothing once the composer is gone.
        const QPointer<QuickAddComposerState> self(this);
        showFailureToast(m_container->notifier(toastControllerProvider), failure, ToastCallback([self] {
                             if (self)
                                 self->submit();
                         }));
    }
}

// Does nothing when busy, covered by another surface or without content. Uploads still running are
// the one refusal that is explained, with an error toast.
void QuickAddComposerState::submit()
{
    if (!canStartSubmit() || !composerHasContent())
        return;
    if (hasPendingUploads()) {
        if (m_container)
            showErrorToast(m_container->notifier(toastControllerProvider), QString::fromLatin1(kPendingUploadsMessage));
        return;
    }
    // Set before the detached run starts, so a second press meanwhile is refused. finishSubmit()
    // is what clears it, so the run has to end there.
    m_busy = true;
    publish();
    detach(runComposerSubmit(this), QStringLiteral("QuickAddComposer"));
}

} // namespace quellory
