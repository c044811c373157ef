#pragma once

// A fuzz target feeds the bytes of one input through a reader exactly as the program uses it, and
// checks more than that nothing crashed: only the nil-object error may leave a reader, a damaged
// file leaves the data in memory as it was, and data read well saves and reads back the same.
// `make fuzz` builds each target as a libFuzzer program; the test build replays every input kept
// in tests/data/fuzz/<target>/ (and the target's seeds) through the same code.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class QWidget;

namespace fuzz {

using Target = void (*)(const QByteArray& input);

// Readers that show windows run with the program's own wiring between windows; the others with
// the data routines on their own, as a file is read before any window is made.
enum class Needs { Data, Windows };

// Runs one input: a fresh, empty application folder, nothing shown yet, then the target.
void run(const uint8_t* data, size_t size, Target target, Needs needs);

bool registerTarget(const char* name, Target target, Needs needs);
struct Registered
{
    Target target;
    Needs needs;
};
const std::map<std::string, Registered>& targets();

// The application folder of this input and a file in it.
QString folder();
QString path(const QString& name);
void put(const QString& name, const QByteArray& bytes);
void remove(const QString& name);
// The next file dialog gives this file of the folder.
void choose(const QString& name);
// Drags the file of the folder over the control and lets go, as a person would.
void dropFile(QWidget* onto, const QString& name);

// The input shows a fault: says what, and ends the run as a crash would.
[[noreturn]] void faultFound(const char* what);
inline void check(bool ok, const char* what)
{
    if (!ok)
        faultFound(what);
}

// A text as plain-text editors agree on it: some of Qt's give a no-break space back as a space.
inline QString asShown(QString text)
{
    return text.replace(QChar(0xA0), QLatin1Char(' '));
}

// The two lists are the same; else says where they first differ, then fails as `check` does.
void checkSame(const QStringList& actual, const QStringList& expected, const char* what);

// Runs a reader: true when it read, false when it raised the nil-object error. Anything else that
// leaves it is a fault.
bool reads(const std::function<void()>& reader);

// The messages shown since the input began.
const QStringList& shown();

} // namespace fuzz

#ifdef SELVANE_LIBFUZZER
#define SELVANE_FUZZ_TARGET(name, needs)                                                                     \
    static void fuzzOne(const QByteArray& input);                                                            \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)                                  \
    {                                                                                                        \
        fuzz::run(data, size, fuzzOne, needs);                                                               \
        return 0;                                                                                            \
    }                                                                                                        \
    static void fuzzOne(const QByteArray& input)
#else
#define SELVANE_FUZZ_TARGET(name, needs)                                                                     \
    static void fuzz_##name(const QByteArray& input);                                                        \
    [[maybe_unused]] static const bool registered_##name = fuzz::registerTarget(#name, fuzz_##name, needs);  \
    static void fuzz_##name(const QByteArray& input)
#endif
