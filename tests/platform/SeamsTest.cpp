#include "CoreSupport.h"

#include "platform/Seams.h"

#include <gtest/gtest.h>

namespace {

TEST(Seams, RandomNumbersStayWithinTheRangeWhicheverWayItIsGiven)
{
    ScopedCoreSeams seams;
    // 3 lies in 0..6; with bounds given reversed, 9 clamps to 6 and -4 to 0; once the script runs
    // out, the low end is given.
    seams.random->values = {3, 9, -4};
    EXPECT_EQ(platform::randomSource().inRange(0, 6), 3);
    EXPECT_EQ(platform::randomSource().inRange(6, 0), 6);
    EXPECT_EQ(platform::randomSource().inRange(6, 0), 0);
    EXPECT_EQ(platform::randomSource().inRange(2, 5), 2); // nothing scripted: the low end

    // An empty pointer puts back the real source, whose every draw falls in 0..6 though the bounds
    // are reversed.
    platform::install(std::unique_ptr<platform::RandomSource>());
    for (int k = 0; k < 50; ++k) {
        const int v = platform::randomSource().inRange(6, 0);
        EXPECT_TRUE(v >= 0 && v <= 6) << v;
    }
}

// Stands for the GUI part's message boxes.
class MadeMessages : public TestMessages
{
};
std::unique_ptr<platform::Messages> makeMessages()
{
    return std::make_unique<MadeMessages>();
}

// Puts back the real messages the test program started with.
class RealMessagesTest : public ::testing::Test
{
protected:
    ~RealMessagesTest() override
    {
        platform::setRealMessages(m_before);
        platform::install(std::unique_ptr<platform::Messages>());
    }
    // setRealMessages returns the maker it replaces, so each test starts with none and the
    // destructor restores it.
    platform::MessagesMaker m_before = platform::setRealMessages(nullptr);
};

TEST_F(RealMessagesTest, WithoutMessageBoxesAMessageGoesToTheErrorOutputAndAStopBoxIsCancelled)
{
    platform::install(std::unique_ptr<platform::Messages>());
    ::testing::internal::CaptureStderr();
    platform::messages().beep();
    platform::messages().show(QStringLiteral("Sorry no songs bakup file exists"));
    // With no seam and no maker, each message goes to the error output with a newline, the beep
    // writes nothing, and a stop box answers false.
    const bool ok = platform::messages().stopOkCancel(QStringLiteral("Stop?"));
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    EXPECT_EQ(told, "Sorry no songs bakup file exists\nStop?\n");
}

TEST_F(RealMessagesTest, MessageBoxesTakeTheStandInsPlaceButNotThatOfASeamPutInPlace)
{
    platform::install(std::unique_ptr<platform::Messages>());
    platform::Messages* standIn = &platform::messages();
    EXPECT_EQ(dynamic_cast<TestMessages*>(standIn), nullptr);
    platform::setRealMessages(&makeMessages);
    EXPECT_NE(dynamic_cast<MadeMessages*>(&platform::messages()), nullptr);

    auto installed = std::make_unique<TestMessages>();
    platform::Messages* seam = installed.get();
    platform::install(std::move(installed));
    // A maker set after a seam is installed does not displace the seam; removing the seam brings
    // the made messages in.
    platform::setRealMessages(&makeMessages);
    EXPECT_EQ(&platform::messages(), seam);
    platform::install(std::unique_ptr<platform::Messages>()); // the real ones back
    EXPECT_NE(dynamic_cast<MadeMessages*>(&platform::messages()), nullptr);
}

} // namespace
