/*
 * Sends the user's verdicts on suggested and existing connections and reports them in toasts. For
 * a suggestion, SuggestionActionRunner hides the match at once, sends the verdict, and either
 * offers Undo or puts the match back and offers Retry. PossibleMatchActions supplies the steps
 * that hide and restore it in the loaded lists. Feedback on an existing connection goes through
 * sendConnectionFeedback, which changes no list itself and offers Undo only after a rejection.
 * Undo in both flows means sending "neutral".
 */
#include "features/connections/public/suggestion_actions.h"

#include "features/connections/public/link_mutations.h"
#include "features/connections/public/link_providers.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/log/log.h"
#include "ui/toast/toast_controller.h"

#include <QSet>

#include <algorithm>
#include <exception>

namespace quellory {

namespace {

constexpr Duration kToastDuration = std::chrono::seconds(4);

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString plainTitle(const LinkedEntity &match)
{
    // Titles can hold mention tokens, which a toast would otherwise show raw.
    return mentionTokensToPlainText(match.title).trimmed();
}

// A list's step never stops the flow.
void runLocalStep(const std::function<void()> &step, const char *label)
{
    // Steps are optional; an empty one is passed over.
    if (!step)
        return;
    try {
        step();
    } catch (...) {
        logLine(QStringLiteral("SuggestionActionRunner: local ") + QString::fromLatin1(label) +
                QStringLiteral(" skipped: ") + exceptionMessage(std::current_exception()));
    }
}

// Holds all that one run needs by value, so that Retry can start the same action again from a
// copy.
struct Action {
    LinkedEntity match;
    MatchSteps steps;
    QString verdict;
    QString failureText;
    QString successText;
    ToastTone tone = ToastTone::success;
    bool offersWrongPerson = false;
};

} // namespace

// Held by shared pointer in each coroutine and toast callback, so a request, Undo or Retry still
// works after the runner itself is gone. The container is a plain pointer and has to outlive them
// all.
struct SuggestionActionRunner::State {
    ProviderContainer *providers = nullptr;
    Sender sender;
    // Matches whose verdict is on its way: a second tap on one of them waits for no second request.
    QSet<QString> sending;

