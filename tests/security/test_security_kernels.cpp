// Kernels of the security tools (hashes, HMAC, passwords, identifiers, archive
// tokens) and their command-line subcommands.
#include "CliRunner.h"
#include "logic/security/archive_tool.h"
#include "logic/security/hash_generator.h"
#include "logic/security/hmac_generator.h"
#include "logic/security/identifiers.h"
#include "logic/security/password_generator.h"
#include "logic/shared/secure_random.h"
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <zlib.h>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using hash_generator::Algorithm;

namespace {
// Repeatable for a given seed: each byte is the low eight bits of one 32-bit draw. The streaming
// test seeds with the size, so each row gets different data that stays the same between runs.
QByteArray randomBytes(qsizetype n, quint32 seed)
{
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator g(seed);
    for (qsizetype i = 0; i < n; ++i) b[i] = char(g.generate() & 0xFF);
    return b;
}

// Returns an empty string when the file cannot be opened or fewer bytes are written than asked.
// Callers check for that before use.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) return {};
    return path;
}

// Rounds for encrypted tokens made by the tests: the layout and checks do not
// depend on the count, and the product's count is checked once on its own.
constexpr int kFewRounds = 1000;

// A token of the old XOR format, made by the packer before tokens were
// encrypted: "旧令牌里的文字\nsecond line" under the password "abc123".
const QString kOldToken = QStringLiteral("fulrMTIzYWJjMjMSYbyc16WUhdnH1ru/iOXv1qi3h/Tk1J+kaxEGUl1dBUIPWFxWUMAvhRMzYWI=");
const QString kOldText = QStringLiteral("旧令牌里的文字\nsecond line");

// The bytes of an encrypted token after its prefix.
QByteArray sealedBytes(const QString& token)
{
    // sizeof on the prefix array counts its terminating zero, so subtracting one gives the prefix
    // length in characters. The Base64 after it is decoded into the raw sealed bytes.
    return QByteArray::fromBase64(token.mid(qsizetype(sizeof archive_tool::kEncryptedPrefix) - 1).toLatin1());
}
QString sealedToken(const QByteArray& sealed)
{
    // Inverse of sealedBytes: used to rebuild a token after its sealed bytes have been edited.
    return QLatin1String(archive_tool::kEncryptedPrefix) + QString::fromLatin1(sealed.toBase64());
}

