/*
 * Keeps one loaded profile; a refresh swaps the pointer, and earlier holders keep theirs.
 */
#include "game/data/PersistentDataMgr.h"

namespace pellorin {

std::shared_ptr<UserData> PersistentDataMgr::GetUserData(bool refresh) {
    if (!user || refresh) user = UserData::GetLocalData(settings_);
    return user;
}

}  // namespace pellorin
