#include "engine/core/Resources.h"

#include <fstream>
#include <iterator>

#include "engine/core/Paths.h"

namespace eng {

void Resources::RegisterTemplate(std::string path, Template::Builder builder) {
    Template t{path, std::move(builder)};
    templates_.insert_or_assign(std::move(path), std::move(t));
}

const Template* Resources::LoadTemplate(std::string_view path) const {
    auto it = templates_.find(path);
    return it == templates_.end() ? nullptr : &it->second;
}

void Resources::RegisterBytes(std::string path, std::vector<std::uint8_t> bytes) {
    bytes_.insert_or_assign(std::move(path), std::move(bytes));
}

std::optional<std::filesystem::path> Resources::AssetFile(std::string_view path) {
    if (path.empty()) return std::nullopt;
    std::filesystem::path relative(path);
    if (relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    for (const auto& part : relative) {
        if (part == "..") return std::nullopt;
    }
    return Paths::AssetPath() / relative;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) const {
    if (auto it = bytes_.find(path); it != bytes_.end()) return it->second;
    auto file = AssetFile(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    auto bytes = LoadBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace eng
