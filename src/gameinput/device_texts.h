#pragma once
// The texts by which gamepads and HID interfaces are compared.
#include <QString>
#include <cstddef>

/// The bytes as upper-case hexadecimal digits; empty for none.
QString hex_of_bytes(const unsigned char *bytes, std::size_t count);

/// A container id as braces around 8-4-4-4-12 upper-case digits; empty stays empty.
QString guid_to_string(const QString &container_id);

/// Trimmed, "/" and "#" as "\", upper case.
QString normalise_device_path(const QString &path);

/// The instance path of the device that exposes an interface path.
QString instance_path_from_pnp_path(const QString &pnp_path);

/// The 64 hexadecimal digits of the SHA-256 of a text.
QString device_id_of(const QString &identity);
