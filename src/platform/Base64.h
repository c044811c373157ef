#pragma once

#include <QByteArray>
#include <optional>

// Standard Base64 (RFC 4648 alphabet, "=" padding), on one line.
namespace base64 {

QByteArray encode(const QByteArray& bytes);

// The decoded bytes, or nothing when the input is not strict Base64: a length that is not a
// multiple of four, a character outside the alphabet, or padding anywhere but at the end.
std::optional<QByteArray> decode(const QByteArray& text);

} // namespace base64
