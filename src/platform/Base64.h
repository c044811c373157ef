#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace platform {

// Standard Base64 (RFC 4648 alphabet, "=" padding), on one line.
namespace base64 {

QByteArray encode(const QByteArray& bytes);

// The decoded bytes, or nothing when the input is not strict Base64: a length that is not a
// multiple of four, a character outside the alphabet, or padding anywhere but at the end.
std::optional<QByteArray> decode(QByteArrayView text);

// How a text is decoded: `Fastest` takes thirty-two characters at a time on processors that can
// (AVX2), which makes a large song library open sooner, and goes group by group elsewhere; `Groups`
// always goes group by group. Both give the same bytes and refuse the same texts; tests run both.
enum class Decoding { Fastest, Groups };

// The same into out, which has room for text.size() / 4 * 3 bytes: the number of bytes written,
// or -1 when the text is not strict Base64.
qsizetype decodeTo(QByteArrayView text, char* out, Decoding decoding = Decoding::Fastest);

// The length of the Base64 of n bytes.
qsizetype encodedSize(qsizetype bytes);
// Writes the Base64 of n bytes at out, which has room for encodedSize(n); returns the end.
char* encodeInto(char* out, const char* bytes, qsizetype n);

} // namespace base64

} // namespace platform
