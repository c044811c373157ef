/*
 * Writes and reads the program's binary values in order: the writer appends to one growing byte
 * array, and the reader moves a position through its own copy. Strict reads check need() first, so
 * a short file raises NilObjectError, while readTextAsHeld accepts a cut-off end.
 */
#include "platform/BinaryStream.h"

#include "platform/Errors.h"
#include "platform/TextCodec.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace platform {

bool BinaryWriter::writeText(const QString& text)
{
    const QByteArray whole = textcodec::encode(text);
    const QByteArray bytes = textcodec::cutUtf8(whole, kMaxTextBytes);
    // The size fits in one byte, because after cutting it is at most kMaxTextBytes.
    m_bytes.append(char(uchar(bytes.size())));
    m_bytes.append(bytes);
    return bytes.size() < whole.size();
}

void BinaryWriter::writeSingle(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    char buf[4];
    qToBigEndian(bits, buf);
    m_bytes.append(buf, 4);
}

void BinaryWriter::writeFlag(bool value)
{
    m_bytes.append(value ? char(1) : char(0));
}

BinaryReader::BinaryReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}

void BinaryReader::need(qsizetype count) const
{
    if (count > remaining())
        throw NilObjectError(QStringLiteral("damaged file: read past the end"));
}

QString BinaryReader::readText()
{
    need(1);
    const qsizetype length = uchar(m_bytes[m_pos]);
    // This checks the length byte and the text together: a length of 5 with 5 bytes left in all
    // needs 6, so it throws.
    need(1 + length);
    const QByteArray bytes = m_bytes.mid(m_pos + 1, length);
    m_pos += 1 + length;
    return textcodec::decode(bytes);
}

QString BinaryReader::readTextAsHeld()
{
    if (atEnd())
        return {};
    // A length byte of 10 with 4 bytes left reads 3 bytes and moves the position exactly to the
    // end.
    const qsizetype length = std::min<qsizetype>(uchar(m_bytes[m_pos]), remaining() - 1);
    const QByteArray bytes = m_bytes.mid(m_pos + 1, length);
    m_pos += 1 + length;
    return textcodec::decode(bytes);
}

bool BinaryReader::holdsNextText() const
{
    return !atEnd() && (uchar(m_bytes[m_pos]) == 0 || remaining() > 1);
}

float BinaryReader::readSingle()
{
    need(4);
    const quint32 bits = qFromBigEndian<quint32>(m_bytes.constData() + m_pos);
    m_pos += 4;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool BinaryReader::readFlag()
{
    need(1);
    // Any nonzero byte reads as true.
    return m_bytes[m_pos++] != 0;
}

} // namespace platform
