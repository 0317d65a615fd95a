/*
 * Builds a fresh OpenSSL client context on each call, with its protocol limits and trust settings
 * already applied.
 */
#include "net/transport/TlsClientContext.h"

namespace runmat {

std::shared_ptr<asio::ssl::context> TlsClientContext::Create(const std::string& caFile) {
    auto context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_client);
    context->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                         asio::ssl::context::no_tlsv1_1);
    context->set_default_verify_paths();
    if (!caFile.empty()) context->load_verify_file(caFile);
    // Without this mode an OpenSSL client finishes the handshake even when chain verification
    // fails.
    context->set_verify_mode(asio::ssl::verify_peer);
    return context;
}

}  // namespace runmat
