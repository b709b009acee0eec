#include "engine/DictionaryStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <new>
#include <system_error>

#include "platform/AtomicFileWriter.h"
#include "platform/FileLocations.h"

namespace vz {
namespace {

constexpr std::string_view kDefaultName = "dictionary.dat";

// Closes the descriptor on every path out of LoadDictionary.
struct FileHandle {
  int fd = -1;
  ~FileHandle() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

DictionaryStore::DictionaryStore(const Settings* settings) : settings_(settings) {}

std::filesystem::path DictionaryStore::ResolvePath() const {
  const std::string& name = settings_ ? settings_->Dictionary : std::string(kDefaultName);
  if (name != kDefaultName) return name;
  const std::filesystem::path own = ResolveSavePath();
  std::error_code ec;
  if (!own.empty() && std::filesystem::exists(own, ec)) return own;
  const std::filesystem::path shipped = FindShippedFile(kDefaultName);
  return shipped.empty() ? own : shipped;
}

std::filesystem::path DictionaryStore::ResolveSavePath() const {
  const std::string& name = settings_ ? settings_->Dictionary : std::string(kDefaultName);
  if (name != kDefaultName) return name;
  const std::filesystem::path folder = ProgramFiles().userData;
  return folder.empty() ? std::filesystem::path() : folder / kDefaultName;
}

bool DictionaryStore::LoadDictionary() {
  const std::filesystem::path path = ResolvePath();
  // Linux has no share-deny open; another program may change the file while
  // it is read, which at worst gives a store of what was read.
  FileHandle file;
  if (!path.empty()) file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    dictionaryMissing = true;
    return false;
  }
  dictionaryMissing = false;

  // The size is held in 32 bits; a larger file cannot be a store.
  if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > std::numeric_limits<uint32_t>::max()) {
    return false;
  }
  const size_t size = static_cast<size_t>(st.st_size);
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[size + 1]);
  if (!buffer) return false;

  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(file.fd, buffer.get() + got, size - got);
    if (n == 0) break;  // the file shrank since fstat
    if (n < 0) {
      if (errno == EINTR) continue;
      // A part-read store would be saved back as a truncated dictionary.
      return false;
    }
    got += static_cast<size_t>(n);
  }
  buffer[got] = 0;

  // Line ends and every other non-letter become word separators.
  unsigned char* bytes = reinterpret_cast<unsigned char*>(buffer.get());
  const DictionaryEncoding encoding = DetectDictionaryEncoding(std::string_view(buffer.get(), got));
  ZeroNonLetters(bytes, got, encoding);

  std::vector<WordRun> words;
  for (size_t i = 0; i < got;) {
    if (bytes[i] == 0) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < got && bytes[i] != 0) ++i;
    words.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(i - start)});
  }

  buffer_ = std::move(buffer);
  size_ = static_cast<uint32_t>(got);
  words_ = std::move(words);
  encoding_.store(encoding);
  dictionaryLoaded = true;
  return true;
}

bool DictionaryStore::SaveDictionary(std::string_view extraWord) {
  // Without a loaded store a save would replace the file by the extra word.
  if (!buffer_) return false;
  const std::filesystem::path path = ResolveSavePath();
  if (path.empty()) return false;
  // The user's data folder appears with the first edit.
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  AtomicFileWriter out(path);
  ForEachWord([&out](std::string_view word) {
    out.Write(word);
    out.Write("\r\n");
  });
  if (!extraWord.empty()) {
    out.Write(extraWord);
    out.Write("\r\n");
  }
  const Status saved = out.Commit();
  // The editor words the reason from errno, as after any failed system call.
  if (!saved.Ok()) errno = saved.Errno();
  return saved.Ok();
}

bool DictionaryStore::RemoveWord(std::string_view word) {
  const size_t letters = LetterCount(word, encoding_.load());
  if (!buffer_ || letters < 3 || letters > 6) return false;
  bool removed = false;
  char* const base = buffer_.get();
  for (WordRun& run : words_) {
    if (run.length == word.size() && std::memcmp(base + run.offset, word.data(), word.size()) == 0) {
      std::memset(base + run.offset, 0, run.length);
      run.length = 0;
      removed = true;
    }
  }
  return removed;
}

void DictionaryStore::UnloadDictionary() {
  buffer_.reset();
  size_ = 0;
  words_ = {};
  dictionaryLoaded = false;
}

}  // namespace vz
