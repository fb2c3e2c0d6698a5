/*
 * Implements CRegistryHive on one text file that is parsed whole on every read and rewritten whole
 * on every change. Outside a batch, Read loads the file afresh without the lock. Modify makes the
 * folders, takes CHiveLock, reloads under it, runs the change and saves only when the change
 * reports one, so no change made by another process in between is lost. Batch reads the file once
 * into a CMemory and hands `work` a hive whose m_pMemory points at it, which sends Read and Modify
 * to that copy. An unparsable file is set aside under the lock by SetAside, and ReportUnparsable
 * tells of it.
 */
#include "platform/RegistryHive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/FileAccess.h"
#include "platform/UserFolders.h"
#include "platform/Utf16.h"

namespace fs = std::filesystem;

namespace {

// Creates the folder and any missing one above it, private to the user.
bool MakeFolders(const fs::path& folder) {
    struct stat st {};
    // An existing entry ends the recursion: true only when it is a folder, so a file in the way
    // fails the whole chain.
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    // An empty path or a root (its own parent) cannot be created, which also stops the recursion.
    if (folder.empty() || folder == folder.parent_path()) return false;
    if (!MakeFolders(folder.parent_path())) return false;
    // EEXIST counts as success because another process may create the same folder between the stat
    // and the mkdir.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// An exclusive flock() on the lock file beside the hive, held for the object's lifetime. The lock
// file itself is never removed: removing it would let two processes lock different files.
class CHiveLock {
public:
    explicit CHiveLock(const fs::path& hive) : m_path(hive.string() + ".lock") {
        m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0) m_nError = errno;
        // A blocking flock retried on EINTR; any other error closes the descriptor, which sets
        // m_fd to -1 and ends the loop, so Held() is false and m_nError keeps the reason.
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                m_nError = errno;
                ::close(m_fd);
                m_fd = -1;
            }
        }
    }
    ~CHiveLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    CHiveLock(const CHiveLock&) = delete;
    CHiveLock& operator=(const CHiveLock&) = delete;
    bool Held() const { return m_fd >= 0; }
    // Why it is not held.
    FileResult Failure() const { return FileResult::Failure(m_path, m_nError); }

private:
    fs::path m_path;
    int m_fd;
    int m_nError = 0;
};

// Counted by ReadHive on every attempt, a missing file included, and returned by FileReads.
std::atomic<std::uint64_t> g_nFileReads{0};

// Renames `file` to a name of its own beside it, never over an existing file.
std::optional<fs::path> SetAside(const fs::path& file) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp has fifteen characters ("%Y%m%d-%H%M%S"), well within the buffer.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 1; n < 1000; ++n) {
        fs::path target = file.string() + ".bad-" + stamp;
        if (n > 1) target += "-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            return target;
        }
        if (errno == EEXIST) continue;
        // Any other error ends the attempt with errno still set, which Batch reads to explain the
        // failure.
        if (errno != EINVAL && errno != ENOSYS) return std::nullopt;
        // A file system without RENAME_NOREPLACE: test first; the caller holds the hive lock.
        struct stat st {};
        // Without RENAME_NOREPLACE, a taken name is skipped by lstat; this test and the rename are
        // not one step, which the hive lock makes up for.
        if (::lstat(target.c_str(), &st) == 0) continue;
        if (::rename(file.c_str(), target.c_str()) == 0) return target;
        return std::nullopt;
    }
    return std::nullopt;
}

enum class HiveRead { kRead, kUnreadable, kUnparsable };

// Reads and parses the hive file into `tree`; a missing file is an empty hive. `error`, if given,
// receives why the file could not be read.
HiveRead ReadHive(const fs::path& file, CRegistryTree& tree, FileResult* error = nullptr) {
    // Emptied first, so every path that returns without parsing leaves an empty tree.
    tree = {};
    std::string text;
    ++g_nFileReads;
    if (FileResult read = ReadWholeFile(file, text); !read) {
        // A hive that was never written is an empty one, not an error.
        if (read.error == ENOENT) return HiveRead::kRead;
        if (error) *error = std::move(read);
        return HiveRead::kUnreadable;
    }
    auto parsed = CRegistryTree::Parse(text);
    if (!parsed) return HiveRead::kUnparsable;
    tree = std::move(*parsed);
    return HiveRead::kRead;
}

