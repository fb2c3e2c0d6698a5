#include "platform/FileAccess.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <system_error>

namespace fs = std::filesystem;

FileResult FileResult::Failure(const fs::path& path, int error, std::string reason) {
    FileResult result;
    result.error = error;
    result.path = path.string();
    result.reason = reason.empty() ? std::generic_category().message(error) : std::move(reason);
    return result;
}

namespace {

// Whether the entry `info` at `path` was put there by someone else in a folder shared with them:
// a folder that everyone may write to and that has the sticky bit (/tmp), where the entry belongs
// neither to this user nor to the folder's owner. The kernel's protected-symlink rule refuses to
// follow such a link; writing through such a link, into such a pipe or over such a file would
// hand our output (with our rights) to whoever planted it.
bool PlantedByOther(const fs::path& path, const struct stat& info) {
    if (info.st_uid == ::geteuid()) return false;
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    struct stat shared {};
    if (::stat(folder.c_str(), &shared) != 0) return false;
    const bool sticky = (shared.st_mode & S_ISVTX) != 0 && (shared.st_mode & S_IWOTH) != 0;
    return sticky && info.st_uid != shared.st_uid;
}

FileResult PlantedFailure(const fs::path& path) {
    return FileResult::Failure(path, EPERM,
                               "it belongs to another user in a shared folder; not written");
}

// The file that a write to `path` must replace: the target of a symbolic link, else `path`.
// Fails for an entry, or a link's target, that another user planted (see PlantedByOther).
FileResult ResolveTarget(const fs::path& path, fs::path& target) {
    target = path;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return {};
    if (PlantedByOther(path, info)) return PlantedFailure(path);
    if (!S_ISLNK(info.st_mode)) return {};
    std::error_code ec;
    fs::path resolved = fs::canonical(path, ec);
    // A dangling link is replaced by the file itself; so is one whose target has no name (a pipe
    // behind /dev/stdout: it is then opened through the link).
    if (ec) return {};
    if (::lstat(resolved.c_str(), &info) == 0 && PlantedByOther(resolved, info))
        return PlantedFailure(path);
    target = std::move(resolved);
    return {};
}

// True when `fd` is the file `expected` described (checked before it was opened by name), so a
// name swapped in between is noticed.
bool SameFile(int fd, const struct stat& expected) {
    struct stat opened {};
    return ::fstat(fd, &opened) == 0 && opened.st_dev == expected.st_dev &&
           opened.st_ino == expected.st_ino;
}

// How the names of the temporary files beside `target` begin: hidden, after the target's name,
// which is shortened (at a UTF-8 character boundary) so that a temporary name stays within the
// 255 bytes a file name may have.
std::string TemporaryPrefix(const fs::path& target) {
    std::string stem = target.filename().string();
    constexpr std::size_t kMaxStem = 200;
    if (stem.size() > kMaxStem) {
        std::size_t cut = kMaxStem;
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
        stem.resize(cut);
    }
    return "." + stem + ".tmp-";
}

// A name for the temporary file beside `target`, unlikely to be taken.
fs::path TemporaryName(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::string name = TemporaryPrefix(target) + std::to_string(::getpid()) + "-" +
                             std::to_string(counter++) + "-" +
                             std::to_string(static_cast<unsigned long long>(ticks) % 1000000007);
    return target.parent_path() / name;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes a rename in `folder` survive a crash. Best effort: the data itself is already on disk.
void SyncFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Locks a new temporary file; false when a sweep removed it before the lock was taken. A file
// system without locks is written unlocked (and its temporaries are never swept).
bool LockTemporary(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK && errno != EOPNOTSUPP) return false;
    struct stat info {};
    return ::fstat(fd, &info) == 0 && info.st_nlink > 0;
}

// Removes the temporary files beside `target` that no write holds any longer: those a killed
// process left. Only this user's files are touched.
void RemoveStaleBeside(const fs::path& target) {
    const std::string prefix = TemporaryPrefix(target);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& entry = it->path();
        if (!entry.filename().string().starts_with(prefix)) continue;
        const int fd = ::open(entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(entry.c_str());
        }
        ::close(fd);
    }
}

}  // namespace

