#pragma once

// The create-organisation dialog's state: the name, the optional website, colour and icon, and the
// create running. Submitting sends the trimmed fields through the organisation mutations, announces
// "Added <name>" with a View action and finishes with the organisation; a failure shows the error
// and keeps what was typed.

#include "core/model/people_links.h"
#include "platform/providers/providers.h"
#include "ui/surfaces/surfaces.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <optional>

namespace quellory {

class CreateOrganizationForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString website READ website WRITE setWebsite NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
    Q_PROPERTY(bool colorChosen READ colorChosen NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    // The chosen icon's glyph, the "Business" glyph while none is chosen.
    Q_PROPERTY(QString iconGlyph READ iconGlyph NOTIFY changed)
    Q_PROPERTY(QColor confirmColor READ confirmColor CONSTANT)

public:
    static constexpr int nameLimit = 200;
    static constexpr int websiteLimit = 255;

    using ShowMenu = std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, QList<ChoiceMenuItem> entries,
                                                                       std::optional<QString> selected)>;

    CreateOrganizationForm(ProviderContainer &container, std::function<bool()> shown,
                           std::function<void(const QString &)> push, ShowMenu showMenu, QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString website() const { return m_website; }
    void setWebsite(const QString &website);
    bool busy() const { return m_busy; }
    bool canSubmit() const { return !m_busy && !m_name.trimmed().isEmpty(); }
    bool colorChosen() const { return m_color.has_value(); }
    QColor color() const { return m_color.value_or(QColor()); }
    QString iconGlyph() const;
    static QColor confirmColor() { return QColor(0xB0, 0x43, 0x2A); }
    Q_INVOKABLE QString glyph(const QString &name) const;

    // "Choose color" and "Choose icon" at the button's rectangle in window coordinates.
    Q_INVOKABLE void chooseColor(double x, double y, double width, double height);
    Q_INVOKABLE void chooseIcon(double x, double y, double width, double height);
    Q_INVOKABLE void submit();
    Q_INVOKABLE void cancel();

    const std::optional<Organization> &created() const { return m_created; }
    bool stillShown() const { return !m_shown || m_shown(); }
    // Done with the create: closes with a created organisation, else edits again.
    void settle(std::optional<Organization> created);
    // The request the dialog sends for its fields now.
    CreateOrganizationRequest request() const;

signals:
    void changed();
    void finished();

private:
    static QCoro::Task<> runChooseColor(QPointer<CreateOrganizationForm> self, QRectF anchor);
    static QCoro::Task<> runChooseIcon(QPointer<CreateOrganizationForm> self, QRectF anchor);

    ProviderContainer &m_container;
    std::function<bool()> m_shown;
    std::function<void(const QString &)> m_push;
    ShowMenu m_showMenu;
    QString m_name;
    QString m_website;
    std::optional<QColor> m_color;
    std::optional<int> m_iconCodePoint;
    bool m_busy = false;
    std::optional<Organization> m_created;
};

} // namespace quellory
