// A set of the values of an enumeration numbered from 0, one bit each: the
// mouse buttons or the pad buttons that are held, or that were tapped. The
// enumeration ends with kCount, the number of its values.
#pragma once

#include <bitset>
#include <cstddef>

namespace velmorine {

template <typename Enum>
class EnumBits {
  public:
    bool Has(Enum value) const { return bits_.test(size_t(value)); }
    void Set(Enum value, bool on = true) { bits_.set(size_t(value), on); }
    void Reset() { bits_.reset(); }
    bool Any() const { return bits_.any(); }
    EnumBits& operator|=(const EnumBits& other) {
        bits_ |= other.bits_;
        return *this;
    }
    bool operator==(const EnumBits&) const = default;

  private:
    std::bitset<size_t(Enum::kCount)> bits_;
};

}  // namespace velmorine