// Whether every name below `key` is at most `maxName` UTF-16 characters and every path below it,
// from the backslash after its name, at most `maxPath` (the path to `key` taking `used`).
bool NamesFit(const CRegKeyNode& key, std::size_t maxName, std::size_t maxPath,
              std::size_t used = 0) {
    // Each level adds one backslash and its name's length: under a subkey "ab" with a child "c",
    // "ab" uses 0+1+2=3 and "c" uses 3+1+1=5, and each of these is checked against maxPath.
    for (const CRegKeyNode& sub : key.m_subkeys) {
        // A name that does not convert to UTF-16 counts as length 0.
        const std::size_t length = Utf8ToUtf16(sub.m_strName).value_or(u"").size();
        if (length > maxName || used + 1 + length > maxPath ||
            !NamesFit(sub, maxName, maxPath, used + 1 + length)) {
            return false;
        }
    }
    return true;
}

// Rebuilds the path from its split parts, joined by single backslashes, so a CRegKey holds the
// form SplitPath yields; nullopt when the path does not split.
std::optional<std::string> JoinedPath(std::string_view path) {
    const auto parts = CRegistryTree::SplitPath(path);
    if (!parts) return std::nullopt;
    std::string joined;
    for (const std::string_view part : *parts) {
        if (!joined.empty()) joined += '\\';
        joined += part;
    }
    return joined;
}

}  // namespace

fs::path CRegistryHive::UserHivePath() {
    // No home folder: nothing can be stored, the program runs on defaults.
    const fs::path folder = UserConfigFolder();
    return folder.empty() ? fs::path() : folder / "registry.reg";
}

RegStatus CRegistryHive::Load(CRegistryTree& tree, bool locked) const {
    // ReadHive leaves the tree empty in every case except a successful parse.
    switch (ReadHive(m_file, tree)) {
        case HiveRead::kRead:
            return RegStatus::kOk;
        case HiveRead::kUnreadable:
            return RegStatus::kIoError;
        case HiveRead::kUnparsable:
            break;
    }
    // Only a caller holding the lock may rename the file, so no other process can be writing it
    // meanwhile.
    if (locked) {
        if (const auto aside = SetAside(m_file)) {
            ReportUnparsable(&*aside);
            return RegStatus::kOk;
        }
        // It could not be moved: writing would destroy it, so nothing is written.
        ReportUnparsable(nullptr);
        return RegStatus::kIoError;
    }
    if (!m_bReadOnly) {
        // Read again under the lock: another process may have replaced the file meanwhile.
        CHiveLock lock(m_file);
        // The locked reread either finds a file that another process has replaced and that now
        // parses, or sets the bad one aside; on any other result this unlocked call falls back to
        // an empty hive.
        if (lock.Held() && Load(tree, true) == RegStatus::kOk) return RegStatus::kOk;
    }
    ReportUnparsable(nullptr);
    // The locked reread may have left a tree, so it is emptied again before reporting success.
    tree = {};
    return RegStatus::kOk;
}

template <typename Reader>
RegStatus CRegistryHive::Read(Reader&& read) const {
    if (m_pMemory) {
        // A batch whose file could not be read fails every read the same way.
        if (m_pMemory->readStatus != RegStatus::kOk) return m_pMemory->readStatus;
        // The reader gets a const tree, so reads cannot change a batch's copy.
        return read(std::as_const(m_pMemory->tree));
    }
    CRegistryTree tree;
    if (const RegStatus s = Load(tree); s != RegStatus::kOk) return s;
    return read(std::as_const(tree));
}