// A GZip member as another writer might make it: a file name, a modification
// time and another OS byte.
QByteArray foreignGzip(const QByteArray& data)
{
    z_stream zs{};
    // Window bits 31 are 15 plus 16, which selects the GZip wrapper in zlib, at level 9 with the
    // default memory level.
    deflateInit2(&zs, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    gz_header h{};
    h.time = 1700000000;
    h.os = 11;
    char name[] = "note.txt";
    h.name = reinterpret_cast<Bytef*>(name);
    // The header must be attached after deflateInit2 and before the first deflate call for zlib to
    // write it.
    deflateSetHeader(&zs, &h);
    // deflateBound plus 64 bytes of headroom lets the single Z_FINISH call below complete the
    // whole member in one pass.
    QByteArray out(int(deflateBound(&zs, uLong(data.size()))) + 64, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    // Shrinks the buffer to the bytes deflate actually wrote.
    out.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}
}  // namespace

class SecurityKernelsTest : public QObject {
    Q_OBJECT
private slots:
    void digestsOfAbc();
    void streamingEqualsOneShot_data();
    void streamingEqualsOneShot();
    void streamingCancelStopsReading();
    void refusedFiles_data();
    void refusedFiles();
    void progressThrottle_data();
    void progressThrottle();
    void fileSizeTexts_data();
    void fileSizeTexts();
    void verifyRule_data();
    void verifyRule();

    void hmacVectors_data();
    void hmacVectors();

    void secureUniformCoversRangeOnly();
    void passwordsUseOnlyTheAlphabet();
    void strength_data();
    void strength();

    void uuidV4Bits();
    void uuidV1OrderAndNode();
    void ulidTimePart();

    void archiveRoundTrip_data();
    void archiveRoundTrip();
    void archiveEncryptedToken();
    void archiveOldToken();
    void archiveHeaderBytes();
    void archiveForeignToken();
    void archiveBadTokens_data();
    void archiveBadTokens();
    void archiveOutputCap();

    void cliHash();
    void cliOtherCommands();
    void cliArchive();
};

void SecurityKernelsTest::digestsOfAbc()
{
    // Reference digests of "abc". CRC-32 is printed in upper case while the other digests are
    // lower case.
    const hash_generator::Digests d = hash_generator::hashAll("abc");
    QCOMPARE(d[Algorithm::Md5], QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    QCOMPARE(d[Algorithm::Crc32], QStringLiteral("352441C2"));
    QCOMPARE(d[Algorithm::Sha1], QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
    QCOMPARE(d[Algorithm::Sha256], QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    QCOMPARE(d[Algorithm::Sha512],
             QStringLiteral("ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23"
                            "a3feebbd454d4423643ce80e2a9ac94fa54ca49f"));
    // The CRC of empty input is zero, still printed as eight digits.
    QCOMPARE(hash_generator::hashBytes(Algorithm::Crc32, ""), QStringLiteral("00000000"));
    // A value below 0x10000000 keeps its leading zero.
    QCOMPARE(hash_generator::hashBytes(Algorithm::Crc32, "a"), QStringLiteral("E8B7BE43"));
    // The pangram gives a second independent CRC value to compare against.
    QCOMPARE(hash_generator::hashBytes(Algorithm::Crc32, "The quick brown fox jumps over the lazy dog"),
             QStringLiteral("414FA339"));
}

void SecurityKernelsTest::streamingEqualsOneShot_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<int>("ring");
    QTest::addColumn<int>("readLimit");  // 0: whole requests; otherwise short reads
    const qsizetype block = 4096;
    // Rows sit on both sides of the 4096-byte block size, one byte under and over, to catch errors
    // at block edges. Two ring sizes are tried on the multi-block input.
    QTest::newRow("empty") << qsizetype(0) << 2 << 0;
    QTest::newRow("one byte") << qsizetype(1) << 2 << 0;
    QTest::newRow("block - 1") << block - 1 << 2 << 0;
    QTest::newRow("exactly one block") << block << 2 << 0;
    QTest::newRow("block + 1") << block + 1 << 2 << 0;
    QTest::newRow("many blocks, ring of 2") << 37 * block + 123 << 2 << 0;
    QTest::newRow("many blocks, ring of 6") << 37 * block + 123 << 6 << 0;
    // Reads are capped at 1000 bytes, fewer than the 4096 that a block asks for.
    QTest::newRow("short reads") << 9 * block + 5 << 3 << 1000;
}

void SecurityKernelsTest::streamingEqualsOneShot()
{
    QFETCH(qsizetype, size);
    QFETCH(int, ring);
    QFETCH(int, readLimit);
    // Seeding with the size gives each row its own data while staying repeatable.
    const QByteArray data = randomBytes(size, quint32(size));
    const hash_generator::Digests expected = hash_generator::hashAll(data);

    QThreadPool pool;
    // A three-thread pool lets the digests run alongside the reading.
    pool.setMaxThreadCount(3);
    hash_generator::StreamOptions o;
    o.pool = &pool;
    o.blockSize = 4096;
    o.ringBlocks = ring;
    QList<double> reports;
    o.progress = [&reports](double f) { reports << f; };

    std::optional<hash_generator::Digests> got;
    if (readLimit == 0) {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("data.bin"), data);
        QVERIFY(!path.isEmpty());
        got = hash_generator::hashFile(path, o);
    } else {
        qsizetype pos = 0;
        const hash_generator::ReadFunction read = [&](char* buffer, qint64 capacity, std::string&) -> qint64 {
            // Returns the smallest of the space offered, the cap and the bytes left, so it returns
            // 0 once the data is used up.
            const qint64 n = std::min<qint64>({capacity, readLimit, qint64(data.size() - pos)});
            memcpy(buffer, data.constData() + pos, size_t(n));
            pos += qsizetype(n);
            return n;
        };
        got = hash_generator::hashStream(read, size, o);
    }
    QVERIFY(got);
    QCOMPARE(got->values, expected.values);
    // Empty input reports no progress. Otherwise the reports never decrease and the last one is
    // exactly 1.0.
    if (size == 0) {
        QVERIFY(reports.isEmpty());
    } else {
        QVERIFY(!reports.isEmpty());
        QCOMPARE(reports.last(), 1.0);
        QVERIFY(std::is_sorted(reports.begin(), reports.end()));
    }

    // Only the selected digests are computed.
    o.algorithms = {Algorithm::Sha256};
    // A fresh position and reader, because the first reader has already consumed the data.
    qsizetype pos = 0;
    const hash_generator::ReadFunction read = [&](char* buffer, qint64 capacity, std::string&) -> qint64 {
        const qint64 n = std::min<qint64>(capacity, data.size() - pos);
        memcpy(buffer, data.constData() + pos, size_t(n));
        pos += qsizetype(n);
        return n;
    };
    got = hash_generator::hashStream(read, size, o);
    QVERIFY(got);
    QCOMPARE((*got)[Algorithm::Sha256], expected[Algorithm::Sha256]);
    // Unselected digests stay empty rather than being computed.
    QVERIFY((*got)[Algorithm::Md5].isEmpty());
}

void SecurityKernelsTest::streamingCancelStopsReading()
{
    // An endless input: only the cancel flag can end it.
    std::atomic<qint64> blocksRead{0};
    const hash_generator::ReadFunction read = [&](char* buffer, qint64 capacity, std::string&) -> qint64 {
        // Always fills the whole buffer and never returns 0, so the input never ends on its own.
        memset(buffer, 'x', size_t(capacity));
        ++blocksRead;
        return capacity;
    };
    hash_generator::StreamOptions o;
    o.blockSize = 4096;
    // Turns true after the 50th block; the size of -1 passed below marks the length as unknown.
    o.cancelled = [&] { return blocksRead.load() >= 50; };
    QVERIFY(!hash_generator::hashStream(read, -1, o).has_value());
    // Exactly 50: no further block is read once the cancel check is true.
    QCOMPARE(blocksRead.load(), qint64(50));

    // A read error ends it with the error's text.
    const hash_generator::ReadFunction failing = [](char*, qint64, std::string& error) -> qint64 {
        error = "读取文件失败: 输入/输出错误";
        return -1;
    };
    // A reader returning -1 makes hashStream throw HashError with the reader's error text
    // unchanged.
    try {
        hash_generator::hashStream(failing, 10, {});
        QFAIL("no error");
    } catch (const hash_generator::HashError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("读取文件失败: 输入/输出错误"));
    }
}

void SecurityKernelsTest::refusedFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing" << "文件不存在";
    QTest::newRow("folder") << "folder" << "这是一个文件夹，不是文件";
#ifdef Q_OS_UNIX
    QTest::newRow("fifo") << "fifo" << "不是普通文件（管道、设备等无法计算哈希）";
    QTest::newRow("device") << "device" << "不是普通文件（管道、设备等无法计算哈希）";
    // Root can read a file regardless of its permissions, so this row is added only for other
    // users.
    if (::geteuid() != 0) QTest::newRow("unreadable") << "unreadable" << "没有读取权限";
#endif
}

