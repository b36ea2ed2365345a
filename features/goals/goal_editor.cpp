/*
 * Holds the input of a new goal, checks it and creates the goal, and opens the surface in which
 * this happens. openGoalEditor makes the form, shows it and waits for the overlay to close; submit
 * and cancel both end in the finished signal, which closes it. The form starts from a draft kept
 * in goalDraftsProvider and its destructor writes the draft back unless a goal was created.
 * Picking a date and submitting are coroutines that check whether the form still exists after each
 * wait.
 */
#include "features/goals/goal_editor.h"

#include "core/time/date_labels.h"
#include "features/goals/public/goal_words.h"
#include "platform/async/clock.h"
#include "platform/async/detach.h"
#include "platform/ui/overlay_stack.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/material_icons.h"

#include <cmath>

namespace quellory {

namespace {

struct TypeForm {
    const char *key;
    const char *line;
    const char *valuePlaceholder;
    const char *unitPlaceholder;
};

// The order here is the order of the choices on offer, and setGoalType accepts only these keys.
// Types that take no typed target have empty placeholders.
constexpr TypeForm kTypeForms[] = {
    {"binary", "Done or not done", "", ""},
    {"currency", "Track a financial target", "100000", "USD"},
    {"numeric", "Track a numeric target", "100", "e.g. posts, miles, books"},
    {"percentage", "Track 0-100%", "", ""},
    {"deadline", "Countdown to a date", "", ""},
};

// The match is exact, including case. The result points into the constant table, so it stays
// valid; it is null for an unknown key.
const TypeForm *typeForm(const QString &key)
{
    for (const TypeForm &form : kTypeForms) {
        if (key == QLatin1String(form.key))
            return &form;
    }
    return nullptr;
}

std::optional<double> positiveNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

std::optional<QString> trimmedOrNone(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

constexpr double kGoalEditorWidth = 520;

} // namespace

// Kept alive because forms only read it when they open and set it when they end, so between two
// openings nothing else would hold the drafts.
const StateProvider<std::map<QString, GoalEditorDraft>> goalDraftsProvider(
    QStringLiteral("goalDraftsProvider"), [](Ref &) { return std::map<QString, GoalEditorDraft>(); },
    KeepAlive::yes);

// Applies the same limits as positiveNumber but tells the cases apart: "" asks for a value, "abc"
// for a number, "0" for one above 0, and "5" gives no error.
std::optional<QString> goalTargetValueError(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Enter a target value");
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return QStringLiteral("Enter a number");
    if (value <= 0)
        return QStringLiteral("Enter a value above 0");
    return std::nullopt;
}

GoalEditorForm::GoalEditorForm(GoalEditorServices services, std::optional<QString> parentId, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_parentId(std::move(parentId))
{
    if (m_services.container) {
        const auto &drafts = m_services.container->read(goalDraftsProvider);
        if (const auto found = drafts.find(draftKey()); found != drafts.end())
            m_draft = found->second;
    }
}

GoalEditorForm::~GoalEditorForm()
{
    // After a successful creation runSubmit has already removed the draft, and writing it back
    // here would bring the finished goal's text into the next form.
    if (m_created || !m_services.container)
        return;
    // Kept for the next opening when anything was typed; an emptied form drops its draft.
    auto drafts = m_services.container->read(goalDraftsProvider);
    // Only the title and description count as typed text; a form with nothing but a target value
    // or a date leaves no draft.
    if (m_draft.title.trimmed().isEmpty() && m_draft.description.trimmed().isEmpty())
        drafts.erase(draftKey());
    else
        drafts[draftKey()] = m_draft;
    m_services.container->notifier(goalDraftsProvider).set(std::move(drafts));
}

// Each parent goal has its own draft, and all goals without a parent share the one under "new".
QString GoalEditorForm::draftKey() const
{
    return m_parentId.value_or(QStringLiteral("new"));
}

void GoalEditorForm::setTitle(const QString &text)
{
    if (text == m_draft.title)
        return;
    m_draft.title = text;
    emit changed();
}

void GoalEditorForm::setDescription(const QString &text)
{
    if (text == m_draft.description)
        return;
    m_draft.description = text;
    emit changed();
}

// The typed value and date stay in the draft, so switching from "numeric" to "deadline" and back
// keeps the number. The errors are cleared because they belonged to the former type.
void GoalEditorForm::setGoalType(const QString &type)
{
    if (!typeForm(type))
        return;
    m_draft.goalType = type;
    m_valueError.clear();
    m_dateError.clear();
    emit changed();
}

void GoalEditorForm::setTargetValue(const QString &text)
{
    if (text == m_draft.targetValue)
        return;
    m_draft.targetValue = text;
    m_valueError.clear();
    emit changed();
}

void GoalEditorForm::setUnit(const QString &text)
{
    if (text == m_draft.unit)
        return;
    m_draft.unit = text;
    emit changed();
}

QString GoalEditorForm::dateText() const
{
    if (!m_draft.targetDate)
        return QStringLiteral("Pick target date");
    return formatMonthDayYear(*m_draft.targetDate);
}

// Asks only for a title. A missing value or date does not block the button, so that validRequest
// can answer with a message at the field.
bool GoalEditorForm::canSubmit() const
{
    return !m_busy && !m_draft.title.trimmed().isEmpty();
}

QVariantList GoalEditorForm::typeChoices() const
{
    QVariantList choices;
    for (const TypeForm &form : kTypeForms) {
        const QString key = QString::fromLatin1(form.key);
        const GoalTypeLabel label = goalTypeLabel(key);
        choices.append(QVariantMap{{QStringLiteral("key"), key},
                                   {QStringLiteral("label"), label.label},
                                   {QStringLiteral("icon"), materialIconText(int(label.icon))},
                                   {QStringLiteral("line"), QString::fromLatin1(form.line)},
                                   {QStringLiteral("valuePlaceholder"), QString::fromLatin1(form.valuePlaceholder)},
                                   {QStringLiteral("unitPlaceholder"), QString::fromLatin1(form.unitPlaceholder)}});
    }
    return choices;
}

QString GoalEditorForm::typeLine() const
{
    const TypeForm *form = typeForm(m_draft.goalType);
    return form ? QString::fromLatin1(form->line) : QString();
}

bool GoalEditorForm::showsTarget() const
{
    return m_draft.goalType == QLatin1String("currency") || m_draft.goalType == QLatin1String("numeric");
}

bool GoalEditorForm::showsDate() const
{
    return m_draft.goalType == QLatin1String("deadline");
}

void GoalEditorForm::pickDate()
{
    detach(runPick(this), QStringLiteral("GoalEditor"));
}

// The form can be destroyed while the picker is open, so it is held by a QPointer and tested again
// after the wait.
QCoro::Task<> GoalEditorForm::runPick(QPointer<GoalEditorForm> self)
{
    if (!self || !self->m_services.pickDate)
        co_return;
    const QDate today = QDate::currentDate();
    // Without a date in the draft the picker starts 30 days from today: on 1 March it opens at 31
    // March. The allowed range runs from today to 3650 days ahead.
    const QDate initial =
        self->m_draft.targetDate ? self->m_draft.targetDate->toQDateTime().date() : today.addDays(30);
    const std::optional<QDate> picked = co_await self->m_services.pickDate(initial, today, today.addDays(3650));
    // Closing the picker without a choice leaves the earlier date and any error as they were.
    if (!self || !picked)
        co_return;
    self->m_draft.targetDate = DateTime::local(picked->year(), picked->month(), picked->day());
    self->m_dateError.clear();
    emit self->changed();
}

// Builds the request, or returns nothing and sets the error to show. An empty title gives no
// message, since canSubmit already covers it.
std::optional<CreateGoalRequest> GoalEditorForm::validRequest()
{
    const QString title = m_draft.title.trimmed();
    if (title.isEmpty())
        return std::nullopt;
    const QString &type = m_draft.goalType;
    std::optional<double> target;
    if (showsTarget()) {
        target = positiveNumber(m_draft.targetValue);
        if (!target) {
            m_valueError = QStringLiteral("Enter a target value");
            emit changed();
            return std::nullopt;
        }
    } else if (type == QLatin1String("percentage")) {
        // A percentage goal asks for no target and gets 100; binary and deadline goals are sent
        // without one.
        target = 100;
    }
    // This check is what allows the date to be dereferenced further down.
    if (showsDate() && !m_draft.targetDate) {
        m_dateError = QStringLiteral("Choose a target date");
        emit changed();
        return std::nullopt;
    }
    CreateGoalRequest request;
    request.title = title;
    request.description = trimmedOrNone(m_draft.description);
    request.goalType = type;
    request.status = QStringLiteral("active");
    request.targetValue = target;
    request.unit = trimmedOrNone(m_draft.unit);
    if (showsDate()) {
        request.targetDate = *m_draft.targetDate;
        request.startDate = DateTime::now(SystemClock::instance());
    }
    request.parentGoalId = m_parentId;
    return request;
}

void GoalEditorForm::submit()
{
    if (m_busy)
        return;
    detach(runSubmit(this), QStringLiteral("GoalEditor"));
}

QCoro::Task<> GoalEditorForm::runSubmit(QPointer<GoalEditorForm> self)
{
    std::optional<CreateGoalRequest> request = self->validRequest();
    if (!request || !self->m_services.container)
        co_return;
    ProviderContainer *container = self->m_services.container;
    // Copied before the wait so that the error can still be shown if a handler of changed destroys
    // the form.
    auto showError = self->m_services.showError;
    // Set before the wait, so that submit and canSubmit refuse a second creation while the first
    // is under way.
    self->m_busy = true;
    emit self->changed();
    std::exception_ptr failure;
    std::optional<Goal> created;
    try {
        created = co_await container->notifier(goalMutationsProvider).createGoal(*request);
    } catch (...) {
        // Kept for later so that success and failure both pass the check for a living form and the
        // reset of m_busy.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    self->m_busy = false;
    if (failure) {
        emit self->changed();
        if (showError)
            showError(failure);
        co_return;
    }
    // Has to be set before finished is emitted: openGoalEditor reads it as its result, and the
    // destructor uses it to leave the draft alone.
    self->m_created = created;
    auto drafts = container->read(goalDraftsProvider);
    drafts.erase(self->draftKey());
    container->notifier(goalDraftsProvider).set(std::move(drafts));
    emit self->changed();
    emit self->finished();
}

// Leaves m_created empty, so openGoalEditor returns nothing and the destructor keeps what was
// typed.
void GoalEditorForm::cancel()
{
    emit finished();
}

// Returns the created goal, or nothing when the editor was closed without one or there is no stack
// to show it on.
QCoro::Task<std::optional<Goal>> openGoalEditor(QPointer<Surfaces> surfaces, GoalEditorServices services,
                                                std::optional<QString> parentId)
{
    if (!surfaces || !surfaces->stack())
        co_return std::nullopt;
    QPointer<OverlayStack> stack = surfaces->stack();
    // The surfaces object is the parent, so the form is destroyed with it if it goes while the
    // editor is open; the QPointer then reads null.
    QPointer<GoalEditorForm> form = new GoalEditorForm(std::move(services), std::move(parentId), surfaces);
    AnchoredSurfaceOptions options;
    options.title = QStringLiteral("New goal");
    options.width = kGoalEditorWidth;
    options.dialogMaxWidth = kGoalEditorWidth;
    SharedFuture<OverlayResult> closing = surfaces->showAnchoredSurface(
        {QString::fromLatin1(kGoalEditorComponent),
         QVariantMap{{QStringLiteral("form"), QVariant::fromValue(static_cast<QObject *>(form))}}},
        SurfaceIntent::compose, std::move(options));
    // Read right after showing, while the editor is still the top overlay. Later another overlay
    // could be on top and would be closed in its place.
    const int overlayId = stack->topId();
    QObject::connect(form, &GoalEditorForm::finished, form, [stack, overlayId] {
        if (stack)
            stack->close(overlayId);
    });
    // Resumes however the overlay was closed, not only through finished.
    co_await closing.task();
    std::optional<Goal> outcome;
    if (form) {
        outcome = form->created();
        // The form is not deleted here but handed over along with the overlay's id. Its draft is
        // stored or dropped only when its destructor runs.
        deleteAfterExit(stack, overlayId, form.data());
    }
    co_return outcome;
}

} // namespace quellory
