/*
 * Keeps up to a given number of child processes going and collects their output from one thread.
 * Start gives each child a pipe as its standard output, and Run polls the read ends, appending
 * what arrives to the slot of the command that produced it. The end of a pipe is the sign to reap
 * that child, which frees a place for the next command.
 */
#include "game/sim/SimulatorWorkers.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace parapet {

namespace {

struct Worker {
    size_t index = 0;
    pid_t pid = -1;
    int out = -1;  // the read end of its standard output
};

// Asks Linux's /proc for the running executable, so the copies are the same program however it was
// started; empty on failure.
std::string ThisProgram() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    // readlink does not terminate the text, which is why one byte was held back above.
    path[n] = '\0';
    return path;
}

// On success the caller owns the read end and the process, and has to close one and wait for the
// other. On failure neither pipe end stays open.
bool Start(const std::string& program, const std::vector<std::string>& args, Worker& worker) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<std::string> all;
    all.push_back(program);
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of all, which must not change until the spawn is done.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int failed =
        posix_spawn(&worker.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go, or read would never report the end of the
    // output, even after the child exits.
    close(pipeEnds[1]);
    if (failed != 0) {
        close(pipeEnds[0]);
        return false;
    }
    worker.out = pipeEnds[0];
    return true;
}

}  // namespace

bool SimulatorWorkers::Run(const std::vector<std::vector<std::string>>& commands, int jobs,
                           std::vector<std::string>& outputs) {
    outputs.assign(commands.size(), {});
    const std::string program = ThisProgram();
    if (program.empty()) {
        std::fprintf(stderr, "parapet: this program's own path is unknown; no workers\n");
        return false;
    }
    bool allWell = true;
    size_t next = 0;
    std::vector<Worker> running;
    while (next < commands.size() || !running.empty()) {
        // At least one place is kept: with jobs at 0 nothing would ever start and the outer loop
        // would not end.
        while (next < commands.size() && static_cast<int>(running.size()) < std::max(1, jobs)) {
            Worker w;
            w.index = next++;
            if (!Start(program, commands[w.index], w)) {
                std::fprintf(stderr, "parapet: a worker could not be started: %s\n",
                             std::strerror(errno));
                allWell = false;
                continue;
            }
            running.push_back(w);
        }
        // Reached when every remaining start failed; polling no pipes without a timeout would wait
        // forever.
        if (running.empty()) continue;
        std::vector<pollfd> fds;
        for (const Worker& w : running) fds.push_back({w.out, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
        // Going backwards, an erase moves only entries already handled, so running[i] still
        // matches fds[i].
        for (size_t i = running.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = read(running[i].out, buffer, sizeof buffer);
            if (n > 0) {
                outputs[running[i].index].append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // The end of its output: it has finished, or is about to.
            close(running[i].out);
            int status = 0;
            waitpid(running[i].pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::fprintf(stderr, "parapet: worker %zu ended badly (status %d)\n",
                             running[i].index + 1, status);
                allWell = false;
            }
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return allWell;
}

}  // namespace parapet
