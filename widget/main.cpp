// quellory-widget: today's tasks in a small frameless window on the desktop, from the session the
// application shares, with a round button per task that completes it.
#include "widget/today_layout.h"
#include "widget/today_window.h"
#include "widget/widget_host.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QScreen>

using namespace quellory;

int main(int argc, char **argv)
{
    // Has to come before the parser, the window and the screen lookup, which all rely on the
    // application object. It also takes Qt's own options out of the arguments, so the parser does
    // not meet them as unknown.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quellory-widget"));
    QApplication::setApplicationVersion(QStringLiteral(QUELLORY_VERSION));
    // The program ends with its window (closed by the window manager or the session).
    QApplication::setQuitOnLastWindowClosed(true);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Today's tasks from Quellory, on the desktop."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption sizeOption(
        QStringLiteral("size"), QStringLiteral("small (170x170), medium (364x170) or large (364x382)."),
        QStringLiteral("size"), QStringLiteral("medium"));
    const QCommandLineOption themeOption(QStringLiteral("theme"), QStringLiteral("light or dark."),
                                         QStringLiteral("theme"), QStringLiteral("light"));
    const QCommandLineOption positionOption(QStringLiteral("position"),
                                            QStringLiteral("Top left corner, X,Y."), QStringLiteral("x,y"));
    const QCommandLineOption appOption(QStringLiteral("app"),
                                       QStringLiteral("The application to start when none runs."),
                                       QStringLiteral("program"));
    parser.addOptions({sizeOption, themeOption, positionOption, appOption});
    // process() ends the program itself for --help, --version and unknown options, so the code
    // below runs only with arguments that parsed.
    parser.process(app);

    // A missing --size yields the option's default, medium, so only a wrong word gets to the error
    // branch. It exits with 2 before any window is built.
    const auto family = widgetFamilyNamed(parser.value(sizeOption));
    if (!family) {
        qCritical("quellory-widget: --size is small, medium or large");
        return 2;
    }
    // Every value other than the exact word "dark" selects the light colours.
    const auto colours =
        parser.value(themeOption) == QLatin1String("dark") ? WidgetColours::dark() : WidgetColours::light();

    // Declared before the host, so it is destroyed after it: locals go in reverse order.
    TodayWindow window(*family, colours);
    WidgetHost::Options options;
    options.appProgram = parser.value(appOption);
    // An explicit --app wins and skips the search. If neither candidate is executable, appProgram
    // stays empty.
    if (options.appProgram.isEmpty()) {
        // Installed beside the application; in a build tree the application is under shell/.
        const auto dir = QApplication::applicationDirPath();
        for (const auto &candidate :
             {dir + QStringLiteral("/quellory"), dir + QStringLiteral("/../shell/quellory")})
            if (QFileInfo(candidate).isExecutable()) {
                // The canonical path resolves the ".." of the build tree candidate and any
                // symbolic link.
                options.appProgram = QFileInfo(candidate).canonicalFilePath();
                break;
            }
    }
    WidgetHost host(window, options);
    host.listen();

    if (parser.isSet(positionOption)) {
        const auto parts = parser.value(positionOption).split(QLatin1Char(','));
        if (parts.size() == 2)
            window.move(parts[0].toInt(), parts[1].toInt());
    } else if (const auto *screen = QApplication::primaryScreen()) {
        // The available geometry leaves out panels and taskbars. QRect::right() is left + width -
        // 1, so on a free area 1920 wide starting at 0, a window 364 wide lands at x = 1919 - 364
        // - 24 = 1531. The window needs its final width by this point.
        const auto area = screen->availableGeometry();
        window.move(area.right() - window.width() - 24, area.top() + 24);
    }
    window.show();
    host.start();
    return QApplication::exec();
}
