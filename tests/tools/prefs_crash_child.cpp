// Writes preferences in an endless loop for the crash test, which kills it with SIGKILL at random moments.
// Usage: prefs_crash_child DATA_DIR SEED
// After every save has returned it prints "saved KEY KIND VALUE" and flushes, so every printed line is a
// promise that the value is on disk.
#include <sys/prctl.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "engine/core/Log.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/tools/prefs_crash_ops.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: prefs_crash_child DATA_DIR SEED\n");
        return 2;
    }
    // Never outlive the test that started us.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    try {
        auto folder = engine::DataFolder::Open(argv[1]);
        auto store = engine::PrefsStore::Open(folder.File(engine::PrefsStore::kFileName));
        prefs_crash::Ops ops(std::strtoull(argv[2], nullptr, 10));
        // Bounded so a forgotten child stops by itself.
        for (int i = 0; i < 1000000; ++i) {
            auto op = ops.Next();
            store->Set(op.key, op.value);
            std::string line = prefs_crash::SavedLine(op) + "\n";
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "prefs_crash_child: %s\n", e.what());
        return 1;
    }
    return 0;
}
