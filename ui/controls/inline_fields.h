#pragma once

// The edit rules of the inline rename and inline add fields. The fields own neither the text nor
// the item: they tell their caller when to save, when to restore and when to fold away.

#include <QObject>
#include <QString>

namespace quellory {

// One rename between two gains of focus: the first save or revert ends it, and later Enter,
// Escape or focus losses do nothing until the field gains the focus again.
class InlineRenameState : public QObject {
    Q_OBJECT
    // "save", "revert" or "ignore"; anything else reads as "save".
    Q_PROPERTY(QString outside READ outsideName WRITE setOutsideName NOTIFY outsideChanged)
    Q_PROPERTY(bool done READ done NOTIFY doneChanged)
    // Whether a click outside the field means anything (not with "ignore").
    Q_PROPERTY(bool watchesOutside READ watchesOutside NOTIFY outsideChanged)

public:
    // What losing the focus or a click outside does, in this order: save, revert, ignore.
    enum class Outside { save, revert, ignore };

    explicit InlineRenameState(QObject *parent = nullptr) : QObject(parent) {}

    Outside outside() const { return m_outside; }
    void setOutside(Outside outside);
    QString outsideName() const;
    void setOutsideName(const QString &name);
    bool done() const { return m_done; }
    bool watchesOutside() const { return m_outside != Outside::ignore; }

    // Each answers whether it ran (and emitted saveRequested or revertRequested).
    Q_INVOKABLE bool save();
    Q_INVOKABLE bool revert();
    // A focus loss or a click outside.
    Q_INVOKABLE bool applyOutside();
    Q_INVOKABLE void focusGained();

signals:
    void outsideChanged();
    void doneChanged();
    void saveRequested();
    void revertRequested();

private:
    bool finish();

    Outside m_outside = Outside::save;
    bool m_done = false;
};

// Whether a click outside an open inline add field folds it: only when nothing but blanks was typed.
bool inlineAddFoldsOnOutsideClick(const QString &text);

} // namespace quellory
