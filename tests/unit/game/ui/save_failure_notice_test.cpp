// A save the store refuses while the game runs: the player is told once through the message dialog,
// plays on, and the progress goes in once the store takes writes again.
#include "game/ui/SaveFailureNotice.h"

#include "engine/ui/UiText.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/ui/ShowdialogPanel.h"
#include "tests/unit/game/bootstrap/GameFixture.h"

namespace pellorin::testing {
namespace {

TEST_F(GameFixture, ARefusedSaveIsToldOnceAndSavedWhenTheStoreRecovers) {
    Boot();
    Frames(30);
    ASSERT_FALSE(app->PanelShown(ShowdialogPanel_0Btn::PanelName));
    UserData& user = GameMain::Of(World())->GetUserData();
    const float before = user.Gold();

    PlayerPrefsGame::Store().SetQueryOnly(true);
    user.AddGold(100.0f);
    Frames(2);
    ASSERT_TRUE(app->PanelShown(ShowdialogPanel_0Btn::PanelName));
    auto* dialog = UIManager::Instance(World())->GetShowedPanel<ShowdialogPanel_0Btn>();
    ASSERT_TRUE(dialog && dialog->TxtContent);
    EXPECT_EQ(dialog->TxtContent->Text(), SaveFailureNotice::Message(engine::PrefsFault::ReadOnly));
    dialog->BtnBGOnClick();
    Frames(2);
    EXPECT_FALSE(app->PanelShown(ShowdialogPanel_0Btn::PanelName));

    // Once is enough: later failures do not bring the dialog back.
    user.AddGold(10.0f);
    Frames(2);
    EXPECT_FALSE(app->PanelShown(ShowdialogPanel_0Btn::PanelName));
    EXPECT_EQ(PlayerPrefsGame::Store().GetFloat(PlayerPrefsGame::KeyText(PersistenceKey::Gold)), before);

    PlayerPrefsGame::Store().SetQueryOnly(false);
    Frames(int(SaveFailureNotice::kRetrySeconds * 60) + 2);
    EXPECT_EQ(PlayerPrefsGame::Store().GetFloat(PlayerPrefsGame::KeyText(PersistenceKey::Gold)), before + 110.0f);
    EXPECT_TRUE(PlayerPrefsGame::SaveFailureReport().unsavedKeys.empty());
}

}  // namespace
}  // namespace pellorin::testing
