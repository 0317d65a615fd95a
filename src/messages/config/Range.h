// A closed interval of floats, `min` to `max` (min may exceed max; nothing reorders them).
// Used for every random or interpolated car setting of CarConfig.
#pragma once

#include <string_view>
#include <tuple>

#include "messages/codec/MessageBase.h"

namespace runmat {

struct Range final : MessageBase<Range> {
    static constexpr std::string_view kTypeName = "Range";

    float min = 0.0f;
    float max = 0.0f;

    static constexpr auto Fields() {
        return std::tuple{
            Field<&Range::min>(0, "min"),
            Field<&Range::max>(1, "max"),
        };
    }
};

// Instantiated once, in ConfigMessages.cpp.
extern template class MessageBase<Range>;

}  // namespace runmat
