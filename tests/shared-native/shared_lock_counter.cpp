// Adds `count` to the number in "<directory>/counter", one locked read-modify-write at a time.
// Started twice at once by the tests to show that the session lock serialises processes.
#include "shared-native/shared_session_store.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: shared_lock_counter <directory> <count>\n");
        return 2;
    }
    const quellory::SharedSessionStore store(QString::fromLocal8Bit(argv[1]));
    const int count = QByteArray(argv[2]).toInt();
    const auto counterPath = store.directory() + QStringLiteral("/counter");
    try {
        for (int i = 0; i < count; ++i) {
            store.withLock([&] {
                QFile file(counterPath);
                const qint64 value =
                    file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
                file.close();
                quellory::SharedSessionStore::write(counterPath, QByteArray::number(value + 1));
            });
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
