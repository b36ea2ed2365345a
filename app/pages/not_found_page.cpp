/*
 * Builds the not-found page's empty state and the label of its action; the two are separate, so
 * the page itself has to join the label to its location.
 */
#include "app/pages/not_found_page.h"

#include "ui/theme/material_icons.h"
#include "ui/widgets/empty_state_view.h"

namespace quellory {

QString notFoundActionLabel()
{
    return QStringLiteral("Go to Today");
}

QObject *createNotFoundState(const Clock &clock, bool reducedMotion, QObject *parent)
{
    // With a null parent the caller has to delete it.
    auto *state = new EmptyStateView(clock, reducedMotion, parent);
    state->setIcon(materialIconText(0xF036));
    state->setIconSize(kEmptyStateIconSize);
    state->setTitle(QStringLiteral("Page not found"));
    state->setSubtitle(QStringLiteral("That link may be out of date, or the item was deleted."));
    return state;
}

} // namespace quellory
