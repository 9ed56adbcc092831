#pragma once
// A fixed array indexed by an enum class, so that a reader sees
// labels[CertificateText::Body] rather than labels[2].
#include <array>
#include <cstddef>

namespace tsubasa {

template <typename Enum, typename T, std::size_t N>
struct EnumArray {
    std::array<T, N> items{};

    T& operator[](Enum key) { return items[static_cast<std::size_t>(key)]; }
    const T& operator[](Enum key) const { return items[static_cast<std::size_t>(key)]; }
    static constexpr std::size_t size() { return N; }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    bool operator==(const EnumArray& o) const { return items == o.items; }
    bool operator!=(const EnumArray& o) const { return items != o.items; }
};

} // namespace tsubasa
