// The in-memory form of a map-like field: values keyed by one of their own fields, enumerated
// in insertion order (the order they are written in). Owns the values; lookups go through an
// open-addressing index of entry positions. A key is stored beside its value, so editing a
// value's key field leaves the map unchanged until the owning message's Refresh...Map()
// rebuilds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace runmat {

namespace detail {

// Hashes a key so that a map keyed by std::string can be searched with a string_view without
// a copy. Integers are mixed, since the index keeps only the low bits of a hash.
struct KeyHash {
    template <class K>
    std::uint32_t operator()(const K& key) const {
        std::uint64_t h = 0;
        if constexpr (std::is_convertible_v<const K&, std::string_view>) {
            h = std::hash<std::string_view>{}(std::string_view(key));
        } else {
            h = static_cast<std::uint64_t>(std::hash<K>{}(key));
        }
        return static_cast<std::uint32_t>((h * 0x9E3779B97F4A7C15ull) >> 32);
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
    MessageMap(const MessageMap& other) : entries_(other.entries_), slots_(other.slots_) {}
    MessageMap(MessageMap&&) noexcept = default;
    MessageMap& operator=(const MessageMap& other) {
        if (this != &other) {
            entries_ = other.entries_;
            slots_ = other.slots_;
        }
        return *this;
    }
    MessageMap& operator=(MessageMap&&) noexcept = default;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        entries_.clear();
        slots_.clear();
    }
    void reserve(std::size_t n) {
        entries_.reserve(n);
        if (SlotCountFor(n) > slots_.size()) Rehash(SlotCountFor(n));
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
    bool TryAdd(K key, V value) { return TryAddMoved(std::move(key), std::move(value)); }
    // TryAdd that moves both in; a taken key leaves `key` and `value` untouched.
    bool TryAddMoved(K&& key, V&& value) {
        const std::uint32_t hash = detail::KeyHash{}(key);
        const std::size_t slot = PrepareSlot(key, hash, entries_.size() + 1);
        if (slots_[slot].position != 0) return false;
        entries_.push_back(Entry{std::move(key), std::move(value)});
        slots_[slot] = Slot{static_cast<std::uint32_t>(entries_.size()), hash};
        return true;
    }

    // For a parser that fills a value in place: AppendPending adds a default value at the end,
    // not yet keyed (Find does not see it), and then exactly one of KeyPending or DropPending
    // must follow before anything else touches the map.
    V& AppendPending() { return entries_.emplace_back().value; }
    // Keys the pending value; when `key` is taken, drops the value and leaves `key` untouched.
    bool KeyPending(K&& key) {
        const std::uint32_t hash = detail::KeyHash{}(key);
        const std::size_t slot = PrepareSlot(key, hash, entries_.size());
        if (slots_[slot].position != 0) {
            entries_.pop_back();
            return false;
        }
        entries_.back().key = std::move(key);
        slots_[slot] = Slot{static_cast<std::uint32_t>(entries_.size()), hash};
        return true;
    }
    void DropPending() { entries_.pop_back(); }

    // Adds or replaces; a replaced value keeps its place in the order.
    void Set(K key, V value) {
        if (V* existing = Find(key)) {
            *existing = std::move(value);
            return;
        }
        TryAdd(std::move(key), std::move(value));
    }
    bool Remove(const K& key) {
        const std::size_t position = PositionOf(key);
        if (position == 0) return false;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position - 1));
        Reindex();
        return true;
    }

    template <class Q>
    V* Find(const Q& key) {
        const std::size_t position = PositionOf(key);
        return position == 0 ? nullptr : &entries_[position - 1].value;
    }
    template <class Q>
    const V* Find(const Q& key) const {
        const std::size_t position = PositionOf(key);
        return position == 0 ? nullptr : &entries_[position - 1].value;
    }
    template <class Q>
    bool Contains(const Q& key) const {
        return PositionOf(key) != 0;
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
    // One cell of the index: the 1-based position of an entry (0 for an empty cell) and the
    // entry's key hash, which lets a probe skip most key comparisons and a rehash skip hashing.
    struct Slot {
        std::uint32_t position = 0;
        std::uint32_t hash = 0;
    };

    // A power of two that keeps the index at most half full.
    static std::size_t SlotCountFor(std::size_t entries) {
        std::size_t count = 8;
        while (count < 2 * entries)
            count *= 2;
        return count;
    }

    // Grows the index for `entries` entries, then finds the cell for `key`.
    std::size_t PrepareSlot(const K& key, std::uint32_t hash, std::size_t entries) {
        if (SlotCountFor(entries) > slots_.size()) Rehash(SlotCountFor(entries));
        return FindSlot(key, hash);
    }

    // The cell holding `key`, or the empty cell where it would go. The index is allocated and
    // never full.
    template <class Q>
    std::size_t FindSlot(const Q& key, std::uint32_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.position == 0) return i;
            if (slot.hash == hash && entries_[slot.position - 1].key == key) return i;
        }
    }

    // The 1-based position of the entry with `key`, 0 when there is none.
    template <class Q>
    std::size_t PositionOf(const Q& key) const {
        if (slots_.empty()) return 0;
        return slots_[FindSlot(key, detail::KeyHash{}(key))].position;
    }

    void Rehash(std::size_t count) {
        std::vector<Slot> old(count);
        old.swap(slots_);
        const std::size_t mask = count - 1;
        for (const Slot& slot : old) {
            if (slot.position == 0) continue;
            std::size_t i = slot.hash & mask;
            while (slots_[i].position != 0)
                i = (i + 1) & mask;
            slots_[i] = slot;
        }
    }

    void Reindex() {
        slots_.assign(SlotCountFor(entries_.size()), Slot{});
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t e = 0; e < entries_.size(); ++e) {
            const std::uint32_t hash = detail::KeyHash{}(entries_[e].key);
            std::size_t i = hash & mask;
            while (slots_[i].position != 0)
                i = (i + 1) & mask;
            slots_[i] = Slot{static_cast<std::uint32_t>(e + 1), hash};
        }
    }

    std::vector<Entry> entries_;
    std::vector<Slot> slots_;
};

}  // namespace runmat
