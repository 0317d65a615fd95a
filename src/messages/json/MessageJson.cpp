#include "messages/json/MessageJson.h"

namespace runmat {

void MessageJson::Fail(const std::string& path, std::string_view expected, const Json& got) {
    std::string shown = got.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    throw MessageJsonError(path, fmt::format("{}, got {} {}", expected, got.type_name(), shown));
}

}  // namespace runmat
