/*
 * Computes MD5, SHA-1, SHA-256, SHA-512 and CRC-32 digests of byte arrays, streams and files, and
 * formats and compares them for display. hashBytes works on one thread; hashStream reads the input
 * into a ring of blocks and lets each requested digest consume each block as a thread-pool task,
 * so digests run in parallel while the reader fills the next slot. hashFile refuses anything but a
 * regular file and feeds hashStream through a read function. ProgressThrottle spaces the progress
 * reports to steps of at least two percent plus one final report.
 */
#include "logic/security/hash_generator.h"
#include <QFile>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <openssl/evp.h>
#include <vector>
#include <zlib.h>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#else
#include <QFileInfo>
#endif
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace hash_generator {

QString label(Algorithm a)
{
    switch (a) {
    case Algorithm::Md5: return QStringLiteral("MD5");
    case Algorithm::Crc32: return QStringLiteral("CRC32");
    case Algorithm::Sha1: return QStringLiteral("SHA-1");
    case Algorithm::Sha256: return QStringLiteral("SHA-256");
    case Algorithm::Sha512: return QStringLiteral("SHA-512");
    }
    return {};
}

// fromCliName matches these exactly, so case matters: "SHA256" is not found.
const char* cliName(Algorithm a)
{
    switch (a) {
    case Algorithm::Md5: return "md5";
    case Algorithm::Crc32: return "crc32";
    case Algorithm::Sha1: return "sha1";
    case Algorithm::Sha256: return "sha256";
    case Algorithm::Sha512: return "sha512";
    }
    return "";
}

std::optional<Algorithm> fromCliName(std::string_view name)
{
    for (Algorithm a : cliOrder())
        if (name == cliName(a)) return a;
    return std::nullopt;
}

// The command line's listing order, independent of the enum values that hashAll iterates.
QList<Algorithm> cliOrder()
{
    return {Algorithm::Md5, Algorithm::Sha1, Algorithm::Sha256, Algorithm::Sha512, Algorithm::Crc32};
}

namespace {

// CRC-32 has no OpenSSL digest; the null return is what makes Digest use the zlib register
// instead.
const EVP_MD* evpOf(Algorithm a)
{
    switch (a) {
    case Algorithm::Md5: return EVP_md5();
    case Algorithm::Sha1: return EVP_sha1();
    case Algorithm::Sha256: return EVP_sha256();
    case Algorithm::Sha512: return EVP_sha512();
    case Algorithm::Crc32: break;
    }
    return nullptr;
}

// One running digest: an OpenSSL context, or the CRC-32 register.
class Digest {
public:
    explicit Digest(Algorithm a) : algorithm_(a)
    {
        if (const EVP_MD* md = evpOf(a)) {
            ctx_ = EVP_MD_CTX_new();
            if (!ctx_ || EVP_DigestInit_ex(ctx_, md, nullptr) != 1) throw HashError("无法初始化哈希算法");
        } else {
            // crc32_z with a null buffer returns the initial CRC value.
            crc_ = crc32_z(0L, Z_NULL, 0);
        }
    }
    ~Digest() { EVP_MD_CTX_free(ctx_); }
    Digest(const Digest&) = delete;
    Digest& operator=(const Digest&) = delete;

    Algorithm algorithm() const { return algorithm_; }
    void update(const char* data, std::size_t size)
    {
        if (ctx_)
            EVP_DigestUpdate(ctx_, data, size);
        else
            crc_ = crc32_z(crc_, reinterpret_cast<const Bytef*>(data), size);
    }
    QString finish()
    {
        // CRC-32 prints as eight upper-case hex digits with leading zeros, so 0x1A2B becomes
        // 00001A2B; the OpenSSL digests come out in lower-case hex.
        if (!ctx_) return QStringLiteral("%1").arg(quint32(crc_), 8, 16, QLatin1Char('0')).toUpper();
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        EVP_DigestFinal_ex(ctx_, md, &len);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(md), int(len)).toHex());
    }

private:
    Algorithm algorithm_;
    EVP_MD_CTX* ctx_ = nullptr;
    uLong crc_ = 0;
};

}  // namespace

