#include "StoreTest.h"

#include "store/UserProfile.h"

namespace {
class UserProfileTest : public StoreTest
{
protected:
    UserProfileTest() { userprofile::setProfile({}); }
    ~UserProfileTest() override { userprofile::setProfile({}); }
};
} // namespace

TEST_F(UserProfileTest, TheProfileIsKeptWithoutAWindowAndShownOnlyWhenItChanges)
{
    hooks.calls.clear();
    userprofile::setProfile({QStringLiteral("Jo Bloggs"), QStringLiteral("Bass"), QStringLiteral("St Ann")});
    EXPECT_EQ(userprofile::userName(), QStringLiteral("Jo Bloggs"));
    EXPECT_EQ(userprofile::userRole(), QStringLiteral("Bass"));
    EXPECT_EQ(userprofile::churchName(), QStringLiteral("St Ann"));
    EXPECT_EQ(hooks.calls, QStringList({"showProfile"}));

    // The members window's fields write back what they were just given: nothing to show again.
    userprofile::setProfile(userprofile::profile());
    EXPECT_EQ(hooks.calls, QStringList({"showProfile"}));

    userprofile::setProfile({QStringLiteral("Jo Bloggs"), QStringLiteral("Bass"), QString()});
    EXPECT_EQ(userprofile::churchName(), QString());
    EXPECT_EQ(hooks.calls, QStringList({"showProfile", "showProfile"}));
}
