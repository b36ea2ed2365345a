#pragma once

// The scrollbar over a note's blocks, for its QML view: the rows of the editor as scroll items
// (built again after each change of the document), the estimate updated from the rows on screen,
// and the thumb's place and length; a thumb drag answers where the list jumps to.

#include "features/editor/view/editor_scroll_model.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

namespace quellory {

class BlockEditorView;

// The view's rows in order: a row's kind is its block type (a heading's level after it), its size
// the length of its own text (nested blocks are rows of their own).
std::vector<ScrollItem> scrollItemsOfRows(const BlockEditorView &view);

// A press on the track away from the thumb pages by 0.8 of the viewport towards the pointer (down
// when it is below the thumb, up when above; nothing on the thumb): the new scroll offset, kept
// within [top, bottom].
double trackPageOffset(double offset, double viewport, double pointer, double thumbTop, double thumbBottom,
                       double top, double bottom);

class EditorScrollbar : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("platform/editor/view/block_editor_view.h")
    Q_PROPERTY(quellory::BlockEditorView *editor READ editor WRITE setEditor NOTIFY editorChanged)
    // The thumb's place, 0 (top) to 1 (bottom).
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    // The viewport's share of the estimated content, 0 to 1: the thumb's length on the track.
    Q_PROPERTY(double thumbShare READ thumbShare NOTIFY changed)
    // The content is estimated taller than the viewport.
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(bool dragging READ dragging NOTIFY changed)

public:
    explicit EditorScrollbar(QObject *parent = nullptr);

    BlockEditorView *editor() const { return m_view; }
    void setEditor(BlockEditorView *view);
    double fraction() const { return m_model.fraction(); }
    double thumbShare() const;
    bool active() const { return m_model.totalExtent() > m_extent + 0.5; }
    bool dragging() const { return m_model.dragging(); }
    const EditorScrollModel &model() const { return m_model; }

    // The rows on screen, [{index, top, bottom}] in pixels from the viewport's top, and the
    // viewport's height and width.
    Q_INVOKABLE void update(const QVariantList &visible, double extent, double width);
    Q_INVOKABLE void beginDrag();
    // The thumb dragged to a fraction: {index, alignment}, the row to bring to the viewport's top
    // and by how much of the viewport it starts below it.
    Q_INVOKABLE QVariantMap dragTo(double fraction);
    Q_INVOKABLE void endDrag();
    Q_INVOKABLE double pageOffset(double offset, double viewport, double pointer, double thumbTop,
                                  double thumbBottom, double top, double bottom) const
    {
        return trackPageOffset(offset, viewport, pointer, thumbTop, thumbBottom, top, bottom);
    }

signals:
    void editorChanged();
    void changed();
    // The thumb moved by an update (the scrollbar shows a while).
    void moved();

private:
    void documentChanged();

    QPointer<BlockEditorView> m_view;
    QMetaObject::Connection m_transactions;
    EditorScrollModel m_model;
    bool m_itemsStale = true;
    bool m_documentChanged = false;
    double m_extent = 0;
};

} // namespace quellory
