#pragma once

// The sheet that picks an item card's icon and colour. Its selection starts from the card's node
// and follows the taps; each tap also writes its key into the node at once, so "Done" only closes.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <optional>

namespace quellory {

class BlockEditorView;
namespace editor {
class Node;
}

class CardIconColorSheet : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    // The no-icon cell first, then the grid's icons: {"codePoint" (-1 for none), "text", "label",
    // "selected"}, the texts in `iconFont`.
    Q_PROPERTY(QVariantList iconCells READ iconCells NOTIFY selectionChanged)
    Q_PROPERTY(QString iconFont READ iconFont CONSTANT)
    // "No color" first, then the card colours: {"argb" (-1 for none), "name", "color", "selected"}.
    Q_PROPERTY(QVariantList swatches READ swatches NOTIFY selectionChanged)
    // The selected colour, or #E2725B without one.
    Q_PROPERTY(QColor accent READ accent NOTIFY selectionChanged)

public:
    // Reads the card's icon and colour from its node in `view`.
    CardIconColorSheet(BlockEditorView *view, QString blockKey, QObject *parent = nullptr);

    QString title() const { return QStringLiteral("Card icon & color"); }
    QVariantList iconCells() const;
    QString iconFont() const;
    QVariantList swatches() const;
    QColor accent() const;

    std::optional<int> selectedIcon() const { return m_icon; }
    std::optional<quint32> selectedColor() const { return m_color; }

    // A tap on a cell or a swatch; -1 is the no-icon cell or "No color".
    Q_INVOKABLE void chooseIcon(int codePoint);
    Q_INVOKABLE void chooseColor(qint64 argb);
    // "Done".
    Q_INVOKABLE void done() { emit finished(); }

signals:
    void selectionChanged();
    void finished();

private:
    // The card's node while it can be written: still there, readable, the editor editable.
    const editor::Node *writableCard() const;

    QPointer<BlockEditorView> m_view;
    QString m_key;
    std::optional<int> m_icon;
    std::optional<quint32> m_color;
};

} // namespace quellory