void SecurityKernelsTest::refusedFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // For "missing" nothing is created at this path.
    QString path = dir.filePath(QStringLiteral("x"));
    if (kind == "folder") QVERIFY(QDir(dir.path()).mkdir("x"));
#ifdef Q_OS_UNIX
    // A FIFO without a writer would block a plain open and read forever.
    if (kind == "fifo") QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // /dev/zero is a character device that never ends, so it must be refused rather than read.
    if (kind == "device") path = QStringLiteral("/dev/zero");
    if (kind == "unreadable") {
        path = writeFile(dir, "x", "secret");
        // Leaves only the owner's write bit, so the owner can no longer read the file.
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    }
#endif
    try {
        hash_generator::hashFile(path, {});
        QFAIL("hashed");
    } catch (const hash_generator::HashError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

void SecurityKernelsTest::progressThrottle_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QList<qint64>>("counts");  // -1 marks the end of the input
    QTest::addColumn<QList<double>>("reports");
    // With a total of 100, the counts 1 to 7 give fractions 0.01 to 0.07. A rise of one hundredth
    // since the last report is not enough, so only 0.02, 0.04 and 0.06 are reported.
    QTest::newRow("steps of one percent report every second one")
        << qint64(100) << QList<qint64>{1, 2, 3, 4, 5, 6, 7} << QList<double>{0.02, 0.04, 0.06};
    QTest::newRow("final always reported")
        << qint64(1000) << QList<qint64>{500, 999, 1000, -1} << QList<double>{0.5, 0.999, 1.0};
    // 500 to 510 of 1000 is a rise of exactly one hundredth and is not reported; reaching 1000 is
    // reported as 1.0.
    QTest::newRow("one percent more is not enough")
        << qint64(1000) << QList<qint64>{500, 510, 1000, -1} << QList<double>{0.5, 1.0};
    QTest::newRow("empty input: none") << qint64(0) << QList<qint64>{-1} << QList<double>{};
    QTest::newRow("file grew: clamped, final once")
        << qint64(100) << QList<qint64>{60, 120, 150, -1} << QList<double>{0.6, 1.0, 1.0};
    QTest::newRow("file shrank: final at the end")
        << qint64(100) << QList<qint64>{50, 80, -1} << QList<double>{0.5, 0.8, 1.0};
    QTest::newRow("unknown length") << qint64(-1) << QList<qint64>{10, 20, -1} << QList<double>{1.0, 1.0};
}

void SecurityKernelsTest::progressThrottle()
{
    QFETCH(qint64, total);
    QFETCH(QList<qint64>, counts);
    QFETCH(QList<double>, reports);
    hash_generator::ProgressThrottle t(total);
    QList<double> got;
    qint64 last = 0;
    for (qint64 c : counts) {
        // finish is given the last real count; the -1 end marker is never passed to step.
        const auto r = c < 0 ? t.finish(last) : t.step(c);
        if (c >= 0) last = c;
        if (r) got << *r;
    }
    QCOMPARE(got, reports);
}

void SecurityKernelsTest::fileSizeTexts_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // Units step by 1024 with two decimals. 1048575 shows as "1024.00 KB" because it stays below
    // 1048576. GB is the largest unit, so 5 TiB appears as 5120.00 GB.
    QTest::newRow("0") << qint64(0) << "0 B";
    QTest::newRow("1023") << qint64(1023) << "1023 B";
    QTest::newRow("1024") << qint64(1024) << "1.00 KB";
    QTest::newRow("1536") << qint64(1536) << "1.50 KB";
    QTest::newRow("1048575") << qint64(1048575) << "1024.00 KB";
    QTest::newRow("1048576") << qint64(1048576) << "1.00 MB";
    QTest::newRow("1073741824") << qint64(1073741824) << "1.00 GB";
    QTest::newRow("5 TiB") << (qint64(5) << 40) << "5120.00 GB";
}

void SecurityKernelsTest::fileSizeTexts()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(hash_generator::formatFileSize(bytes), text);
}

void SecurityKernelsTest::verifyRule_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<int>("verdict");  // -1 none, 0 no match, 1 match
    const QString md5 = "900150983cd24fb0d6963f7d28e17f72";
    // Blank input gives no verdict. Otherwise the input is compared ignoring surrounding white
    // space and letter case, against every candidate, with empty candidates matching nothing.
    QTest::newRow("empty") << "" << QStringList{md5} << -1;
    QTest::newRow("blank") << "  \n" << QStringList{md5} << -1;
    QTest::newRow("upper case with spaces") << "  " + md5.toUpper() + " \n" << QStringList{md5} << 1;
    QTest::newRow("lower-case crc") << "352441c2" << QStringList{"", "352441C2"} << 1;
    QTest::newRow("one digit changed") << "900150983cd24fb0d6963f7d28e17f73" << QStringList{md5} << 0;
    QTest::newRow("matches only a later candidate") << md5 << QStringList{"", "", "x", md5} << 1;
    QTest::newRow("no results yet") << md5 << QStringList{"", ""} << 0;
}

void SecurityKernelsTest::verifyRule()
{
    QFETCH(QString, input);
    QFETCH(QStringList, candidates);
    QFETCH(int, verdict);
    const auto v = hash_generator::verify(input, candidates);
    // Maps the optional verdict onto the column: -1 when there is none, otherwise 0 or 1.
    QCOMPARE(v.has_value() ? int(*v) : -1, verdict);
}

