#pragma once

// The composer's asynchronous steps: the attribute pickers, a tag picked in the title, and the
// guarded submit. Each applies its answer only while the composer still exists.

#include "core/types/enums.h"
#include "ui/actions/composer_tags.h"
#include "features/tasks/parsing/title_parse_result.h"
#include "features/tasks/quick_add/quick_add_drafts.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QRectF>

namespace quellory {

class QuickAddComposerState;

QCoro::Task<> openComposerAttribute(QPointer<QuickAddComposerState> composer, QuickAddAttribute attribute,
                                    QRectF anchor);
QCoro::Task<> addComposerTagTo(QPointer<QuickAddComposerState> composer, TagPick pick);
// The draft `typed` left for the further dates whose tasks were not made: its title asks for them alone.
QuickAddDraft remainingDatesDraft(QuickAddDraft typed, const TitleParseResult &parse,
                                  const QList<DateTime> &dates, bool hasTime);
// Creates the item; on success the draft goes (also when the composer was closed meanwhile), or
// asks for the further dates not made, and the composer closes; a failure is shown with "Retry" and
// the composer stays as it was.
QCoro::Task<> runComposerSubmit(QPointer<QuickAddComposerState> composer);

} // namespace quellory
