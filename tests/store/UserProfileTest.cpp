/*
 * Checks that the user profile is held in the store, readable through its accessors with no window
 * open, and that the showProfile hook runs only when a set changes a value. The fixture empties
 * the profile before and after each test, so no test sees another's name.
 */
#include "StoreTest.h"

#include "store/UserProfile.h"

namespace {
class UserProfileTest : public StoreTest
{
protected:
    UserProfileTest() { store::userprofile::setProfile({}); }
    ~UserProfileTest() override { store::userprofile::setProfile({}); }
};
} // namespace

TEST_F(UserProfileTest, TheProfileIsKeptWithoutAWindowAndShownOnlyWhenItChanges)
{
    // Drops any calls already recorded, so the lists below count only the calls made here.
    hooks.calls.clear();
    store::userprofile::setProfile(
        {QStringLiteral("Jo Bloggs"), QStringLiteral("Bass"), QStringLiteral("St Ann")});
    EXPECT_EQ(store::userprofile::userName(), QStringLiteral("Jo Bloggs"));
    EXPECT_EQ(store::userprofile::profile().role, QStringLiteral("Bass"));
    EXPECT_EQ(store::userprofile::churchName(), QStringLiteral("St Ann"));
    EXPECT_EQ(hooks.calls, QStringList({"showProfile"}));

    // The members window's fields write back what they were just given: nothing to show again.
    store::userprofile::setProfile(store::userprofile::profile());
    EXPECT_EQ(hooks.calls, QStringList({"showProfile"}));

    // Only the church changes, to empty, and that alone brings a second showProfile.
    store::userprofile::setProfile({QStringLiteral("Jo Bloggs"), QStringLiteral("Bass"), QString()});
    EXPECT_EQ(store::userprofile::churchName(), QString());
    EXPECT_EQ(hooks.calls, QStringList({"showProfile", "showProfile"}));
}
