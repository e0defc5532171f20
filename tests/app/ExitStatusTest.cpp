// The built game, run headless as a child process: a run that cannot go on must end, and end
// with a failure status, rather than idle until its frame limit.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/files/Paths.h"
#include "support/TestDirectory.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child gets
// the same environment as the tests.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// build/<preset>/velmora beside build/<preset>/tests/velmora_tests.
fs::path gameBinary() {
  // The link names the running test binary, so the result does not depend on the working
  // directory. On an error the empty path fails the existence check in SetUp, and the test is
  // skipped.
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return self.parent_path().parent_path() / "velmora";
}

struct Outcome {
  bool exited = false;  // false: it was still running at the time limit and was stopped
  int status = -1;
  std::string output;
};

class ExitStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    binary = gameBinary();
    if (!fs::exists(binary)) GTEST_SKIP() << "the game binary is not built at " << binary;
    dir = testsupport::MakeTestDirectory("velmora-exit");
    ASSERT_FALSE(dir.empty());
    fs::create_directories(dir / "data");
  }
  void TearDown() override {
    std::error_code ignored;
    // dir is still empty when SetUp skipped the test, and then there is nothing to remove. The
    // error_code overload keeps a failed clean-up from throwing.
    if (!dir.empty()) fs::remove_all(dir, ignored);
  }

  // A copy of the game's content that a test may damage.
  fs::path CopyContent() {
    const fs::path copy = dir / "content";
    fs::copy(engine::Paths::ContentPath(), copy, fs::copy_options::recursive);
    return copy;
  }

  Outcome Run(std::vector<std::string> args) {
    // The binary's path goes first because it serves both as argv[0] and as the file to start.
    args.insert(args.begin(), {binary.string(), "--headless", "--data-dir", (dir / "data").string() + "/"});
    const std::string log = (dir / "output.txt").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Truncating gives each run a log of its own. Standard output must be opened before the next
    // action copies it to standard error, or the errors would not reach the log.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must not change until the child has been
    // started.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    Outcome outcome;
    // posix_spawn reports a failure through its return value, and child is then no process to wait
    // for.
    if (spawned != 0) {
      ADD_FAILURE() << "could not start " << argv[0];
      return outcome;
    }
    int status = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // With WNOHANG the call gives 0 while the child runs. Any other result ends the loop, normally
    // with the child reaped and status filled in.
    while (::waitpid(child, &status, WNOHANG) == 0) {
      // After the kill, a blocking wait collects the child, so no zombie stays behind and the log
      // is complete before it is read. The outcome keeps its defaults, exited false and status -1.
      if (std::chrono::steady_clock::now() > limit) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        outcome.output = readOutput(log);
        return outcome;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child ended by a signal, such as a crash, also gives exited false and status -1.
    outcome.exited = WIFEXITED(status);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.output = readOutput(log);
    return outcome;
  }

  static std::string readOutput(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path binary;
  fs::path dir;
};

TEST_F(ExitStatusTest, AStartUpWithoutAUsableAssetCatalogueEndsWithAFailure) {
  struct Case {
    const char* label;
    std::optional<std::string> catalogue;  // none: the file is gone
  };
  for (const Case& c : {Case{"missing", std::nullopt}, Case{"damaged", std::string("{\"assets\": [")}}) {
    SCOPED_TRACE(c.label);
    const fs::path content = CopyContent();
    fs::remove(content / "assets/catalogue.json");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the game starts.
    if (c.catalogue) std::ofstream(content / "assets/catalogue.json") << *c.catalogue;
    // Far more frames than a start-up takes: the run must stop on its own.
    const Outcome outcome = Run({"--content-dir", content.string(), "--frames", "100000"});
    EXPECT_TRUE(outcome.exited) << outcome.output;
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("Start-up stopped"), std::string::npos) << outcome.output;
    // CopyContent uses the same folder each time and fs::copy refuses to overwrite files, so the
    // copy must go before the next case.
    fs::remove_all(content);
  }
}

TEST_F(ExitStatusTest, AFirstSceneThatHoldsNoSceneEndsTheStartUpWithAFailure) {
  const fs::path content = CopyContent();
  // The text breaks off inside a string, so the file exists but cannot be parsed.
  std::ofstream(content / "scenes/Splash.json", std::ios::trunc) << "{\"objects\": [{\"name\": \"Spl";
  const Outcome outcome = Run({"--content-dir", content.string(), "--frames", "100000"});
  EXPECT_TRUE(outcome.exited) << outcome.output;
  EXPECT_EQ(outcome.status, 1) << outcome.output;
  EXPECT_NE(outcome.output.find("scenes/Splash.json is not valid JSON"), std::string::npos) << outcome.output;
}

TEST_F(ExitStatusTest, AReplayOfARecordWithNoUsableStepIsRefusedWithAFailure) {
  const std::string record = (dir / "run.rec").string();
  // A genuine two-frame recording supplies a header the game itself wrote, so the replays below
  // are refused for their steps and not for their header.
  const Outcome recorded = Run({"--record", record, "--frames", "2"});
  ASSERT_EQ(recorded.status, 0) << recorded.output;
  std::string header;
  {
    std::ifstream in(record);
    ASSERT_TRUE(std::getline(in, header));
  }
  // The first record has no step at all; the second has one whose list of players is empty.
  for (const std::string& text : {header + "\n", header + "\n{\"step\":0,\"players\":[]}\n"}) {
    std::ofstream(record, std::ios::trunc) << text;
    const Outcome outcome = Run({"--replay", record, "--frames", "100000"});
    EXPECT_TRUE(outcome.exited) << outcome.output;
    EXPECT_NE(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("holds no usable step"), std::string::npos) << outcome.output;
  }
}

}  // namespace
