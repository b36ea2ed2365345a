/*
 * Lets a rename end once per focus session, by saving or by reverting. Both go through finish,
 * which closes the session and refuses a second end; applyOutside picks one of them from the
 * configured setting, and focusGained opens the next session.
 */
#include "ui/controls/inline_fields.h"

#include "core/types/small_helpers.h"

namespace quellory {

void InlineRenameState::setOutside(Outside outside)
{
    if (outside == m_outside)
        return;
    m_outside = outside;
    emit outsideChanged();
}

QString InlineRenameState::outsideName() const
{
    switch (m_outside) {
    case Outside::save:
        return QStringLiteral("save");
    case Outside::revert:
        return QStringLiteral("revert");
    case Outside::ignore:
        return QStringLiteral("ignore");
    }
    return QStringLiteral("save");
}

void InlineRenameState::setOutsideName(const QString &name)
{
    if (name == QLatin1String("revert"))
        setOutside(Outside::revert);
    else if (name == QLatin1String("ignore"))
        setOutside(Outside::ignore);
    else
        setOutside(Outside::save);
}

bool InlineRenameState::finish()
{
    if (m_done)
        return false;
    // Set before any signal goes out: if a handler makes the field lose focus, the resulting
    // applyOutside finds the session ended and does not save or revert again.
    m_done = true;
    emit doneChanged();
    return true;
}

bool InlineRenameState::save()
{
    if (!finish())
        return false;
    // Emitted after doneChanged, so listeners already see the session as ended.
    emit saveRequested();
    return true;
}

bool InlineRenameState::revert()
{
    if (!finish())
        return false;
    emit revertRequested();
    return true;
}

bool InlineRenameState::applyOutside()
{
    switch (m_outside) {
    case Outside::save:
        return save();
    case Outside::revert:
        return revert();
    case Outside::ignore:
        // The session stays open, so a later save or revert still works.
        return false;
    }
    return false;
}

void InlineRenameState::focusGained()
{
    // Gaining focus in an open session emits nothing.
    if (!m_done)
        return;
    m_done = false;
    emit doneChanged();
}

bool inlineAddFoldsOnOutsideClick(const QString &text)
{
    return trimText(text).isEmpty();
}

} // namespace quellory
