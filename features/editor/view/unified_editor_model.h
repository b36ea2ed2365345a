#pragma once

// One editor composition for every place a document is written: the note page and the side
// panel's note, the daily note, the scratch pad and a task's description. The host hands over the
// view and what its editor reads (the items "@" and "[[" offer, how chips read and open, the notes
// "[[Title]]" names, the tags "#name " makes); the composition puts the mention menu's keys first,
// then the host's typing rules, then its other commands, and runs the typing passes behind an
// input method's composition. The variant says how the editor is drawn: "full" (a page of its
// own: block handles, link cards, the slash menu) or "compact" (a field among others, as a task's
// description).

#include "features/editor/mentions/mention_menu.h"
#include "features/editor/mentions/typing_passes.h"
#include "platform/editor/view/block_editor_view.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

class MentionLooks;
namespace editor {
class EditorCompositionGuard;
}

struct UnifiedEditorParts {
    // What the "@" and "[[" menu offers; without candidates and search the editor has no menu.
    MentionMenuSources mentions;
    // How the chips read (the host keeps it while the view lives); none leaves their stored labels.
    MentionLooks *looks = nullptr;
    // Opens the item a chip names; false when the item has no page. None: chips take no tap.
    std::function<bool(const QString &kind, const QString &id)> openItem;
    // "[[Title]]" of a known note becomes its mention; none: the text stays.
    editor::NoteLookupSupplier noteLookup;
    // "#name " becomes a tag chip; none: the text stays.
    editor::ResolveHashtagSupplier hashtags;
    // After the menu's keys: the host's typing rules (the slash menu, the autoformat).
    std::vector<EditorKeyCommand> typingRules;
    // Last: the host's other commands (the clipboard's, the standard ones).
    std::vector<EditorKeyCommand> commands = standardEditorKeyCommands();
};

class UnifiedEditorModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(quellory::BlockEditorView *view READ view CONSTANT)
    // Null when the editor offers no "@" menu.
    Q_PROPERTY(quellory::EditorMentionMenu *mentionMenu READ mentionMenu CONSTANT)
    // "full" or "compact".
    Q_PROPERTY(QString variant READ variant CONSTANT)
    // What the document belongs to: "note", "task" or "scratch".
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(bool compact READ compact CONSTANT)

public:
    enum class Variant { full, compact };

    UnifiedEditorModel(BlockEditorView &view, Scheduler &scheduler, Variant variant, QString kind,
                       UnifiedEditorParts parts, QObject *parent = nullptr);
    ~UnifiedEditorModel() override;

    BlockEditorView *view() const { return m_view; }
    EditorMentionMenu *mentionMenu() const { return m_mentionMenu; }
    QString variant() const { return compact() ? QStringLiteral("compact") : QStringLiteral("full"); }
    QString kind() const { return m_kind; }
    bool compact() const { return m_variant == Variant::compact; }
    bool hasWikiLinkPass() const { return m_wikiLinkPass != nullptr; }
    bool hasHashtagPass() const { return m_hashtagPass != nullptr; }

private:
    void installPasses(Scheduler &scheduler, const UnifiedEditorParts &parts);

    QPointer<BlockEditorView> m_view;
    Variant m_variant;
    QString m_kind;
    EditorMentionMenu *m_mentionMenu = nullptr;
    editor::EditorCompositionGuard *m_composition = nullptr;
    std::unique_ptr<QObject> m_wikiLinkPass;
    std::unique_ptr<QObject> m_hashtagPass;
};

// Makes the composition of a view the host has just made (parented to `owner`).
using UnifiedEditorComposer = std::function<UnifiedEditorModel *(BlockEditorView &view, QObject *owner)>;

} // namespace quellory
