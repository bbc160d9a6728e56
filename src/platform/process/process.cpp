// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>

#include "platform/fs/last_error.h"
#include "platform/fs/unique_fd.h"

// Runs one child process to its end, with its three standard streams on pipes. runProcess opens
// the pipes, spawns the child, closes the child's ends on this side, lets exchange pump the data
// and only then waits for the exit status. That order matters: a child stuck on a full output pipe
// would never exit if the wait came first. When the pipes or the launch fail, the result carries
// launchError and the later steps are skipped.
extern char** environ;

namespace tidemark {

namespace {

struct Pipe {
  UniqueFd read;
  UniqueFd write;
};

bool openPipes(std::array<Pipe, 3>& pipes, std::error_code& error) {
  for (Pipe& p : pipes) {
    int fds[2];
    // Close-on-exec keeps these ends out of programs that other threads start meanwhile; a stray
    // copy of a write end would hold back end of file.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
      error = lastError();
      return false;
    }
    p.read.reset(fds[0]);
    p.write.reset(fds[1]);
  }
  return true;
}

pid_t spawn(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
            std::array<Pipe, 3>& pipes, std::error_code& error) {
  std::vector<char*> argv;
  std::string program = executable.string();
  argv.push_back(program.data());
  // posix_spawn wants non-const pointers but does not change the strings. They point into
  // `arguments`, which outlives the call.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the order they are added, so the pipe ends must be copied onto 0, 1 and 2
  // before everything above 2 is closed.
  posix_spawn_file_actions_adddup2(&actions, pipes[0].read.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipes[1].write.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipes[2].write.get(), STDERR_FILENO);
  // Nothing else of this process leaks into the child.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // posix_spawn returns the error number itself, so errno is not consulted.
    error = {rc, std::system_category()};
    return -1;
  }
  return pid;
}

// Writing to a child that has already closed its input raises SIGPIPE, which
// would end this whole program: block it on this thread while writing and
// swallow one raised by our own writes.
class SigpipeGuard {
 public:
  SigpipeGuard() {
    sigemptyset(&pipeSet_);
    sigaddset(&pipeSet_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE that was pending before this guard is not ours, and the destructor must leave it
    // in place.
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSet_, &oldMask_);
  }
  ~SigpipeGuard() {
    if (raised_ && !wasPending_) {
      const timespec zero{0, 0};
      // The signal is taken while still blocked, since restoring the mask first would deliver it.
      // The zero timeout returns at once when nothing is pending.
      while (sigtimedwait(&pipeSet_, nullptr, &zero) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
  }
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;
  void noteBrokenPipe() { raised_ = true; }

 private:
  sigset_t pipeSet_{};
  sigset_t oldMask_{};
  bool wasPending_ = false;
  bool raised_ = false;
};

// Feeds `input` and collects both outputs until every pipe is closed.
void exchange(UniqueFd& inputFd, UniqueFd& outputFd, UniqueFd& errorFd, std::string_view input, ProcessOutput& output) {
  SigpipeGuard guard;
  ::fcntl(inputFd.get(), F_SETFL, ::fcntl(inputFd.get(), F_GETFL) | O_NONBLOCK);
  // With nothing to write, closing now gives the child end of file straight away.
  if (input.empty()) inputFd.reset();
  std::array<char, 65536> buffer{};
  while (inputFd || outputFd || errorFd) {
    // poll passes over a negative descriptor and sets its revents to 0, so one loop can serve
    // pipes that close at different times.
    std::array<pollfd, 3> fds{{{inputFd.get(), POLLOUT, 0}, {outputFd.get(), POLLIN, 0}, {errorFd.get(), POLLIN, 0}}};
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents != 0) {
      const ssize_t n = ::write(inputFd.get(), input.data(), input.size());
      // A write may take only part: if 65536 of 100000 bytes go in, 34464 stay for the next round.
      if (n > 0) input.remove_prefix(static_cast<std::size_t>(n));
      if (n < 0 && errno == EPIPE) guard.noteBrokenPipe();
      const bool retry = n < 0 && (errno == EAGAIN || errno == EINTR);
      // The child may stop reading early; the rest of the input is then dropped.
      if (input.empty() || (n < 0 && !retry)) inputFd.reset();
    }
    for (int i = 1; i < 3; ++i) {
      // Any event leads to a read, not just POLLIN: a hang-up without data then reads 0 bytes and
      // closes the pipe.
      if (fds[i].revents == 0) continue;
      UniqueFd& fd = i == 1 ? outputFd : errorFd;
      std::string& sink = i == 1 ? output.standardOutput : output.standardError;
      const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
      if (n > 0) sink.append(buffer.data(), static_cast<std::size_t>(n));
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) fd.reset();
    }
  }
  // After a failed poll some pipes may still be open. Closing them keeps the child from waiting on
  // them while waitForExit waits for the child.
  inputFd.reset();
  outputFd.reset();
  errorFd.reset();
}

int waitForExit(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by SIGTERM (15) gives 143, as shells report it.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

ProcessResult runProcess(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                         std::string_view input) {
  ProcessResult result;
  std::array<Pipe, 3> pipes;
  const bool ready = openPipes(pipes, result.launchError);
  const pid_t pid = ready ? spawn(executable, arguments, pipes, result.launchError) : -1;
  // The child holds its own copies; ours must close or the reads never end.
  pipes[0].read.reset();
  pipes[1].write.reset();
  pipes[2].write.reset();
  if (pid < 0) return result;
  exchange(pipes[0].write, pipes[1].read, pipes[2].read, input, result.output);
  result.output.exitStatus = waitForExit(pid);
  return result;
}

}  // namespace tidemark
