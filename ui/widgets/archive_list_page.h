#pragma once

// The one layout behind every archived page of the settings (goals, habits, notes, organizations
// and the others) and the trash: a header with a count, rows with restore and delete, a loading
// skeleton and an empty state. Each page supplies its texts, icons, rows and actions.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>

namespace quellory {

inline constexpr auto kArchiveBackLocation = "/settings";
inline constexpr auto kArchiveRestoredToastDuration = std::chrono::seconds(4);
inline constexpr int kArchiveSkeletonRows = 5;

// "1 item", otherwise n + " items" (0 included).
QString archiveItemCountText(int count);

class ArchiveListPageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText WRITE setEmptyText NOTIFY changed)
    Q_PROPERTY(QString emptyIcon READ emptyIcon WRITE setEmptyIcon NOTIFY changed)
    Q_PROPERTY(int itemCount READ itemCount WRITE setItemCount NOTIFY changed)
    Q_PROPERTY(bool loading READ loading WRITE setLoading NOTIFY changed)
    // The header's count, left out (empty) while loading.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(Content content READ content NOTIFY changed)
    // The skeleton's accessible label: the title in lower case.
    Q_PROPERTY(QString skeletonLabel READ skeletonLabel NOTIFY changed)
    Q_PROPERTY(QString backLocation READ backLocation CONSTANT)

public:
    enum class Content { Loading, Items, Empty };
    Q_ENUM(Content)

    explicit ArchiveListPageModel(QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString emptyText() const { return m_emptyText; }
    void setEmptyText(const QString &text);
    QString emptyIcon() const { return m_emptyIcon; }
    void setEmptyIcon(const QString &icon);
    int itemCount() const { return m_itemCount; }
    void setItemCount(int count);
    bool loading() const { return m_loading; }
    void setLoading(bool loading);

    QString subtitle() const;
    Content content() const;
    QString skeletonLabel() const { return m_title.toLower(); }
    QString backLocation() const { return QString::fromLatin1(kArchiveBackLocation); }

signals:
    void changed();

private:
    template <typename T> void assign(T &field, const T &value);

    QString m_title;
    QString m_emptyText;
    QString m_emptyIcon;
    int m_itemCount = 0;
    bool m_loading = false;
};

// What an archived row does with its restore and delete buttons, given by the page that lists it.
struct ArchiveItemActions {
    std::function<QCoro::Task<>()> restore;
    std::function<QCoro::Task<>()> remove;
    // The destructive confirmation: confirm label, message, title; true when confirmed.
    std::function<QCoro::Task<bool>(QString confirmLabel, QString message, QString title)> confirm;
    std::function<void(QString message, std::chrono::milliseconds duration)> showSuccessToast;
    std::function<void(std::exception_ptr failure)> showErrorToastFor;
};

// One archived row. The row's view owns it: once the view is gone, a restore or delete that
// finishes later shows nothing.
class ArchiveItemRowController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString restoreIcon READ restoreIcon CONSTANT)
    Q_PROPERTY(QString restoreLabel READ restoreLabel CONSTANT)

public:
    struct Texts {
        QString title;
        QString subtitle;
        QString restoreIcon;
        QString restoreLabel;         // "Unarchive", "Restore"
        QString deleteConfirmTitle;   // empty: delete without asking
        QString deleteConfirmMessage; // empty: "This cannot be undone."
    };

    ArchiveItemRowController(Texts texts, ArchiveItemActions actions, QObject *parent = nullptr);

    QString title() const { return m_texts.title; }
    QString subtitle() const { return m_texts.subtitle; }
    QString restoreIcon() const { return m_texts.restoreIcon; }
    QString restoreLabel() const { return m_texts.restoreLabel; }

    Q_INVOKABLE void restore();
    Q_INVOKABLE void remove();

    // The same, awaitable (tests, and pages that chain work after them).
    QCoro::Task<> restoreNow();
    QCoro::Task<> removeNow();

private:
    void fail(std::exception_ptr failure);

    Texts m_texts;
    ArchiveItemActions m_actions;
};

} // namespace quellory
