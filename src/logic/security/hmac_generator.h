#pragma once
// HMAC (RFC 2104) over MD5, SHA-1, SHA-256 or SHA-512, as lower-case hex.
#include <QByteArrayView>
#include <QString>
#include <memory>

namespace hmac_generator {

// "MD5", "SHA-1", "SHA-256", "SHA-512"; any other name means SHA-256.
QString compute(const QString& algorithm, QByteArrayView key, QByteArrayView message);

// Incremental form for inputs that are streamed (the command line's files).
class Stream {
public:
    Stream(const QString& algorithm, QByteArrayView key);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    void update(QByteArrayView data);
    QString finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace hmac_generator
