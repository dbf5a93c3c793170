#pragma once
// MD5, SHA-1, SHA-256, SHA-512 (lower-case hex) and CRC-32 (8 upper-case hex
// digits) of byte strings and of files. Files are streamed: one reader fills a
// small ring of 1 MiB blocks and every selected digest consumes each block as
// its own task on a thread pool, so all digests run in parallel over a single
// read with constant memory.
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class QThreadPool;

namespace hash_generator {

enum class Algorithm { Md5, Crc32, Sha1, Sha256, Sha512 };
inline constexpr int kAlgorithmCount = 5;

// The display label: "MD5", "CRC32", "SHA-1", "SHA-256", "SHA-512".
QString label(Algorithm a);
// The command-line name: md5, crc32, sha1, sha256, sha512.
const char* cliName(Algorithm a);
std::optional<Algorithm> fromCliName(std::string_view name);
// md5, sha1, sha256, sha512, crc32: the command line's default order.
QList<Algorithm> cliOrder();

// One value per algorithm; empty for an algorithm that was not computed.
struct Digests {
    std::array<QString, kAlgorithmCount> values;
    const QString& operator[](Algorithm a) const { return values[std::size_t(a)]; }
    QString& operator[](Algorithm a) { return values[std::size_t(a)]; }
};

QString hashBytes(Algorithm a, QByteArrayView data);
Digests hashAll(QByteArrayView data);

// Decides which progress reports a reader sends: a report when the rounded
// percentage grew by more than one point since the last report, and always
// the final one; none at all for an empty input. The fraction is clamped at 1
// when the input turns out longer than `total`.
class ProgressThrottle {
public:
    explicit ProgressThrottle(qint64 total) : total_(total) {}
    // After `count` bytes were read: the fraction to report, if any.
    std::optional<double> step(qint64 count);
    // At the end of the input: the final report unless it was already sent.
    std::optional<double> finish(qint64 count);

private:
    qint64 total_;
    int lastPercent_ = 0;
    qint64 lastSentCount_ = -1;
    bool finalSent_ = false;
};

// A file that cannot be hashed: the text is the description shown to the user.
class HashError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct StreamOptions {
    QList<Algorithm> algorithms{Algorithm::Md5, Algorithm::Crc32, Algorithm::Sha1, Algorithm::Sha256,
                                Algorithm::Sha512};
    QThreadPool* pool = nullptr;           // the global pool when null
    std::function<bool()> cancelled;       // checked once per block
    std::function<void(double)> progress;  // fractions from ProgressThrottle, on the reading thread
    qsizetype blockSize = qsizetype(1) << 20;
    int ringBlocks = 6;
};

// Reads up to `capacity` bytes; returns the count, 0 at the end, -1 on an error
// (with the description in `error`).
using ReadFunction = std::function<qint64(char* buffer, qint64 capacity, std::string& error)>;

// Hashes everything `read` yields; `total` is the expected length for progress.
// Returns nullopt when cancelled; throws HashError when reading fails.
std::optional<Digests> hashStream(const ReadFunction& read, qint64 total, const StreamOptions& options);

// Hashes a regular file. Folders, FIFOs and devices are refused without being
// read (never a blocking read); a missing or unreadable file throws HashError
// with a plain description.
std::optional<Digests> hashFile(const QString& path, const StreamOptions& options);

// "1023 B", "1.50 KB", "1.00 MB", "1.00 GB".
QString formatFileSize(qint64 bytes);

// The verdict of the verify field: nullopt when the trimmed input is empty,
// otherwise whether it equals (ignoring case) any non-empty candidate.
std::optional<bool> verify(const QString& input, const QStringList& candidates);

}  // namespace hash_generator