void SecurityKernelsTest::hmacVectors_data()
{
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("mac");
    const QByteArray jefe = "Jefe", what = "what do ya want for nothing?";
    // 80 and 131 bytes exceed the block sizes of the digests they are used with, so the key must
    // be hashed first.
    const QByteArray longKey(80, char(0xaa)), longerKey(131, char(0xaa));
    const QByteArray bigKeyText = "Test Using Larger Than Block-Size Key - Hash Key First";
    // RFC 2202
    QTest::newRow("md5 1") << "MD5" << QByteArray(16, 0x0b) << QByteArray("Hi There")
                           << "9294727a3638bb1c13f48ef8158bfc9d";
    QTest::newRow("md5 2") << "MD5" << jefe << what << "750c783e6ab0b503eaa86e310a5db738";
    QTest::newRow("md5 key > block") << "MD5" << longKey << bigKeyText << "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd";
    QTest::newRow("sha1 2") << "SHA-1" << jefe << what << "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79";
    QTest::newRow("sha1 key > block") << "SHA-1" << longKey << bigKeyText
                                      << "aa4ae5e15272d00e95705637ce8a3b55ed402112";
    // RFC 4231
    QTest::newRow("sha256 2") << "SHA-256" << jefe << what
                              << "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843";
    QTest::newRow("sha256 key > block") << "SHA-256" << longerKey << bigKeyText
                                        << "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54";
    QTest::newRow("sha512 2") << "SHA-512" << jefe << what
                              << "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d"
                                 "034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737";
    // An unknown algorithm name gives the same MAC as the "sha256 2" row, so it falls back to
    // SHA-256.
    QTest::newRow("unknown name is sha256") << "SHA-3" << jefe << what
                                            << "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843";
}

void SecurityKernelsTest::hmacVectors()
{
    QFETCH(QString, algorithm);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, message);
    QFETCH(QString, mac);
    QCOMPARE(hmac_generator::compute(algorithm, key, message), mac);
    // Streamed in pieces gives the same value.
    hmac_generator::Stream s(algorithm, key);
    // Feeds 5-byte pieces with a shorter last one; the 28-byte "what do ya want for nothing?" goes
    // in as five pieces of 5 and one of 3.
    for (qsizetype i = 0; i < message.size(); i += 5) s.update(QByteArrayView(message.constData() + i, std::min<qsizetype>(5, message.size() - i)));
    QCOMPARE(s.finish(), mac);
}

void SecurityKernelsTest::secureUniformCoversRangeOnly()
{
    // n = 1 checks that only 0 comes back. For 88 values and 4000 draws, the chance that any
    // single value is never drawn is about e^-45, so a gap means a real fault.
    for (quint32 n : {1u, 3u, 26u, 88u}) {
        QList<int> seen(int(n), 0);
        for (int i = 0; i < 4000; ++i) {
            const quint32 v = secureUniform(n);
            QVERIFY2(v < n, qPrintable(QString::number(v)));
            ++seen[int(v)];
        }
        QVERIFY(!seen.contains(0));
    }
}

void SecurityKernelsTest::passwordsUseOnlyTheAlphabet()
{
    // The default alphabet holds all four classes: 26 + 26 + 10 + 26 = 88 characters.
    QCOMPARE(password_generator::alphabet({}).size(), 26 + 26 + 10 + 26);
    QVERIFY(password_generator::alphabet({false, false, false, false}).isEmpty());
    const QString digitsAndSymbols = password_generator::alphabet({false, false, true, true});
    // Digits come first, then the 26 symbols in this fixed order.
    QCOMPARE(digitsAndSymbols, QStringLiteral("0123456789!@#$%^&*()_+-=[]{}|;:,.<>?"));
    for (int length : {1, 8, 64, 1024}) {
        const QString p = password_generator::generate(length, digitsAndSymbols);
        QCOMPARE(p.size(), length);
        for (QChar c : p) QVERIFY(digitsAndSymbols.contains(c));
    }
}

void SecurityKernelsTest::strength_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<double>("score");
    QTest::addColumn<QString>("word");
    QTest::newRow("empty") << "" << 0.0 << "弱";
    QTest::newRow("16, four classes") << "Aa1!Aa1!Aa1!Aa1!" << 0.9 << "非常强";
    QTest::newRow("digits only, 8") << "12345678" << 0.25 << "弱";
    QTest::newRow("digits only, 64") << QString(64, '7') << 0.55 << "中等";
    QTest::newRow("lower only, 12") << "abcdefghijkl" << 0.4 << "较弱";
    QTest::newRow("24, four classes") << "Aa1!Aa1!Aa1!Aa1!Aa1!Aa1!" << 1.0 << "非常强";
    QTest::newRow("15, four classes") << "Aa1!Aa1!Aa1!Aa1" << 0.8 << "强";
    QTest::newRow("non-ASCII counts as other") << "密码" << 0.15 << "弱";
}

void SecurityKernelsTest::strength()
{
    QFETCH(QString, password);
    QFETCH(double, score);
    QFETCH(QString, word);
    const double s = password_generator::strength(password);
    QVERIFY2(qAbs(s - score) < 1e-12, qPrintable(QString::number(s, 'g', 17)));
    QCOMPARE(password_generator::ratingWord(password_generator::rate(s)), word);
    if (score == 0.9) QCOMPARE(s, 0.9);  // exactly, so it rates as the top class
}

void SecurityKernelsTest::uuidV4Bits()
{
    QSet<QString> seen;
    // Each of 200 version-4 identifiers must have the 4 version digit and a variant digit of 8 to
    // b, and all must differ.
    for (int i = 0; i < 200; ++i) {
        const QString u = identifiers::formatUuid(identifiers::uuidV4());
        QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                    .match(u)
                    .hasMatch());
        seen << u;
    }
    QCOMPARE(seen.size(), 200);
    identifiers::UuidBytes b{};
    // Bytes 0x00, 0x11 up to 0xff make a value whose formatting is easy to read off.
    for (int i = 0; i < 16; ++i) b[i] = quint8(i * 17);
    QCOMPARE(identifiers::formatUuid(b), QStringLiteral("00112233-4455-6677-8899-aabbccddeeff"));
    // The second and third arguments select upper case and no hyphens.
    QCOMPARE(identifiers::formatUuid(b, true, false), QStringLiteral("00112233445566778899AABBCCDDEEFF"));
}

