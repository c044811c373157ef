/*
 * Replays each registered fuzz target's seeds and kept inputs as an ordinary parameterized test,
 * one test per target. inputsOf gathers paths from seeds.txt lines that name the target, then adds
 * the files in the target's data folder in name order. targetNames supplies the registry's names
 * as both parameters and test names.
 */
#include "FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// SELVANE_SOURCE_DIR must expand to a string literal, so every path below is built from it.
const QString kSource = QStringLiteral(SELVANE_SOURCE_DIR);

// A target's seeds (fuzz/seeds.txt) and every input kept in tests/data/fuzz/<target>/.
QStringList inputsOf(const QString& target)
{
    QStringList inputs;
    QFile seeds(kSource + QStringLiteral("/fuzz/seeds.txt"));
    if (seeds.open(QIODevice::ReadOnly)) {
        QTextStream in(&seeds);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            // A line "reader a/b.bin" asked for "reader" gives .../tests/data/a/b.bin, since
            // section(' ', 1) keeps everything after the first space; a seeds file that won't open
            // adds nothing.
            if (line.section(QLatin1Char(' '), 0, 0) == target)
                inputs.append(kSource + QStringLiteral("/tests/data/") + line.section(QLatin1Char(' '), 1));
        }
    }
    const QDir kept(kSource + QStringLiteral("/tests/data/fuzz/") + target);
    // Hidden files count too; a folder that is missing lists nothing.
    for (const QString& name : kept.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        inputs.append(kept.filePath(name));
    return inputs;
}

std::vector<std::string> targetNames()
{
    std::vector<std::string> names;
    for (const auto& [name, target] : fuzz::targets())
        names.push_back(name);
    return names;
}

class FuzzReplay : public ::testing::TestWithParam<std::string>
{
};

// A target fails an input as a crash would: the test ends there, saying which check failed.
TEST_P(FuzzReplay, EverySeedAndEveryInputThatFoundAFaultPassesTheReadersChecks)
{
    const fuzz::Registered& target = fuzz::targets().at(GetParam());
    const QStringList inputs = inputsOf(QString::fromStdString(GetParam()));
    // A target with no seeds and no kept inputs fails here instead of passing without replaying
    // anything.
    ASSERT_FALSE(inputs.isEmpty());
    for (const QString& path : inputs) {
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        fuzz::run(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), target.target,
                  target.needs);
    }
}

// The name generator returns the bare target name, so each registered name must also be a valid
// gtest name.
INSTANTIATE_TEST_SUITE_P(Readers, FuzzReplay, ::testing::ValuesIn(targetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
