/*
 * Supplies what a screen shows when a tap cannot go through: how much gold is short, where a skin
 * comes from, and the refusal on the button, which TapFeedback carries out. It also switches a
 * card between its normal and in-use sprites.
 */
#include "game/screens/common/ScreenFeedback.h"

#include <cmath>

#include "engine/ui/UiImage.h"
#include "game/data/ProjectHelper.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/settings/GameSetting.h"
#include "game/settings/PrizeSettings.h"
#include "game/ui/TapFeedback.h"

namespace pellorin::screens {

std::string GoldShortText(float price, float gold) {
    // Rounded up and never below 1: a price of 100 with 99.5 gold gives 1, with 40.2 gold 60.
    const float missing = std::ceil(price - gold);
    return FormatText(engine::Tr(kGoldShortFormat), {ProjectHelper::ShowNumber(missing > 1.0f ? missing : 1.0f, true)});
}

std::string SkinUnlockText(const GameSetting& setting, int32_t skinId) {
    // Check-in prizes are searched before event prizes and the first match wins. Index 2 is shown
    // as day 3.
    if (const CheckInSetting* checkIn = setting.checkInSetting.get())
        for (size_t day = 0; day < checkIn->prizes.size(); ++day) {
            const Prize& p = checkIn->prizes[day];
            if (p.type == Prize::PrizeType::CarSkin && p.productId == skinId)
                return FormatText(engine::Tr(kSkinCheckInFormat), {std::to_string(day + 1)});
        }
    if (const EventPrizeSetting* events = setting.eventPrizeSetting.get())
        for (const EventPrize& p : events->prizes)
            if (p.type == Prize::PrizeType::CarSkin && p.productId == skinId) return kSkinRadio;
    return kSkinNotYet;
}

void Refuse(engine::World& world, engine::SceneObject* button, const std::string& why) {
    TapFeedback::Of(world).Refuse(button, why);
}

void MarkInUse(engine::UiImage* card, bool inUse) {
    if (card) card->SetSprite(inUse ? kCardInUseSprite : kCardSprite);
}

}  // namespace pellorin::screens
