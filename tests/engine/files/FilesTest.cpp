/*
 * Exercises file reading, atomic writing and path settings against a real temporary directory.
 * Writes go to a temporary sibling that is then renamed over the target, so a reader finds either
 * the old document or the new one. Many tests therefore check the directory listing as well as the
 * contents, since a leftover sibling would show there. The captured log tells which failures are
 * reported and how often.
 */
#include "engine/files/Files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/files/Paths.h"
#include "tests/support/ScopedGlobals.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test its own directory, so listings hold only what that test made.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be a writable array, because mkdtemp replaces the trailing X characters in place.
    char pattern[] = "/tmp/velmora-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    // Cleared here as well, since a failed assertion can leave a test before it resets the switch,
    // which would break later writes.
    Files::SetFailBeforeRenameForTests(false);
    fs::remove_all(dir);
  }
  std::string Path(const std::string& name) const { return dir + "/" + name; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // The iteration order is unspecified, so callers compare this list only when one name is
    // expected, or use its size.
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    return names;
  }

  std::string dir;
};

TEST_F(FilesTest, WriteThenReadGivesTheSameBytes) {
  // The odd 17 bytes keep the size from being a multiple of a usual buffer size, so a lost last
  // partial block would show.
  const std::string big(3 * 1024 * 1024 + 17, 'x');
  // The explicit length 12 keeps the zero byte and the text after it; without it the string would
  // end at "before".
  const std::vector<std::string> contents = {
      "", "{\"NAME\":\"Grüße, 世界 🎮\"}\n", std::string("before\0after", 12), big};
  for (const std::string& content : contents) {
    ASSERT_TRUE(Files::WriteAtomic(Path("doc.json"), content));
    EXPECT_EQ(Files::ReadText(Path("doc.json")), content) << "size " << content.size();
    const Files::ReadResult read = Files::Read(Path("doc.json"));
    EXPECT_EQ(read.status, Files::ReadResult::Status::Ok);
    EXPECT_EQ(read.text, content);
  }
  // Four writes to the same name leave one entry, so no temporary file survived a successful
  // write.
  EXPECT_EQ(Names(), std::vector<std::string>{"doc.json"});
}

TEST_F(FilesTest, MissingAndUnreadableFilesAreTold) {
  LogCapture log;
  EXPECT_EQ(Files::Read(Path("absent.json")).status, Files::ReadResult::Status::Missing);
  EXPECT_EQ(Files::ReadText(Path("absent.json")), std::nullopt);
  // A missing file is an ordinary answer and not an error, so neither call may log it.
  EXPECT_EQ(log.Entries().size(), 0u);

  // A directory opens but cannot be read as a file.
  ASSERT_TRUE(Files::CreateDirectories(Path("folder")));
  const Files::ReadResult read = Files::Read(Path("folder"));
  EXPECT_EQ(read.status, Files::ReadResult::Status::Error);
  EXPECT_FALSE(read.error.empty());
  EXPECT_EQ(Files::ReadText(Path("folder")), std::nullopt);
  // Read and ReadText both failed on the folder, yet together they log one error.
  EXPECT_EQ(log.Count(LogLevel::Error, Path("folder")), 1);
}

// Simulates a crash at the worst moment, when the new content is fully written but not yet in
// place. The old document must survive, and the leftover must not block the next write.
TEST_F(FilesTest, CrashBeforeRenameKeepsTheOldContentWhole) {
  const std::string target = Path("savegamerelease0.json");
  ASSERT_TRUE(Files::WriteAtomic(target, "old content"));

  Files::SetFailBeforeRenameForTests(true);
  EXPECT_FALSE(Files::WriteAtomic(target, "new content"));
  Files::SetFailBeforeRenameForTests(false);

  EXPECT_EQ(Files::ReadText(target), "old content");
  std::string stale;
  for (const std::string& name : Names()) {
    if (name != "savegamerelease0.json") stale = name;
  }
  // Searching backwards from position 0 is a prefix test. It also fails when no leftover was
  // found, as an empty name gives npos.
  ASSERT_EQ(stale.rfind("savegamerelease0.json.tmp", 0), 0u) << stale;
  EXPECT_EQ(Files::ReadText(Path(stale)), "new content");

  EXPECT_TRUE(Files::WriteAtomic(target, "newer content"));
  EXPECT_EQ(Files::ReadText(target), "newer content");
}

TEST_F(FilesTest, FailedWriteLeavesTargetAndNoTemporaryFile) {
  // A directory in the target's place cannot be replaced by a file.
  ASSERT_TRUE(Files::CreateDirectories(Path("taken/inner")));
  // The first target fails because its parent directory does not exist, the second because a
  // directory already has that name. Only the second can get as far as having a temporary file to
  // clean up.
  const std::vector<std::string> targets = {Path("no-such-dir/doc.json"), Path("taken")};
  for (const std::string& target : targets) {
    LogCapture log;
    EXPECT_FALSE(Files::WriteAtomic(target, "content"));
    EXPECT_EQ(log.Count(LogLevel::Error, target), 1) << target;
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"taken"});
  EXPECT_TRUE(fs::is_directory(Path("taken/inner")));
}

