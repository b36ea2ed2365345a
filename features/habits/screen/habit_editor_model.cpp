/*
 * Holds the editable form of one habit and turns it into a create or update call. Edits change
 * m_form and emit changed(), after which the getters work out their texts from it again. submit()
 * validates, then runs the save as a detached coroutine that answers through changed(), finished()
 * or a toast. Unsaved input outlives the model: keepDraft() stores it in
 * habitEditorDraftsProvider, and the next model with the same key starts from it. A set m_saved
 * marks the input as done with, so it is set before finished() goes out.
 */
#include "features/habits/screen/habit_editor_model.h"

#include "core/api/api_error.h"
#include "core/store/collections/collection_providers.h"
#include "features/habits/public/habit_mutations.h"
#include "features/tasks/public/habits_today.h"
#include "platform/async/detach.h"
#include "ui/appearance/item_colors.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <algorithm>

namespace quellory {

// m_draftKey is built from the member m_habit because the parameter has been moved from by then;
// this relies on m_habit being declared before m_draftKey. All new habits share the key "new".
HabitEditorModel::HabitEditorModel(ProviderContainer &container, std::optional<Habit> habit,
                                   std::function<bool()> shown, QObject *parent)
    : QObject(parent), m_container(container), m_habit(std::move(habit)), m_shown(std::move(shown)),
      m_draftKey(m_habit ? m_habit->id : QStringLiteral("new"))
{
    if (m_habit)
        m_form = habitEditorFormOf(*m_habit);
    // Must be taken before a draft is laid over the form. Otherwise a restored draft would equal
    // the opening values and keepDraft() would drop it: a habit titled "Run" with the draft title
    // "Run 5k" would lose that draft on a plain close.
    m_opening = m_form;
    const auto drafts = m_container.read(habitEditorDraftsProvider);
    if (const auto draft = drafts.constFind(m_draftKey); draft != drafts.cend())
        m_form = *draft;
}

const StateProvider<QHash<QString, HabitEditorDraft>> habitEditorDraftsProvider(
    QStringLiteral("habitEditorDraftsProvider"), [](Ref &) { return QHash<QString, HabitEditorDraft>(); },
    KeepAlive::yes);

void HabitEditorModel::keepDraft()
{
    // The save has already removed the draft; storing the form again would bring old input back
    // into the next editor.
    if (m_saved)
        return;
    QHash<QString, HabitEditorDraft> drafts = m_container.read(habitEditorDraftsProvider);
    // An unchanged form leaves no entry behind. The contains() test below is needed because
    // value() returns a default draft for a missing key, which would hide a form equal to that
    // default.
    if (m_form == m_opening)
        drafts.remove(m_draftKey);
    else if (drafts.value(m_draftKey) != m_form || !drafts.contains(m_draftKey))
        drafts.insert(m_draftKey, m_form);
    m_container.notifier(habitEditorDraftsProvider).set(std::move(drafts));
}

QString HabitEditorModel::heading() const
{
    return m_habit ? QStringLiteral("Edit habit") : QStringLiteral("New habit");
}

QString HabitEditorModel::saveLabel() const
{
    return m_habit ? QStringLiteral("Save changes") : QStringLiteral("Create habit");
}

QString HabitEditorModel::templatesLabel() const
{
    return m_habit ? QStringLiteral("Apply a template") : QStringLiteral("Start from a template");
}

QVariantMap HabitEditorModel::values() const
{
    // Monday first, whatever order they were picked in.
    QList<int> picked(m_form.days.begin(), m_form.days.end());
    std::ranges::sort(picked);
    QVariantList days;
    for (const int day : picked)
        days << day;
    return {
        {QStringLiteral("title"), m_form.title},
        {QStringLiteral("unit"), m_form.unit},
        {QStringLiteral("target"), m_form.target},
        {QStringLiteral("measured"), m_form.measured},
        {QStringLiteral("quit"), m_form.quit},
        {QStringLiteral("schedule"), m_form.schedule},
        {QStringLiteral("days"), days},
        {QStringLiteral("period"), m_form.period},
        {QStringLiteral("times"), m_form.times},
        {QStringLiteral("interval"), m_form.interval},
        {QStringLiteral("afterCompletion"), m_form.afterCompletion},
        {QStringLiteral("sameDayOk"), m_form.sameDayOk},
        {QStringLiteral("color"), m_form.color.value_or(QString())},
        {QStringLiteral("icon"), m_form.icon.value_or(QString())},
    };
}

QString HabitEditorModel::previewTitle() const
{
    const QString title = m_form.title.trimmed();
    return title.isEmpty() ? QStringLiteral("Name it below") : title;
}

QString HabitEditorModel::previewLetter() const
{
    const QString title = m_form.title.trimmed();
    return title.isEmpty() ? QStringLiteral("H") : title.left(1).toUpper();
}

QString HabitEditorModel::previewColor() const
{
    return m_form.color.value_or(QStringLiteral("#E2725B"));
}

QString HabitEditorModel::previewIconText() const
{
    const std::optional<IconGlyph> icon = iconGlyphForValue(m_form.icon);
    return icon ? icon->text() : QString();
}

QString HabitEditorModel::previewIconFont() const
{
    const std::optional<IconGlyph> icon = iconGlyphForValue(m_form.icon);
    return icon ? icon->fontFamily : QString();
}

QString HabitEditorModel::targetHint() const
{
    return m_form.quit ? QStringLiteral("Limit (e.g. 5)") : QStringLiteral("Target (e.g. 8)");
}

QStringList HabitEditorModel::typeLabels() const
{
    if (m_form.quit)
        return {QStringLiteral("Avoid"), QStringLiteral("Limit")};
    return {QStringLiteral("Yes / No"), QStringLiteral("Amount")};
}

// Validates again on each read, so once submit() has turned m_showErrors on, the message goes away
// or comes back as the form is edited.
QString HabitEditorModel::nameError() const
{
    return m_showErrors ? validateHabitEditor(m_form).name.value_or(QString()) : QString();
}

QString HabitEditorModel::targetError() const
{
    return m_showErrors ? validateHabitEditor(m_form).target.value_or(QString()) : QString();
}

QString HabitEditorModel::daysError() const
{
    return m_showErrors ? validateHabitEditor(m_form).days.value_or(QString()) : QString();
}

QVariantList HabitEditorModel::templates() const
{
    QVariantList list;
    for (const HabitTemplate &entry : kHabitTemplates) {
        const std::optional<IconGlyph> icon = iconGlyphForValue(QString::fromLatin1(entry.icon));
        list << QVariantMap{{QStringLiteral("name"), QString::fromUtf8(entry.name)},
                            {QStringLiteral("iconText"), icon ? icon->text() : QString()},
                            {QStringLiteral("iconFont"), icon ? icon->fontFamily : QString()},
                            {QStringLiteral("color"), QString::fromLatin1(entry.color)}};
    }
    return list;
}

QVariantList HabitEditorModel::swatches() const
{
    QVariantList list;
    list << QVariantMap{{QStringLiteral("color"), QString()},
                        {QStringLiteral("label"), QStringLiteral("No color")},
                        {QStringLiteral("selected"), !m_form.color.has_value()}};
    // Compared without regard to case, so a stored "#e2725b" matches a swatch "#E2725B". A color
    // outside kNamedColors selects no swatch, not even "No color".
    for (const NamedColor &named : kNamedColors) {
        const QString hex = QString::fromLatin1(named.hex).toUpper();
        list << QVariantMap{{QStringLiteral("color"), hex},
                            {QStringLiteral("label"), QString::fromLatin1(named.name)},
                            {QStringLiteral("selected"),
                             m_form.color && m_form.color->compare(hex, Qt::CaseInsensitive) == 0}};
    }
    return list;
}

// Takes the keys of values() except "days", which goes through toggleDay(); that key and unknown
// ones change nothing and emit nothing. Numbers are clamped: for "times", 0 or unreadable text
// becomes 1 and 45 becomes 30.
void HabitEditorModel::setValue(const QString &key, const QVariant &value)
{
    if (key == u"title")
        m_form.title = value.toString();
    else if (key == u"unit")
        m_form.unit = value.toString();
    else if (key == u"target")
        m_form.target = value.toString();
    else if (key == u"measured")
        m_form.measured = value.toBool();
    else if (key == u"quit")
        m_form.quit = value.toBool();
    else if (key == u"schedule")
        m_form.schedule = value.toString();
    else if (key == u"period")
        m_form.period = value.toString();
    else if (key == u"times")
        m_form.times = std::clamp(value.toInt(), 1, 30);
    else if (key == u"interval")
        m_form.interval = std::clamp(value.toInt(), 1, 90);
    else if (key == u"afterCompletion")
        m_form.afterCompletion = value.toBool();
    else if (key == u"sameDayOk")
        m_form.sameDayOk = value.toBool();
    else if (key == u"color")
        m_form.color = value.toString().isEmpty() ? std::nullopt : std::optional<QString>(value.toString());
    else if (key == u"icon")
        m_form.icon = value.toString().isEmpty() ? std::nullopt : std::optional<QString>(value.toString());
    else
        return;
    emit changed();
}

void HabitEditorModel::toggleDay(int day)
{
    // Keeps m_form.days within 1 to 7, so values() can hand the days out without checking them.
    if (day < 1 || day > 7)
        return;
    if (m_form.days.contains(day))
        m_form.days.remove(day);
    else
        m_form.days << day;
    emit changed();
}

void HabitEditorModel::applyTemplate(int index)
{
    if (index < 0 || index >= int(kHabitTemplates.size()))
        return;
    applyHabitTemplate(m_form, kHabitTemplates[index], !m_habit);
    emit changed();
}

void HabitEditorModel::submit()
{
    // A second press during a save does nothing, nor does one that comes while the editor is not
    // the topmost surface. Without a shown callback only the busy flag counts.
    if (m_busy || (m_shown && !m_shown()))
        return;
    if (validateHabitEditor(m_form).any()) {
        m_showErrors = true;
        emit changed();
        return;
    }
    // Set before the coroutine starts: should it finish at once, setting the flag afterwards would
    // leave the editor busy for good.
    m_busy = true;
    emit changed();
    detach(runSave(this, &m_container, m_habit, m_form), QStringLiteral("HabitEditor.save"));
}

// m_saved stays empty, so the opener gets no habit and keepDraft() still keeps changed input.
void HabitEditorModel::cancel()
{
    emit finished();
}

// Static and with a QPointer, since the model may be deleted while the request runs; habit and
// form are the coroutine's own copies, so later edits don't reach the request. The container is a
// plain pointer and must outlive the save.
QCoro::Task<> HabitEditorModel::runSave(QPointer<HabitEditorModel> self, ProviderContainer *container,
                                        std::optional<Habit> editing, HabitEditorDraft form)
{
    std::exception_ptr failure;
    std::optional<Habit> saved;
    try {
        if (editing)
            saved = co_await container->notifier(habitMutationsProvider)
                        .update(editing->id, habitUpdateRequest(form, *editing));
        else
            saved = co_await container->notifier(habitMutationsProvider).create(habitCreateRequest(form));
    } catch (...) {
        failure = std::current_exception();
    }
    // With the editor gone the outcome ends here, and a failure shows no toast.
    if (!self)
        co_return;
    self->m_busy = false;
    emit self->changed();
    if (!failure) {
        // Comes before finished(), which closes the surface: its opener then reads saved(), and
        // keepDraft() returns early.
        self->m_saved = saved;
        QHash<QString, HabitEditorDraft> drafts = container->read(habitEditorDraftsProvider);
        drafts.remove(self->m_draftKey);
        container->notifier(habitEditorDraftsProvider).set(std::move(drafts));
        emit self->finished();
        co_return;
    }
    ToastController &toasts = container->notifier(toastControllerProvider);
    bool conflict = false;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        conflict = error.statusCode == 409;
    } catch (...) {
    }
    if (conflict) {
        // A 409 means the stored habit changed in the meantime. The list is refreshed, while the
        // editor stays open with the user's input in the form.
        detach(container->notifier(habitsProvider).silentRefresh(), QStringLiteral("HabitsNotifier"));
        showErrorToast(
            toasts,
            QStringLiteral("This habit was updated since you opened it, refreshed. Review and save again."));
    } else {
        showFailureToast(toasts, failure);
    }
}

} // namespace quellory
