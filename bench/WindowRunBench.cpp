// The program as a player meets it: launched as a child process in a real window, the time from
// the launch to its first drawn frame (its own log line tells when that frame is on screen) and
// the peak resident memory of a run that enters world 1 level 1 and plays a few seconds of it.
// Sound goes to SDL's silent driver unless SDL_AUDIODRIVER says otherwise (the mixer still runs).
// Without a DISPLAY there is no window, and both cases say so and stop.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* k_Level = "scenes/01.01 Assembly Line.json";
constexpr const char* k_FirstFrameLine = "First frame drawn after ";
constexpr const char* k_LevelLoadedLine = "Loaded scene '01.01 Assembly Line'";
constexpr double k_PlaySeconds = 5.0;
constexpr double k_GiveUpSeconds = 60.0;

// The game beside the benchmark program (build/<preset>/velmora).
std::string GameProgram() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const auto game = self.parent_path().parent_path() / "velmora";
  return std::filesystem::exists(game) ? game.string() : std::string();
}

// A fresh data directory for one run, removed after it.
class ScratchData {
 public:
  ScratchData() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-windowbench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchData() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchData(const ScratchData&) = delete;
  ScratchData& operator=(const ScratchData&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// One run of the game with its standard error read line by line.
class GameRun {
 public:
  explicit GameRun(const std::vector<std::string>& args) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    started_ = Clock::now();
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    errors_ = pipeEnds[0];
  }
  ~GameRun() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Finish();
    }
    if (errors_ >= 0) close(errors_);
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  bool started() const { return pid_ > 0; }
  // The run closed its standard error: it ended.
  bool logClosed() const { return logClosed_; }
  Clock::time_point startedAt() const { return started_; }

  // Reads the log until a line holding text; the line, or none when the run ended or the
  // seconds passed.
  std::optional<std::string> WaitForLine(const std::string& text, double seconds = k_GiveUpSeconds) {
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (;;) {
      for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        if (line.find(text) != std::string::npos) return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0 || logClosed_) return std::nullopt;
      pollfd wait{errors_, POLLIN, 0};
      if (poll(&wait, 1, static_cast<int>(left)) <= 0) return std::nullopt;
      char buffer[4096];
      const ssize_t n = read(errors_, buffer, sizeof buffer);
      if (n <= 0) {
        logClosed_ = true;
        return std::nullopt;
      }
      pending_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  // The kernel's high-water mark of the run's resident memory so far, in kB.
  long PeakResidentKb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
  }

  void Stop() {
    if (pid_ > 0) kill(pid_, SIGKILL);
  }

  // Waits for the end of the run; its peak resident memory in kB.
  long Finish() {
    if (pid_ <= 0) return -1;
    int status = 0;
    rusage usage{};
    const pid_t ended = wait4(pid_, &status, 0, &usage);
    pid_ = -1;
    return ended > 0 ? usage.ru_maxrss : -1;
  }

 private:
  pid_t pid_ = -1;
  int errors_ = -1;
  Clock::time_point started_;
  std::string pending_;
  bool logClosed_ = false;
};

bool CanOpenAWindow(benchmark::State& state, std::string& program) {
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: a window run needs an X display (e.g. Xvfb :99 and DISPLAY=:99)");
    return false;
  }
  program = GameProgram();
  if (program.empty()) {
    state.SkipWithError("the game program is not beside the benchmarks (build it: cmake --build --preset release)");
    return false;
  }
  // The silent driver unless told otherwise: the mixer and its decoding still run.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}

// Launch to the first frame on screen, as the program reports it, and the peak memory of that
// one-frame run.
void BM_WindowFirstFrame(benchmark::State& state) {
  std::string program;
  if (!CanOpenAWindow(state, program)) return;
  double reported = 0.0;
  long peakKb = 0;
  for (auto _ : state) {
    ScratchData data;
    GameRun run({program, "--data-dir", data.path(), "--frames", "1"});
    if (!run.started()) {
      state.SkipWithError("the game did not start");
      return;
    }
    const auto line = run.WaitForLine(k_FirstFrameLine);
    const auto seen = Clock::now();
    if (!line) {
      state.SkipWithError("the game never reported its first frame");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(seen - run.startedAt()).count());
    reported += std::strtod(line->c_str() + line->find(k_FirstFrameLine) + std::char_traits<char>::length(k_FirstFrameLine), nullptr);
    peakKb = std::max(peakKb, run.Finish());
  }
  state.counters["reported_s"] = benchmark::Counter(reported, benchmark::Counter::kAvgIterations);
  state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
}

// World 1 level 1 entered from the command line (after the splash) and played for a few seconds
// with the hero standing at its start: the peak resident memory of the whole run.
void BM_WindowLevelPeakMemory(benchmark::State& state) {
  std::string program;
  if (!CanOpenAWindow(state, program)) return;
  long peakKb = 0;
  for (auto _ : state) {
    ScratchData data;
    GameRun run({program, "--data-dir", data.path(), "--platform", "desktop", "--scene", k_Level});
    if (!run.started()) {
      state.SkipWithError("the game did not start");
      return;
    }
    if (!run.WaitForLine(k_LevelLoadedLine)) {
      state.SkipWithError("the game never entered world 1 level 1");
      return;
    }
    const auto entered = Clock::now();
    // Keep reading the log so a chatty run never blocks on a full pipe.
    for (double left = k_PlaySeconds; left > 0.0;
         left = k_PlaySeconds - std::chrono::duration<double>(Clock::now() - entered).count()) {
      if (!run.WaitForLine("\x01", left) && run.logClosed()) break;
    }
    const long seen = run.PeakResidentKb();
    run.Stop();
    const long finished = run.Finish();
    peakKb = std::max({peakKb, seen, finished});
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - run.startedAt()).count());
  }
  state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
}

}  // namespace

BENCHMARK(BM_WindowFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_WindowLevelPeakMemory)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
