/*
 * Hashes and checks sign-in passwords in libsodium's Argon2id string format, and keeps the XOR
 * scrambler used for older texts. Both password functions upper-case the text before hashing or
 * verifying, so letter case never matters. Both also start libsodium lazily through initSodium.
 */
#include "app/passwords.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

namespace quill::app {

namespace {
void initSodium() {
    // The static makes sodium_init run only once; a failure is remembered, and every later call
    // throws again.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium could not be initialised");
}
}  // namespace

QString hashPassword(const QString& password) {
    if (password.isEmpty()) return QString();
    initSodium();
    const QByteArray plain = password.toUpper().toUtf8();
    // This has room for the NUL-terminated ASCII hash string, so fromLatin1 below reads all of it.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, plain.constData(), quint64(plain.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool passwordMatches(const QString& stored, const QString& typed) {
    if (stored.isEmpty()) return typed.isEmpty();
    initSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray plain = typed.toUpper().toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), plain.constData(), quint64(plain.size())) ==
           0;
}

QString XOREncryption(const QString& key, const QString& data) {
    if (key.isEmpty()) return data;
    const QByteArray k = key.toLatin1();
    const QByteArray d = data.toLatin1();
    QByteArray out(d.size(), '\0');
    for (int i = 1; i <= d.size(); ++i) {
        // With a key of length 3, i = 1 uses k[1], i = 2 uses k[2] and i = 3 wraps to k[0]. The
        // empty-key return above keeps the modulo away from zero.
        const int keyPos = (i % k.size()) + 1;  // 1-based
        out[i - 1] = char(quint8(d[i - 1]) ^ quint8(k[keyPos - 1]));
    }
    return QString::fromLatin1(out);
}

QString Convert(const QString& text, const QString& key) { return XOREncryption(key, text); }

}  // namespace quill::app