template <typename Change>
RegStatus CRegistryHive::Modify(Change&& change) {
    if (m_bReadOnly) return RegStatus::kAccessDenied;
    if (m_pMemory) {
        // A batch that cannot store its changes refuses them at once and marks the refusal, which
        // Batch turns into result.write.
        for (const RegStatus s : {m_pMemory->readStatus, m_pMemory->writeStatus}) {
            if (s != RegStatus::kOk) {
                m_pMemory->refused = true;
                return s;
            }
        }
        bool changed = false;
        const RegStatus status = change(m_pMemory->tree, changed);
        // Only a successful change that reports one makes the batch save at the end.
        if (status == RegStatus::kOk && changed) m_pMemory->changed = true;
        return status;
    }
    if (!m_file.has_filename() || !MakeFolders(m_file.parent_path())) return RegStatus::kIoError;
    CHiveLock lock(m_file);
    if (!lock.Held()) return RegStatus::kIoError;
    CRegistryTree tree;
    // The locked Load sets an unparsable file aside first, or returns kIoError when it cannot, so
    // nothing is written over it.
    if (const RegStatus s = Load(tree, true); s != RegStatus::kOk) return s;
    bool changed = false;
    const RegStatus status = change(tree, changed);
    if (status != RegStatus::kOk || !changed) return status;
    // A change that reports nothing changed leaves the file and its modification time untouched.
    return Save(tree) ? RegStatus::kOk : RegStatus::kIoError;
}

// Written through a flushed temporary file renamed over the hive, so that readers and a crash see
// either the old or the new hive, never part of one. As every writer holds the lock, any other
// temporary file beside the hive was left by one that was killed.
FileResult CRegistryHive::Save(const CRegistryTree& tree) const {
    FileResult written = WriteFileAtomically(m_file, tree.Format());
    // Stale temporaries are removed only after a successful write, while the caller still holds
    // the lock.
    if (written) RemoveStaleTemporaries(m_file);
    return written;
}

CRegistryHive::BatchResult CRegistryHive::Batch(
    const std::function<void(CRegistryHive&)>& work) const {
    BatchResult result;
    // A nested batch copies this hive, and the copy shares m_pMemory, so its work changes the
    // outer copy; its result stays empty and the outer batch reports.
    if (m_pMemory) {  // already inside a batch: it goes on in the same copy
        CRegistryHive same = *this;
        work(same);
        return result;
    }
    CMemory memory;
    std::optional<CHiveLock> lock;
    FileResult cannotWrite;
    if (m_bReadOnly) {
        memory.writeStatus = RegStatus::kAccessDenied;
    } else {
        if (!m_file.has_filename()) {
            cannotWrite = FileResult::Failure(m_file, ENOENT);
        } else if (!MakeFolders(m_file.parent_path())) {
            // errno is still the one left by MakeFolders' last failing call.
            cannotWrite = FileResult::Failure(m_file.parent_path(), errno);
        } else if (lock.emplace(m_file); !lock->Held()) {
            cannotWrite = lock->Failure();
        }
        if (!cannotWrite.ok()) memory.writeStatus = RegStatus::kIoError;
    }

    switch (ReadHive(m_file, memory.tree, &result.read)) {
        case HiveRead::kRead:
            break;
        case HiveRead::kUnreadable:
            memory.readStatus = RegStatus::kIoError;
            break;
        case HiveRead::kUnparsable:
            if (lock && lock->Held()) {
                if (const auto aside = SetAside(m_file)) {
                    ReportUnparsable(&*aside);
                    break;
                }
                // errno is saved before ReportUnparsable, whose stat and fprintf may change it.
                const int error = errno;
                ReportUnparsable(nullptr);
                result.read =
                    FileResult::Failure(m_file, EINVAL,
                                        "not a registry file, and it could not be moved aside (" +
                                            std::generic_category().message(error) + ")");
                memory.readStatus = RegStatus::kIoError;
                break;
            }
            // Not locked: it cannot be moved, so it reads as empty and nothing is written over it.
            ReportUnparsable(nullptr);
            // Without the lock the file can be neither moved nor safely replaced, so every change
            // in the batch is refused; a read-only hive already has kAccessDenied.
            if (memory.writeStatus == RegStatus::kOk) memory.writeStatus = RegStatus::kIoError;
            break;
    }

    CRegistryHive hive(m_file, m_bReadOnly);
    // The pointer refers to this function's local, so the hive given to `work` and every copy of
    // it are valid only during the call.
    hive.m_pMemory = &memory;
    work(hive);
    if (!result.read.ok()) {
        if (!m_bReadOnly) result.write = result.read;  // nothing can be stored in it
    } else if (memory.refused) {
        // For a read-only hive cannotWrite stays empty, so refused changes leave result.write
        // empty.
        result.write = cannotWrite;
    }
    // changed is set only when writeStatus is kOk, which needs the lock held, so this Save always
    // runs under the lock.
    if (memory.changed) {
        if (FileResult written = Save(memory.tree); !written) result.write = std::move(written);
    }
    return result;
}

