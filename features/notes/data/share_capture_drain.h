#pragma once

// Captures shared to the application (text sent with "quellory --share") wait in the share inbox
// of the account they were captured for, and the drain turns them into notes: a new note each, or
// text appended to today's daily note. The service's answer decides whether a capture is done,
// dropped, held back for this run of the application or left for a later drain.

#include "platform/async/shared_future.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace quellory {

class ApiError;
class EntityCache;
class ProviderContainer;
struct Note;

enum class ShareTarget { newNote, todaysNote };
// "new_note", "todays_note"; and back (none for another text).
QString shareTargetWireName(ShareTarget target);
std::optional<ShareTarget> shareTargetFromWireName(const QString &name);

struct ShareCapture {
    QString id; // also the note's id and the idempotency key of an append
    QString userId;
    ShareTarget target = ShareTarget::newNote;
    QString title;
    QString text;
    friend bool operator==(const ShareCapture &, const ShareCapture &) = default;
};

enum class ShareDrainOutcome { saved, dropped, held, later };

// The waiting captures, oldest first.
class ShareInbox {
public:
    virtual ~ShareInbox() = default;
    virtual QCoro::Task<std::vector<ShareCapture>> waiting() = 0;
    virtual QCoro::Task<> add(ShareCapture capture) = 0;
    virtual QCoro::Task<> remove(QString id) = 0;
};

// The share inbox in the user's local store ("share_inbox"); empty without a store.
class StoreShareInbox final : public ShareInbox {
public:
    explicit StoreShareInbox(QPointer<EntityCache> cache);
    QCoro::Task<std::vector<ShareCapture>> waiting() override;
    QCoro::Task<> add(ShareCapture capture) override;
    QCoro::Task<> remove(QString id) override;

private:
    QPointer<EntityCache> m_cache;
};

// Over the store of collectionReadContextProvider.
extern const Provider<std::shared_ptr<ShareInbox>> shareInboxProvider;

// For a 409: the text under "conflict" of the answer; none otherwise.
std::optional<QString> conflictCodeOf(const ApiError &error);
// By the status of the answer: 403 holds; a 409 "id_taken" of a new note was an earlier attempt that
// did save; 401, 408, 429, other 409s, 5xx and no answer at all wait for a later drain; any other
// 4xx drops the capture.
ShareDrainOutcome classifyShareDrainError(const ShareCapture &capture, const ApiError &error);

// Appends the capture's text, as Markdown paragraphs, to today's daily note on the service, keyed
// by the capture's id. Failures are ApiError.
QCoro::Task<> appendCaptureToToday(ProviderContainer *container, ShareCapture capture);

class ShareCaptureDrain final : public Notifier<std::monostate> {
public:
    std::monostate build(Ref &ref) override;

    // Drains the inbox; asked while a drain runs, that drain runs once more after it and this
    // answers the running one. Never fails.
    QCoro::Task<> drain();
    const std::set<QString> &heldIds() const { return m_held; }

private:
    static QCoro::Task<> run(ShareCaptureDrain *self, ProviderAliveToken alive);
    QCoro::Task<> drainOnce();
    QCoro::Task<ShareDrainOutcome> saveCapture(ShareCapture capture);

    std::optional<SharedFuture<>> m_inFlight;
    bool m_rerun = false;
    std::set<QString> m_held;
};

extern const NotifierProvider<ShareCaptureDrain> shareCaptureDrainProvider;

// Takes a capture sent to the running application: into the signed-in user's inbox, then a drain.
// False when nobody is signed in.
QCoro::Task<bool> receiveSharedText(ProviderContainer *container, QString text, bool toToday);

} // namespace quellory
