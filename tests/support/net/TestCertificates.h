#pragma once
// A throw-away certificate authority and a server certificate it signed, made
// with OpenSSL when a test starts: the CA certificate is also written to a
// temporary PEM file for NetworkConfig::caFile. Nothing is read from disk.

#include <filesystem>
#include <string>
#include <vector>

namespace runmat::test {

class TestCertificates {
  public:
    // The server certificate names `subjectAltNames` (OpenSSL syntax, e.g.
    // "DNS:localhost,IP:127.0.0.1"); an `expired` one ended yesterday.
    explicit TestCertificates(
        const std::string& subjectAltNames = "DNS:localhost,IP:127.0.0.1,IP:::1",
        bool expired = false);
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;
    ~TestCertificates();

    const std::string& CaCertificatePem() const { return caPem_; }
    const std::string& ServerCertificatePem() const { return serverPem_; }
    const std::string& ServerKeyPem() const { return serverKeyPem_; }
    const std::filesystem::path& CaFile() const { return caFile_; }

  private:
    std::string caPem_;
    std::string serverPem_;
    std::string serverKeyPem_;
    std::filesystem::path caFile_;
};

}  // namespace runmat::test
