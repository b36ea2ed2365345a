#pragma once

// The account page ("/profile"): who is signed in, the display-name editor, the picture, the
// e-mail row and its banner, the way to the sessions page and the sign-out. It follows the auth
// state; its only own state is the editor's.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class ProviderContainer;
class VerificationResender;

// What the window lends the page.
struct ProfileScreenSeams {
    std::function<void(const QString &route)> push;
    std::function<void(const QString &route)> go;
    // The sign-out with its question and the unsynced-work warning.
    std::function<void()> confirmSignOut;
    std::function<void(std::exception_ptr)> showErrorToastFor;
    std::function<void(QString)> showToast;
    // The "Profile photo" dialog over the current address: the text to send (empty removes the
    // picture), none when cancelled.
    std::function<QCoro::Task<std::optional<QString>>(QString current)> askAvatarAddress;
    // The change-of-e-mail dialog; none while the window has none.
    std::function<void()> changeEmail;
};

class ProfileScreenModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString displayName READ displayName NOTIFY userChanged)
    Q_PROPERTY(QString email READ email NOTIFY userChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY userChanged)
    Q_PROPERTY(QString avatarSource READ avatarSource NOTIFY userChanged)
    Q_PROPERTY(QString memberSince READ memberSince NOTIFY userChanged)
    // "verify", "pending" or empty.
    Q_PROPERTY(QString banner READ banner NOTIFY userChanged)
    Q_PROPERTY(QString pendingBannerText READ pendingBannerText NOTIFY userChanged)
    Q_PROPERTY(bool canChangeEmail READ canChangeEmail CONSTANT)
    Q_PROPERTY(bool editing READ editing NOTIFY editorChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY editorChanged)
    Q_PROPERTY(QString nameText READ nameText WRITE setNameText NOTIFY editorChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY editorChanged)
    // The verify card's "Resend".
    Q_PROPERTY(quellory::VerificationResender *verification READ verification CONSTANT)
    Q_MOC_INCLUDE("features/account/public/verification_resender.h")

public:
    ProfileScreenModel(ProviderContainer &providers, ProfileScreenSeams seams, QObject *parent = nullptr);
    ~ProfileScreenModel() override;

    QString displayName() const;
    QString email() const;
    QString initials() const;
    QString avatarSource() const;
    QString memberSince() const;
    QString banner() const;
    QString pendingBannerText() const;
    bool canChangeEmail() const { return bool(m_seams.changeEmail); }
    bool editing() const { return m_editing; }
    bool saving() const { return m_saving; }
    const QString &nameText() const { return m_nameText; }
    void setNameText(const QString &text);
    const QString &nameError() const { return m_nameError; }
    VerificationResender *verification() const { return m_verification; }

    Q_INVOKABLE void startEditing();
    // Enter or "Save": checks the name and sends it when it changed.
    Q_INVOKABLE void saveName();
    Q_INVOKABLE void cancelEditing();
    // Escape: cancels unless a save is in flight.
    Q_INVOKABLE void escapeEditing();
    Q_INVOKABLE void editAvatar();
    Q_INVOKABLE void changeEmail();
    Q_INVOKABLE void openSessions();
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void back();

signals:
    void userChanged();
    void editorChanged();

private:
    QCoro::Task<> runSave(QString name);
    QCoro::Task<> runAvatar();
    QString currentDisplayName() const;

    ProviderContainer &m_providers;
    ProfileScreenSeams m_seams;
    std::shared_ptr<void> m_watch;
    bool m_editing = false;
    bool m_saving = false;
    VerificationResender *m_verification;
    QString m_nameText;
    QString m_nameError;
};

} // namespace quellory
