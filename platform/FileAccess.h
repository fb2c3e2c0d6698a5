#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// Outcome of a file operation: success, or the file the caller named and the reason it failed,
// ready for a message that names both.
struct FileResult {
    int error = 0;       // errno value (EINVAL for a request that was refused); 0 on success
    std::string path;    // the path as the caller gave it; empty on success
    std::string reason;  // the system's text for `error`, or what was wrong with the request

    bool ok() const { return error == 0; }
    explicit operator bool() const { return ok(); }

    static FileResult Success() { return {}; }
    // `reason` defaults to the system's text for `error`.
    static FileResult Failure(const std::filesystem::path& path, int error,
                              std::string reason = {});
};

// The reasons the file layers give of their own, beside the system's texts; a window shows them
// in its own language.
namespace file_reason {
inline constexpr std::string_view kNotRegularFile = "not a regular file";
inline constexpr std::string_view kReplacedWhileOpen = "it was replaced while opened";
inline constexpr std::string_view kNoHomeFolder = "no home folder";
}  // namespace file_reason

// Replaces the file at `path` with `bytes`. The bytes go to a new file in the same folder, are
// flushed to the disk and then renamed over `path`, so a failure at any step leaves the old file
// (or no file) and never a partial one. The new file keeps the permission bits of the file it
// replaces; a symbolic link at `path` is written through, not replaced. An entry at `path` (or
// a link's target) that another user planted in a shared sticky folder such as /tmp is refused
// with EPERM: see CAtomicFile.
[[nodiscard]] FileResult WriteFileAtomically(const std::filesystem::path& path,
                                             std::span<const std::uint8_t> bytes);
[[nodiscard]] inline FileResult WriteFileAtomically(const std::filesystem::path& path,
                                                    std::string_view text) {
    return WriteFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// A file written in pieces that appears whole or not at all: the pieces go to a new file beside
// the target, which Commit flushes to the disk and renames over it, as WriteFileAtomically does.
// A file neither committed nor opened again is removed with the object, leaving the old one.
// A target that is neither a regular file nor a folder (a device such as /dev/stdout, a FIFO)
// is written straight, since it cannot be replaced. In a folder that everyone may write to and
// that has the sticky bit, an entry at the name that belongs neither to this user nor to the
// folder's owner (a link, a pipe, a file another user planted) is refused with EPERM, as the
// kernel refuses to follow such links. The new file stays locked until Commit has renamed it;
// Open first removes the unlocked temporaries beside the target, which killed runs left.
class CAtomicFile {
public:
    CAtomicFile() = default;
    ~CAtomicFile();
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    [[nodiscard]] FileResult Open(const std::filesystem::path& path);
    // Buffered; the first failure is kept and reported by Error() and Commit().
    void Write(std::string_view bytes);
    const FileResult& Error() const { return m_error; }
    [[nodiscard]] FileResult Commit();
    void Discard();

private:
    static constexpr std::size_t kBufferBytes = 1 << 16;
    void FlushBuffer();

    int m_fd = -1;
    std::filesystem::path m_path;       // as the caller named it
    std::filesystem::path m_target;     // the file replaced (a symbolic link's target)
    std::filesystem::path m_temporary;  // where the pieces go until Commit
    std::string m_buffer;
    FileResult m_error;
    bool m_bDirect = false;  // writing straight to a device or pipe
};

// Removes the temporary files that WriteFileAtomically or CAtomicFile left beside `path` when
// their process was killed before the rename. A write in progress holds a lock on its temporary
// file and keeps it. Every Open does this for its own target.
void RemoveStaleTemporaries(const std::filesystem::path& path);

// An exclusive advisory lock on the file at `path`, created when missing and never removed
// (removing it would let two processes lock different files), held until the object goes.
class CFileLock {
public:
    CFileLock() = default;
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;
    // Takes the lock without waiting: EWOULDBLOCK when another process or object holds it.
    [[nodiscard]] FileResult TryLock(const std::filesystem::path& path);

private:
    int m_fd = -1;
};

// A free name beside `path` for a copy that keeps a file before it is cut or dropped:
// "<name>.<tag>-<local time>", with "-<n>" added while that name is taken.
std::filesystem::path AsideCopyName(const std::filesystem::path& path, std::string_view tag);
// The name of the copy of a damaged file: AsideCopyName(path, "damaged").
inline std::filesystem::path DamagedCopyName(const std::filesystem::path& path) {
    return AsideCopyName(path, "damaged");
}

// Reads the whole file at `path` into `contents` (emptied first). A missing file fails with
// ENOENT.
[[nodiscard]] FileResult ReadWholeFile(const std::filesystem::path& path, std::string& contents);

// Deletes the file at `path`. A missing file fails with ENOENT, which callers may ignore.
[[nodiscard]] FileResult RemoveFile(const std::filesystem::path& path);

// A file kept open for appending records that must survive a crash of the program or of the
// machine: every Append and Truncate has reached the disk when it returns. Closed with the object.
class CDurableFile {
public:
    CDurableFile() = default;
    ~CDurableFile() { Close(); }
    CDurableFile(const CDurableFile&) = delete;
    CDurableFile& operator=(const CDurableFile&) = delete;

    // Opens `path` for reading and appending, creating it when missing (an entry another user
    // planted there is refused, as CAtomicFile::Open refuses it) (and then syncing its
    // folder, so that the new name survives too). With `lock`, it also takes an exclusive
    // advisory lock on the file without waiting; a file that another process or object holds
    // fails with EWOULDBLOCK. The lock goes with Close.
    [[nodiscard]] FileResult Open(const std::filesystem::path& path, bool lock);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    const std::filesystem::path& Path() const { return m_path; }

    // The whole file as it is now.
    [[nodiscard]] FileResult ReadAll(std::string& contents) const;
    // The file's length now.
    [[nodiscard]] FileResult Size(std::uint64_t& size) const;
    // Up to `length` bytes from `offset` (fewer at the end of the file).
    [[nodiscard]] FileResult ReadAt(std::uint64_t offset, std::size_t length,
                                    std::string& contents) const;
    // Writes `bytes` at the end and waits until they are on the disk (fdatasync: the data and the
    // new length). A failure may leave part of `bytes` written.
    [[nodiscard]] FileResult Append(std::string_view bytes);
    // Cuts the file to `size` bytes and waits until that is on the disk.
    [[nodiscard]] FileResult Truncate(std::uint64_t size);

private:
    int m_fd = -1;
    std::filesystem::path m_path;
};
