/*
 * Builds a self-signed certificate for one host name and keeps a PEM copy in the temporary
 * directory for as long as the object lives. The object owns the key, the certificate and the
 * file, and its destructor releases all three.
 */
#include "TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

TestCertificate::TestCertificate(const std::string& host) {
    key_ = EVP_EC_gen("P-256");
    cert_ = X509_new();
    if (!key_ || !cert_) throw std::runtime_error("test certificate: out of memory");
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert_, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
    X509_set_pubkey(cert_, key_);
    X509_NAME* name = X509_get_subject_name(cert_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(host.c_str()),
                               -1, -1, 0);
    // Issuer equals subject, and the name is copied, so the subject must be filled in first.
    X509_set_issuer_name(cert_, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert_, cert_, nullptr, nullptr, 0);
    std::string san = "DNS:" + host;
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, san.c_str()},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        // The certificate takes its own copy of the extension, so ours is freed next.
        X509_add_ext(cert_, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // The signature covers the fields set above, so signing comes last.
    X509_sign(cert_, key_, EVP_sha256());

    // Process id and object address keep file names of simultaneously living certificates apart.
    pemPath_ = (std::filesystem::temp_directory_path() /
                ("hr_test_ca_" + std::to_string(::getpid()) + "_" +
                 std::to_string(reinterpret_cast<uintptr_t>(this)) + ".pem"))
                   .string();
    std::FILE* f = std::fopen(pemPath_.c_str(), "w");
    if (!f) throw std::runtime_error("test certificate: cannot write the PEM file");
    PEM_write_X509(f, cert_);
    std::fclose(f);
}

TestCertificate::~TestCertificate() {
    std::remove(pemPath_.c_str());
    X509_free(cert_);
    EVP_PKEY_free(key_);
}

} // namespace testsupport