void SecurityKernelsTest::uuidV1OrderAndNode()
{
    // The clock stalls, then goes back: timestamps still increase by one tick.
    QList<quint64> clock{1000, 1000, 1000, 900, 5000};
    int i = 0;
    // The injected clock returns the listed values in order; i advances on each call.
    identifiers::UuidV1Generator g([&] { return clock[i++]; });
    QList<quint64> stamps;
    QString node;
    for (int k = 0; k < clock.size(); ++k) {
        const identifiers::UuidBytes b = g.next();
        const QString text = identifiers::formatUuid(b);
        // Position 14 holds the version digit and position 19 the variant digit.
        QCOMPARE(text.at(14), QLatin1Char('1'));
        QVERIFY(QStringLiteral("89ab").contains(text.at(19)));
        QVERIFY(b[10] & 0x01);  // multicast bit of the node
        if (k == 0) node = text.right(17);
        QCOMPARE(text.right(17), node);  // clock sequence and node fixed per generator
        stamps << identifiers::UuidV1Generator::timestampOf(b);
    }
    // The three readings of 1000 and the backward 900 each become the last stamp plus one. The
    // jump to 5000 is used as it is.
    QCOMPARE(stamps, (QList<quint64>{1000, 1001, 1002, 1003, 5000}));

    // Real clock: the layout puts the time fields where readers expect them.
    const quint64 before = identifiers::UuidV1Generator::systemTicks();
    const quint64 t = identifiers::UuidV1Generator::timestampOf(identifiers::UuidV1Generator::process().next());
    // Ten million ticks make one second, so one tick is 100 ns.
    QVERIFY(t >= before && t - before < 10'000'000);  // within a second
}

void SecurityKernelsTest::ulidTimePart()
{
    // The first ten characters encode the milliseconds: 1 ms gives "0000000001".
    QCOMPARE(identifiers::ulid(1).left(10), QStringLiteral("0000000001"));
    QCOMPARE(identifiers::ulid(0).left(10), QStringLiteral("0000000000"));
    const qint64 now = 1765700000123;
    const QStringList batch = identifiers::ulids(5, [now] { return now; });
    QCOMPARE(batch.size(), 5);
    for (const QString& u : batch) {
        QCOMPARE(u.size(), 26);
        for (QChar c : u) QVERIFY(QByteArray(identifiers::kCrockford).contains(char(c.unicode())));
        qint64 decoded = 0;
        // Decodes the ten time characters as base 32 using the Crockford alphabet's index, five
        // bits each, to get back the millisecond value.
        for (int k = 0; k < 10; ++k) decoded = decoded * 32 + QByteArray(identifiers::kCrockford).indexOf(char(u[k].unicode()));
        QCOMPARE(decoded, now);
        QCOMPARE(u.left(10), batch.first().left(10));
    }
    // All five share the time part, yet the whole identifiers differ, so the rest varies within
    // the same millisecond.
    QCOMPARE(QSet<QString>(batch.begin(), batch.end()).size(), 5);
}

void SecurityKernelsTest::archiveRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<int>("format");
    const int plain = int(archive_tool::Format::Plain), old = int(archive_tool::Format::LegacyXor),
              sealed = int(archive_tool::Format::Encrypted);
    // The rows cover every format. The old format asked for without a password still yields a
    // plain token, and empty text with a password is still encrypted.
    QTest::newRow("plain") << "hello" << "" << false << plain;
    QTest::newRow("chinese with password") << "你好，世界！\n第二行" << "密码123" << false << sealed;
    QTest::newRow("leading byte order mark kept") << QString(QChar(0xFEFF)) + "abc" << "" << false << plain;
    QTest::newRow("empty text") << "" << "k" << false << sealed;
    QTest::newRow("no password, old format asked") << "abc" << "" << true << plain;
    QTest::newRow("old format") << "你好，世界！" << "密码" << true << old;
    QTest::newRow("old format, one-character password") << QString(500, 'z') << "x" << true << old;
}

void SecurityKernelsTest::archiveRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, password);
    QFETCH(bool, legacy);
    QFETCH(int, format);
    const auto scheme = legacy ? archive_tool::Scheme::LegacyXor : archive_tool::Scheme::Encrypted;
    const QString token = archive_tool::pack(text, password, scheme, kFewRounds);
    QVERIFY(!token.isEmpty());
    // Only the encrypted format carries the prefix.
    QCOMPARE(token.startsWith(QLatin1String(archive_tool::kEncryptedPrefix)), format == int(archive_tool::Format::Encrypted));
    // Only an encrypted token changes from one pack to the next.
    QCOMPARE(archive_tool::pack(text, password, scheme, kFewRounds) == token, format != int(archive_tool::Format::Encrypted));
    const archive_tool::Unpacked back = archive_tool::unpack(token, password);
    QCOMPARE(back.text, text);
    QCOMPARE(int(back.format), format);
}

