/*
 * Feeds the rows of a BlockEditorView to the scroll model and passes the model's fraction and jump
 * targets on to QML. A transaction just sets flags; the next update rebuilds the items, so several
 * edits in between cost one rebuild. Without a view, update does nothing.
 */
#include "features/editor/view/editor_scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/editor/editor_state.h"
#include "platform/editor/node.h"
#include "platform/editor/view/block_editor_view.h"
#include "platform/json/json.h"

#include <QAbstractItemModel>

namespace quellory {

std::vector<ScrollItem> scrollItemsOfRows(const BlockEditorView &view)
{
    std::vector<ScrollItem> items;
    const int rows = view.blocks()->rowCount();
    items.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        const QString key = view.keyAt(row);
        const editor::Node *node = view.nodeForKey(key);
        // A row without a node still gets an item, since item indices must equal row numbers for
        // the visible rows and jump targets to match.
        if (!node) {
            items.push_back({key, QString(), 0});
            continue;
        }
        QString kind = node->type();
        if (const auto level = node->data().find("level"); level != node->data().end() && !level->is_null())
            kind += level->is_string() ? jsonString(*level) : QString::fromStdString(level->dump());
        items.push_back({key, std::move(kind), node->textLength()});
    }
    return items;
}

EditorScrollbar::EditorScrollbar(QObject *parent) : QObject(parent) {}

void EditorScrollbar::setEditor(BlockEditorView *view)
{
    if (m_view == view)
        return;
    // Without this the previous view's transactions would go on marking the new view's rows stale.
    disconnect(m_transactions);
    m_view = view;
    // A fresh model also forgets the old view's measurements and ends a drag in progress.
    m_model = EditorScrollModel();
    m_itemsStale = true;
    if (view)
        m_transactions = connect(&view->state(), &editor::EditorState::transactionApplied, this,
                                 &EditorScrollbar::documentChanged);
    emit editorChanged();
    emit changed();
}

void EditorScrollbar::documentChanged()
{
    m_itemsStale = true;
    m_documentChanged = true;
}

double EditorScrollbar::thumbShare() const
{
    const double total = m_model.totalExtent();
    // An extent of 500 in a total of 2000 gives 0.25; before any estimate the thumb fills the
    // track.
    return total > 0 ? std::clamp(m_extent / total, 0.0, 1.0) : 1.0;
}

void EditorScrollbar::update(const QVariantList &visible, double extent, double width)
{
    if (!m_view)
        return;
    if (m_itemsStale) {
        m_model.setItems(scrollItemsOfRows(*m_view));
        m_itemsStale = false;
    }
    std::vector<VisibleItem> rows;
    rows.reserve(size_t(visible.size()));
    for (const QVariant &entry : visible) {
        const QVariantMap row = entry.toMap();
        rows.push_back({row.value(QStringLiteral("index")).toInt(),
                        row.value(QStringLiteral("top")).toDouble(),
                        row.value(QStringLiteral("bottom")).toDouble()});
    }
    // A drag keeps the thumb where the pointer put it.
    const double dragged = m_model.fraction();
    m_extent = extent;
    m_model.update(rows, extent, width, m_documentChanged);
    m_documentChanged = false;
    // The model's update may have changed the fraction, so it is set back here; the jump target is
    // not needed and is dropped.
    if (m_model.dragging())
        m_model.dragTo(dragged);
    emit changed();
    // During a drag the fraction equals the saved one again, so moved stays silent then.
    if (std::abs(m_model.fraction() - dragged) > 0.000001)
        emit moved();
}

void EditorScrollbar::beginDrag()
{
    m_model.beginDrag();
    emit changed();
}

QVariantMap EditorScrollbar::dragTo(double fraction)
{
    const ScrollTarget target = m_model.dragTo(fraction);
    emit changed();
    return {{QStringLiteral("index"), target.index}, {QStringLiteral("alignment"), target.alignment}};
}

void EditorScrollbar::endDrag()
{
    m_model.endDrag();
    emit changed();
}

double trackPageOffset(double offset, double viewport, double pointer, double thumbTop, double thumbBottom,
                       double top, double bottom)
{
    double page = 0;
    if (pointer > thumbBottom)
        page = 0.8 * viewport;
    else if (pointer < thumbTop)
        page = -0.8 * viewport;
    // Offset 100 in a viewport of 500, paged up, gives -300 and is held at top. The inner max
    // keeps the upper bound from falling below the lower, which std::clamp requires.
    return std::clamp(offset + page, top, std::max(top, bottom));
}

} // namespace quellory
