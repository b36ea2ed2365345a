/*
 * Reads and writes the two data keys that decide a callout's look, "calloutType" and "icon", and
 * serves them to the drawn block and to the picker. A known type wins over the emoji, so choosing
 * an emoji has to clear the type. The block rereads its node on each refresh, while the picker
 * takes the selection once, when it is built, and looks the node up again by key before writing.
 * Both writes go through one helper that applies a single transaction to the editor state.
 */
#include "features/editor/public/callout_block.h"

#include "features/editor/public/stored_document.h"
#include "platform/editor/view/block_editor_view.h"
#include "ui/theme/material_icons.h"

#include <QVariantMap>

#include <algorithm>

namespace quellory {

namespace {

using editor::Node;

// All keys in `changes` land in one transaction, so a refresh after it never sees a new icon
// beside the old type. The target is addressed by the callout's path, so `callout` must be a node
// of the state's present document.
void updateCallout(editor::EditorState &state, const Node &callout, const Json &changes)
{
    editor::Transaction transaction = state.transaction();
    transaction.updateNodeData(callout.path(), changes);
    state.apply(transaction);
}

bool isCallout(const Node &node)
{
    return node.type() == BlockTypes::callout && node.hasDelta();
}

} // namespace

const std::vector<CalloutStyle> &calloutStyles()
{
    // Order matters: the first entry also gives the accent of a callout without a known type.
    // Callers get pointers into this list, so it has to stay unchanged once built.
    static const std::vector<CalloutStyle> types{
        {QStringLiteral("tip"), QStringLiteral("Tip"), 0xFFE2725B, 0xE37C},
        {QStringLiteral("info"), QStringLiteral("Info"), 0xFF3E5766, 0xE33D},
        {QStringLiteral("note"), QStringLiteral("Note"), 0xFF7A8560, 0xE0F4},
    };
    return types;
}

const QStringList &calloutEmojis()
{
    // The first emoji is the default for new callouts and for stored ones without a text "icon";
    // moving another to the front changes how those stored callouts look.
    static const QStringList emojis{QStringLiteral("💡"), QStringLiteral("ℹ️"), QStringLiteral("⚠️"),
                                    QStringLiteral("🔥"), QStringLiteral("✅"), QStringLiteral("📌"),
                                    QStringLiteral("🎯"), QStringLiteral("💬")};
    return emojis;
}

// Null for a missing, non-text or unknown type. The match is exact, so "Tip" does not find "tip".
// The result points into the static list and outlives the node.
const CalloutStyle *calloutStyleOf(const Node &node)
{
    const auto type = node.data().find("calloutType");
    if (type == node.data().end() || !type->is_string())
        return nullptr;
    const QString name = jsonString(*type);
    const auto &types = calloutStyles();
    const auto found = std::ranges::find(types, name, &CalloutStyle::name);
    return found != types.end() ? &*found : nullptr;
}

QString calloutEmojiOf(const Node &node)
{
    const auto icon = node.data().find("icon");
    return icon != node.data().end() && icon->is_string() ? jsonString(*icon) : calloutEmojis().first();
}

Json freshCalloutData(const QString &type)
{
    Json data{{"delta", Json::array()}, {"icon", calloutEmojis().first().toStdString()}};
    // Without a type the key is left out, which reads back the same as a null one: a plain callout
    // showing its emoji.
    if (!type.isEmpty())
        data["calloutType"] = type.toStdString();
    return data;
}

void setCalloutType(editor::EditorState &state, const Node &callout, const QString &type)
{
    // "icon" is left alone, so the stored emoji is still there while the type hides it.
    updateCallout(state, callout, Json{{"calloutType", type.toStdString()}});
}

void setCalloutEmoji(editor::EditorState &state, const Node &callout, const QString &emoji)
{
    // The null type is what brings the emoji into view: a "tip" callout given only a new "icon"
    // would still resolve to the tip style.
    updateCallout(state, callout, Json{{"icon", emoji.toStdString()}, {"calloutType", nullptr}});
}

CalloutBlock::CalloutBlock(QObject *parent) : EditorBlockBinding(parent)
{
}

void CalloutBlock::refresh()
{
    const Node *callout = node();
    m_readable = callout && isCallout(*callout);
    const CalloutStyle *type = m_readable ? calloutStyleOf(*callout) : nullptr;
    // Copied by value, so the getters need neither the node nor the list. A node that is gone or
    // no longer a callout leaves the type unset and the emoji empty.
    m_type = type ? std::optional(*type) : std::nullopt;
    m_emoji = m_readable ? calloutEmojiOf(*callout) : QString();
    emit changed();
}

QColor CalloutBlock::accent() const
{
    return QColor::fromRgba(m_type ? m_type->argb : calloutStyles().front().argb);
}

QString CalloutBlock::iconText() const
{
    return m_type ? materialIconText(m_type->icon) : QString();
}

QString CalloutBlock::iconFont() const
{
    return kMaterialIconsFamily;
}

CalloutStylePicker::CalloutStylePicker(BlockEditorView *view, QString blockKey, QObject *parent)
    : QObject(parent), m_view(view), m_key(std::move(blockKey))
{
    if (const Node *callout = m_view ? m_view->nodeForKey(m_key) : nullptr) {
        // At most one of the two selections is filled. Type "info" with a stored emoji marks the
        // Info chip and no emoji; no type and no icon marks the first emoji; a misspelt type marks
        // nothing.
        const CalloutStyle *type = calloutStyleOf(*callout);
        const auto raw = callout->data().find("calloutType");
        // Any "calloutType" but null keeps every emoji cell unmarked, a misspelt one too.
        const bool plain = raw == callout->data().end() || raw->is_null();
        m_type = type ? type->name : QString();
        m_emoji = plain ? calloutEmojiOf(*callout) : QString();
    }
}

QVariantList CalloutStylePicker::typeChips() const
{
    QVariantList chips;
    for (const CalloutStyle &type : calloutStyles())
        chips.append(QVariantMap{{QStringLiteral("name"), type.name},
                                 {QStringLiteral("caption"), type.caption},
                                 {QStringLiteral("color"), QColor::fromRgba(type.argb)},
                                 {QStringLiteral("iconText"), materialIconText(type.icon)},
                                 {QStringLiteral("selected"), type.name == m_type}});
    return chips;
}

QVariantList CalloutStylePicker::emojiCells() const
{
    QVariantList cells;
    for (const QString &emoji : calloutEmojis())
        cells.append(QVariantMap{{QStringLiteral("emoji"), emoji}, {QStringLiteral("selected"), emoji == m_emoji}});
    return cells;
}

QString CalloutStylePicker::iconFont() const
{
    return kMaterialIconsFamily;
}

// Looked up anew for each write, because the block may have been removed or changed its type, or
// the view become read-only, while the picker was open.
const Node *CalloutStylePicker::writableCallout() const
{
    const Node *callout = m_view && !m_view->readOnly() ? m_view->nodeForKey(m_key) : nullptr;
    return callout && isCallout(*callout) ? callout : nullptr;
}

void CalloutStylePicker::chooseType(const QString &name)
{
    if (const Node *callout = writableCallout())
        setCalloutType(m_view->state(), *callout, name);
    // Sent whether or not something was written, so the picker can close even when its callout is
    // gone.
    emit finished();
}

void CalloutStylePicker::chooseEmoji(const QString &emoji)
{
    if (const Node *callout = writableCallout())
        setCalloutEmoji(m_view->state(), *callout, emoji);
    emit finished();
}

} // namespace quellory
