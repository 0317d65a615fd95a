// One audit change inside an RpcRequest: its position in the batch, its type
// and its encoded header and body messages. Built by IRpcWithAuditsCommand::AttachAuditsToRpc.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "messages/codec/MessageBase.h"

namespace runmat {

struct AuditChangeRequest final : MessageBase<AuditChangeRequest> {
    static constexpr std::string_view kTypeName = "AuditChangeRequest";

    std::int32_t id = 0;
    std::optional<Bytes> header;
    std::int32_t auditType = 0;
    std::optional<Bytes> body;

    static constexpr auto Fields() {
        return std::tuple{
            Field<&AuditChangeRequest::id>(1, "id"),
            Field<&AuditChangeRequest::header>(2, "header"),
            Field<&AuditChangeRequest::auditType>(3, "auditType"),
            Field<&AuditChangeRequest::body>(4, "body"),
        };
    }
};

// Instantiated once, in NetMessages.cpp.
extern template class MessageBase<AuditChangeRequest>;

}  // namespace runmat
