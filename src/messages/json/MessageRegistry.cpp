/*
 * Keeps one entry per message name in a sorted map; `Add` fills it, and `Find` and `Names` read
 * it.
 */
#include "messages/json/MessageRegistry.h"

#include <stdexcept>

#include <fmt/format.h>

namespace runmat {

void MessageRegistry::Add(const Entry& entry) {
    // emplace leaves an existing entry in place, so a second class with the same name is reported
    // and the first stays.
    const auto [it, added] = entries_.emplace(std::string(entry.name), entry);
    if (!added) {
        throw std::logic_error(fmt::format("message class {} is registered twice", entry.name));
    }
}

const MessageRegistry::Entry* MessageRegistry::Find(std::string_view name) const {
    // std::less<> allows the lookup without building a std::string.
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string_view> MessageRegistry::Names() const {
    std::vector<std::string_view> names;
    names.reserve(entries_.size());
    for (const auto& [name, entry] : entries_)
        names.push_back(entry.name);
    return names;
}

void MessageRegistry::ThrowWrongClass(const Message& msg, std::string_view expected) {
    throw std::invalid_argument(
        fmt::format("registry entry {} was given a {}", expected, msg.TypeName()));
}

}  // namespace runmat
