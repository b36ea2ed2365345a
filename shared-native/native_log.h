#pragma once

#include <QString>

#include <functional>

namespace quellory {

// Where the native session code writes its tagged lines ("[SharedConfig] ", "[SharedAuthManager] ",
// "[QuelloryAPI] "). Standard output unless a sink is installed; tests install one to read them.
class NativeLog {
public:
    using Sink = std::function<void(const QString &line)>;

    static void write(const QString &line);
    // An empty sink restores standard output.
    static void setSink(Sink sink);
};

} // namespace quellory
