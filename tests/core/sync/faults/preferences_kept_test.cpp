// Two main windows of one user change the account's preferences while the service meets every kind
// of fault and restarts once, and the windows go offline now and then: settings of the document's
// top level and entries of its sidebar configuration (merged one level deep by the service), each
// key written by one window only. After both settle, the service's document holds, for every key, the
// last value its window showed as saved or queued, or a later value it reported failed.
#include "tests/core/sync/faults/fault_run.h"

#include "features/preferences/public/server_preferences.h"
#include "tools/stand-in-service/preference_routes.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace quellory::testing {
namespace {

constexpr int kKeysPerWindow = 4;

class PreferencesKept : public FaultRunFixture {
protected:
    // One key of the document: at its top level or inside "sidebar_config".
    struct Key {
        int window = 0;
        bool inSidebar = false;
        std::string name;
        Json kept;                 // the last value the window showed as saved or queued (null: none)
        std::vector<Json> refused; // later values reported failed: they may have reached the service
    };

    void makeKeys()
    {
        for (int w : {0, 1}) {
            for (int n = 0; n < kKeysPerWindow; ++n)
                keys.push_back({.window = w, .inSidebar = n % 2 == 1, .name = "run_w" + std::to_string(w) + "_" + std::to_string(n)});
        }
    }

    void write(int w, int step)
    {
        std::vector<Key *> own;
        for (Key &key : keys) {
            if (key.window == w)
                own.push_back(&key);
        }
        Key &key = *own[std::size_t(roll(int(own.size())))];
        const Json value = key.inSidebar ? Json(step % 2 == 0) : Json("value " + std::to_string(step));
        Json patch = Json::object();
        if (key.inSidebar)
            patch["sidebar_config"] = Json{{key.name, value}};
        else
            patch[key.name] = value;
        const auto failure = attempt(windows[w]->container().notifier(serverPreferencesProvider).putPatch(patch));
        log << elapsed.elapsed() << "ms w" << w << ' ' << patch.dump()
            << (failure ? " refused: " + describe(failure) : " kept") << '\n';
        if (failure) {
            key.refused.push_back(value);
            return;
        }
        key.kept = value;
        key.refused.clear();
        ++kept;
    }

    void verify()
    {
        const QString userId = *windows[0]->cache->userId();
        const Json document = service.preferences().document(userId);
        for (const Key &key : keys) {
            if (key.kept.is_null() && key.refused.empty())
                continue;
            const Json *holder = key.inSidebar ? (document.contains("sidebar_config") ? &document["sidebar_config"] : nullptr)
                                               : &document;
            const Json served = holder && holder->contains(key.name) ? (*holder)[key.name] : Json();
            const bool asKept = served == key.kept;
            const bool asRefused = std::ranges::find(key.refused, served) != key.refused.end();
            EXPECT_TRUE(asKept || asRefused) << "w" << key.window << ' ' << key.name << ": served " << served.dump()
                                             << ", kept " << key.kept.dump() << '\n'
                                             << document.dump();
        }
    }

    void run()
    {
        for (int w : {0, 1})
            openWindow(w);
        signInBoth(QStringLiteral("prefs%1@example.com").arg(GetParam()));
        if (HasFatalFailure())
            return;
        // The windows read the document once, as the settings screens do when they open.
        for (int w : {0, 1})
            runToEnd(windows[w]->container().notifier(serverPreferencesProvider).refetch());
        makeKeys();
        const int steps = stepsOf(40);
        for (int step = 0; step < steps; ++step) {
            const int w = roll(2);
            disturb(w, step, steps);
            write(w, step);
            if (roll(4) == 0)
                syncOnce(w);
        }
        ASSERT_TRUE(settle()) << "the outboxes drain once the faults stop";
        verify();
        EXPECT_GE(kept, kLeastKeptWrites) << "too few kept writes to prove anything";
        checkTheFaultsWereMet();
    }

    std::vector<Key> keys;
    int kept = 0;
};

TEST_P(PreferencesKept, everyKeptPreferenceSurvivesTheFaults)
{
    faultMethods = {QString(), QStringLiteral("PUT"), QStringLiteral("GET")};
    run();
    std::cerr << "seed " << GetParam() << ": preference writes kept " << kept << "; failures reported "
              << failures[0].size() + failures[1].size() << "; faults hit:" << faultCounts() << "; restarts "
              << restarts << '\n';
    reportTheRun();
    for (int w : {1, 0})
        windows[w].reset();
}

INSTANTIATE_TEST_SUITE_P(Seeds, PreferencesKept, ::testing::Values(11u, 23u, 37u));

} // namespace
} // namespace quellory::testing
