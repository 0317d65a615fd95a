#pragma once
// A process-wide unique number for meshes and textures. A copy gets a fresh
// number, so a cache keyed on it never confuses a copy (or a new object at a
// freed address) with the original. Main thread only.

#include <cstdint>

namespace eng {

struct AssetId {
    AssetId() : value(Next()) {}
    AssetId(const AssetId&) : value(Next()) {}
    AssetId& operator=(const AssetId&) {
        value = Next();
        return *this;
    }
    std::uint64_t value;

  private:
    static std::uint64_t Next() {
        static std::uint64_t counter = 0;
        return ++counter;
    }
};

}  // namespace eng
