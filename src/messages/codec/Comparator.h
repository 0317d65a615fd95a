// Value equality of fields, used by MessageBase's Equals. Absent values equal only absent
// ones; floats compare by value except that NaN equals NaN, so a message always equals its
// own copy; lists compare element-wise, maps by key and value in any order.
#pragma once

#include <cmath>
#include <optional>
#include <vector>

#include "messages/codec/MessageMap.h"

namespace runmat {

class Comparator {
  public:
    static bool Equals(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
    static bool Equals(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

    template <class T>
    static bool Equals(const T& a, const T& b) {
        return a == b;
    }

    template <class T>
    static bool Equals(const std::optional<T>& a, const std::optional<T>& b) {
        if (!a.has_value() || !b.has_value()) return a.has_value() == b.has_value();
        return Equals(*a, *b);
    }

    template <class T>
    static bool Equals(const std::vector<T>& a, const std::vector<T>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!Equals(a[i], b[i])) return false;
        }
        return true;
    }

    template <class K, class V>
    static bool Equals(const MessageMap<K, V>& a, const MessageMap<K, V>& b) {
        if (a.size() != b.size()) return false;
        for (const auto& entry : a) {
            const V* theirs = b.Find(entry.key);
            if (theirs == nullptr || !Equals(entry.value, *theirs)) return false;
        }
        return true;
    }
};

}  // namespace runmat
