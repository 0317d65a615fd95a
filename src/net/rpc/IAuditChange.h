#pragma once
// One small audit record batched into an RPC: its type, an optional header
// message and a body message, each encoded into the request when it is sent.

#include <cstdint>
#include <memory>

#include "messages/codec/Message.h"

namespace runmat {

class IAuditChange {
  public:
    virtual ~IAuditChange() = default;

    virtual std::int32_t AuditType() = 0;
    // The body to encode, or none.
    virtual const Message* GetRequestBody() = 0;
    virtual const Message* GetHeader() { return auditHeaders.get(); }
    void SetHeader(std::shared_ptr<const Message> headers) { auditHeaders = std::move(headers); }

  protected:
    std::shared_ptr<const Message> auditHeaders;
};

}  // namespace runmat
