#pragma once

// The card that asks the user to allow what the assistant wants to change: title, the tool's action,
// the digest of a single call's arguments, the calls grouped by tool, the countdown to the request's
// deadline and the four answers. Built from the reply's pending approval; AssistantPanel.qml lays
// it out.

#include "features/chat/assistant/chat_stream_notifier.h"
#include "features/chat/tools/approval_prompt.h"
#include "platform/async/scheduler.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class ApprovalPromptModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The single call's action ("Update task"); empty for several calls.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString digest READ digest NOTIFY changed)
    Q_PROPERTY(QString countdown READ countdown NOTIFY changed)
    // 30 s or less left.
    Q_PROPERTY(bool urgent READ urgent NOTIFY changed)
    Q_PROPERTY(bool responding READ responding NOTIFY changed)
    // Not answered yet and still in time: the answers are enabled.
    Q_PROPERTY(bool answerable READ answerable NOTIFY changed)
    Q_PROPERTY(QString scopeNote READ scopeNote NOTIFY changed)
    // "Waiting for you: " or "Out of time: " and the title.
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY changed)
    // For several calls: maps of "text" and "header" (a group's heading).
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    // "Show all 7" or "Show fewer" when the list folds; empty otherwise.
    Q_PROPERTY(QString moreLabel READ moreLabel NOTIFY changed)

public:
    using Respond = std::function<void(const QString &approvalId, bool approved, std::optional<QString> remember)>;

    // `loadedTitle` names the item a call acts on by its identifier.
    ApprovalPromptModel(Scheduler &scheduler, Respond respond, LoadedItemTitle loadedTitle = {},
                        QObject *parent = nullptr);

    // The reply's pending approval, or none once it went.
    void setApproval(const std::optional<PendingToolApproval> &approval);

    bool shown() const { return m_approval.has_value(); }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QString digest() const { return m_digest; }
    QString countdown() const;
    bool urgent() const;
    bool responding() const { return m_approval && m_approval->isResponding; }
    bool answerable() const { return m_approval && !m_approval->isResponding && !timeIsUp(); }
    QString scopeNote() const { return m_scopeNote; }
    QString accessibleLabel() const;
    QVariantList lines() const;
    QString moreLabel() const;

    Q_INVOKABLE void allow() { answer(true, std::nullopt); }
    Q_INVOKABLE void decline() { answer(false, std::nullopt); }
    Q_INVOKABLE void alwaysAllow() { answer(true, QStringLiteral("always_allow")); }
    Q_INVOKABLE void neverAllow() { answer(false, QStringLiteral("always_deny")); }
    Q_INVOKABLE void toggleMore();

signals:
    void changed();

private:
    std::chrono::milliseconds remaining() const;
    bool timeIsUp() const { return m_expired || remaining().count() <= 0; }
    void answer(bool approved, std::optional<QString> remember);
    void tick();

    Scheduler &m_scheduler;
    Respond m_respond;
    LoadedItemTitle m_loadedTitle;
    std::optional<PendingToolApproval> m_approval;
    QString m_title;
    QString m_subtitle;
    QString m_digest;
    QString m_scopeNote;
    // Each call's line under its group, with the groups' headings.
    struct Line {
        QString text;
        bool header = false;
        bool labelled = false;
    };
    std::vector<Line> m_lines;
    int m_labelled = 0;
    bool m_expanded = false;
    bool m_expired = false;
    Timer m_ticker;
};

// The title of the task, note, project or goal with that identifier in the lists already loaded, in
// that order; nothing is fetched.
std::optional<QString> loadedItemTitle(ProviderContainer &providers, const QString &id);

// The prompt of the window's reply: its answers go to the reply through chatStreamProvider.
std::unique_ptr<ApprovalPromptModel> makeReplyApprovalPrompt(ProviderContainer &providers);

} // namespace quellory
