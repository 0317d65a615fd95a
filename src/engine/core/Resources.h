#pragma once
// Resources loaded by path: templates, typed assets (textures, clips, sprites,
// meshes) registered by content code, and byte or text files read from the
// asset folder. A path that names nothing yields none (nullptr / nullopt);
// so does one that names something other than a regular file of at most
// RegularFile::kMaxBytes, which is also logged as an error.
// Owned by a World; content registers into it once at start-up.

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Template.h"

namespace eng {

class Resources {
  public:
    void RegisterTemplate(std::string path, Template::Builder builder);
    const Template* LoadTemplate(std::string_view path) const;
    bool HasTemplate(std::string_view path) const { return LoadTemplate(path) != nullptr; }

    template <class T>
    void Register(std::string path, std::shared_ptr<T> asset) {
        assets_[Key{std::type_index(typeid(T)), std::move(path)}] = Entry{std::move(asset), {}};
    }
    // The factory runs on the first Load; its result is kept.
    template <class T>
    void RegisterFactory(std::string path, std::function<std::shared_ptr<T>()> factory) {
        assets_[Key{std::type_index(typeid(T)), std::move(path)}] =
            Entry{{}, [f = std::move(factory)]() -> std::any { return f(); }};
    }
    template <class T>
    std::shared_ptr<T> Load(std::string_view path) const {
        auto it = assets_.find(Key{std::type_index(typeid(T)), std::string(path)});
        if (it == assets_.end()) return nullptr;
        Entry& entry = it->second;
        if (!entry.value.has_value() && entry.factory) entry.value = entry.factory();
        if (!entry.value.has_value()) return nullptr;
        return std::any_cast<std::shared_ptr<T>>(entry.value);
    }
    // Every registered path of type T starting with prefix, in sorted order.
    template <class T>
    std::vector<std::string> PathsOf(std::string_view prefix = "") const {
        std::vector<std::string> out;
        for (const auto& [key, entry] : assets_) {
            if (key.type == std::type_index(typeid(T)) && key.path.starts_with(prefix))
                out.push_back(key.path);
        }
        return out;
    }

    // Registered bytes take precedence over files in the asset folder.
    void RegisterBytes(std::string path, std::vector<std::uint8_t> bytes);
    std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path) const;
    std::optional<std::string> LoadText(std::string_view path) const;

    // The file under the asset folder for a resource path, or none when the
    // path is empty, absolute or climbs out of the folder.
    static std::optional<std::filesystem::path> AssetFile(std::string_view path);

  private:
    struct Key {
        std::type_index type;
        std::string path;
        bool operator<(const Key& other) const {
            if (type != other.type) return type < other.type;
            return path < other.path;
        }
    };
    struct Entry {
        mutable std::any value;
        std::function<std::any()> factory;
    };

    std::map<std::string, Template, std::less<>> templates_;
    mutable std::map<Key, Entry> assets_;
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> bytes_;
};

}  // namespace eng
