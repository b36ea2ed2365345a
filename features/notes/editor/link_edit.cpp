/*
 * Turns typed text into a link address and sets or removes that link on a range of an editor.
 * editSelectionLink() fixes the range, waits for the dialog's answer and hands it to setLink(),
 * while LinkEditForm holds the dialog's state and produces that kind of answer. An answer has
 * three forms throughout: an address, an empty string to remove the link, and no value to leave
 * the document as it is. The editor can go away during the wait, so it is tested again afterwards.
 */
#include "features/notes/editor/link_edit.h"

#include "features/notes/editor/selected_text.h"
#include "platform/http/url_safety.h"

#include <QRegularExpression>

namespace quellory {

namespace {

// The first "href" text among the selected runs.
std::optional<QString> firstLinkIn(const editor::EditorState &state, const editor::Selection &range)
{
    for (const SelectedText &part : selectedTextIn(state, range)) {
        const editor::Delta selected = part.block->delta().slice(part.from, part.to);
        for (const editor::DeltaOp &op : selected.ops())
            if (op.attributes.is_object() && op.attributes.contains("href") && op.attributes["href"].is_string())
                return QString::fromStdString(op.attributes["href"].get<std::string>());
    }
    return std::nullopt;
}

void setLink(editor::EditorState &state, const editor::Selection &range, const QString &address)
{
    // A null "href" takes the attribute off the text, which is how an empty address removes a
    // link.
    const Json href = address.isEmpty() ? Json() : Json(address.toStdString());
    editor::Transaction transaction = state.transaction();
    // All blocks go into one transaction, so a link across several paragraphs is undone in one
    // step. Blocks without text and empty stretches add nothing to it.
    for (const SelectedText &part : selectedTextIn(state, range))
        if (part.block->hasDelta() && part.to > part.from)
            transaction.formatText(part.block->path(), part.from, part.to - part.from, Json{{"href", href}});
    if (transaction.isEmpty())
        return;
    // The editor's own selection is kept, which need not be the range being linked.
    transaction.selectionAfter = state.selection();
    state.apply(transaction);
}

} // namespace

std::optional<QString> acceptedLinkAddress(const QString &typed)
{
    // A letter, then letters, digits, "+", "." or "-", up to a colon: "mailto:" matches, "2do:"
    // does not because it starts with a digit.
    static const QRegularExpression scheme(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+.-]*:"));
    QString address = typed.trimmed();
    if (address.isEmpty())
        return QString();
    // Tested before the scheme, since such text has no scheme either and would otherwise get a
    // second pair of slashes.
    if (address.startsWith(QLatin1String("//")))
        address.prepend(QLatin1String("https:"));
    else if (!scheme.match(address).hasMatch())
        address.prepend(QLatin1String("https://"));
    const std::optional<QUrl> url = parseLinkUrl(address);
    if (!url)
        return std::nullopt;
    const QString kind = url->scheme().toLower();
    const bool web = kind == u"http" || kind == u"https";
    // Only web addresses need a host; mailto and tel addresses have none.
    if (web && url->host().isEmpty())
        return std::nullopt;
    return address;
}

QCoro::Task<> editSelectionLink(QPointer<editor::EditorState> state, AskLinkAddress ask,
                                std::optional<editor::Selection> selection, std::optional<QString> address)
{
    if (!state)
        co_return;
    const std::optional<editor::Selection> chosen = selection ? selection : state->selection();
    if (!chosen || chosen->isCollapsed())
        co_return;
    // The range is fixed before the dialog opens, so a selection that changes meanwhile does not
    // move the link. Normalizing puts the start before the end for a selection made backwards.
    const editor::Selection range = chosen->normalized();
    const std::optional<QString> current = address ? address : firstLinkIn(*state, range);
    state->beginKeepFocus();
    std::optional<QString> answer;
    try {
        answer = co_await ask(current);
    } catch (...) {
        // The keep-focus state begun above has to end on this path too, before the error goes on
        // to the caller.
        if (state)
            state->endKeepFocus();
        throw;
    }
    // The QPointer is null if the editor was destroyed while the dialog was open.
    if (!state)
        co_return;
    state->endKeepFocus();
    if (answer && !state->isDisposed())
        setLink(*state, range, *answer);
}

QCoro::Task<> editLinkFromCard(QPointer<editor::EditorState> state, AskLinkAddress ask, editor::NodePath path, int start,
                               int length, QString current)
{
    if (!state)
        co_return;
    // Start 4 and length 3 select offsets 4 to 7. The same range is passed on explicitly, so the
    // dialog's result does not depend on the editor's selection.
    const editor::Selection link{{path, start}, {path, start + length}};
    state->updateSelection(link);
    co_await editSelectionLink(state, std::move(ask), link, std::move(current));
}

LinkEditForm::LinkEditForm(std::optional<QString> current, QObject *parent)
    : QObject(parent), m_current(std::move(current))
{
}

QString LinkEditForm::title() const
{
    return m_current ? QStringLiteral("Edit Link") : QStringLiteral("Add Link");
}

void LinkEditForm::apply(const QString &text)
{
    // Blank text is accepted as an empty address, so applying it finishes just as remove() does.
    if (const std::optional<QString> address = acceptedLinkAddress(text))
        return finish(address);
    m_errorText = QString::fromLatin1(kRefusedLinkText);
    emit changed();
}

void LinkEditForm::remove()
{
    finish(QString());
}

void LinkEditForm::cancel()
{
    finish(std::nullopt);
}

void LinkEditForm::edited()
{
    // Without a shown error there is nothing to clear, and changed() is not sent for each
    // keystroke.
    if (m_errorText.isEmpty())
        return;
    m_errorText.clear();
    emit changed();
}

void LinkEditForm::finish(std::optional<QString> result)
{
    // Stored before the signal, because a handler of finished() reads result().
    m_result = std::move(result);
    emit finished();
}

} // namespace quellory
