#pragma once

// Where the chips of the note editors read the items that mentions name: the local lists of people,
// organisations, notes, tasks, projects and tags, the service for an item a loaded list lacks, and
// the aliases of people and organisations. The looks are drawn again whenever one of those lists
// changes.

#include "features/editor/public/mention_looks.h"
#include "features/editor/public/mention_menu.h"
#include "features/editor/public/unified_editor_model.h"
#include "features/notes/editor/editor_chrome.h"
#include "platform/providers/providers.h"

#include <memory>

namespace quellory {

class SystemEditorClipboard;

// Looks for one editor view, with the watches that keep them current (they end with the object).
class EditorMentionLooks : public MentionLooks {
    Q_OBJECT

public:
    EditorMentionLooks(ProviderContainer &container, QObject *parent = nullptr);
    ~EditorMentionLooks() override;

private:
    struct Watches;
    std::unique_ptr<Watches> m_watches;
};

// The service's path of one item of a mentionable kind ("/people/p1"), empty for another kind.
QString mentionItemPath(const QString &kind, const QString &id);

// What the "@" and "[[" menu of a note editor reads: the loaded notes, people and organisations,
// the service's mention search, and a new note made beside the note `noteId` (in its project, else
// its area), its failure shown as a toast.
MentionMenuSources noteMentionMenuSources(ProviderContainer &container, QString noteId);

// What every editor of the window reads, whatever its document: the "@" and "[[" menu of
// noteMentionMenuSources, the chips' looks, and "[[Title]]" of a loaded note made its mention.
// The host adds its chips' taps, its hashtags and its commands.
UnifiedEditorParts windowEditorParts(ProviderContainer &container, MentionLooks &looks, QString noteId);

// The system clipboard as the window's editors use it: blocks copied carry the signed-in user.
std::shared_ptr<SystemEditorClipboard> windowEditorClipboard(ProviderContainer &container);

// The composition of the description of the task with the id given: compact, of the kind "task", with
// the window's "@" and "[[" menu and chips (a chip opening its item with `openItem`), Ctrl+B, Ctrl+I
// and Ctrl+U, the clipboard's keys, the formatting bar and the right-click menu (over `seams`), the
// find bar and pictures dropped or pasted as the task's attachments; no slash menu, no hashtags (a
// task's tags are a field of their own) and no "Make it a task".
UnifiedEditorComposerFor
taskDescriptionComposer(ProviderContainer &container, Scheduler &scheduler,
                        std::function<bool(const QString &kind, const QString &id)> openItem,
                        EditorChromeSeams seams);

} // namespace quellory
