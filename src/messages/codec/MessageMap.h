// The in-memory form of a map-like field: values keyed by one of their own fields, enumerated
// in insertion order (the order they are written in). Owns the values; lookups go through a
// hash index. A key is stored beside its value, so editing a value's key field leaves the map
// unchanged until the owning message's Refresh...Map() rebuilds it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace runmat {

namespace detail {

// Lets a map keyed by std::string be searched with a string_view without a copy.
struct KeyHash {
    using is_transparent = void;
    template <class K>
    std::size_t operator()(const K& key) const {
        if constexpr (std::is_convertible_v<const K&, std::string_view>) {
            return std::hash<std::string_view>{}(std::string_view(key));
        } else {
            return std::hash<K>{}(key);
        }
    }
};

}  // namespace detail

template <class K, class V>
class MessageMap {
  public:
    struct Entry {
        K key;
        V value;
    };
    using Key = K;
    using Value = V;

    MessageMap() = default;
    MessageMap(const MessageMap& other) : entries_(other.entries_) { Reindex(); }
    MessageMap(MessageMap&&) noexcept = default;
    MessageMap& operator=(const MessageMap& other) {
        if (this != &other) {
            entries_ = other.entries_;
            Reindex();
        }
        return *this;
    }
    MessageMap& operator=(MessageMap&&) noexcept = default;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        entries_.clear();
        index_.clear();
    }
    void reserve(std::size_t n) {
        entries_.reserve(n);
        index_.reserve(n);
    }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    // The values alone, in insertion order.
    class ValuesView {
      public:
        class Iterator {
          public:
            using Base = typename std::vector<Entry>::const_iterator;
            explicit Iterator(Base it) : it_(it) {}
            const V& operator*() const { return it_->value; }
            Iterator& operator++() {
                ++it_;
                return *this;
            }
            bool operator==(const Iterator& other) const { return it_ == other.it_; }

          private:
            Base it_;
        };

        explicit ValuesView(const std::vector<Entry>& entries) : entries_(entries) {}
        Iterator begin() const { return Iterator(entries_.begin()); }
        Iterator end() const { return Iterator(entries_.end()); }
        std::size_t size() const { return entries_.size(); }
        bool empty() const { return entries_.empty(); }

      private:
        const std::vector<Entry>& entries_;
    };
    ValuesView Values() const { return ValuesView(entries_); }

    // Adds `value` under `key` unless the key is taken; returns whether it was added.
    bool TryAdd(K key, V value) {
        auto [it, added] = index_.try_emplace(key, entries_.size());
        if (!added) return false;
        entries_.push_back(Entry{std::move(key), std::move(value)});
        return true;
    }
    // TryAdd that moves both in; a taken key leaves `key` and `value` untouched.
    bool TryAddMoved(K&& key, V&& value) {
        auto [it, added] = index_.try_emplace(key, entries_.size());
        if (!added) return false;
        entries_.push_back(Entry{std::move(key), std::move(value)});
        return true;
    }
    // Adds or replaces; a replaced value keeps its place in the order.
    void Set(K key, V value) {
        if (V* existing = Find(key)) {
            *existing = std::move(value);
            return;
        }
        TryAdd(std::move(key), std::move(value));
    }
    bool Remove(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
        Reindex();
        return true;
    }

    template <class Q>
    V* Find(const Q& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].value;
    }
    template <class Q>
    const V* Find(const Q& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].value;
    }
    template <class Q>
    bool Contains(const Q& key) const {
        return index_.find(key) != index_.end();
    }

    // Same keys with equal values, in any order.
    bool operator==(const MessageMap& other) const {
        if (size() != other.size()) return false;
        for (const Entry& entry : entries_) {
            const V* theirs = other.Find(entry.key);
            if (theirs == nullptr || !(*theirs == entry.value)) return false;
        }
        return true;
    }

  private:
    void Reindex() {
        index_.clear();
        index_.reserve(entries_.size());
        for (std::size_t i = 0; i < entries_.size(); ++i)
            index_.emplace(entries_[i].key, i);
    }

    std::vector<Entry> entries_;
    std::unordered_map<K, std::size_t, detail::KeyHash, std::equal_to<>> index_;
};

}  // namespace runmat