QString hashBytes(Algorithm a, QByteArrayView data)
{
    Digest d(a);
    d.update(data.data(), std::size_t(data.size()));
    return d.finish();
}

Digests hashAll(QByteArrayView data)
{
    Digests out;
    // Casts each index from 0 to kAlgorithmCount - 1 to an Algorithm and stores its digest at that
    // same index.
    for (int i = 0; i < kAlgorithmCount; ++i) out.values[i] = hashBytes(Algorithm(i), data);
    return out;
}

// A total below 1 counts as complete. A report goes out when the rounded percent is at least two
// points above the last one, or when count equals total; with total 1000 and last at 10%, count
// 115 (12%) reports and count 110 (11%) does not.
std::optional<double> ProgressThrottle::step(qint64 count)
{
    const double fraction = total_ < 1 ? 1.0 : std::min(1.0, double(count) / double(total_));
    const int percent = int(std::lround(fraction * 100.0));
    if (percent > lastPercent_ + 1 || count == total_) {
        lastPercent_ = percent;
        lastSentCount_ = count;
        // Remembers whether the complete state was reported, so finish does not repeat it.
        finalSent_ = count >= total_;
        return fraction;
    }
    return std::nullopt;
}

std::optional<double> ProgressThrottle::finish(qint64 count)
{
    // Nothing for an empty input or when step already reported this final count; otherwise a
    // single closing 1.0, as when the input ended short of its expected total.
    if (count <= 0 || (finalSent_ && lastSentCount_ == count)) return std::nullopt;
    finalSent_ = true;
    lastSentCount_ = count;
    lastPercent_ = 100;
    return 1.0;
}

namespace {

// Higher ranks run first in the pool: MD5 at 4 down to CRC-32 at 0.
int costRank(Algorithm a)
{
    switch (a) {
    case Algorithm::Md5: return 4;
    case Algorithm::Sha512: return 3;
    case Algorithm::Sha256: return 2;
    case Algorithm::Sha1: return 1;
    case Algorithm::Crc32: return 0;
    }
    return 0;
}

// The ring and the per-digest cursors shared by the reader and the digest tasks.
// A block slot is refilled only once every digest is done with it; each digest
// takes the blocks strictly in order, one pool task per block.
class Pipeline {
public:
    Pipeline(const StreamOptions& o, QThreadPool* pool) : options_(o), pool_(pool)
    {
        for (Algorithm a : o.algorithms) consumers_.push_back(std::make_unique<Consumer>(a));
        // At least two slots, so the reader can fill one while the digests work on another; each
        // buffer holds blockSize bytes and is allocated once.
        slots_.resize(std::size_t(std::max(2, o.ringBlocks)));
        for (Slot& s : slots_) s.data.reset(new char[std::size_t(o.blockSize)]);
    }

