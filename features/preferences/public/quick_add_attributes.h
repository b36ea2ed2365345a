#pragma once

// Which attribute buttons the quick-add composer shows. The user's hidden set is kept per user on this
// device only (a scoped local key, never sent to the service).

#include "core/types/enums.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace quellory {

enum class QuickAddButtonRow { attribute, action };

struct QuickAddAttributeInfo {
    QuickAddAttribute attribute;
    QString title;
    std::optional<QString> actionLabel;
    QString description;
    bool offeredForNotes = false;
    QuickAddButtonRow row = QuickAddButtonRow::attribute;
};

// Every attribute in enumeration order.
const std::vector<QuickAddAttributeInfo> &quickAddAttributeInfos();
const QuickAddAttributeInfo &quickAddAttributeInfo(QuickAddAttribute attribute);

using HiddenQuickAddAttributes = std::set<QuickAddAttribute>;

// The row's attributes, in enumeration order; a note composer offers only tags, attachments and location.
std::vector<QuickAddAttribute> quickAddAttributesOfRow(QuickAddButtonRow row, bool forTask);

struct ComposerAttributeInputs {
    HiddenQuickAddAttributes hidden;
    bool hasActiveGoal = false;
    bool attachmentLimitsKnown = false;
};
// The buttons of a row: its attributes that apply now (goal with an active goal, attachments once
// the limits are known) and are not hidden.
std::vector<QuickAddAttribute> composerAttributes(QuickAddButtonRow row, bool forTask, const ComposerAttributeInputs &inputs);

class QuickAddAttributesNotifier final : public Notifier<HiddenQuickAddAttributes> {
public:
    HiddenQuickAddAttributes build(Ref &ref) override;

    // Shown at once, then written to the scoped key.
    QCoro::Task<> save(HiddenQuickAddAttributes hidden);
    QCoro::Task<> toggle(QuickAddAttribute attribute);
    QCoro::Task<> reset();
};

// The signed-in user's hidden set; rebuilt when the user changes.
extern const NotifierProvider<QuickAddAttributesNotifier> hiddenQuickAddAttributesProvider;

} // namespace quellory
