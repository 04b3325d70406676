#pragma once
// Why the menus refuse a tap, in the player's words, and the mark of the thing in use. The bubble and
// the shake themselves are TapFeedback's (game/ui); these are the reasons the screens give it.
#include <cstdint>
#include <string>

#include "engine/ui/Translation.h"

namespace engine {
class SceneObject;
class UiImage;
class World;
}  // namespace engine

namespace pellorin {

struct GameSetting;

namespace screens {

inline constexpr const char* kGoldShortFormat = N_("还差 {0} 金币");
inline constexpr const char* kLevelUnlockFormat = N_("第{0}关解锁");
inline constexpr const char* kPassToUnlockFormat = N_("通过第{0}关解锁");
inline constexpr const char* kMaxLevel = N_("已经满级啦");
inline constexpr const char* kSkinCheckInFormat = N_("签到第{0}天获得");
inline constexpr const char* kSkinRadio = N_("农场广播活动中获得");
inline constexpr const char* kSkinNotYet = N_("敬请期待");

// The tile pictures: a plain card, and the green one of the thing in use.
inline constexpr const char* kCardSprite = "sprites/menus/card.svg";
inline constexpr const char* kCardInUseSprite = "sprites/menus/card_green.svg";

// "还差 N 金币": the gold still missing, rounded up so that a fraction never reads as nothing.
std::string GoldShortText(float price, float gold);
// How a truck skin is won: the check-in day that gives it, else a radio event that can, else
// "敬请期待".
std::string SkinUnlockText(const GameSetting& setting, int32_t skinId);
// Shakes `button` and says why in the shared bubble (TapFeedback).
void Refuse(engine::World& world, engine::SceneObject* button, const std::string& why);
// Gives a tile the card of the thing in use, or the plain one.
void MarkInUse(engine::UiImage* card, bool inUse);

}  // namespace screens
}  // namespace pellorin
