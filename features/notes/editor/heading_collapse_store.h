#pragma once

// Which headings of a document are collapsed, kept in the device's local preferences under
// "editor.collapsed_headings." and the document id; never in the document, never on the service.

#include "platform/editor/view/heading_collapse.h"
#include "platform/providers/providers.h"

#include <memory>

namespace quellory {

class PreferenceStore;

class HeadingCollapseStore final : public HeadingCollapseStorage {
public:
    // Without a preference store nothing is read or written (collapse then lasts while the note is
    // open).
    explicit HeadingCollapseStore(std::shared_ptr<PreferenceStore> preferences);

    static QString preferenceKey(const QString &documentId);

    QStringList read(const QString &documentId) const override;
    void write(const QString &documentId, const QStringList &keys) override;

private:
    std::shared_ptr<PreferenceStore> m_preferences;
};

extern const Provider<std::shared_ptr<HeadingCollapseStore>> headingCollapseStoreProvider;

// The collapse key of a note's editor: "note:" and the note's id.
QString noteCollapseDocumentKey(const QString &noteId);

} // namespace quellory
