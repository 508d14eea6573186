/*
 * Hashes a string's bytes with OpenSSL's one-shot EVP_Digest and writes the digest as lower-case
 * hex, high nibble first, two characters per byte.
 */
#include "Util.h"

#include <openssl/evp.h>

namespace {
std::string digest(const std::string& text, const EVP_MD* md)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed digest gives an empty string, not partial hex.
    if (!EVP_Digest(text.data(), text.size(), out, &length, md, nullptr)) return std::string();
    static const char* const hex = "0123456789abcdef";
    std::string s;
    s.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        s += hex[out[i] >> 4];
        s += hex[out[i] & 0xf];
    }
    return s;
}
}  // namespace

std::string Util::md5Hash(const std::string& text) { return digest(text, EVP_md5()); }

std::string Util::sha1(const std::string& text) { return digest(text, EVP_sha1()); }
