/*
 * Remembers for each document which heading keys are collapsed, as a string list in the preference
 * store. The provider builds the store around the preferences it can read, or around none. read()
 * and write() meet through preferenceKey(), so both must keep using it. A missing store, an absent
 * key and a value of another type all read back as an empty list.
 */
#include "features/notes/editor/heading_collapse_store.h"

#include "core/session/preference_store.h"
#include "features/editor/public/document_loading.h"
#include "features/preferences/public/preference_scope.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

#include <exception>
#include <typeinfo>

namespace quellory {

namespace {

// An exception_ptr gives no direct access to what it holds, so it is thrown again to reach the
// type. It must not be null.
QString thrownTypeName(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &known) {
        return errorTypeName(known);
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

} // namespace

const Provider<std::shared_ptr<HeadingCollapseStore>> headingCollapseStoreProvider(
    QStringLiteral("headingCollapseStoreProvider"), [](Ref &ref) {
        std::shared_ptr<PreferenceStore> preferences;
        try {
            // A failure here leaves the pointer null and is only logged; the store is still made
            // and simply keeps nothing.
            preferences = ref.read(sharedPreferencesProvider);
        } catch (...) {
            logLine(QStringLiteral("[HeadingCollapse] No preferences store: ") + thrownTypeName(std::current_exception()));
        }
        return std::make_shared<HeadingCollapseStore>(std::move(preferences));
    });

HeadingCollapseStore::HeadingCollapseStore(std::shared_ptr<PreferenceStore> preferences)
    : m_preferences(std::move(preferences))
{
}

QString HeadingCollapseStore::preferenceKey(const QString &documentId)
{
    return QStringLiteral("editor.collapsed_headings.") + documentId;
}

QStringList HeadingCollapseStore::read(const QString &documentId) const
{
    if (!m_preferences)
        return {};
    try {
        return m_preferences->getStringList(preferenceKey(documentId)).value_or(QStringList());
    } catch (const PreferenceTypeError &) {
        // A value of another kind under the key names no heading.
        return {};
    }
}

void HeadingCollapseStore::write(const QString &documentId, const QStringList &keys)
{
    if (!m_preferences)
        return;
    const QString key = preferenceKey(documentId);
    // Dropping the key loses nothing, as read() gives an empty list for an absent key. Neither
    // call is awaited, so write() can return before the change is stored.
    if (keys.isEmpty())
        detach(m_preferences->removeKey(key), QStringLiteral("HeadingCollapseStore"));
    else
        detach(m_preferences->setValue(key, keys), QStringLiteral("HeadingCollapseStore"));
}

QString noteCollapseDocumentKey(const QString &noteId)
{
    return QStringLiteral("note:") + noteId;
}

} // namespace quellory
