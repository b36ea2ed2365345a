#pragma once

// Collapsing the top-level headings of a document: a collapsed heading hides every top-level block
// after it up to the next top-level heading of the same or a higher rank. The blocks stay in the
// document; only the view leaves them out. Which headings are collapsed is kept per document by a
// storage the owner gives (keys that survive reopening, not block ids).

#include "platform/async/scheduler.h"
#include "platform/editor/transaction.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace quellory::editor {
class EditorState;
class Document;
class Node;
} // namespace quellory::editor

namespace quellory {

// A heading's level: the data "level" when it is an integer, clamped into 1 to 6; otherwise 1.
int headingLevel(const editor::Node &node);

struct DocumentHeading {
    const editor::Node *block = nullptr;
    int level = 1;
    QString text;
};

// The top-level blocks of type "heading", in document order (headings inside other blocks are not
// listed).
std::vector<DocumentHeading> documentHeadings(const editor::Document &document);
// Whether `operations`, about to change `document`, can change its headings: text typed into any
// other block cannot.
bool mayChangeHeadings(const editor::Document &document, const std::vector<editor::Operation> &operations);
// The stored key of each heading: the SHA-256 hex digest of "<level>|<text>|<n>", n counting the
// earlier headings of the same level and text, so a heading keeps its key from one opening to the
// next while those stay the same.
QStringList headingCollapseKeys(const std::vector<DocumentHeading> &headings);
// A heading whose parent is the page.
bool isCollapsible(const editor::Node &block);

// Where the collapsed headings' keys are kept, by document id.
class HeadingCollapseStorage {
public:
    virtual ~HeadingCollapseStorage() = default;
    virtual QStringList read(const QString &documentId) const = 0;
    // An empty list removes what was kept.
    virtual void write(const QString &documentId, const QStringList &keys) = 0;
};

class HeadingCollapseController : public QObject {
    Q_OBJECT

public:
    // How long typing may go on before the keys are saved.
    static constexpr Duration kSaveDelay = std::chrono::milliseconds(400);

    // Reads the document's stored keys and collapses the headings they name.
    HeadingCollapseController(editor::EditorState &state, std::shared_ptr<HeadingCollapseStorage> storage,
                              QString documentId, Scheduler &scheduler, QObject *parent = nullptr);
    // Saves at once when a save is still pending.
    ~HeadingCollapseController() override;

    const QString &documentId() const { return m_documentId; }
    bool isCollapsed(const editor::Node &heading) const;
    bool isHidden(const editor::Node &block) const;
    // How many top-level blocks the heading hides.
    int hiddenCount(const editor::Node &heading) const;
    bool hidesAnything() const { return !m_hidden.isEmpty(); }
    // Collapses or expands a collapsible heading and saves at once; nothing for another block.
    void toggle(const editor::Node &heading);
    // Expands the headings whose sections hide the top-level block (the caret landed there, or a
    // search shows it) and saves at once; nothing when it is not hidden.
    void reveal(const editor::Node &topLevelBlock);

signals:
    // The hidden blocks or their counts changed.
    void changed();

private:
    void afterTransaction();
    void revealSelection();
    void recompute();
    void save();

    QPointer<editor::EditorState> m_state;
    std::shared_ptr<HeadingCollapseStorage> m_storage;
    QString m_documentId;
    Scheduler &m_scheduler;
    // By block id, so a deleted block leaves nothing dangling.
    QSet<quint64> m_collapsed;
    QSet<quint64> m_hidden;
    QHash<quint64, int> m_hiddenCounts;
    QStringList m_persistedKeys;
    Timer m_saveTimer;
};

// "1 item hidden", "1,204 items hidden".
QString hiddenSectionText(int count);

} // namespace quellory
