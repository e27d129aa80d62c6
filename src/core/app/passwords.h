#pragma once

#include <QString>

namespace quill::app {

// Argon2id hash (libsodium's crypto_pwhash_str) of a password as it is compared at
// sign-in, that is in upper case. An empty password is stored as an empty text.
QString hashPassword(const QString& password);

// Sign-in rule: an empty stored password accepts only an empty typed password; otherwise
// the upper-case form of the typed password must match the stored hash.
bool passwordMatches(const QString& stored, const QString& typed);

// The XOR scrambler of older password files: each character of `data` is combined
// with the key character at position (i mod key length) + 1, i counted from 1.
QString XOREncryption(const QString& key, const QString& data);

constexpr const char* kDefaultScramblerKey = "Tq7mRv40pLs8eNa";

// XOREncryption with the scrambler key; applying it twice gives the text back.
// Kept for reading and writing scrambled texts; passwords are never stored with it.
QString Convert(const QString& text,
                const QString& key = QString::fromLatin1(kDefaultScramblerKey));

}  // namespace quill::app
