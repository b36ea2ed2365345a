#pragma once

// What a Looking Back memory shows wherever it is read (the history's cards, the memory sheet):
// its values for QML, the reflection feedback the user gives it, and the usage events of both.

#include "core/model/knowledge_chat.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"
#include "ui/surfaces/surfaces.h"

#include <QCoro/QCoroTask>
#include <QRectF>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace quellory {

// "tier", "titleSpoken", "date", "headline", "body", "headlineSpoken", "hero" and "more" (tiles of
// "title", "snippet", "date", "icon"), "moreLabel", "feedback" ("positive", "negative" or empty),
// "helpfulLabel", "notHelpfulLabel" and "last". A tile's title is its item's as loaded now.
QVariantMap memoryCardValues(ProviderContainer &container, const Memory &memory, bool last = false);

// A titled choice menu at a rectangle of the window; the chosen entry's value.
using TitledMenu = std::function<QCoro::Task<std::optional<QString>>(
    QRectF anchor, QList<ChoiceMenuItem> entries, QString title)>;

// A press of "helpful" or "not helpful": pressing the current rating clears it; "not helpful" asks
// why first (none when that menu is dismissed).
struct FeedbackChoice {
    bool clearing = false;
    MemoryFeedbackValue value = MemoryFeedbackValue::positive;
    std::optional<MemoryFeedbackReason> reason;
};
QCoro::Task<std::optional<FeedbackChoice>> chooseFeedback(std::optional<MemoryFeedback> current, bool helpful,
                                                          QRectF anchor, TitledMenu showMenu);

// "feature_used" with the feature and `extra`, when there is a usage logger.
void sendMemoryUsage(ProviderContainer &container, const QString &feature, Json extra);
// "memory_feedback_given" with its value and reason, or "memory_feedback_cleared".
void sendFeedbackUsage(ProviderContainer &container, const FeedbackChoice &choice);

} // namespace quellory
