/*
 * Shows the tray through one QSystemTrayIcon, created on demand by icon(), and one QMenu, rebuilt
 * by each setContextMenu call. Qt signals are turned into TrayIconEvent values and item ids, then
 * passed to the listener that the icon and the menu actions share through m_listener. A missing
 * tray or an unusable image is thrown to the caller.
 */
#include "app/desktop/tray/qt_tray_host.h"

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

#include <stdexcept>

namespace quellory {

namespace {

TrayIconEvent iconEventFor(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return TrayIconEvent::leftMouseUp;
    case QSystemTrayIcon::Context:
        return TrayIconEvent::rightMouseDown;
    default:
        return TrayIconEvent::other;
    }
}

} // namespace

// A relative path that is not compiled in is looked up from the process's working directory.
QString trayIconFile(const QString &assetPath)
{
    const QString compiledIn = QStringLiteral(":/quellory/tray/") + assetPath;
    if (QFile::exists(compiledIn))
        return compiledIn;
    return QFile::exists(assetPath) ? assetPath : QString();
}

QtTrayHost::QtTrayHost() : m_listener(std::make_shared<TrayEventListener>()) {}

// Defined here because the header only forward-declares QMenu and QSystemTrayIcon, and unique_ptr
// needs the complete types to delete them.
QtTrayHost::~QtTrayHost() = default;

bool QtTrayHost::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

// Assigns into the shared object instead of replacing the pointer, so signal handlers connected
// earlier see the new callbacks at once.
void QtTrayHost::setEventListener(TrayEventListener listener)
{
    *m_listener = std::move(listener);
}

QSystemTrayIcon &QtTrayHost::icon()
{
    if (!m_icon) {
        if (!isAvailable())
            throw std::runtime_error("no system tray on this desktop");
        m_icon = std::make_unique<QSystemTrayIcon>();
        // The menu is popped up by the service, so the icon gets none of its own and reports
        // every click.
        QObject::connect(m_icon.get(), &QSystemTrayIcon::activated,
                         [listener = m_listener](QSystemTrayIcon::ActivationReason reason) {
                             if (listener->onIconEvent)
                                 listener->onIconEvent(iconEventFor(reason));
                         });
    }
    return *m_icon;
}

void QtTrayHost::setIcon(const QString &assetPath)
{
    // The file and image are checked before icon() is called, so a bad path neither creates an
    // icon nor changes the one on show.
    const QString file = trayIconFile(assetPath);
    if (file.isEmpty())
        throw std::runtime_error("no icon file at " + assetPath.toStdString());
    const QIcon image(file);
    if (image.isNull())
        throw std::runtime_error("unreadable icon " + assetPath.toStdString());
    QSystemTrayIcon &trayIcon = icon();
    trayIcon.setIcon(image);
    trayIcon.show();
}

void QtTrayHost::setToolTip(const QString &text)
{
    icon().setToolTip(text);
}

std::vector<TrayMenuEntry> QtTrayHost::setContextMenu(const std::vector<TrayMenuItem> &items)
{
    auto menu = std::make_unique<QMenu>();
    std::vector<TrayMenuEntry> entries;
    int nextId = 1;
    for (const TrayMenuItem &item : items) {
        // Separators use up ids too: an item, a separator and an item get 1, 2 and 3.
        const int id = nextId++;
        QAction *action =
            item.type == TrayMenuItemType::separator ? menu->addSeparator() : menu->addAction(item.label);
        action->setEnabled(item.enabled());
        QObject::connect(action, &QAction::triggered, [listener = m_listener, id] {
            if (listener->onMenuItemClicked)
                listener->onMenuItemClicked(id);
        });
        entries.push_back({id, item});
    }
    // The old menu is deleted only here, so an exception while building leaves it in place.
    m_menu = std::move(menu);
    return entries;
}

void QtTrayHost::popUpContextMenu()
{
    if (m_menu)
        m_menu->popup(QCursor::pos());
}

void QtTrayHost::destroy()
{
    if (m_icon)
        m_icon->hide();
    m_icon.reset();
    m_menu.reset();
}

} // namespace quellory
