#pragma once
#include <string>
#include <string_view>

namespace platform {

/// The folder that the installer recorded for `product` of `vendor`; empty when none is recorded.
std::string install_location(std::string_view vendor, std::string_view product);

/// Whether the record holds an entry named exactly `product`.
bool has_install_entry(std::string_view vendor, std::string_view product);
/// A value of the product's entry; empty when it or the entry is missing.
std::string install_value(std::string_view vendor, std::string_view product, std::string_view key);
/// Sets a value of the product's entry, making the entry when `create` is given. False when the
/// entry is missing (without `create`) or the record can't be written.
bool set_install_value(std::string_view vendor, std::string_view product, std::string_view key, std::string_view value,
                       bool create = false);
/// Removes the product's entry; true when none is left.
bool remove_install_entry(std::string_view vendor, std::string_view product);

}
