#include "store/UserProfile.h"

#include "store/StoreHooks.h"

namespace store {

namespace userprofile {

namespace {
Profile& stored()
{
    static Profile p;
    return p;
}
} // namespace

const Profile& profile()
{
    return stored();
}

void setProfile(const Profile& profile)
{
    if (stored() == profile)
        return; // the members window's fields write back what they were just given
    stored() = profile;
    storeHooks().showProfile();
}

QString userName()
{
    return stored().name;
}

QString churchName()
{
    return stored().church;
}

} // namespace userprofile

} // namespace store
