/*
 * Presents the calendar settings page as strings and variant rows, and runs its actions as
 * detached coroutines. The getters read the providers from the container at each call, so the
 * model holds no copy of their data; its three listeners only emit changed() to have the view read
 * again. Colour and visibility choices go through guardCalendarSetting() to the preferences
 * notifier, which feeds them back through the same listeners. Connecting and disconnecting run on
 * their own and check that the model still exists after waiting. Which groups are collapsed is
 * kept in the model itself.
 */
#include "features/calendar/public/calendar_settings_model.h"

#include "features/calendar/calendar_connection.h"
#include "features/calendar/calendar_providers.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"
#include "platform/providers/providers.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QColor>
#include <QVariantMap>

namespace quellory {

namespace {

// Stands for "no override" in both directions: choiceOf() gives it out when no colour is set, and
// setColor() turns it back into nullopt, so it is not passed on as a colour.
constexpr auto kAutoChoice = "__auto__";

struct PaletteColor {
    // Must be written in upper case: choiceOf() compares it with the upper-cased override, so a
    // lower-case entry would never match.
    const char *value;
    const char *label;
};
constexpr PaletteColor kPalette[] = {
    {"#3E5766", "Blue"}, {"#7A8560", "Olive"}, {"#D99C3B", "Amber"}, {"#C79472", "Clay"}, {"#8E6B8E", "Plum"},
};

// A settled value comes first, even when it also carries an error. While loading, an error is
// reported next, and a value kept from before still counts as "ready", so a plain reload does not
// fall back to "loading".
template <class T> QString stateOf(const AsyncValue<T> &value)
{
    if (value.hasValue() && !value.isLoading())
        return QStringLiteral("ready");
    if (value.hasError())
        return QStringLiteral("error");
    return value.hasValue() ? QStringLiteral("ready") : QStringLiteral("loading");
}

// The colour menu's current entry: "__auto__" without an override, else the palette value it
// names in upper case (or the override itself when it is none of them).
QString choiceOf(const std::optional<QString> &override)
{
    if (!override)
        return QString::fromLatin1(kAutoChoice);
    const QString upper = override->toUpper();
    for (const PaletteColor &color : kPalette) {
        if (upper == QLatin1String(color.value))
            return upper;
    }
    // A colour outside the palette keeps its own spelling: "#3e5766" comes back as "#3E5766", but
    // "#123abc" stays "#123abc".
    return *override;
}

// The arguments are taken by value because the coroutine goes on after its caller has returned.
// The model is held weakly, as the page can close during either wait.
QCoro::Task<> runDisconnect(QPointer<CalendarSettingsModel> model, ProviderContainer *container,
                            QPointer<Surfaces> surfaces, QString accountId, QString email)
{
    const bool confirmed = co_await showConfirmDialog(surfaces.data(), QStringLiteral("Disconnect"),
                                                      disconnectMessage(email), QString::fromLatin1(disconnectTitle), true);
    // A model that went away while the dialog was open counts as a refusal, so nothing is
    // disconnected even after a confirmation.
    if (!confirmed || !model)
        co_return;
    std::exception_ptr failure;
    try {
        co_await container->read(calendarIntegrationActionsProvider)->disconnect(accountId);
    } catch (...) {
        failure = std::current_exception();
    }
    // The container is asked for its toast notifier only while it is not disposed; with the model
    // gone the failure passes without a toast.
    if (failure && model && !container->isDisposed())
        showFailureToast(container->notifier(toastControllerProvider), failure);
}

QCoro::Task<> runConnect(QPointer<CalendarSettingsModel> model, ProviderContainer *container, bool forceReauth,
                         bool readOnly)
{
    // The callback lets the connect flow ask whether the model still exists. It captures the weak
    // pointer, since the flow can outlast the page.
    CalendarConnectView view{&container->notifier(toastControllerProvider), [model] { return !model.isNull(); }};
    co_await connectGoogleCalendar(container, std::move(view), forceReauth, readOnly);
}

} // namespace

// Runs the action and turns a failure into an error toast instead of letting it escape the
// detached coroutine. The action is held by value: it has to stay alive across the wait and is
// copied into the toast for another run.
QCoro::Task<> guardCalendarSetting(QPointer<QObject> owner, ProviderContainer *container,
                                   std::function<QCoro::Task<>()> action)
{
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    // The owner decides only about the toast. An action already started is not cancelled when the
    // owner goes away; its failure is then dropped.
    if (!failure || !owner || container->isDisposed())
        co_return;
    showErrorToast(container->notifier(toastControllerProvider), QString::fromLatin1(calendarSettingFailedText),
                   ToastCallback([owner, container, action] {
                       // Goes through the guard again rather than calling the action directly, so
                       // a repeated failure shows a new toast with its own callback.
                       detach(guardCalendarSetting(owner, container, action), QStringLiteral("CalendarSettings"));
                   }),
                   std::chrono::seconds(4));
}

CalendarSettingsModel::CalendarSettingsModel(ProviderContainer &container, QPointer<Surfaces> surfaces, QObject *parent)
    : QObject(parent), m_container(container), m_surfaces(std::move(surfaces))
{
    // Generic parameters let one listener serve three providers with different value types. The
    // values are ignored because the getters read them afresh.
    const auto changedAny = [this](const auto &, const auto &) { emit changed(); };
    m_watches.push_back(holdSubscription(m_container.listen(googleCalendarSettingsAccountsProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(googleCalendarsListProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(calendarPreferencesProvider, changedAny)));
}

CalendarSettingsModel::~CalendarSettingsModel() = default;

QString CalendarSettingsModel::accountsState() const
{
    return stateOf(m_container.read(googleCalendarSettingsAccountsProvider));
}

QString CalendarSettingsModel::calendarsState() const
{
    return stateOf(m_container.read(googleCalendarsListProvider));
}

QString CalendarSettingsModel::statusText() const
{
    const auto accounts = m_container.read(googleCalendarSettingsAccountsProvider);
    const QString state = stateOf(accounts);
    if (state == u"loading")
        return QStringLiteral("Checking…");
    if (state == u"error")
        return QStringLiteral("Unable to check status.");
    // Only "ready" gets this far, and stateOf() gives that only when there is a value, so the
    // pointer is not null here.
    const auto count = accounts.valueOrNull()->size();
    if (count == 0)
        return QStringLiteral("Not connected.");
    // The plural starts at two: "1 account connected." and "2 accounts connected."
    return QString::number(count) + QStringLiteral(" account") + (count >= 2 ? QStringLiteral("s") : QString()) +
           QStringLiteral(" connected.");
}

QString CalendarSettingsModel::statusTone() const
{
    const auto accounts = m_container.read(googleCalendarSettingsAccountsProvider);
    const QString state = stateOf(accounts);
    if (state == u"error")
        return QStringLiteral("error");
    // The state is tested first, which keeps the dereference to the case with a value. Loading and
    // an empty list both come out as "neutral".
    return state == u"ready" && !accounts.valueOrNull()->empty() ? QStringLiteral("connected") : QStringLiteral("neutral");
}

// Also the lookup table of reconnect() and disconnect(), which read "id", "readOnly" and "email"
// back from these rows; renaming a key here means changing it there too. Without a value the list
// is empty.
QVariantList CalendarSettingsModel::accounts() const
{
    QVariantList rows;
    const auto accounts = m_container.read(googleCalendarSettingsAccountsProvider);
    if (const auto *list = accounts.valueOrNull()) {
        for (const GoogleAccount &account : *list)
            rows.append(QVariantMap{{QStringLiteral("id"), account.id},
                                    {QStringLiteral("email"), account.email},
                                    {QStringLiteral("readOnly"), account.readOnly},
                                    {QStringLiteral("needsReauth"), account.needsReauth}});
    }
    return rows;
}

// Joins each calendar with its preference and gathers the rows by account e-mail. Calendars of
// accounts a, b, a give two groups: a with two rows, then b with one.
QVariantList CalendarSettingsModel::groups() const
{
    const auto calendars = m_container.read(googleCalendarsListProvider);
    const auto preferencesState = m_container.read(calendarPreferencesProvider);
    // Until the preferences have a value, an empty list stands in, so the calendars show as
    // visible and in their own colours.
    const std::vector<CalendarPreference> preferences =
        preferencesState.valueOrNull() ? *preferencesState.valueOrNull() : std::vector<CalendarPreference>{};
    // The hash has no dependable order, so the e-mails are also listed as they first appear, and
    // the groups follow that list.
    QStringList order;
    QHash<QString, QVariantList> byEmail;
    if (const auto *list = calendars.valueOrNull()) {
        for (const GoogleCalendar &calendar : *list) {
            const QString email = calendar.accountEmail.value_or(QStringLiteral("Unknown"));
            if (!order.contains(email))
                order.append(email);
            // A missing account becomes an empty string for both the lookup and the row, so the
            // view hands back the same key when it changes the calendar.
            const QString accountId = calendar.accountId.value_or(QString());
            const CalendarPreference *preference = preferenceFor(preferences, accountId, calendar.id);
            const std::optional<QString> override = preference ? preference->color : std::nullopt;
            byEmail[email].append(QVariantMap{
                {QStringLiteral("id"), calendar.id},
                {QStringLiteral("accountId"), accountId},
                {QStringLiteral("name"), calendar.summary.value_or(calendar.id)},
                {QStringLiteral("visible"), preference ? preference->visible : true},
                {QStringLiteral("swatch"), calendarSwatchColor(override ? override : calendar.backgroundColor)},
                {QStringLiteral("googleSwatch"), calendarSwatchColor(calendar.backgroundColor)},
                {QStringLiteral("choice"), choiceOf(override)}});
        }
    }
    QVariantList groups;
    // Groups start expanded because only the collapsed e-mails are remembered.
    for (const QString &email : order)
        groups.append(QVariantMap{{QStringLiteral("email"), email},
                                  {QStringLiteral("expanded"), !m_collapsed.contains(email)},
                                  {QStringLiteral("calendars"), byEmail.value(email)}});
    return groups;
}

QVariantList CalendarSettingsModel::colorChoices() const
{
    // Auto has no colour of its own, so its swatch is an invalid QColor. The values are the ones
    // choiceOf() gives for Auto and the palette colours, which lets the view find the current
    // entry.
    QVariantList choices{QVariantMap{{QStringLiteral("value"), QString::fromLatin1(kAutoChoice)},
                                     {QStringLiteral("label"), QStringLiteral("Auto")},
                                     {QStringLiteral("swatch"), QColor()}}};
    for (const PaletteColor &color : kPalette)
        choices.append(QVariantMap{{QStringLiteral("value"), QString::fromLatin1(color.value)},
                                   {QStringLiteral("label"), QString::fromLatin1(color.label)},
                                   {QStringLiteral("swatch"), QColor(QString::fromLatin1(color.value))}});
    return choices;
}

// Hides QObject::connect within this class; a signal connection made in a member function has to
// name QObject::connect in full.
void CalendarSettingsModel::connect(bool forceReauth, bool readOnly)
{
    detach(runConnect(QPointer<CalendarSettingsModel>(this), &m_container, forceReauth, readOnly),
           QStringLiteral("CalendarConnect"));
}

void CalendarSettingsModel::addAccount(bool readOnly)
{
    connect(false, readOnly);
}

// Takes the read-only choice from the account's current row, so reconnecting asks for the same
// access as before. An identifier without a row does nothing.
void CalendarSettingsModel::reconnect(const QString &accountId)
{
    for (const QVariant &row : accounts()) {
        const QVariantMap account = row.toMap();
        if (account.value(QStringLiteral("id")).toString() == accountId)
            connect(true, account.value(QStringLiteral("readOnly")).toBool());
    }
}

// The row is looked up for the e-mail that the confirmation names; an account no longer listed
// opens no dialog.
void CalendarSettingsModel::disconnect(const QString &accountId)
{
    for (const QVariant &row : accounts()) {
        const QVariantMap account = row.toMap();
        if (account.value(QStringLiteral("id")).toString() == accountId)
            detach(runDisconnect(QPointer<CalendarSettingsModel>(this), &m_container, m_surfaces, accountId,
                                 account.value(QStringLiteral("email")).toString()),
                   QStringLiteral("CalendarDisconnect"));
    }
}

void CalendarSettingsModel::toggleVisibility(const QString &accountId, const QString &calendarId)
{
    ProviderContainer *container = &m_container;
    detach(guardCalendarSetting(this, container,
                                [container, accountId, calendarId] {
                                    // Captures the container and copies of the identifiers, not
                                    // the model, because the toast may run this again later. The
                                    // notifier is looked up at each run for the same reason.
                                    return container->notifier(calendarPreferencesProvider).toggleVisibility(accountId, calendarId);
                                }),
           QStringLiteral("CalendarSettings"));
}

void CalendarSettingsModel::setColor(const QString &accountId, const QString &calendarId, const QString &value)
{
    ProviderContainer *container = &m_container;
    // Auto becomes nullopt, which removes the override; any other text is passed on unchanged, so
    // "#D99C3B" is stored as that colour.
    const std::optional<QString> color =
        value == QLatin1String(kAutoChoice) ? std::nullopt : std::optional<QString>(value);
    detach(guardCalendarSetting(this, container,
                                [container, accountId, calendarId, color] {
                                    return container->notifier(calendarPreferencesProvider).setColor(accountId, calendarId, color);
                                }),
           QStringLiteral("CalendarSettings"));
}

void CalendarSettingsModel::toggleGroup(const QString &email)
{
    // remove() tells whether the e-mail was there: if so the group is now expanded, otherwise it
    // was expanded and gets collapsed.
    if (!m_collapsed.remove(email))
        m_collapsed.insert(email);
    // No provider changes here, so the listeners stay silent and the signal has to be sent by
    // hand.
    emit changed();
}

} // namespace quellory
