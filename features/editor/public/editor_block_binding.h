#pragma once

// One block of an editor, followed by a view of its own (a card, a callout): bound to the editor and
// the block's row key from QML, it reads its node again after every transaction.

#include <QObject>
#include <QPointer>
#include <QString>

namespace quellory {

class BlockEditorView;
namespace editor {
class Node;
}

class EditorBlockBinding : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("platform/editor/view/block_editor_view.h")
    Q_PROPERTY(quellory::BlockEditorView *editor READ editor WRITE setEditor NOTIFY bindingChanged)
    Q_PROPERTY(QString blockKey READ blockKey WRITE setBlockKey NOTIFY bindingChanged)

public:
    ~EditorBlockBinding() override;

    BlockEditorView *editor() const;
    void setEditor(BlockEditorView *view);
    QString blockKey() const { return m_key; }
    void setBlockKey(const QString &key);

    // The block's node, or nullptr once it is gone.
    const editor::Node *node() const;

signals:
    void bindingChanged();
    void changed();

protected:
    explicit EditorBlockBinding(QObject *parent);
    // The editor is there and not read-only.
    bool viewEditable() const;
    // Reads the node again (after a new binding and after every transaction), then emits changed.
    virtual void refresh() = 0;

private:
    void rebind();

    QPointer<BlockEditorView> m_view;
    QString m_key;
    QMetaObject::Connection m_transactions;
    QMetaObject::Connection m_readOnly;
};

} // namespace quellory
