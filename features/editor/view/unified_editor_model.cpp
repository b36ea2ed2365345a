#include "features/editor/view/unified_editor_model.h"

#include "features/editor/mentions/composition_guard.h"
#include "features/editor/mentions/mention_looks.h"
#include "platform/json/json.h"

namespace quellory {

UnifiedEditorModel::UnifiedEditorModel(BlockEditorView &view, Scheduler &scheduler, Variant variant,
                                       QString kind, UnifiedEditorParts parts, QObject *parent)
    : QObject(parent), m_view(&view), m_variant(variant), m_kind(std::move(kind))
{
    if (parts.looks)
        showMentionLooks(view, *parts.looks);
    if (parts.openItem) {
        view.setEmbedTap([open = std::move(parts.openItem)](const Json &attributes) {
            const Json mention = attributes.value("mention", Json());
            if (!mention.is_object() || !mention.value("id", Json()).is_string() ||
                !mention.value("type", Json()).is_string())
                return false;
            return open(jsonString(mention.at("type")), jsonString(mention.at("id")));
        });
    }
    installPasses(scheduler, parts);
    std::vector<EditorKeyCommand> commands;
    if (parts.mentions.candidates || parts.mentions.search) {
        m_mentionMenu = new EditorMentionMenu(view, scheduler, std::move(parts.mentions), this);
        commands.push_back(m_mentionMenu->command());
    }
    for (EditorKeyCommand &rule : parts.typingRules)
        commands.push_back(std::move(rule));
    for (EditorKeyCommand &command : parts.commands)
        commands.push_back(std::move(command));
    view.setCommands(std::move(commands));
}

UnifiedEditorModel::~UnifiedEditorModel() = default;

void UnifiedEditorModel::installPasses(Scheduler &scheduler, const UnifiedEditorParts &parts)
{
    if (!parts.noteLookup && !parts.hashtags)
        return;
    m_composition = new editor::EditorCompositionGuard(this);
    editor::EditorState &state = m_view->state();
    m_composition->attach(&state);
    // A pass that changed the block with the caret puts the caret back where the selection now is.
    const editor::PassApplied applied = [view = m_view](const editor::Node &block) {
        const std::optional<editor::Selection> &selection = view ? view->state().selection() : std::nullopt;
        if (selection && selection->isCollapsed() && selection->end.path == block.path())
            view->moveCaretTo(BlockEditorView::keyOf(block), int(selection->end.offset));
    };
    // A read-only editor converts nothing.
    if (parts.noteLookup)
        m_wikiLinkPass = editor::installWikiLinkPass(
            state,
            [view = m_view, lookup = parts.noteLookup]() -> editor::NoteLookup {
                return view && !view->readOnly() ? lookup() : editor::NoteLookup();
            },
            m_composition, scheduler, applied);
    if (parts.hashtags)
        m_hashtagPass = editor::installHashtagPass(
            state,
            [view = m_view, resolve = parts.hashtags]() -> editor::ResolveHashtag {
                return view && !view->readOnly() ? resolve() : editor::ResolveHashtag();
            },
            m_composition, scheduler, applied);
}

} // namespace quellory
