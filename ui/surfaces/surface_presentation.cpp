/*
 * Maps the reason for showing a surface to its form, and both enumerations to the names used as
 * text. The window width matters only for composing and reading; the other intents return before
 * it is looked at.
 */
#include "ui/surfaces/surface_presentation.h"

#include "ui/theme/layout_tokens.h"

namespace quellory {

SurfacePresentation presentationFor(SurfaceIntent intent, double windowWidth)
{
    switch (intent) {
    case SurfaceIntent::pick:
        return SurfacePresentation::popover;
    case SurfaceIntent::confirm:
        return SurfacePresentation::dialog;
    case SurfaceIntent::compose:
    case SurfaceIntent::read:
        break;
    }
    // Reached by compose and read. The switches have no default, so a compiler can warn about an
    // enumerator that was added but not handled.
    return isCompactWidth(windowWidth) ? SurfacePresentation::sheet : SurfacePresentation::dialog;
}

QString toString(SurfacePresentation presentation)
{
    switch (presentation) {
    case SurfacePresentation::popover:
        return QStringLiteral("popover");
    case SurfacePresentation::dialog:
        return QStringLiteral("dialog");
    case SurfacePresentation::sheet:
        break;
    }
    return QStringLiteral("sheet");
}

QString toString(SurfaceIntent intent)
{
    switch (intent) {
    case SurfaceIntent::pick:
        return QStringLiteral("pick");
    case SurfaceIntent::confirm:
        return QStringLiteral("confirm");
    case SurfaceIntent::compose:
        return QStringLiteral("compose");
    case SurfaceIntent::read:
        break;
    }
    return QStringLiteral("read");
}

} // namespace quellory