void SecurityKernelsTest::archiveEncryptedToken()
{
    // The product's count is written into the token and used to unpack it.
    const QString product = archive_tool::pack("x", "pw");
    const QByteArray head = sealedBytes(product);
    // The first four sealed bytes hold the count in big-endian order.
    QCOMPARE(head.left(4).toHex(), QByteArray("000927c0"));  // 600 000
    QCOMPARE(archive_tool::unpack(product, "pw").text, QStringLiteral("x"));

    // The password leaves no trace: where the old format shows "abc123" in its
    // rotations over the header's zero bytes, the encrypted token shows none.
    const QString text = QString(2000, QChar(0));
    QVERIFY(QByteArray::fromBase64(archive_tool::pack(text, "abc123", archive_tool::Scheme::LegacyXor).toLatin1())
                .contains("123abc"));
    const QString token = archive_tool::pack(text, "abc123", archive_tool::Scheme::Encrypted, kFewRounds);
    const QByteArray sealed = sealedBytes(token);
    // Every rotation of the password is checked, in both the raw bytes and the token text.
    for (const char* piece : {"abc123", "123abc", "bc123a", "c123ab", "23abc1", "3abc12"})
        QVERIFY2(!sealed.contains(piece) && !token.contains(QLatin1String(piece)), piece);
    // Iteration count, salt, nonce, the GZip member (same size as unencrypted) and the tag.
    const QByteArray member = archive_tool::gzip(text.toUtf8());
    // Layout: 4-byte count, 16-byte salt, 12-byte nonce, the ciphertext of the same length as the
    // member, then a 16-byte tag. The ciphertext therefore adds no padding.
    QCOMPARE(sealed.size(), 4 + 16 + 12 + member.size() + 16);
    // Bytes 10 to 17 of the member, right after its 10-byte header, must not appear in the sealed
    // bytes.
    QVERIFY(!sealed.contains(member.mid(10, 8)));

    // Two packs of the same input share neither salt nor nonce.
    const QByteArray again = sealedBytes(archive_tool::pack(text, "abc123", archive_tool::Scheme::Encrypted, kFewRounds));
    // Offsets follow the layout: salt at 4 to 19, nonce at 20 to 31, and ciphertext plus tag from
    // 32.
    QVERIFY(again.mid(4, 16) != sealed.mid(4, 16));
    QVERIFY(again.mid(20, 12) != sealed.mid(20, 12));
    QVERIFY(again.mid(32) != sealed.mid(32));

    // A count far beyond the cap is refused before any work.
    QByteArray greedy = sealed;
    // A top byte of 0x7f makes the count at least 0x7f000000, about 2.1 billion rounds. Unpacking
    // must refuse it within a second, before any key derivation.
    greedy[0] = char(0x7f);
    QElapsedTimer timer;
    timer.start();
    QVERIFY_THROWS_EXCEPTION(archive_tool::ArchiveError, archive_tool::unpack(sealedToken(greedy), "abc123"));
    QVERIFY(timer.elapsed() < 1000);
}

void SecurityKernelsTest::archiveOldToken()
{
    const archive_tool::Unpacked old = archive_tool::unpack(kOldToken, "abc123");
    QCOMPARE(old.text, kOldText);
    QCOMPARE(old.format, archive_tool::Format::LegacyXor);
    // Asked for, the old format is still written exactly as before.
    QCOMPARE(archive_tool::pack(kOldText, "abc123", archive_tool::Scheme::LegacyXor), kOldToken);
    // The last password character differs, so the XOR gives bytes that do not form a valid GZip
    // member.
    QVERIFY_THROWS_EXCEPTION(archive_tool::ArchiveError, archive_tool::unpack(kOldToken, "abc124"));
}

void SecurityKernelsTest::archiveHeaderBytes()
{
    // An empty password gives a plain member, whose header is checked byte by byte below.
    const QByteArray plain = QByteArray::fromBase64(archive_tool::pack("abc", "").toLatin1());
    // Magic, deflate, no flags, mtime 0, no extra flags, OS byte 3.
    QCOMPARE(plain.left(10).toHex(), QByteArray("1f8b0800000000000003"));
    const QByteArray keyed = QByteArray::fromBase64(archive_tool::pack("abc", "pw", archive_tool::Scheme::LegacyXor).toLatin1());
    QCOMPARE(keyed.size(), plain.size());
    // The old format XORs byte i with password byte i mod 2, so it keeps the length of the plain
    // member.
    for (int i = 0; i < plain.size(); ++i) QCOMPARE(char(keyed[i] ^ "pw"[i % 2]), plain[i]);
    // A one-character password XORs every byte with the same value.
    const QByteArray one = QByteArray::fromBase64(archive_tool::pack("abc", "K", archive_tool::Scheme::LegacyXor).toLatin1());
    for (int i = 0; i < plain.size(); ++i) QCOMPARE(char(one[i] ^ 'K'), plain[i]);
}

void SecurityKernelsTest::archiveForeignToken()
{
    const QString text = QStringLiteral("来自别处的令牌");
    // The name, time and OS fields must not stop the unpacker, either plain or after the XOR
    // below.
    QByteArray member = foreignGzip(text.toUtf8());
    QCOMPARE(archive_tool::unpack(QString::fromLatin1(member.toBase64()), "").text, text);
    // XORs the member in place with the UTF-8 bytes of the key.
    archive_tool::xorWithKey(member, "钥匙");
    QCOMPARE(archive_tool::unpack(QString::fromLatin1(member.toBase64()), QStringLiteral("钥匙")).text, text);
}

