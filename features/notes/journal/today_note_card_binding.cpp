/*
 * Supplies the today-note card with its data by overriding three providers with functions that
 * derive their values from the journal, the preferences and the reminder offer. The note source
 * and the offer's visibility are recomputed from what they watch, while the offer's actions look
 * up their controller at the moment they are called. The visibility rule itself is a plain
 * function of its inputs, separate from the providers.
 */
#include "features/notes/journal/today_note_card_binding.h"

#include "core/session/auth/auth_state_notifier.h"
#include "features/notes/public/daily_note_reminder_offer.h"
#include "features/notes/journal/journal_state.h"
#include "features/preferences/public/account_values.h"
#include "features/preferences/public/bool_preference.h"
#include "features/preferences/public/server_preferences.h"
#include "features/tasks/public/today_note_card.h"
#include "platform/async/detach.h"
#include "platform/providers/provider_container.h"

namespace quellory {

namespace {

bool offerAnswered(const Json &preferences)
{
    // Only a boolean true counts as answered; a missing key, a config that is not an object, or a
    // value such as 1 or "true" leaves the offer open.
    const auto config = preferences.find(kSidebarConfigKey);
    if (config == preferences.end() || !config->is_object())
        return false;
    const auto answered = config->find(kReminderOfferAnsweredKey);
    return answered != config->end() && answered->is_boolean() && answered->get<bool>();
}

std::optional<Note> heldDailyNote(const AsyncValue<std::optional<Note>> &daily)
{
    const auto *note = daily.valueOrNull();
    return note ? *note : std::nullopt;
}

TodayNoteSource todayNoteSource(Ref &ref)
{
    using Phase = TodayNoteSource::Phase;
    if (!watchSignedIn(ref) || !ref.watch(dailyNoteEnabledProvider))
        return {};
    const auto daily = ref.watch(dailyNoteProvider);
    // The value is tested before the error, so a note that is present is shown even if the state
    // also reports a failure.
    if (daily.hasValue()) {
        std::optional<Note> note = heldDailyNote(daily);
        // Braced initializers are evaluated left to right, so the phase is chosen before the note
        // is moved out.
        return {note ? Phase::note : Phase::none, std::move(note)};
    }
    return {daily.hasError() ? Phase::failed : Phase::loading, std::nullopt};
}

bool offerVisibleNow(Ref &ref)
{
    ReminderOfferInputs inputs;
    inputs.dailyNotesOn = ref.watch(dailyNoteEnabledProvider);
    inputs.reminderOn = ref.watch(dailyNoteReminderSettingsProvider).enabled;
    const AsyncValue<Json> preferences = ref.watch(serverPreferencesProvider);
    // Until the preferences have loaded, the input stays empty, and reminderOfferVisible then
    // answers no.
    if (const Json *document = preferences.valueOrNull())
        inputs.preferences = *document;
    inputs.todaysNote = heldDailyNote(ref.watch(dailyNoteProvider));
    return reminderOfferVisible(inputs);
}

ReminderOfferActions offerActions(Ref &ref)
{
    // The actions capture the container and not the Ref, and ask it for the controller on each
    // call; after disposal they get null and do nothing, or return an empty time text.
    ProviderContainer *container = &ref.container();
    const auto offer = [container]() -> DailyNoteReminderOffer * {
        return container->isDisposed() ? nullptr
                                       : &container->notifier(dailyNoteReminderOfferControllerProvider);
    };
    ReminderOfferActions actions;
    actions.timeText = [offer] {
        DailyNoteReminderOffer *controller = offer();
        return controller ? controller->reminderTimeText() : QString();
    };
    actions.accept = [offer](QString timeText) {
        if (DailyNoteReminderOffer *controller = offer())
            detach(controller->accept(std::move(timeText)), QStringLiteral("DailyNoteReminderOffer"));
    };
    actions.decline = [offer] {
        if (DailyNoteReminderOffer *controller = offer())
            detach(controller->dismiss(), QStringLiteral("DailyNoteReminderOffer"));
    };
    actions.shown = [offer] {
        if (DailyNoteReminderOffer *controller = offer())
            detach(controller->markShown(), QStringLiteral("DailyNoteReminderOffer"));
    };
    return actions;
}

} // namespace

bool reminderOfferVisible(const ReminderOfferInputs &inputs)
{
    // Unknown preferences hide the offer, so someone who has already answered does not see it
    // flash up while they load. This test also guards the dereference after it.
    if (!inputs.dailyNotesOn || inputs.reminderOn || !inputs.preferences ||
        offerAnswered(*inputs.preferences))
        return false;
    return todayNoteHasText(inputs.todaysNote);
}

std::vector<Override> todayNoteCardOverrides()
{
    return {todayNoteSourceProvider.overrideWith(todayNoteSource),
            dailyNoteReminderOfferVisibleProvider.overrideWith(offerVisibleNow),
            reminderOfferActionsProvider.overrideWith(offerActions)};
}

} // namespace quellory
