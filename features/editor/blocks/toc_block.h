#pragma once

// The table of contents block: a card titled "In this page" listing the page's headings in order,
// each opening its heading on a click. It follows the document, redrawn only when the list of
// headings (level and text) changes.

#include "features/editor/public/editor_block_binding.h"

#include <QStringList>
#include <QVariantList>

#include <vector>

namespace quellory {

struct DocumentHeading;

// Each heading as "<level>|<text>": two lists draw alike exactly when these are equal.
QStringList tocSignature(const std::vector<DocumentHeading> &headings);
// How far an entry of the heading level is indented: 0 for level 1, 12 for 2, 16 below.
int tocIndent(int level);

class TableOfContentsBlock : public quellory::EditorBlockBinding {
    Q_OBJECT
    // {"number": "1.", "text" ("Untitled" for an empty heading), "indent", "key"} per heading.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)
    // Without headings an editable note shows how to fill the block; a read-only one shows nothing.
    Q_PROPERTY(bool showsHint READ showsHint NOTIFY entriesChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString hint READ hint CONSTANT)

public:
    explicit TableOfContentsBlock(QObject *parent = nullptr);

    QVariantList entries() const { return m_entries; }
    bool showsHint() const { return m_entries.isEmpty() && viewEditable(); }
    QString title() const { return QStringLiteral("In this page"); }
    QString hint() const { return QStringLiteral("Add headings to build a table of contents"); }

    // Brings the heading of that entry into view.
    Q_INVOKABLE void open(int index);

signals:
    void entriesChanged();

private:
    void refresh() override;

    QStringList m_signature;
    QVariantList m_entries;
    bool m_editable = false;
};

} // namespace quellory