CAtomicFile::~CAtomicFile() {
    Discard();
}

FileResult CAtomicFile::Open(const fs::path& path) {
    Discard();
    m_path = path;
    m_error = {};
    if (path.empty()) return m_error = FileResult::Failure(path, ENOENT);
    if (!path.has_filename()) return m_error = FileResult::Failure(path, EISDIR);
    if (FileResult checked = ResolveTarget(path, m_target); !checked) return m_error = checked;
    // A device or a pipe (/dev/stdout, a FIFO) cannot be replaced: the bytes go straight to it.
    struct stat existing {};
    if (::stat(m_target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) &&
        !S_ISDIR(existing.st_mode)) {
        m_fd = ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC);
        if (m_fd < 0) return m_error = FileResult::Failure(path, errno);
        if (!SameFile(m_fd, existing)) {
            Discard();
            return m_error = FileResult::Failure(path, EAGAIN,
                                                 std::string(file_reason::kReplacedWhileOpen));
        }
        m_bDirect = true;
        return {};
    }
    m_bDirect = false;
    RemoveStaleBeside(m_target);
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temporary = TemporaryName(m_target);
        // 0666 as for any new file: the process's umask then applies.
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0) {
            if (errno != EEXIST) break;
            continue;
        }
        // The lock says the temporary is in use, until Commit has renamed it or the process
        // ends; a run that finds it unlocked removes it (RemoveStaleBeside). One that did so
        // between the open and the lock leaves a file with no name: then take another.
        if (!LockTemporary(m_fd)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    if (m_fd < 0) return m_error = FileResult::Failure(path, errno == 0 ? EEXIST : errno);

    struct stat old {};
    if (::stat(m_target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(m_fd, old.st_mode & 07777);
    }
    return {};
}

void CAtomicFile::Write(std::string_view bytes) {
    if (m_fd < 0 || !m_error.ok()) return;
    m_buffer.append(bytes);
    if (m_buffer.size() >= kBufferBytes) FlushBuffer();
}

void CAtomicFile::FlushBuffer() {
    if (m_fd < 0 || !m_error.ok() || m_buffer.empty()) return;
    if (!WriteAll(m_fd, reinterpret_cast<const std::uint8_t*>(m_buffer.data()), m_buffer.size()))
        m_error = FileResult::Failure(m_path, errno);
    m_buffer.clear();
}

FileResult CAtomicFile::Commit() {
    if (m_fd < 0) return m_error.ok() ? FileResult::Failure(m_path, EBADF) : m_error;
    FlushBuffer();
    int error = m_error.ok() ? 0 : m_error.error;
    if (m_bDirect) {
        if (::close(m_fd) != 0 && error == 0) error = errno;
        m_fd = -1;
        return error == 0 ? FileResult{} : (m_error = FileResult::Failure(m_path, error));
    }
    if (error == 0 && ::fsync(m_fd) != 0) error = errno;
    // Renamed while still open, so the lock keeps the temporary from a stale-file sweep.
    if (error == 0 && ::rename(m_temporary.c_str(), m_target.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(m_temporary.c_str());
    if (::close(m_fd) != 0 && error == 0) error = errno;
    m_fd = -1;
    if (error != 0) return m_error = FileResult::Failure(m_path, error);
    SyncFolder(m_target.parent_path());
    return {};
}

void CAtomicFile::Discard() {
    if (m_fd < 0) return;
    if (!m_bDirect) ::unlink(m_temporary.c_str());
    ::close(m_fd);
    m_fd = -1;
    m_buffer.clear();
}

FileResult WriteFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes) {
    CAtomicFile file;
    if (FileResult opened = file.Open(path); !opened) return opened;
    file.Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return file.Commit();
}

fs::path AsideCopyName(const fs::path& path, std::string_view tag) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &local);
    const std::string base = path.filename().string() + "." + std::string(tag) + "-" + stamp;
    fs::path candidate = path.parent_path() / base;
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(candidate, ec)); ++n) {
        candidate = path.parent_path() / (base + "-" + std::to_string(n));
    }
    return candidate;
}

