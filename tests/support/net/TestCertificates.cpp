/*
 * Builds a two-level certificate chain in memory: a self-signed CA, then a server certificate
 * signed with the CA's key. The constructor does all the work in order, since the server part
 * needs the finished CA's name, key and key identifier. The results are kept as PEM strings, and
 * the CA certificate also goes to a temporary file that the destructor removes.
 */
#include "support/net/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace runmat::test {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what + " failed");
}

Key NewKey() {
    Key key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key generation");
    return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // "hash" is computed from the subject's public key and "keyid" is copied from the issuer's key
    // identifier. So a certificate needs its key before this call, and the CA needs its own
    // identifier before the server refers to it.
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    Check(extension != nullptr, "extension");
    // X509_add_ext stores a copy, so the local extension still has to be freed.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

constexpr long kDay = 24 * 3600;

Cert NewCertificate(const std::string& commonName, EVP_PKEY* key, long serial,
                    bool expired = false) {
    Cert cert(X509_new());
    Check(cert != nullptr, "certificate allocation");
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Offsets are seconds from now. A normal certificate runs from an hour ago to a day ahead; an
    // expired one from 48 to 24 hours ago, so its dates are in order but both past.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), expired ? -2 * kDay : -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), expired ? -kDay : kDay);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1,
                               0);
    return cert;
}

template <typename Write>
std::string ToPem(Write write) {
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    Check(write(bio.get()) == 1, "PEM encoding");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // The BIO owns the bytes behind data, so they are copied out before it is freed on return.
    return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace

TestCertificates::TestCertificates(const std::string& subjectAltNames, bool expired) {
    Key caKey = NewKey();
    Cert ca = NewCertificate("Runmat Test CA", caKey.get(), 1);
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    // Signing comes last because the signature covers the names, dates and extensions set above.
    // X509_sign returns the signature's length, or 0 on failure.
    Check(X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0, "CA signature");

    Key serverKey = NewKey();
    Cert server = NewCertificate("Runmat Test Gateway", serverKey.get(), 2, expired);
    X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
    AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid");
    AddExtension(server.get(), ca.get(), NID_subject_alt_name, subjectAltNames);
    Check(X509_sign(server.get(), caKey.get(), EVP_sha256()) > 0, "server signature");

    caPem_ = ToPem([&](BIO* bio) { return PEM_write_bio_X509(bio, ca.get()); });
    serverPem_ = ToPem([&](BIO* bio) { return PEM_write_bio_X509(bio, server.get()); });
    serverKeyPem_ = ToPem([&](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, serverKey.get(), nullptr, nullptr, 0, nullptr,
                                        nullptr);
    });

    static std::atomic<int> counter{0};
    // The process id keeps parallel test processes apart, the counter several instances within one
    // process.
    caFile_ =
        std::filesystem::temp_directory_path() /
        ("runmat-test-ca-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".pem");
    std::ofstream(caFile_) << caPem_;
}

TestCertificates::~TestCertificates() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove(caFile_, ignored);
}

}  // namespace runmat::test