void SecurityKernelsTest::archiveBadTokens_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("error");
    const QString good = archive_tool::pack("一段文字 some text", "");
    const QString keyed = archive_tool::pack("一段文字 some text", "secret", archive_tool::Scheme::LegacyXor);
    QByteArray member = archive_tool::gzip("x");
    // Decoding is strict: a trailing line break makes the length no longer a multiple of four.
    QTest::newRow("trailing line break") << good + "\n" << "" << "Base64 格式无效: 长度不是 4 的倍数";
    // good.left(8) followed by a space puts the space at index 8, which the error counts as
    // character 9.
    QTest::newRow("inner space") << good.left(8) + " " + good.mid(9) << "" << "Base64 格式无效: 第 9 个字符不合法";
    // In "A===" only one data character is left in the last group of four. The error points to the
    // first '=', at 1-based position size - 2.
    QTest::newRow("bad padding") << good.left(good.size() - 4) + "A===" << ""
                                 << QStringLiteral("Base64 格式无效: 第 %1 个字符不合法").arg(good.size() - 2);
    // Replacing the first character with '-' makes character 1 the first invalid one, before any
    // other replacement is reached.
    QTest::newRow("url-safe characters") << QString(good).replace('+', '-').replace('/', '_').replace(0, 1, "-") << ""
                                         << "Base64 格式无效: 第 1 个字符不合法";
    // Under a wrong or missing password, the old format's bytes are not a valid GZip member.
    QTest::newRow("old format, wrong password") << keyed << "secreT" << "数据不是有效的 GZip 格式";
    QTest::newRow("old format, missing password") << keyed << "" << "数据不是有效的 GZip 格式";
    // Removing the last four bytes cuts into the member's trailer.
    QTest::newRow("truncated") << QString::fromLatin1(member.left(member.size() - 4).toBase64()) << ""
                               << "GZip 数据不完整";
    QTest::newRow("not utf-8") << QString::fromLatin1(archive_tool::gzip("\xff\xfe\x80").toBase64()) << ""
                               << "解压后的数据不是有效的 UTF-8 文本";
    QTest::newRow("bytes after the member") << QString::fromLatin1((member + "junk").toBase64()) << ""
                                            << "GZip 数据之后还有多余的字节";
    QTest::newRow("not base64 at all") << "你好你好" << "" << "Base64 格式无效: 第 1 个字符不合法";

    // Encrypted: a wrong password and any changed byte read the same.
    const QString sealedToken0 = archive_tool::pack("一段文字 some text", "secret", archive_tool::Scheme::Encrypted, kFewRounds);
    const QByteArray sealed = sealedBytes(sealedToken0);
    const QString wrong = QString::fromUtf8(archive_tool::kWrongPasswordOrDamaged);
    QTest::newRow("encrypted, wrong password") << sealedToken0 << "secreT" << wrong;
    QTest::newRow("encrypted, no password") << sealedToken0 << "" << QString::fromUtf8(archive_tool::kPasswordNeeded);
    const struct {
        const char* name;
        qsizetype at;
    } flips[] = {{"iteration count", 3}, {"salt", 4}, {"nonce", 20}, {"ciphertext", 40}, {"tag", sealed.size() - 1}};
    for (const auto& f : flips) {
        QByteArray damaged = sealed;
        damaged[f.at] = char(damaged[f.at] ^ 0x01);
        QTest::addRow("encrypted, flipped bit in the %s", f.name) << sealedToken(damaged) << "secret" << wrong;
    }
    // 31 bytes are shorter than the 32 taken by count, salt and nonce.
    QTest::newRow("encrypted, cut short") << sealedToken(sealed.left(31)) << "secret" << wrong;
    QTest::newRow("encrypted, tag cut off") << sealedToken(sealed.chopped(16)) << "secret" << wrong;
    // Without the prefix the rest is judged as an unencrypted token and fails as GZip.
    QTest::newRow("encrypted, prefix lost") << sealedToken0.mid(5) << "secret" << "数据不是有效的 GZip 格式";
}

void SecurityKernelsTest::archiveBadTokens()
{
    QFETCH(QString, token);
    QFETCH(QString, password);
    QFETCH(QString, error);
    try {
        const QString text = archive_tool::unpack(token, password).text;
        // Reaching this line means the token was accepted, which every row forbids.
        QFAIL(qPrintable("unpacked to " + text));
    } catch (const archive_tool::ArchiveError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), error);
    }
}

void SecurityKernelsTest::archiveOutputCap()
{
    // About 65 KB of token that would inflate to 65 MiB.
    const QString bomb = QString::fromLatin1(archive_tool::gzip(QByteArray(65 << 20, 'a')).toBase64());
    QVERIFY(bomb.size() < 200'000);
    QElapsedTimer timer;
    timer.start();
    try {
        archive_tool::unpack(bomb, "");
        QFAIL("unpacked past the cap");
    } catch (const archive_tool::ArchiveError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("解压后的数据超过 64 MB"));
    }
    // Logs how long the refusal took, so a cap checked only after full inflation would stand out.
    qInfo() << "refused after" << timer.elapsed() << "ms";
    // Exactly at the cap is still fine.
    const QString edge = archive_tool::pack(QString(1 << 20, 'b'), "");
    // The third argument is the cap in bytes. 1 << 20 ASCII characters are exactly 1,048,576
    // bytes, so that cap passes and one byte less fails.
    QCOMPARE(archive_tool::unpack(edge, "", 1 << 20).text.size(), 1 << 20);
    QVERIFY_THROWS_EXCEPTION(archive_tool::ArchiveError, archive_tool::unpack(edge, "", (1 << 20) - 1));
}

