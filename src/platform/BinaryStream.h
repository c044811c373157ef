#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The program's binary files hold values back to back: a text is one unsigned length byte
// and that many bytes (UTF-8), a number a 4-byte IEEE single, big-endian, a flag one byte.

// The most bytes one length byte counts: a longer text is cut to them.
inline constexpr int kMaxTextBytes = 255;

class BinaryWriter
{
public:
    // Cut to kMaxTextBytes at a character boundary; true when the text had to be shortened.
    bool writeText(const QString& text);
    void writeSingle(float value);
    void writeFlag(bool value);
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Reads never go past the end: a file too short for what is asked of it is damaged and
// raises NilObjectError.
class BinaryReader
{
public:
    explicit BinaryReader(QByteArray bytes);
    QString readText();
    // A text read only as far as the bytes hold it, never failing: one the end cuts short is what
    // is left of it, and one after the end is empty. For files read for what they hold.
    QString readTextAsHeld();
    // Whether the bytes hold any of the next text: its length byte and, unless it is empty, at
    // least one byte of it.
    bool holdsNextText() const;
    float readSingle();
    bool readFlag();
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    qsizetype remaining() const { return m_bytes.size() - m_pos; }
    qsizetype position() const { return m_pos; }

private:
    void need(qsizetype count) const;
    QByteArray m_bytes;
    qsizetype m_pos = 0;
};

} // namespace platform
