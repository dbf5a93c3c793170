/*
 * Computes HMAC through OpenSSL's EVP_MAC interface. A Stream fetches the HMAC algorithm and
 * creates a context bound to the chosen digest and key. It then takes any number of update calls
 * before one finish that yields lower-case hex. compute runs those three steps over a single
 * message.
 */
#include "logic/security/hmac_generator.h"
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <stdexcept>

namespace hmac_generator {

namespace {
// Maps the display names to OpenSSL digest names; anything unrecognised, an empty string included,
// falls back to SHA256.
const char* digestName(const QString& algorithm)
{
    if (algorithm == QLatin1String("MD5")) return "MD5";
    if (algorithm == QLatin1String("SHA-1")) return "SHA1";
    if (algorithm == QLatin1String("SHA-512")) return "SHA512";
    return "SHA256";
}
}  // namespace

struct Stream::Impl {
    EVP_MAC* mac = nullptr;
    EVP_MAC_CTX* ctx = nullptr;
    // Frees the context before the algorithm it was fetched from.
    ~Impl()
    {
        EVP_MAC_CTX_free(ctx);
        EVP_MAC_free(mac);
    }
};

Stream::Stream(const QString& algorithm, QByteArrayView key) : d_(std::make_unique<Impl>())
{
    d_->mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    if (d_->mac) d_->ctx = EVP_MAC_CTX_new(d_->mac);
    // When this throws, d_ is already fully built, so the Impl destructor still releases whatever
    // was fetched or created.
    if (!d_->ctx) throw std::runtime_error("无法初始化 HMAC");
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>(digestName(algorithm)), 0),
        OSSL_PARAM_construct_end(),
    };
    // A zero-length key still needs a valid pointer.
    static const unsigned char none = 0;
    const auto* k = key.isEmpty() ? &none : reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_MAC_init(d_->ctx, k, std::size_t(key.size()), params) != 1)
        throw std::runtime_error("无法初始化 HMAC");
}

Stream::~Stream() = default;

void Stream::update(QByteArrayView data)
{
    if (!data.isEmpty())
        EVP_MAC_update(d_->ctx, reinterpret_cast<const unsigned char*>(data.data()), std::size_t(data.size()));
}

QString Stream::finish()
{
    unsigned char out[EVP_MAX_MD_SIZE];
    std::size_t len = 0;
    if (EVP_MAC_final(d_->ctx, out, &len, sizeof out) != 1) throw std::runtime_error("HMAC 计算失败");
    // len is the digest size, e.g. 32 bytes for SHA-256, which gives 64 hex characters.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), qsizetype(len)).toHex());
}

QString compute(const QString& algorithm, QByteArrayView key, QByteArrayView message)
{
    Stream s(algorithm, key);
    s.update(message);
    return s.finish();
}

}  // namespace hmac_generator
