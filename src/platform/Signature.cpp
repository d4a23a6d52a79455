/*
 * Verifies a detached Ed25519 signature with libsodium. The base64 key is decoded strictly and the
 * key and signature sizes are checked before the library is called. Any failure, including a
 * failed library start, gives false.
 */
#include "platform/Signature.h"

#include <sodium.h>

namespace solvenar::signature {

bool verifyEd25519(const QByteArray &message, const QByteArray &signature, const QString &publicKeyBase64)
{
    static_assert(PublicKeyBytes == crypto_sign_PUBLICKEYBYTES && SignatureBytes == crypto_sign_BYTES);
    if (sodium_init() < 0)
        return false;
    // Trimmed first, so whitespace or a line break around the key still decodes; any other stray
    // character aborts decoding.
    const auto decoded = QByteArray::fromBase64Encoding(publicKeyBase64.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != PublicKeyBytes || signature.size() != SignatureBytes)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                       reinterpret_cast<const unsigned char *>(message.constData()),
                                       static_cast<unsigned long long>(message.size()),
                                       reinterpret_cast<const unsigned char *>(decoded.decoded.constData())) == 0;
}

} // namespace solvenar::signature
