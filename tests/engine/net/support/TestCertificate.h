#pragma once
// A throwaway self-signed certificate for the TLS tests, made in memory with OpenSSL.

#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace testsupport {

class TestCertificate {
public:
    /// A certificate valid for the DNS name `host` only.
    explicit TestCertificate(const std::string& host);
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    X509* Certificate() const { return cert_; }
    EVP_PKEY* Key() const { return key_; }
    /// The certificate as a PEM file (to trust it as an authority).
    const std::string& PemPath() const { return pemPath_; }

private:
    X509* cert_ = nullptr;
    EVP_PKEY* key_ = nullptr;
    std::string pemPath_;
};

} // namespace testsupport