    std::optional<Digests> run(const ReadFunction& read, qint64 total)
    {
        ProgressThrottle throttle(total);
        qint64 count = 0;
        std::string readError;
        bool cancelled = false;
        for (qint64 k = 0;; ++k) {
            // Block k reuses slot k mod ring size: with 4 slots, block 5 goes into slot 1 and
            // waits until every digest is done with block 1.
            Slot& slot = slots_[std::size_t(k % qint64(slots_.size()))];
            {
                QMutexLocker lock(&mutex_);
                while (slot.pending > 0) changed_.wait(&mutex_);
            }
            // Cancellation is checked only between blocks, once the slot is free.
            if (options_.cancelled && options_.cancelled()) {
                cancelled = true;
                break;
            }
            // Fill the block completely unless the input ends, so pipes and
            // short reads still give full blocks.
            qint64 size = 0;
            while (size < options_.blockSize) {
                const qint64 n = read(slot.data.get() + size, options_.blockSize - size, readError);
                // Zero ends the input; a negative count is an error described in readError.
                if (n <= 0) break;
                size += n;
            }
            // A read error discards the partly filled block, and an empty block ends the input.
            if (!readError.empty()) break;
            if (size == 0) break;
            count += size;
            // Published only once the block is filled, since tasks may read it from then on.
            publish(slot, size);
            if (options_.progress)
                if (auto f = throttle.step(count)) options_.progress(*f);
        }
        if (cancelled || !readError.empty()) {
            QMutexLocker lock(&mutex_);
            aborted_ = true;  // queued blocks are skipped, not hashed
        }
        // Runs on every way out of the loop, so no task touches the ring or the consumers after
        // run returns, even when it throws next.
        drain();
        if (!readError.empty()) throw HashError(readError);
        if (cancelled) return std::nullopt;
        if (options_.progress)
            if (auto f = throttle.finish(count)) options_.progress(*f);
        Digests out;
        // Each digest is finished only after drain, on the calling thread.
        for (auto& c : consumers_) out[c->digest.algorithm()] = c->digest.finish();
        return out;
    }

private:
    struct Slot {
        std::unique_ptr<char[]> data;
        qint64 size = 0;
        int pending = 0;  // digests that still have to consume this block
    };
    struct Consumer {
        explicit Consumer(Algorithm a) : digest(a) {}
        Digest digest;
        qint64 next = 0;         // index of the next block it consumes
        bool scheduled = false;  // a task for it is queued or running
    };

    void publish(Slot& slot, qint64 size)
    {
        QMutexLocker lock(&mutex_);
        slot.size = size;
        // Every consumer must pass this block before the reader may refill the slot.
        slot.pending = int(consumers_.size());
        ++published_;
        for (auto& c : consumers_) scheduleLocked(*c);
    }

    // Starts a task for the consumer when it is idle and its next block is there.
    void scheduleLocked(Consumer& c)
    {
        // At most one task per consumer keeps each digest's blocks in order; the task reschedules
        // its consumer for the next block when it ends.
        if (c.scheduled || c.next >= published_) return;
        c.scheduled = true;
        // The slowest digests go first, so the one that cannot be split (MD5)
        // never waits behind the quick ones.
        pool_->start([this, &c] { consume(c); }, costRank(c.digest.algorithm()));
    }

    void consume(Consumer& c)
    {
        Slot* slot;
        {
            QMutexLocker lock(&mutex_);
            // The slot is located under the lock; its data is then hashed without holding it.
            slot = &slots_[std::size_t(c.next % qint64(slots_.size()))];
        }
        // The slot cannot be refilled while this digest still owes it.
        if (!aborted_.load(std::memory_order_relaxed)) c.digest.update(slot->data.get(), std::size_t(slot->size));
        QMutexLocker lock(&mutex_);
        ++c.next;
        --slot->pending;
        c.scheduled = false;
        scheduleLocked(c);
        // Wakes both the reader waiting for a free slot and drain.
        changed_.wakeAll();
    }

    // Waits until every digest consumed every published block, so no task
    // touches the ring after run() returns.
    void drain()
    {
        QMutexLocker lock(&mutex_);
        for (;;) {
            bool busy = false;
            for (auto& c : consumers_) busy = busy || c->scheduled;
            if (!busy) return;
            changed_.wait(&mutex_);
        }
    }

    // A reference: the options must outlive the pipeline, which hashStream provides by keeping
    // both within one call.
    const StreamOptions& options_;
    QThreadPool* pool_;
    std::vector<std::unique_ptr<Consumer>> consumers_;
    std::vector<Slot> slots_;
    qint64 published_ = 0;
    // Atomic because consume reads it outside the mutex.
    std::atomic<bool> aborted_{false};
    QMutex mutex_;
    QWaitCondition changed_;
};

QString describeErrno(int e)
{
    switch (e) {
    case ENOENT: return QStringLiteral("文件不存在");
    case EACCES:
    case EPERM: return QStringLiteral("没有读取权限");
    case EISDIR: return QStringLiteral("这是一个文件夹，不是文件");
    // Other codes use the system's text, converted from the local 8-bit encoding.
    default: return QString::fromLocal8Bit(std::strerror(e));
    }
}

}  // namespace

