#pragma once

#include <QByteArray>
#include <QString>

namespace solvenar::signature {

constexpr int PublicKeyBytes = 32;
constexpr int SignatureBytes = 64;

// Whether `signature` (64 raw bytes) is an Ed25519 signature of `message` by the key whose 32 bytes
// `publicKeyBase64` holds in base64. An empty or malformed key or signature never verifies.
bool verifyEd25519(const QByteArray &message, const QByteArray &signature, const QString &publicKeyBase64);

} // namespace solvenar::signature
