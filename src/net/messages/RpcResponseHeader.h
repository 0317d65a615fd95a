// A name-value pair an RPC header may carry. Part of the wire vocabulary; the
// services themselves never read or write one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "messages/codec/MessageBase.h"

namespace runmat {

struct RpcResponseHeader final : MessageBase<RpcResponseHeader> {
    static constexpr std::string_view kTypeName = "RpcResponseHeader";

    std::optional<std::string> name;
    std::optional<std::string> value;

    static constexpr auto Fields() {
        return std::tuple{
            Field<&RpcResponseHeader::name>(1, "name"),
            Field<&RpcResponseHeader::value>(2, "value"),
        };
    }
};

// Instantiated once, in NetMessages.cpp.
extern template class MessageBase<RpcResponseHeader>;

}  // namespace runmat
