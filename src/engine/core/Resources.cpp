/*
 * Keeps templates and byte blobs in maps keyed by path, with the asset folder as the fallback for
 * bytes. LoadText goes through LoadBytes, which looks in the registered bytes first, then has
 * AssetFile turn the path into a file and RegularFile read it. Registering a path again replaces
 * what it held.
 */
#include "engine/core/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/RegularFile.h"

namespace eng {

void Resources::RegisterTemplate(std::string path, Template::Builder builder) {
    // Copies the path, which the next line moves into the key.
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
    // Whole components are compared, so "a..b/c" passes, while "a/../b" is refused although it
    // would stay inside the folder.
    for (const auto& part : relative) {
        if (part == "..") return std::nullopt;
    }
    return Paths::AssetPath() / relative;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) const {
    if (auto it = bytes_.find(path); it != bytes_.end()) return it->second;
    auto file = AssetFile(path);
    if (!file) return std::nullopt;
    RegularFile::Result read = RegularFile::Read(*file);
    // A member is not moved implicitly on return; without the move the whole buffer would be
    // copied.
    if (read.ok()) return std::move(read.bytes);
    // A missing file is an ordinary "none"; anything else sitting at the path is a fault worth
    // seeing.
    if (read.status != RegularFile::Status::Missing) Log::Error(read.error);
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    auto bytes = LoadBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace eng