FileResult ReadWholeFile(const fs::path& path, std::string& contents) {
    contents.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FileResult::Failure(path, errno);
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            contents.clear();
            return FileResult::Failure(path, error);
        }
        if (got == 0) break;
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return FileResult::Success();
}

FileResult RemoveFile(const fs::path& path) {
    if (::unlink(path.c_str()) != 0) return FileResult::Failure(path, errno);
    return FileResult::Success();
}

void RemoveStaleTemporaries(const fs::path& path) {
    if (!path.has_filename()) return;
    fs::path target;
    if (ResolveTarget(path, target)) RemoveStaleBeside(target);
}

CFileLock::~CFileLock() {
    if (m_fd >= 0) ::close(m_fd);
}

FileResult CFileLock::TryLock(const fs::path& path) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    fs::path target;
    if (FileResult checked = ResolveTarget(path, target); !checked) return checked;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return FileResult::Failure(path, errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno == EAGAIN ? EWOULDBLOCK : errno;
        ::close(fd);
        return FileResult::Failure(path, error);
    }
    m_fd = fd;
    return {};
}

FileResult CDurableFile::Open(const fs::path& path, bool lock) {
    Close();
    if (path.empty()) return FileResult::Failure(path, ENOENT);
    fs::path target;
    if (FileResult checked = ResolveTarget(path, target); !checked) return checked;
    bool created = false;
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created = fd >= 0;
        // Another process may have made it in between.
        if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    }
    if (fd < 0) return FileResult::Failure(path, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return FileResult::Failure(path, error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return FileResult::Failure(path, EINVAL, std::string(file_reason::kNotRegularFile));
    }
    // Checked again now that it is open: a link planted in between is refused before any write.
    if (FileResult checked = ResolveTarget(path, target); !checked) {
        ::close(fd);
        return checked;
    }
    if (lock && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno == EAGAIN ? EWOULDBLOCK : errno;
        ::close(fd);
        return FileResult::Failure(path, error);
    }
    if (created) {
        ::fsync(fd);
        SyncFolder(path.parent_path());
    }
    m_fd = fd;
    m_path = path;
    return FileResult::Success();
}

void CDurableFile::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

FileResult CDurableFile::ReadAll(std::string& contents) const {
    contents.clear();
    if (m_fd < 0) return FileResult::Failure(m_path, EBADF);
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(m_fd, buffer, sizeof buffer, offset);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            contents.clear();
            return FileResult::Failure(m_path, error);
        }
        if (got == 0) break;
        contents.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
    return FileResult::Success();
}

FileResult CDurableFile::Size(std::uint64_t& size) const {
    size = 0;
    if (m_fd < 0) return FileResult::Failure(m_path, EBADF);
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) return FileResult::Failure(m_path, errno);
    size = static_cast<std::uint64_t>(info.st_size);
    return FileResult::Success();
}

FileResult CDurableFile::ReadAt(std::uint64_t offset, std::size_t length,
                                std::string& contents) const {
    contents.assign(length, '\0');
    if (m_fd < 0) return FileResult::Failure(m_path, EBADF);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got =
            ::pread(m_fd, contents.data() + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            contents.clear();
            return FileResult::Failure(m_path, error);
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    contents.resize(done);
    return FileResult::Success();
}

FileResult CDurableFile::Append(std::string_view bytes) {
    if (m_fd < 0) return FileResult::Failure(m_path, EBADF);
    if (!WriteAll(m_fd, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) ||
        ::fdatasync(m_fd) != 0) {
        return FileResult::Failure(m_path, errno);
    }
    return FileResult::Success();
}

FileResult CDurableFile::Truncate(std::uint64_t size) {
    if (m_fd < 0) return FileResult::Failure(m_path, EBADF);
    if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0 || ::fdatasync(m_fd) != 0) {
        return FileResult::Failure(m_path, errno);
    }
    return FileResult::Success();
}
