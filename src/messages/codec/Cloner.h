// Deep copies of fields. Message classes hold their sub-messages, lists and maps by value, so
// a copy is already deep; these name the operation where MessageBase and callers need one.
#pragma once

#include <optional>
#include <vector>

#include "messages/codec/MessageMap.h"

namespace runmat {

class Cloner {
  public:
    // One message (or an absent one, which stays absent).
    template <class T>
    static T Clone(const T& from) {
        return T(from);
    }
    // A list of strings or numbers.
    template <class T>
    static std::vector<T> CloneImmutables(const std::vector<T>& fromList) {
        return fromList;
    }
    // A list of messages, each copied deeply.
    template <class T>
    static std::vector<T> Clone(const std::vector<T>& fromList) {
        std::vector<T> copy;
        copy.reserve(fromList.size());
        for (const T& item : fromList)
            copy.push_back(Clone(item));
        return copy;
    }
    // A map with deep-copied values, in the same order.
    template <class K, class V>
    static MessageMap<K, V> Clone(const MessageMap<K, V>& fromMap) {
        return MessageMap<K, V>(fromMap);
    }
};

}  // namespace runmat
