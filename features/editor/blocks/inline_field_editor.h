#pragma once

// A one-line field edited in place of a block's static text (an item card's label and example):
// idle most of the time, holding the text being edited only during one edit. There is no cancel:
// Enter or the loss of focus commits.

#include <QObject>
#include <QString>

#include <functional>

namespace quellory {

class InlineFieldEditor : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)
    // The text being edited; empty while idle.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    // `onCommit` takes the final text, trimmed at both ends, and writes it where it belongs.
    explicit InlineFieldEditor(std::function<void(const QString &)> onCommit, QObject *parent = nullptr);

    bool editing() const { return m_editing; }
    QString text() const { return m_text; }
    void setText(const QString &text);

    // Starts an edit holding `initial`; the owner calls it only while the editor is editable.
    Q_INVOKABLE void start(const QString &initial);
    // Ends the edit and hands its trimmed text on; nothing while idle, so Enter followed by the
    // field's loss of focus commits once.
    Q_INVOKABLE void commit();

signals:
    void editingChanged();
    void textChanged();

private:
    std::function<void(const QString &)> m_onCommit;
    bool m_editing = false;
    QString m_text;
};

} // namespace quellory