void SecurityKernelsTest::cliHash()
{
    QTemporaryDir dir;
    const QString abc = writeFile(dir, "abc.txt", "abc");
    const QString empty = writeFile(dir, "empty", "");

    // Each line is the digest, two spaces, then the path. The empty file gives the SHA-256 of
    // empty input.
    CliResult r = runCli({"hash", "--algo", "sha256", abc, empty});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.outText(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  " + abc + "\n"
                              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855  " + empty + "\n");

    // "-" reads standard input. With more than one algorithm, each line starts with the
    // algorithm's name.
    r = runCli({"hash", "--algo", "crc32,md5", "-"}, "abc");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.outText(), QStringLiteral("crc32  352441C2  -\nmd5  900150983cd24fb0d6963f7d28e17f72  -\n"));

    r = runCli({"hash", "--text", "abc"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.outText().split('\n').first(), QStringLiteral("md5  900150983cd24fb0d6963f7d28e17f72"));
    // Without --algo all five digests are printed, one line each.
    QCOMPARE(r.outText().count('\n'), 5);
    // The text is hashed as its UTF-8 bytes, the same as hashBytes.
    QCOMPARE(runCli({"hash", "--algo", "md5", "--text", "中"}).outText(), hash_generator::hashBytes(Algorithm::Md5, "中") + "\n");

    // A folder and a missing file are reported; the file after them is still done.
    r = runCli({"hash", "--algo", "md5", dir.path(), dir.filePath("gone"), abc});
    // Exit code 2 reports that some inputs failed. The readable file after them is still hashed
    // and printed.
    QCOMPARE(r.code, 2);
    QCOMPARE(r.outText(), "900150983cd24fb0d6963f7d28e17f72  " + abc + "\n");
    QVERIFY(r.errText().contains(dir.path() + ": 这是一个文件夹，不是文件"));
    QVERIFY(r.errText().contains("gone: 文件不存在"));

    // An unknown algorithm name exits with 2 and an error starting with the program's prefix.
    r = runCli({"hash", "--algo", "sha3", abc});
    QCOMPARE(r.code, 2);
    QVERIFY(r.errText().startsWith("tovik: "));
}

void SecurityKernelsTest::cliOtherCommands()
{
    // The message comes from standard input.
    CliResult r = runCli({"hmac", "--algo", "md5", "--key", "Jefe"}, "what do ya want for nothing?");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.outText(), QStringLiteral("750c783e6ab0b503eaa86e310a5db738\n"));
    // An empty key or empty message exits with 1, while an unknown algorithm name exits with 2.
    QCOMPARE(runCli({"hmac", "--algo", "sha256", "--key", ""}, "m").code, 1);
    QCOMPARE(runCli({"hmac", "--algo", "sha256", "--key", "k"}, "").code, 1);
    QCOMPARE(runCli({"hmac", "--algo", "sha3", "--key", "k"}, "m").code, 2);

    // Leaving out upper case and symbols gives lower-case letters and digits only.
    r = runCli({"password", "--length", "40", "--count", "7", "--no-upper", "--no-symbols"});
    QCOMPARE(r.code, 0);
    const QStringList lines = r.outText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 7);
    for (const QString& p : lines) QVERIFY(QRegularExpression("^[a-z0-9]{40}$").match(p).hasMatch());
    r = runCli({"password", "--no-upper", "--no-lower", "--no-digits", "--no-symbols"});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.errText(), QStringLiteral("tovik: 请至少选择一种字符类型\n"));
    // Out-of-range length or count values exit with 2, unlike the empty alphabet above, which
    // exits with 1.
    QCOMPARE(runCli({"password", "--length", "0"}).code, 2);
    QCOMPARE(runCli({"password", "--count", "10001"}).code, 2);

    r = runCli({"uuid", "--count", "3", "--v1", "--upper", "--no-hyphens"});
    QCOMPARE(r.code, 0);
    const QStringList uuids = r.outText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(uuids.size(), 3);
    // Without hyphens and in upper case, the 13th character is the version digit 1 and the 17th
    // the variant digit.
    for (const QString& u : uuids) QVERIFY(QRegularExpression("^[0-9A-F]{12}1[0-9A-F]{3}[89AB][0-9A-F]{15}$").match(u).hasMatch());
    QCOMPARE(runCli({"uuid", "--count", "0"}).code, 2);

    r = runCli({"ulid", "--count", "4"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.outText().split('\n', Qt::SkipEmptyParts).size(), 4);
}

void SecurityKernelsTest::cliArchive()
{
    // The leading spaces and the final line break must come back unchanged.
    const QByteArray text = "第一行\n  second line\n";
    CliResult packed = runCli({"archive", "pack", "--password", "pw"}, text);
    QCOMPARE(packed.code, 0);
    QVERIFY(packed.outText().startsWith(QLatin1String(archive_tool::kEncryptedPrefix)));
    QVERIFY(packed.err.isEmpty());
    // The printed token (with its line break) unpacks to the exact text.
    CliResult r = runCli({"archive", "unpack", "--password", "pw"}, packed.out);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, text);
    QVERIFY(r.err.isEmpty());
    // Any other white space is part of the token.
    r = runCli({"archive", "unpack", "--password", "pw"}, packed.out + "\n");
    QCOMPARE(r.code, 1);
    QVERIFY(r.errText().startsWith("tovik: 解压失败: "));
    QVERIFY(r.errText().endsWith("（请检查密码是否正确）\n"));
    // A wrong password prints nothing on standard output.
    r = runCli({"archive", "unpack", "--password", "pW"}, packed.out);
    QCOMPARE(r.code, 1);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.errText(), QStringLiteral("tovik: 解压失败: 密码错误或数据已损坏\n"));

    // The old format unpacks with a note on stderr, and packs only when asked.
    r = runCli({"archive", "unpack", "--password", "abc123"}, kOldToken.toLatin1());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.outText(), kOldText);
    QCOMPARE(r.errText(), QStringLiteral("tovik: 旧格式，未加密保护\n"));
    // --legacy-xor reproduces kOldToken exactly, followed by a line break, with the same note on
    // standard error.
    r = runCli({"archive", "pack", "--legacy-xor", "--password", "abc123"}, kOldText.toUtf8());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.outText(), kOldToken + "\n");
    QCOMPARE(r.errText(), QStringLiteral("tovik: 旧格式，未加密保护\n"));

    // An empty text packs to its own token.
    r = runCli({"archive", "pack"}, "");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.outText(), archive_tool::pack("", "") + "\n");
    // A lone 0xff byte is not valid UTF-8, so packing fails with exit code 1.
    QCOMPARE(runCli({"archive", "pack"}, "\xff").code, 1);
}

QTEST_GUILESS_MAIN(SecurityKernelsTest)
#include "test_security_kernels.moc"
