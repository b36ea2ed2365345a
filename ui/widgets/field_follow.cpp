/*
 * Picks between an item's new value and the text its field already shows.
 */
#include "ui/widgets/field_follow.h"

namespace quellory {

QString followedFieldText(const std::optional<QString> &previous, const std::optional<QString> &next, bool focused,
                          const QString &shown)
{
    // An unchanged item leaves differing text in place even without focus.
    if (focused || previous == next)
        return shown;
    return next.value_or(QString());
}

} // namespace quellory