std::uint64_t CRegistryHive::FileReads() {
    return g_nFileReads.load();
}

void CRegistryHive::ReportUnparsable(const fs::path* movedTo) const {
    if (movedTo) {
        std::fprintf(stderr,
                     "%s: the settings file %s could not be read; it was moved to %s and the "
                     "program starts from empty settings\n",
                     program_invocation_short_name, m_file.c_str(), movedTo->c_str());
        return;
    }
    // Left in place, the same file would be reported at every read; tell once per process.
    std::string identity = m_file.string();
    struct stat st {};
    if (::stat(m_file.c_str(), &st) == 0) {
        identity += ':' + std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino) + ':' +
                    std::to_string(st.st_size) + ':' + std::to_string(st.st_mtim.tv_sec) + '.' +
                    std::to_string(st.st_mtim.tv_nsec);
    }
    // The function-local set and its mutex make the "tell once" hold across threads and across
    // every hive in the process.
    static std::mutex mutex;
    static std::set<std::string> told;
    const std::lock_guard guard(mutex);
    if (!told.insert(identity).second) return;
    std::fprintf(stderr,
                 "%s: the settings file %s could not be read; it is left as it is and the program "
                 "runs on empty settings\n",
                 program_invocation_short_name, m_file.c_str());
}

RegStatus CRegistryHive::OpenKey(std::string_view path, CRegKey& key) const {
    // A read-only hive refuses here before reading the file, even for a key that exists.
    if (m_bReadOnly) return RegStatus::kAccessDenied;
    const RegStatus status = OpenKeyForRead(path, key);
    key.m_bWritable = status == RegStatus::kOk;
    return status;
}

RegStatus CRegistryHive::OpenKeyForRead(std::string_view path, CRegKey& key) const {
    const auto parts = CRegistryTree::SplitPath(path);
    // A malformed path is refused before the file is read.
    if (!parts) return RegStatus::kInvalidName;
    return Read([&](const CRegistryTree& tree) {
        if (!tree.Find(*parts)) return RegStatus::kNotFound;
        // JoinedPath cannot fail here, since SplitPath has already accepted the same path.
        key = {*JoinedPath(path), false};
        return RegStatus::kOk;
    });
}

RegStatus CRegistryHive::CreateKey(std::string_view path, CRegKey& key) {
    if (m_bReadOnly) return RegStatus::kAccessDenied;
    const RegStatus opened = OpenKey(path, key);
    // An existing key (kOk) needs no write, and any error other than kNotFound is passed on.
    if (opened != RegStatus::kNotFound) return opened;
    const RegStatus status = Modify([&](CRegistryTree& tree, bool& changed) {
        // The path is known valid here, since OpenKey would otherwise have returned kInvalidName.
        const auto parts = *CRegistryTree::SplitPath(path);
        // Another process may have created the key between OpenKey and the lock; then nothing is
        // rewritten.
        changed = tree.Find(parts) == nullptr;
        tree.Create(parts);
        return RegStatus::kOk;
    });
    if (status == RegStatus::kOk) key = {*JoinedPath(path), true};
    return status;
}

RegStatus CRegistryHive::SetValue(const CRegKey& key, std::string_view name, std::uint32_t type,
                                  std::span<const std::uint8_t> data) {
    if (m_bReadOnly || !key.m_bWritable) return RegStatus::kAccessDenied;
    if (!CRegistryTree::IsValidValueName(name)) return RegStatus::kInvalidName;
    return Modify([&](CRegistryTree& tree, bool& changed) {
        const auto parts = CRegistryTree::SplitPath(key.m_strPath);
        // The key is found again under the lock; when it is gone, kKeyDeleted tells the holder of
        // a stale handle.
        CRegKeyNode* node = parts ? tree.Find(*parts) : nullptr;
        if (!node) return RegStatus::kKeyDeleted;
        const CRegValue* old = node->FindValue(name);
        // Storing the same type and bytes again counts as no change, so the file is not rewritten.
        changed = !old || old->m_nType != type ||
                  !std::equal(old->m_data.begin(), old->m_data.end(), data.begin(), data.end());
        node->SetValue(name, type, {data.begin(), data.end()});
        return RegStatus::kOk;
    });
}