std::optional<Digests> hashStream(const ReadFunction& read, qint64 total, const StreamOptions& options)
{
    // No algorithms: empty digests at once, without reading any input.
    if (options.algorithms.isEmpty()) return Digests{};
    QThreadPool* pool = options.pool ? options.pool : QThreadPool::globalInstance();
    // The reader mostly waits for the digests; when it runs on a thread of the
    // same pool, lend that thread back so the digests can use every core.
    const bool onPool = pool->contains(QThread::currentThread());
    if (onPool) pool->releaseThread();
    struct Reserve {
        QThreadPool* pool;
        bool on;
        ~Reserve()
        {
            if (on) pool->reserveThread();
        }
    } reserve{pool, onPool};
    Pipeline pipeline(options, pool);
    return pipeline.run(read, total);
}

std::optional<Digests> hashFile(const QString& path, const StreamOptions& options)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw HashError(describeErrno(errno).toStdString());
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw HashError(describeErrno(errno).toStdString());
    if (S_ISDIR(st.st_mode)) throw HashError(describeErrno(EISDIR).toStdString());
    // Only regular files pass; a FIFO opened above is refused here.
    if (!S_ISREG(st.st_mode)) throw HashError("不是普通文件（管道、设备等无法计算哈希）");
    const int flags = ::fcntl(fd, F_GETFL);
    // Back to blocking reads once the file is known to be regular; if the flags cannot be read
    // they are left as they are.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    const ReadFunction read = [fd](char* buffer, qint64 capacity, std::string& error) -> qint64 {
        for (;;) {
            const ssize_t n = ::read(fd, buffer, std::size_t(capacity));
            // Zero means end of file; a read interrupted by a signal is retried.
            if (n >= 0) return n;
            if (errno == EINTR) continue;
            error = ("读取文件失败: " + describeErrno(errno)).toStdString();
            return -1;
        }
    };
    // st_size serves only as the progress total; the pipeline reads until the read function
    // returns 0.
    return hashStream(read, qint64(st.st_size), options);
#else
    QFileInfo info(path);
    // Without POSIX calls, the same checks are made by path through QFileInfo before opening.
    if (!info.exists()) throw HashError(describeErrno(ENOENT).toStdString());
    if (info.isDir()) throw HashError(describeErrno(EISDIR).toStdString());
    if (!info.isFile()) throw HashError("不是普通文件（管道、设备等无法计算哈希）");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw HashError(("无法打开文件: " + file.errorString()).toStdString());
    const ReadFunction read = [&file](char* buffer, qint64 capacity, std::string& error) -> qint64 {
        const qint64 n = file.read(buffer, capacity);
        if (n < 0) error = ("读取文件失败: " + file.errorString()).toStdString();
        return n;
    };
    return hashStream(read, file.size(), options);
#endif
}

// Binary units with two decimals: 1536 gives "1.50 KB", 1048576 gives "1.00 MB".
QString formatFileSize(qint64 bytes)
{
    if (bytes < 1024) return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1048576) return QStringLiteral("%1 KB").arg(double(bytes) / 1024.0, 0, 'f', 2);
    if (bytes < 1073741824) return QStringLiteral("%1 MB").arg(double(bytes) / 1048576.0, 0, 'f', 2);
    return QStringLiteral("%1 GB").arg(double(bytes) / 1073741824.0, 0, 'f', 2);
}

// Only the input is trimmed; both sides are compared case-insensitively, so " ABC " matches "abc".
// Blank input gives nullopt and empty candidates never match.
std::optional<bool> verify(const QString& input, const QStringList& candidates)
{
    const QString wanted = input.trimmed().toLower();
    if (wanted.isEmpty()) return std::nullopt;
    for (const QString& c : candidates)
        if (!c.isEmpty() && c.toLower() == wanted) return true;
    return false;
}

}  // namespace hash_generator
