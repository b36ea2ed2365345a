#pragma once

// Putting a link on the selected text of an editor: the link dialog's rules for an address and the
// form behind the dialog ("Add Link" or "Edit Link" with Remove, Cancel and Apply).

#include "platform/editor/editor_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace quellory {

inline constexpr auto kRefusedLinkText = "That link type can't be saved.";

// What Apply makes of the typed text: "" for a blank one (the link goes), the address with
// "https:" put before "//…" and "https://" before a text without a scheme when it is an http or
// https address with a host, or a mailto or tel address; none for anything else.
std::optional<QString> acceptedLinkAddress(const QString &typed);

// The link dialog opened with the current address (none for a new link): the address to set, ""
// to remove the link, none when dismissed.
using AskLinkAddress = std::function<QCoro::Task<std::optional<QString>>(std::optional<QString> current)>;

// On the given selection or else the editor's, unless it is missing or collapsed: the dialog, with
// the editor keeping its focus meanwhile, opened with `address` or else the first "href" among the
// selected runs. Its address becomes the range's "href"; "" removes "href"; a dismissal changes
// nothing. One undo step.
QCoro::Task<> editSelectionLink(QPointer<editor::EditorState> state, AskLinkAddress ask,
                                std::optional<editor::Selection> selection = std::nullopt,
                                std::optional<QString> address = std::nullopt);

// The link card's "Edit link" for the link of `length` characters from `start` in the block at
// `path`: that stretch becomes the editor's selection, then the dialog opens on it with `current`.
QCoro::Task<> editLinkFromCard(QPointer<editor::EditorState> state, AskLinkAddress ask, editor::NodePath path, int start,
                               int length, QString current);

// The link dialog's state; finished() tells the host to close it.
class LinkEditForm : public QObject {
    Q_OBJECT
    // "Add Link" or "Edit Link".
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString initialText READ initialText CONSTANT)
    // "Remove" is offered for an existing link only.
    Q_PROPERTY(bool canRemove READ canRemove CONSTANT)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    explicit LinkEditForm(std::optional<QString> current, QObject *parent = nullptr);

    QString title() const;
    QString initialText() const { return m_current.value_or(QString()); }
    bool canRemove() const { return m_current.has_value(); }
    QString errorText() const { return m_errorText; }
    // The answer once finished: an address, "" to remove, none when cancelled.
    const std::optional<QString> &result() const { return m_result; }

    // Apply or Enter: a refused address shows kRefusedLinkText and the dialog stays.
    Q_INVOKABLE void apply(const QString &text);
    Q_INVOKABLE void remove();
    Q_INVOKABLE void cancel();
    // Typing clears a shown error.
    Q_INVOKABLE void edited();

signals:
    void changed();
    void finished();

private:
    void finish(std::optional<QString> result);

    std::optional<QString> m_current;
    std::optional<QString> m_result;
    QString m_errorText;
};

} // namespace quellory
