// A save the store refuses while the game runs: the player is told once through the message dialog,
// plays on, and the progress goes in once the store takes writes again.
#include "game/ui/SaveFailureNotice.h"

#include "engine/ui/UiText.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/ui/ShowDialogPanel.h"
#include "tests/unit/game/bootstrap/GameFixture.h"

namespace pellorin::testing {
namespace {

TEST_F(GameFixture, ARefusedSaveIsToldOnceAndSavedWhenTheStoreRecovers) {
    Boot();
    Frames(30);
    ASSERT_FALSE(app->PanelShown(ShowDialogPanel_0Btn::PanelName));
    UserData& user = pellorin::GameServices::Of(World()).Profile();
    const float before = user.Gold();

    pellorin::GameServices::Of(World()).Prefs().Store().SetQueryOnly(true);
    user.AddGold(100.0f);
    Frames(2);
    ASSERT_TRUE(app->PanelShown(ShowDialogPanel_0Btn::PanelName));
    auto* dialog = UIManager::Instance(World())->GetShownPanel<ShowDialogPanel_0Btn>();
    ASSERT_TRUE(dialog && dialog->TxtContent);
    EXPECT_EQ(dialog->TxtContent->Text(), SaveFailureNotice::Message(engine::PrefsFault::ReadOnly));
    dialog->BtnBGOnClick();
    Frames(2);
    EXPECT_FALSE(app->PanelShown(ShowDialogPanel_0Btn::PanelName));

    // Once is enough: later failures do not bring the dialog back.
    user.AddGold(10.0f);
    Frames(2);
    EXPECT_FALSE(app->PanelShown(ShowDialogPanel_0Btn::PanelName));
    EXPECT_EQ(pellorin::GameServices::Of(World()).Prefs().Store().GetFloat(pellorin::GameServices::Of(World()).Prefs().KeyText(PersistenceKey::Gold)), before);

    pellorin::GameServices::Of(World()).Prefs().Store().SetQueryOnly(false);
    Frames(int(SaveFailureNotice::kRetrySeconds * 60) + 2);
    EXPECT_EQ(pellorin::GameServices::Of(World()).Prefs().Store().GetFloat(pellorin::GameServices::Of(World()).Prefs().KeyText(PersistenceKey::Gold)), before + 110.0f);
    EXPECT_TRUE(pellorin::GameServices::Of(World()).Prefs().SaveFailureReport().unsavedKeys.empty());
}

}  // namespace
}  // namespace pellorin::testing
