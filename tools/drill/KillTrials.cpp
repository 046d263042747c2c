/*
 * Starts the game as a child process, kills it after a random delay, and checks that the save
 * still opens, passes SQLite's integrity check and holds at least the coins the log had
 * acknowledged. The save carries over from trial to trial while the log is made afresh, so each
 * trial also tests what earlier ones wrote. Run gives a process exit code: 0 for success, 1
 * otherwise.
 */
#include "tools/drill/KillTrials.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

namespace parapet {

namespace {

// Must match the text BattleDrill logs. It is an array, so sizeof less one gives its length, 13.
constexpr char kAck[] = "Coins saved: ";

}  // namespace

// The paths are built from the member, as the parameter has been moved from by then. Members are
// initialised in the order they are declared, so folder has to be declared before both.
KillTrials::KillTrials(std::string program_, std::string folder_, unsigned seed_, int maxKillMs_)
    : program(std::move(program_)),
      folder(std::move(folder_)),
      savePath(folder + "/progress.db"),
      logPath(folder + "/trial.log"),
      seed(seed_),
      maxKillMs(maxKillMs_) {}

int KillTrials::Run(int count) {
    // A fixed seed repeats the same series of delays, though where in the game each kill lands
    // still depends on the machine.
    std::mt19937 rng(seed);
    // From at once (the save being made) to well into a battle's kills.
    std::uniform_int_distribution<int> killAfter(0, maxKillMs);
    int failed = 0;
    for (int i = 1; i <= count; ++i)
        if (!Trial(i, killAfter(rng))) ++failed;
    std::printf(
        "kill trials: %d run, %d failed; %d killed after an acknowledged write; "
        "coins acknowledged up to %d\n",
        count, failed, acknowledgedTrials, highestAcknowledged);
    // Passing every trial is not enough: if no kill came after an acknowledged write, there was no
    // promise to check.
    if (failed == 0 && acknowledgedTrials == 0) {
        std::printf("kill trials: no coin write was acknowledged: the trials prove nothing\n");
        return 1;
    }
    return failed == 0 ? 0 : 1;
}

bool KillTrials::Trial(int index, int killAfterMs) {
    // Otherwise an acknowledgement from the previous trial could be read as this one's.
    std::filesystem::remove(logPath);
    // Each trial plays a different but repeatable battle: seed 7 gives trial 3 the seed 10.
    const std::string seedText = std::to_string(seed + static_cast<unsigned>(index));
    std::vector<std::string> args = {program, "battle", "--trial", "--save", savePath,
                                     "--log", logPath,  "--seed",  seedText};
    std::vector<char*> argv;
    // These point into the strings of args, which must stay unchanged until execv has used them.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);  // or the copy's buffer would print it again
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("kill trials: fork");
        return false;
    }
    if (pid == 0) {
        // The game's own output is not the trial's.
        if (std::freopen("/dev/null", "w", stdout) && std::freopen("/dev/null", "w", stderr))
            execv(argv[0], argv.data());
        // Reached only if the redirection or execv fails. _exit skips the exit handlers and stream
        // buffers copied from the parent, and the parent reports the child as having ended early.
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
    int status = 0;
    // With WNOHANG the call returns 0 at once while the child still runs, and its pid if it has
    // already ended.
    const bool endedBefore = waitpid(pid, &status, WNOHANG) == pid;
    if (!endedBefore) {
        kill(pid, SIGKILL);
        // Waits until the child is really gone, so the log and the save are read after its last
        // write, and leaves no zombie behind.
        waitpid(pid, &status, 0);
    }
    if (endedBefore) {
        std::printf("trial %d: the game ended by itself before the kill (exit %d)\n", index,
                    WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return false;
    }
    const int acknowledged = LastAcknowledged();
    if (acknowledged >= 0) {
        ++acknowledgedTrials;
        // Kept across trials because the save is shared: if trial 2 acknowledged 120 coins and
        // trial 3 none, the disk must still hold 120 after trial 3.
        highestAcknowledged = std::max(highestAcknowledged, acknowledged);
    }
    std::string integrity;
    int coins = -1;
    if (!CheckSave(integrity, coins)) {
        // Killed before the save was first made: nothing was acknowledged either.
        if (highestAcknowledged < 0 && !std::filesystem::exists(savePath)) return true;
        std::printf("trial %d (killed after %d ms): the save cannot be read\n", index, killAfterMs);
        return false;
    }
    if (integrity != "ok") {
        std::printf("trial %d (killed after %d ms): integrity check says %s\n", index, killAfterMs,
                    integrity.c_str());
        return false;
    }
    // More coins than acknowledged is fine, since the kill can fall between the write and its log
    // line. With 120 acknowledged, 130 on disk passes and 110 fails.
    if (coins < highestAcknowledged) {
        std::printf("trial %d (killed after %d ms): %d coins acknowledged, %d on disk\n", index,
                    killAfterMs, highestAcknowledged, coins);
        return false;
    }
    return true;
}

int KillTrials::LastAcknowledged() const {
    std::ifstream log(logPath);
    int last = -1;
    std::string line;
    while (std::getline(log, line)) {
        const size_t at = line.find(kAck);
        // Later lines replace earlier ones, so the newest count is returned, or -1 if there was
        // none.
        if (at != std::string::npos) last = std::atoi(line.c_str() + at + sizeof kAck - 1);
    }
    return last;
}

bool KillTrials::CheckSave(std::string& integrity, int& coins) const {
    if (!std::filesystem::exists(savePath)) return false;
    sqlite3* db = nullptr;
    // Read-write, so that a journal left by the kill is rolled back or its log replayed, as the
    // game's next start would.
    if (sqlite3_open_v2(savePath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    // Runs one statement and keeps the first column of its first row. No row at all also counts as
    // success and leaves the output untouched; an SQL error does not.
    auto text = [db](const char* sql, std::string& out) {
        sqlite3_stmt* statement = nullptr;
        bool ok = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK;
        int code = ok ? sqlite3_step(statement) : SQLITE_ERROR;
        if (code == SQLITE_ROW) {
            const unsigned char* value = sqlite3_column_text(statement, 0);
            // Copied now, because finalizing the statement frees the text.
            out = value ? reinterpret_cast<const char*>(value) : "";
        }
        sqlite3_finalize(statement);
        return code == SQLITE_ROW || code == SQLITE_DONE;
    };
    std::string value;
    bool ok = text("PRAGMA integrity_check", integrity);
    // No table yet: killed while the save was being made, before anything was acknowledged.
    coins = -1;
    // A missing coin row or an empty value leaves -1, which is below any acknowledged count.
    if (ok && text("SELECT value FROM kv WHERE key = 'Coins'", value) && !value.empty())
        coins = std::atoi(value.c_str());
    sqlite3_close(db);
    return ok;
}

}  // namespace parapet
