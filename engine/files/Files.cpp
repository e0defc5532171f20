#include "engine/files/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::atomic<bool> g_failBeforeRename{false};
std::atomic<unsigned long> g_tempCounter{0};

std::string reason(int errorNumber) { return std::generic_category().message(errorNumber); }

// Retries on signals, so a short read only ever means the end of the file.
bool readAll(int fd, std::string& out, int& errorNumber) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      return true;
    } else if (errno != EINTR) {
      errorNumber = errno;
      return false;
    }
  }
}

bool writeAll(int fd, std::string_view content, int& errorNumber) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      errorNumber = errno;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Makes the rename itself survive a power cut; the new content is already on disk.
void syncParentDirectory(const std::string& path) {
  const std::string parent = std::filesystem::path(path).parent_path().string();
  const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

Files::ReadResult Files::Read(const std::string& path) {
  ReadResult result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int errorNumber = errno;
    result.status = errorNumber == ENOENT ? ReadResult::Status::Missing : ReadResult::Status::Error;
    if (result.status == ReadResult::Status::Error) result.error = reason(errorNumber);
    return result;
  }
  int errorNumber = 0;
  const bool ok = readAll(fd, result.text, errorNumber);
  ::close(fd);
  if (ok) {
    result.status = ReadResult::Status::Ok;
  } else {
    result.text.clear();
    result.error = reason(errorNumber);
  }
  return result;
}

std::optional<std::string> Files::ReadText(const std::string& path) {
  ReadResult result = Read(path);
  if (result.status == ReadResult::Status::Ok) return std::move(result.text);
  if (result.status == ReadResult::Status::Error) {
    Log::Error("Could not read " + path + ": " + result.error);
  }
  return std::nullopt;
}

bool Files::WriteAtomic(const std::string& path, std::string_view content, std::string* error) {
  auto report = [&](int errorNumber) {
    if (error) {
      *error = reason(errorNumber);
    } else {
      Log::Error("Could not write " + path + ": " + reason(errorNumber));
    }
  };
  // Unique per process and per call, so concurrent writers never share a temporary file.
  const std::string temp = path + ".tmp." + std::to_string(::getpid()) + "." +
                           std::to_string(g_tempCounter.fetch_add(1));
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    report(errno);
    return false;
  }
  int errorNumber = 0;
  bool ok = writeAll(fd, content, errorNumber);
  if (ok && ::fsync(fd) != 0) {
    errorNumber = errno;
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    errorNumber = errno;
    ok = false;
  }
  if (ok && g_failBeforeRename.load()) {
    if (error) *error = "stopped before the rename";
    return false;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    errorNumber = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    report(errorNumber);
    return false;
  }
  syncParentDirectory(path);
  return true;
}

bool Files::Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool Files::Delete(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return true;
  const int errorNumber = errno;
  if (errorNumber == ENOENT) return true;
  Log::Error("Could not delete " + path + ": " + reason(errorNumber));
  return false;
}

bool Files::CreateDirectories(const std::string& path, std::string* errorText) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  // create_directories can report failure for a trailing separator even though it made them.
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) return true;
  if (!error) error = std::make_error_code(std::errc::not_a_directory);
  if (errorText) {
    *errorText = "could not create the directory " + path + ": " + error.message();
  } else {
    Log::Error("Could not create the directory " + path + ": " + error.message());
  }
  return false;
}

bool Files::Rename(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  const int errorNumber = errno;
  Log::Error("Could not rename " + from + " to " + to + ": " + reason(errorNumber));
  return false;
}

namespace {

// "<document>.tmp.<pid>.<n>": the document's name and the writer's process id, or none when the
// name is not one of WriteAtomic's temporary files.
std::optional<std::pair<std::string, long>> temporaryOf(const std::string& name) {
  const std::size_t lastDot = name.rfind('.');
  if (lastDot == std::string::npos || lastDot == 0) return std::nullopt;
  const std::size_t pidDot = name.rfind('.', lastDot - 1);
  if (pidDot == std::string::npos || pidDot < 4) return std::nullopt;
  auto allDigits = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  const std::string_view pid(name.data() + pidDot + 1, lastDot - pidDot - 1);
  const std::string_view counter(name.data() + lastDot + 1, name.size() - lastDot - 1);
  if (!allDigits(pid) || !allDigits(counter) || pid.size() > 9) return std::nullopt;
  if (name.compare(pidDot - 4, 4, ".tmp") != 0) return std::nullopt;
  return std::make_pair(name.substr(0, pidDot - 4), std::stol(std::string(pid)));
}

// A process that exists, even one we may not signal, may still be writing.
bool processRuns(long pid) {
  if (pid <= 0) return false;
  if (pid == static_cast<long>(::getpid())) return true;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

int Files::RemoveStaleTemporaries(const std::string& directory,
                                  const std::function<bool(std::string_view document)>& isOurs) {
  std::error_code error;
  std::filesystem::directory_iterator it(directory, error);
  if (error) return 0;
  int removed = 0;
  for (const std::filesystem::directory_entry& entry : it) {
    std::error_code ignored;
    if (!entry.is_regular_file(ignored)) continue;
    const std::string name = entry.path().filename().string();
    const auto temporary = temporaryOf(name);
    if (!temporary || !isOurs(temporary->first) || processRuns(temporary->second)) continue;
    if (::unlink(entry.path().c_str()) == 0) {
      ++removed;
      Log::Info("Removed " + entry.path().string() + ", left by a write that was interrupted");
    }
  }
  return removed;
}

void Files::SetFailBeforeRenameForTests(bool fail) { g_failBeforeRename.store(fail); }

}  // namespace engine
