// The knowledge base page ("/settings/knowledge") and the Looking Back history ("/memories") of the
// window, their dialogs and menus on this window's surfaces.

#include "app/window_context.h"

#include "platform/router/entity_routes.h"
#include "features/knowledge/screen/knowledge_base_model.h"
#include "features/knowledge/screen/looking_back_history_model.h"
#include "features/knowledge/screen/memories_manage_model.h"
#include "platform/router/router.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"

#include <QPointer>

namespace quellory {

namespace {

// Builds the models behind the knowledge, history and memories management pages. The first two get
// a struct of callbacks next to the provider container; the last gets only a back action. Dialog
// and menu callbacks hold a guarded pointer to the window's surfaces and test it when they run, so
// once the surfaces are gone a menu answers with no choice and a confirmation with false, through
// the two small coroutines below.
QCoro::Task<std::optional<QString>> noChoice()
{
    co_return std::nullopt;
}

// With no surfaces left to ask on, the answer is the same as a refusal, so nothing counts as
// confirmed.
QCoro::Task<bool> notConfirmed()
{
    co_return false;
}

} // namespace

QObject *WindowContext::createKnowledgeBaseModel(QObject *page)
{
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    KnowledgePageSeams seams;
    seams.confirm = [surfaces](QString title, QString message, QString confirmLabel) {
        // The callback receives title, message, label, but the dialog takes label, message, title.
        // All are QStrings, so a swapped pair would still compile.
        return surfaces ? showConfirmDialog(surfaces.data(), std::move(confirmLabel), std::move(message),
                                            std::move(title), true)
                        : notConfirmed();
    };
    seams.showMenu = [surfaces](QRectF anchor, QList<ChoiceMenuItem> entries) {
        return surfaces ? surfaces->showChoiceMenu(anchor, std::move(entries)) : noChoice();
    };
    return new KnowledgeBaseModel(*m_providers, std::move(seams), page);
}

QObject *WindowContext::createLookingBackHistoryModel(QObject *page)
{
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    LookingBackSeams seams;
    seams.confirm = [surfaces](QString title, QString message, QString confirmLabel) {
        return surfaces ? showConfirmDialog(surfaces.data(), std::move(confirmLabel), std::move(message),
                                            std::move(title), true)
                        : notConfirmed();
    };
    seams.showMenu = [surfaces](QRectF anchor, QList<ChoiceMenuItem> entries, QString title) {
        if (!surfaces)
            return noChoice();
        // An empty title is passed as no title at all: "" becomes nullopt, while "Sort" stays
        // "Sort".
        return surfaces->showChoiceMenu(anchor, std::move(entries), std::nullopt,
                                        title.isEmpty() ? std::nullopt : std::optional<QString>(title));
    };
    // The navigator is obtained once, here, and the lambda keeps its own copy.
    seams.openItem = [navigator = navigator()](const QString &kind, const QString &id) { navigator.openItem(kind, id); };
    seams.back = navigator().backer(QStringLiteral("/tasks/today"));
    return new LookingBackHistoryModel(*m_providers, std::move(seams), page);
}

QObject *WindowContext::createMemoriesManageModel(QObject *page)
{
    const auto back = navigator().backer(QStringLiteral("/settings"));
    return new MemoriesManageModel(*m_providers, back, page);
}

} // namespace quellory
