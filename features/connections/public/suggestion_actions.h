#pragma once

// What the user does with a possible match (a relationship the service suspects): "Good connection"
// and "Not related" take it out of its lists at once, say so in a toast with Undo (and, for a
// rejected reference to a person, "Wrong person"), and put it back when the service refuses or the
// user undoes it.

#include "core/model/people_links.h"
#include "core/items/lookups/item_lookups.h"
#include "platform/providers/providers.h"
#include "ui/surfaces/surfaces.h"

#include <QCoro/QCoroTask>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

// A list's own steps for one match: take it out, put it back where it was.
struct MatchSteps {
    std::function<void()> hide;
    std::function<void()> restore;
};

class SuggestionActionRunner {
public:
    // Sends a verdict ("confirmed", "rejected", "neutral") and a reason ("wrong_person") on a match.
    using Sender = std::function<QCoro::Task<>(LinkedEntity match, QString verdict, std::optional<QString> reason)>;

    SuggestionActionRunner(ProviderContainer &providers, Sender sender);

    void confirm(const LinkedEntity &match, MatchSteps steps);
    // `listKind`: the kind of the item whose list holds the match.
    void reject(const LinkedEntity &match, MatchSteps steps, const QString &listKind);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

struct RelationshipFeedbackTarget;

// A verdict on a link the service found and established, from its row's menu: a rejection says so
// with Undo (back to no opinion); a failure is told, never thrown.
QCoro::Task<> sendConnectionFeedback(ProviderContainer &providers, RelationshipFeedbackTarget target, QString verdict,
                                     std::optional<QString> reason);

// A menu under `anchor` (window coordinates); answers the chosen entry's value.
using ChoiceMenu = std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, QList<ChoiceMenuItem> entries)>;

// The verdict menu of a link the service found and established: "Good connection" (or "Remove
// confirmation" once confirmed), "Not related" and, where offered, "Wrong person"; the choice is
// sent with sendConnectionFeedback. Nothing is sent when the menu is dismissed or `stillShown`
// says the row went meanwhile.
QCoro::Task<> chooseConnectionFeedback(ProviderContainer &providers, ChoiceMenu menu, QRectF anchor,
                                       RelationshipFeedbackTarget target, bool confirmed, bool wrongPersonOffered,
                                       std::function<bool()> stillShown);

// `"X" means someone else`, or for a person `Marked "X" as the wrong person`.
QString wrongPersonText(const QString &plainTitle, bool isPerson);

// The item's possible matches as the panel acts on them: the sender refreshes both ends after a
// verdict; hide and restore work on the short list and, while it is open, the full list.
class PossibleMatchActions {
public:
    PossibleMatchActions(ProviderContainer &providers, EntityReference item);

    void confirm(const LinkedEntity &match);
    void reject(const LinkedEntity &match);
    // Takes the match out of the lists now; the steps put it back at the index it had.
    MatchSteps stepsFor(const LinkedEntity &match);

private:
    ProviderContainer &m_providers;
    EntityReference m_item;
    SuggestionActionRunner m_runner;
};

} // namespace quellory
