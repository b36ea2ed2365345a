// Writes a heavy account into a stand-in service database, for `scripts/run --data-dir DIR` (the
// database is DIR/stand-in-service.sqlite) and for benchmarks. Run it while no service holds the
// database.
//
// Usage: quellory-heavy-account --database FILE [--email E] [--password P] [--divide N] [--seed S]
//                               [--today YYYY-MM-DD]
// Dates are counted from --today (by default the day it runs): the same seed and today give the
// same account.
#include "tools/stand-in-service/heavy_account.h"
#include "tools/stand-in-service/preference_routes.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <cstdio>

using namespace quellory;

// Runs in two stages. The options are checked first and the database is opened only once they
// pass, so a usage error found here (exit code 2) leaves the file untouched. A std::exception
// thrown while the account is being written ends in exit code 1 with its text on stderr.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a heavy account into a stand-in service database."));
    parser.addHelpOption();
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("The service's SQLite file."), QStringLiteral("path"));
    const QCommandLineOption email(QStringLiteral("email"), QStringLiteral("The account's address."),
                                   QStringLiteral("address"), QStringLiteral("heavy@example.com"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("The account's password."),
                                      QStringLiteral("text"), QStringLiteral("correct horse battery"));
    const QCommandLineOption divide(QStringLiteral("divide"), QStringLiteral("Divide every count by N."),
                                    QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("The generator's seed."),
                                  QStringLiteral("number"), QStringLiteral("1"));
    // The default is the current day as ISO text, so a given day and the default go through the
    // same parse below.
    const QCommandLineOption today(QStringLiteral("today"),
                                   QStringLiteral("The day the account's dates are counted from."),
                                   QStringLiteral("date"), QDate::currentDate().toString(Qt::ISODate));
    parser.addOptions({database, email, password, divide, seed, today});
    // Reads the arguments from the application object. For --help or an unknown option it ends the
    // program itself, so nothing after this line runs.
    parser.process(app);
    if (!parser.isSet(database)) {
        std::fprintf(stderr, "quellory-heavy-account: --database is needed\n");
        return 2;
    }
    // Text of the right shape can still name no real day: 30 February gives an invalid QDate and
    // is turned away here.
    const QDate todayDate = QDate::fromString(parser.value(today), Qt::ISODate);
    if (!todayDate.isValid()) {
        std::fprintf(stderr, "quellory-heavy-account: --today takes a date as YYYY-MM-DD\n");
        return 2;
    }
    try {
        QElapsedTimer timer;
        // Started before the service is opened, so the time printed at the end covers opening the
        // database and registering the user as well as filling the account.
        timer.start();
        StandInService service(parser.value(database));
        // Registration has to come first: the preferences and the generated rows below both need
        // the user id from its answer. The issued tokens themselves are not used.
        const IssuedTokens account = service.accounts().registerUser(
            parser.value(email), parser.value(password), QStringLiteral("Heavy"), QStringLiteral("UTC"));
        const QString userId = QString::fromStdString(account.user.at("id").get<std::string>());
        // A returning user: past the welcome.
        service.preferences().setDocument(userId, {{"sidebar_config", {{"onboarding_completed", true}}}});
        const HeavyAccountRows rows =
            fillHeavyAccount(service, userId, HeavyAccountSize{}.dividedBy(parser.value(divide).toInt()),
                             parser.value(seed).toUInt(), todayDate);
        // Pads the name to 28 columns and right-aligns the count in 7, so the counts line up under
        // each other.
        for (const auto &[collection, count] : rows)
            std::printf("%-28s %7d\n", qPrintable(collection), count);
        std::printf("written in %.1f s for %s\n", double(timer.elapsed()) / 1000.0,
                    qPrintable(parser.value(email)));
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "quellory-heavy-account: %s\n", error.what());
        return 1;
    }
}