RegStatus CRegistryHive::SetDword(const CRegKey& key, std::string_view name, std::uint32_t value) {
    // Least significant byte first: 0x12345678 is stored as 78 56 34 12.
    const std::uint8_t data[4] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    return SetValue(key, name, REG_DWORD, data);
}

RegStatus CRegistryHive::QueryValue(const CRegKey& key, std::string_view name,
                                    std::span<std::uint8_t> buffer, std::size_t& length,
                                    std::uint32_t* type) const {
    return Read([&](const CRegistryTree& tree) {
        const auto parts = CRegistryTree::SplitPath(key.m_strPath);
        const CRegKeyNode* node = parts ? tree.Find(*parts) : nullptr;
        if (!node) return RegStatus::kKeyDeleted;
        const CRegValue* value = node->FindValue(name);
        if (!value) return RegStatus::kNotFound;
        if (type) *type = value->m_nType;
        // length is set before the size test, so on kMoreData the caller learns the size to
        // allocate; *type is set too.
        length = value->m_data.size();
        if (length > buffer.size()) return RegStatus::kMoreData;
        std::copy(value->m_data.begin(), value->m_data.end(), buffer.begin());
        return RegStatus::kOk;
    });
}

template <typename Check>
RegStatus CRegistryHive::RemoveKey(std::string_view path, Check&& check) {
    const auto parts = CRegistryTree::SplitPath(path);
    // An empty split is the root, which cannot be removed; this is checked before the read-only
    // test.
    if (!parts || parts->empty()) return RegStatus::kInvalidName;
    if (m_bReadOnly) return RegStatus::kAccessDenied;
    CRegKey key;
    // A missing key or unreadable hive is reported without taking the lock.
    if (const RegStatus s = OpenKeyForRead(path, key); s != RegStatus::kOk) return s;
    return Modify([&](CRegistryTree& tree, bool& changed) {
        // The parent is found again under the lock, since the file may have changed since
        // OpenKeyForRead.
        CRegKeyNode* parent = tree.Find({parts->begin(), parts->end() - 1});
        if (!parent) return RegStatus::kNotFound;
        auto& siblings = parent->m_subkeys;
        const auto it = std::find_if(siblings.begin(), siblings.end(), [&](const CRegKeyNode& k) {
            return RegNamesEqual(k.m_strName, parts->back());
        });
        if (it == siblings.end()) return RegStatus::kNotFound;
        // The check runs on the key as found under the lock, so a subkey added by another process
        // meanwhile is seen.
        if (const RegStatus s = check(*it); s != RegStatus::kOk) return s;
        siblings.erase(it);
        changed = true;
        return RegStatus::kOk;
    });
}

RegStatus CRegistryHive::DeleteKey(std::string_view path) {
    return RemoveKey(path, [](const CRegKeyNode& key) {
        return key.m_subkeys.empty() ? RegStatus::kOk : RegStatus::kAccessDenied;
    });
}

RegStatus CRegistryHive::DeleteTree(std::string_view path, std::size_t maxName,
                                    std::size_t maxPath) {
    return RemoveKey(path, [&](const CRegKeyNode& key) {
        // NamesFit starts at used 0, so lengths are counted from the backslash after the key's own
        // name.
        return NamesFit(key, maxName, maxPath) ? RegStatus::kOk : RegStatus::kMoreData;
    });
}

RegStatus CRegistryHive::EnumKey(const CRegKey& key, std::size_t index, std::span<char16_t> name,
                                 std::size_t& length) const {
    return Read([&](const CRegistryTree& tree) {
        const auto parts = CRegistryTree::SplitPath(key.m_strPath);
        const CRegKeyNode* node = parts ? tree.Find(*parts) : nullptr;
        if (!node) return RegStatus::kKeyDeleted;
        if (index >= node->m_subkeys.size()) return RegStatus::kNoMoreItems;
        const std::u16string wide = *Utf8ToUtf16(node->m_subkeys[index].m_strName);
        length = wide.size();
        // The terminator needs one more place: "abc" needs a size of at least 4; with 3, kMoreData
        // is returned with length 3.
        if (wide.size() >= name.size()) return RegStatus::kMoreData;
        std::copy(wide.begin(), wide.end(), name.begin());
        name[wide.size()] = u'\0';
        return RegStatus::kOk;
    });
}
