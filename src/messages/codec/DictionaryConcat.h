// Combines map-like fields for MergeFrom: every entry of `fromDict` is copied into `toDict`;
// where both hold a key, the incoming value replaces the old one in its place.
#pragma once

#include "messages/codec/MessageMap.h"

namespace runmat {

class DictionaryConcat {
  public:
    template <class K, class V>
    static MessageMap<K, V>& Concat(const MessageMap<K, V>& fromDict, MessageMap<K, V>& toDict) {
        if (&fromDict == &toDict) return toDict;
        for (const auto& entry : fromDict)
            toDict.Set(entry.key, entry.value);
        return toDict;
    }
};

}  // namespace runmat