    ToastController &toasts() { return providers->notifier(toastControllerProvider); }
};

namespace {

using RunnerState = std::shared_ptr<SuggestionActionRunner::State>;

// Declared ahead because undo and its retry call each other: a failed runUndo shows a toast that
// leads back to it through undoNoThrow.
QCoro::Task<> runUndo(RunnerState state, LinkedEntity match, MatchSteps steps);

// A toast whose "Retry" acts once.
void showRetryToast(RunnerState state, const QString &message, std::function<void()> retry)
{
    // Shared and not a plain captured bool, so that copies of the callback see the same flag.
    const auto used = std::make_shared<bool>(false);
    showErrorToast(state->toasts(), message,
                   ToastCallback([used, retry = std::move(retry)] {
                       if (*used)
                           return;
                       *used = true;
                       retry();
                   }),
                   kToastDuration);
}

QCoro::Task<> undoNoThrow(RunnerState state, LinkedEntity match, MatchSteps steps)
{
    // Errors from the sender are caught inside runUndo and become a retry toast, so the Undo
    // action doesn't get them.
    co_await runUndo(std::move(state), std::move(match), std::move(steps));
}

QCoro::Task<> runUndo(RunnerState state, LinkedEntity match, MatchSteps steps)
{
    std::exception_ptr failure;
    try {
        co_await state->sender(match, QStringLiteral("neutral"), std::nullopt);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        // The match returns to the lists only once the service has taken the undo; until then the
        // verdict still stands there.
        runLocalStep(steps.restore, "restore");
        co_return;
    }
    logLine(QStringLiteral("SuggestionActionRunner: undo failed: ") + exceptionMessage(failure));
    // Each failure brings a new toast with a fresh flag, so undo can be tried again as often as it
    // fails, once per toast.
    showRetryToast(state, QStringLiteral("Couldn't undo that feedback."),
                   [state, match, steps] { undoNoThrow(state, match, steps); });
}

// Runs after a rejection has gone through, to add the reason. The match is already hidden, so
// there is no hide step, and a failure leaves it hidden because the plain rejection still holds.
QCoro::Task<> runWrongPerson(RunnerState state, LinkedEntity match, MatchSteps steps)
{
    std::exception_ptr failure;
    try {
        co_await state->sender(match, QStringLiteral("rejected"), QStringLiteral("wrong_person"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logLine(QStringLiteral("SuggestionActionRunner: reason failed: ") + exceptionMessage(failure));
        showRetryToast(state, QStringLiteral("Couldn't save that feedback."),
                       [state, match, steps] { runWrongPerson(state, match, steps); });
        co_return;
    }
    Toast toast{.message = wrongPersonText(plainTitle(match), match.entityType == u"person"),
                .tone = ToastTone::destructive,
                .duration = kToastDuration};
    toast.maxLines = 2;
    // Takes back the rejection together with its reason, using the same steps as the first Undo,
    // so the match returns to its old place.
    toast.action = ToastUndoAction{[state, match, steps] { return undoNoThrow(state, match, steps); }, std::nullopt};
    state->toasts().present(std::move(toast));
}

QCoro::Task<> runAction(RunnerState state, Action action)
{
    if (state->sending.contains(action.match.id))
        co_return;
    // Marked before the first await, so that a second tap finds the id already there.
    state->sending.insert(action.match.id);
    // Hidden before the request is sent, for confirmations as well as rejections, so the list
    // answers the tap at once.
    runLocalStep(action.steps.hide, "remove");
    std::exception_ptr failure;
    try {
        co_await state->sender(action.match, action.verdict, std::nullopt);
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared on success and failure alike, and before the retry toast: with the id still in the
    // set, Retry would return at the guard above and do nothing.
    state->sending.remove(action.match.id);
    if (failure) {
        logLine(QStringLiteral("SuggestionActionRunner: feedback failed: ") + exceptionMessage(failure));
        runLocalStep(action.steps.restore, "restore");
        // Retry repeats the whole action, so the match that was just restored is hidden again
        // before the new request.
        showRetryToast(state, action.failureText, [state, action] { runAction(state, action); });
        co_return;
    }
    Toast toast{.message = action.successText, .tone = action.tone, .duration = kToastDuration};
    toast.maxLines = 2;
    const LinkedEntity match = action.match;
    const MatchSteps steps = action.steps;
    ToastUndoAction undo{[state, match, steps] { return undoNoThrow(state, match, steps); }, std::nullopt};
    // The second choice beside Undo: it sends the rejection again, this time with the
    // "wrong_person" reason.
    if (action.offersWrongPerson)
        undo.secondary = ToastCallback([state, match, steps] { runWrongPerson(state, match, steps); });
    toast.action = std::move(undo);
    state->toasts().present(std::move(toast));
}

} // namespace

namespace {

// Shared by sending and undoing feedback on an existing connection. Unlike the runner's toasts,
// this one has no Retry.
void relationshipFeedbackFailed(ProviderContainer &providers, const std::exception_ptr &failure)
{
    logLine(QStringLiteral("Relationship feedback failed: ") + exceptionMessage(failure));
    showErrorToast(providers.notifier(toastControllerProvider), QStringLiteral("Couldn't save that feedback."),
                   std::nullopt, kToastDuration);
}

QCoro::Task<> undoRejection(ProviderContainer *providers, RelationshipFeedbackTarget target)
{
    try {
        co_await LinkMutations(*providers).sendFeedback(target, QStringLiteral("neutral"), std::nullopt);
    } catch (...) {
        // Caught here because this coroutine is the toast's Undo action; the user hears of the
        // failure through another toast.
        relationshipFeedbackFailed(*providers, std::current_exception());
    }
}

} // namespace

QCoro::Task<> sendConnectionFeedback(ProviderContainer &providers, RelationshipFeedbackTarget target, QString verdict,
                                     std::optional<QString> reason)
{
    // The Undo callback keeps this pointer after the coroutine has ended, so the container must
    // outlive the toast.
    ProviderContainer *container = &providers;
    try {
        co_await LinkMutations(*container).sendFeedback(target, verdict, reason);
    } catch (...) {
        relationshipFeedbackFailed(*container, std::current_exception());
        co_return;
    }
    // "confirmed" and "neutral" end without a toast; only a rejection is announced and can be
    // undone.
    if (verdict != u"rejected")
        co_return;
    const QString title = mentionTokensToPlainText(target.title).trimmed();
    // A given reason selects the wrong-person wording whatever its text is; the plain rejection
    // has none.
    Toast toast{.message = reason ? wrongPersonText(title, target.isPerson) : QStringLiteral("Not related: ") + quoted(title),
                .tone = ToastTone::destructive,
                .duration = kToastDuration};
    toast.maxLines = 2;
    toast.action = ToastUndoAction{[container, target] { return undoRejection(container, target); }, std::nullopt};
    container->notifier(toastControllerProvider).present(std::move(toast));
}

QCoro::Task<> chooseConnectionFeedback(ProviderContainer &providers, ChoiceMenu menu, QRectF anchor,
                                       RelationshipFeedbackTarget target, bool confirmed, bool wrongPersonOffered,
                                       std::function<bool()> stillShown)
{
    ProviderContainer *container = &providers;
    QList<ChoiceMenuItem> entries;
    const auto entry = [&entries](const char *value, const char *label) {
        ChoiceMenuItem item;
        item.value = QString::fromLatin1(value);
        item.label = QString::fromLatin1(label);
        entries << item;
    };
    // A confirmed connection can have its confirmation removed, which sends "neutral"; one not yet
    // confirmed can be confirmed. The two entries never appear together.
    if (confirmed)
        entry("neutral", "Remove confirmation");
    else
        entry("confirmed", "Good connection");
    entry("rejected", "Not related");
    if (wrongPersonOffered)
        entry("wrong_person", "Wrong person");
    const std::optional<QString> choice = co_await menu(anchor, entries);
    // The menu may stay open for long, so stillShown is asked after the choice and not before. It
    // is called without a check, so callers have to pass a real function.
    if (!choice || !stillShown())
        co_return;
    // "wrong_person" is a menu value and not a verdict: it is sent as "rejected" with
    // "wrong_person" as the reason. The other values are sent as they are, without a reason.
    const bool wrongPerson = *choice == u"wrong_person";
    const QString verdict = wrongPerson ? QStringLiteral("rejected") : *choice;
    const std::optional<QString> reason =
        wrongPerson ? std::optional(QStringLiteral("wrong_person")) : std::nullopt;
    co_await sendConnectionFeedback(*container, std::move(target), verdict, reason);
}

QString wrongPersonText(const QString &plainTitle, bool isPerson)
{
    // For a person named Ann this gives: Marked "Ann" as the wrong person. For any other kind it
    // gives: "Ann" means someone else.
    return isPerson ? QStringLiteral("Marked ") + quoted(plainTitle) + QStringLiteral(" as the wrong person")
                    : quoted(plainTitle) + QStringLiteral(" means someone else");
}

SuggestionActionRunner::SuggestionActionRunner(ProviderContainer &providers, Sender sender)
    : m_state(std::make_shared<State>())
{
    m_state->providers = &providers;
    m_state->sender = std::move(sender);
}

void SuggestionActionRunner::confirm(const LinkedEntity &match, MatchSteps steps)
{
    // The last value is false, so the toast after a confirmation offers Undo alone.
    runAction(m_state, Action{match, std::move(steps), QStringLiteral("confirmed"),
                              QStringLiteral("Couldn't confirm that connection."),
                              QStringLiteral("Confirmed ") + quoted(match.title), ToastTone::success, false});
}

void SuggestionActionRunner::reject(const LinkedEntity &match, MatchSteps steps, const QString &listKind)
{
    // Offered only for "references" matches with a person on either side: a note's reference to a
    // person qualifies, and so does a person's reference to a note, but a "similar_to" match
    // between two people doesn't.
    const bool wrongPerson =
        match.relationType == u"references" && (listKind == u"person" || match.entityType == u"person");
    runAction(m_state, Action{match, std::move(steps), QStringLiteral("rejected"),
                              QStringLiteral("Couldn't save that feedback."),
                              QStringLiteral("Not related: ") + quoted(plainTitle(match)), ToastTone::destructive,
                              wrongPerson});
}

namespace {

QCoro::Task<> sendMatchFeedback(ProviderContainer *providers, EntityReference item, LinkedEntity match,
                                QString verdict, std::optional<QString> reason)
{
    // Two ids are in play: match.id names the suggestion itself, while match.entityId names the
    // item it points to.
    RelationshipFeedbackTarget target{match.id, item, EntityReference{match.entityType, match.entityId}, match.title,
                                      match.entityType == u"person"};
    co_await LinkMutations(*providers).sendFeedback(std::move(target), std::move(verdict), std::move(reason));
}

// Gives the position of the entry with this id, or nullopt when it isn't listed.
template <class List> std::optional<int> indexOf(const List &list, const QString &id)
{
    const auto found = std::ranges::find_if(list, [&id](const LinkedEntity &entry) { return entry.id == id; });
    return found == list.end() ? std::nullopt : std::optional(int(found - list.begin()));
}

template <class List> void insertAt(List &list, int index, const LinkedEntity &match)
{
    // The list may have shrunk since the index was taken: index 5 in a list of three is clamped to
    // 3, which appends the match.
    list.insert(list.begin() + std::clamp(index, 0, int(list.size())), match);
}

} // namespace

PossibleMatchActions::PossibleMatchActions(ProviderContainer &providers, EntityReference item)
    : m_providers(providers), m_item(item),
      m_runner(providers, [providers = &providers, item](LinkedEntity match, QString verdict, std::optional<QString> reason) {
          return sendMatchFeedback(providers, item, std::move(match), std::move(verdict), std::move(reason));
      })
{
}

void PossibleMatchActions::confirm(const LinkedEntity &match)
{
    // The steps are made before the runner hides anything, so they record where the match stood at
    // the time of the tap.
    m_runner.confirm(match, stepsFor(match));
}

void PossibleMatchActions::reject(const LinkedEntity &match)
{
    m_runner.reject(match, stepsFor(match), m_item.entityType);
}

// Builds the pair of steps for one match. Positions are taken now and kept in the closures, so
// Undo and Retry reuse them however much later they run.
MatchSteps PossibleMatchActions::stepsFor(const LinkedEntity &match)
{
    ProviderContainer *providers = &m_providers;
    const auto shortList = entitySuggestionsProvider(m_item);
    const auto fullList = allEntitySuggestionsProvider(m_item);
    std::optional<int> shortIndex;
    const AsyncValue<std::vector<LinkedEntity>> listed = providers->read(shortList);
    if (const auto *list = listed.valueOrNull())
        shortIndex = indexOf(*list, match.id);
    std::optional<int> fullIndex;
    // The full list is read only if its provider exists already, so a tap in the short list
    // doesn't bring it into being.
    const bool fullOpen = providers->exists(fullList);
    if (fullOpen) {
        const AsyncValue<CursorPage<LinkedEntity>> paged = providers->read(fullList);
        if (const auto *page = paged.valueOrNull())
            fullIndex = indexOf(page->items, match.id);
    }
    const QString id = match.id;
    MatchSteps steps;
    // Removes by id and not by the recorded position, which may no longer fit if the list was
    // reloaded in between.
    steps.hide = [providers, shortList, fullList, fullOpen, id] {
        changeLoadedValue(*providers, shortList, [&id](std::vector<LinkedEntity> list) {
            std::erase_if(list, [&id](const LinkedEntity &entry) { return entry.id == id; });
            return list;
        });
        if (fullOpen) {
            changeLoadedValue(*providers, fullList, [&id](CursorPage<LinkedEntity> page) {
                page.items.erase(std::remove_if(page.items.begin(), page.items.end(),
                                                [&id](const LinkedEntity &entry) { return entry.id == id; }),
                                 page.items.end());
                return page;
            });
        }
    };
    // Touches only the lists that held the match at the tap. From A, B, C with B at index 1,
    // hiding leaves A, C and restoring gives A, B, C again. The whole match is captured, since
    // after hiding the list no longer has it.
    steps.restore = [providers, shortList, fullList, shortIndex, fullIndex, match] {
        // Never a second copy of a match a reload already brought back.
        if (shortIndex) {
            changeLoadedValue(*providers, shortList, [&](std::vector<LinkedEntity> list) {
                if (!indexOf(list, match.id))
                    insertAt(list, *shortIndex, match);
                return list;
            });
        }
        if (fullIndex) {
            changeLoadedValue(*providers, fullList, [&](CursorPage<LinkedEntity> page) {
                if (!indexOf(page.items, match.id))
                    insertAt(page.items, *fullIndex, match);
                return page;
            });
        }
    };
    return steps;
}

} // namespace quellory