// Eight threads each write a private file and compete for a shared one. Temporary names must not
// collide between threads, or one writer could rename or overwrite another's half-written data.
TEST_F(FilesTest, ConcurrentWritersEachStoreOneWholeDocument) {
  constexpr int k_threads = 8;
  constexpr int k_writes = 20;
  std::vector<std::thread> threads;
  for (int t = 0; t < k_threads; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < k_writes; ++i) {
        // Length and letter both identify the writer: thread 3 writes 1003 times 'd'. A mix of two
        // documents would break that pairing.
        const std::string content(1000 + t, static_cast<char>('a' + t));
        EXPECT_TRUE(Files::WriteAtomic(Path("own" + std::to_string(t)), content));
        EXPECT_TRUE(Files::WriteAtomic(Path("shared"), content));
      }
    });
  }
  for (auto& thread : threads) thread.join();

  for (int t = 0; t < k_threads; ++t) {
    EXPECT_EQ(Files::ReadText(Path("own" + std::to_string(t))), std::string(1000 + t, static_cast<char>('a' + t)));
  }
  // Any thread may have won, so the size is used to work out which: 1005 bytes must all be 'f'.
  // The minimum size is asserted first because the subtraction below is unsigned.
  const std::string shared = Files::ReadText(Path("shared")).value_or("");
  ASSERT_GE(shared.size(), 1000u);
  EXPECT_EQ(shared, std::string(shared.size(), static_cast<char>('a' + (shared.size() - 1000))));
  // Eight private files and the shared one make nine entries, leaving no room for a temporary
  // file.
  EXPECT_EQ(Names().size(), k_threads + 1u);
}

TEST_F(FilesTest, ExistsDeleteRenameAndCreateDirectories) {
  const std::string file = Path("a.json");
  EXPECT_FALSE(Files::Exists(file));
  ASSERT_TRUE(Files::WriteAtomic(file, "A"));
  EXPECT_TRUE(Files::Exists(file));
  EXPECT_TRUE(Files::Delete(file));
  EXPECT_FALSE(Files::Exists(file));
  EXPECT_TRUE(Files::Delete(file)) << "an absent file is already gone";

  ASSERT_TRUE(Files::WriteAtomic(Path("from"), "new"));
  ASSERT_TRUE(Files::WriteAtomic(Path("to"), "old"));
  // The destination already exists, so this also checks that a rename replaces it.
  EXPECT_TRUE(Files::Rename(Path("from"), Path("to")));
  EXPECT_EQ(Files::ReadText(Path("to")), "new");
  EXPECT_FALSE(Files::Exists(Path("from")));

  // Creates all missing levels and accepts a trailing separator; asking again for an existing
  // directory also succeeds.
  EXPECT_TRUE(Files::CreateDirectories(Path("x/y/z/")));
  EXPECT_TRUE(fs::is_directory(Path("x/y/z")));
  EXPECT_TRUE(Files::CreateDirectories(Path("x/y")));

  LogCapture log;
  // Three failures set up by the steps above: "from" has already been moved away, "x" is a
  // directory with contents, and "to" is a regular file that cannot hold a subdirectory.
  EXPECT_FALSE(Files::Rename(Path("from"), Path("elsewhere")));
  EXPECT_FALSE(Files::Delete(Path("x")));
  EXPECT_FALSE(Files::CreateDirectories(Path("to/sub")));
  EXPECT_EQ(log.Count(LogLevel::Error, Path("from")), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, Path("x")), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, Path("to/sub")), 1);
  // The refused delete must not have removed part of the tree.
  EXPECT_TRUE(fs::is_directory(Path("x/y/z")));
}

TEST_F(FilesTest, PathsOverridesAndDirectoryCreation) {
  const std::string data = Path("persistent/files");
  // Documents are named by appending to the path, so it always ends in one separator.
  Paths::SetPersistentDataPath(data + "//");
  EXPECT_EQ(Paths::PersistentDataPath(), data + "/");
  Paths::SetPersistentDataPath(data);
  EXPECT_EQ(Paths::PersistentDataPath(), data + "/");
  // Neither level of this path was created by the test, so setting the path did it.
  EXPECT_TRUE(fs::is_directory(data));

  // Taken before the content path changes, so that previous() still names the directory in use
  // until now.
  const testsupport::ScopedContentDirectory content;
  EXPECT_TRUE(fs::is_directory(content.previous())) << content.previous();
  Paths::SetContentPath(Path("content"));
  EXPECT_EQ(Paths::ContentFile("scenes/build.json"), Path("content/scenes/build.json"));
  // Both accessors follow the one content setting, without the trailing separator that the
  // persistent path carries.
  EXPECT_EQ(Paths::StreamingAssetsPath(), Path("content"));
}

}  // namespace
}  // namespace engine
