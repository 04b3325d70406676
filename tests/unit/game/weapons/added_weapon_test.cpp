// A weapon added the way the README says: one settings entry, one template and one class, registered
// by its type name. It shoves what it touches along the finger's last step, into the truck.
#include <gtest/gtest.h>

#include "engine/assets/Template.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/AbstractItem.h"
#include "game/settings/SkillSettings.h"
#include "game/economy/GameServices.h"
#include "game/weapons/SkillManager.h"
#include "game/weapons/WeaponTypes.h"
#include "tests/unit/game/items/ItemsTestSupport.h"

namespace {

using namespace pellorin;

const engine::AssetRoot& FixtureAssets() {
    static const engine::AssetRoot root(std::string(PELLORIN_TEST_FIXTURES) + "/weapons");
    return root;
}

// The class: its look and collider come from its template; it follows the finger and shoves.
class ShoveWeapon : public AbstractSkill {
  public:
    engine::Vec2 step;

    void InitSkill(engine::Vec3 position, const SkillParams& parms,
                   std::shared_ptr<const AbstractSkillSetting> s) override {
        Owner().AddComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
        // The template lies beside the test's settings, outside the game's assets.
        const std::string file = FixtureAssets().Resolve(s->skillPrefab).string();
        const engine::Json tree = engine::LoadJsonFile(file);
        engine::TemplateLibrary::Of(GetWorld()).InstantiateJson(tree, file, &Owner());
        AbstractSkill::InitSkill(position, parms, std::move(s));
    }
    void UpdateSkill(const SkillParams& parms) override {
        const engine::Vec2 to = SkillParmPoint(parms).XY();
        step = to - Owner().Position();
        Owner().SetPosition(to);
    }
    void DrawMeshCollider() override {}
    void DrawArt() override {}
    void OnItemContact(AbstractItem& item, AbsGameCollider&, TriggerStatus status) override {
        if (status == TriggerStatus::enter) item.Push(*this, step);
    }
};

// The entries of the fixture's "weapons" list, read as the game settings read theirs.
std::vector<std::shared_ptr<const AbstractSkillSetting>> FixtureWeapons() {
    SettingsLoadContext ctx(FixtureAssets());
    const std::string file = FixtureAssets().Resolve("game_weapons.json").string();
    engine::Json doc = engine::LoadJsonFile(file);
    engine::JsonReader r(doc, file);
    std::vector<std::shared_ptr<const AbstractSkillSetting>> out;
    for (const engine::JsonReader& e : r.ObjectArray("weapons")) out.push_back(ReadWeaponEntry(e, ctx));
    return out;
}

TEST(AddedWeapon, AnUnregisteredTypeIsRefusedWhereTheEntryNamesIt) {
    WeaponTypes::Global().Unregister("Shove");
    SettingsLoadContext ctx(FixtureAssets());
    engine::Json doc = engine::Json::parse(R"({"type": "Unheard", "setting": "settings/shove.json"})");
    engine::JsonReader r(doc, "entry.json");
    try {
        ReadWeaponEntry(r, ctx);
        FAIL() << "an unknown type was read";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("/type"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Unheard"), std::string::npos) << e.what();
    }
}

TEST(AddedWeapon, PushesAnAnimalIntoTheTruck) {
    WeaponTypes::Global().Register<ShoveWeapon>("Shove");
    items_test::ItemWorld w;
    GameSetting game = w.Setting();
    game.weapons = FixtureWeapons();
    ASSERT_EQ(game.weapons.size(), 1u);
    EXPECT_EQ(game.weapons[0]->type, "Shove");
    EXPECT_EQ(game.weapons[0]->skillPrefab, "templates/Shove.json");

    auto* truck = w.Collider<SuccessFenceCollider>({4.0f, 0.0f}, 0.5f);
    EnemyItem* enemy = w.Enemy({0.0f, 0.0f});
    enemy->leftSpawnPoint = true;
    const int32_t point = enemy->Stage()->point;
    engine::Ref<EnemyItem> ref(enemy);
    GameServices& services = GameServices::Of(w.world);
    SkillManager skills(w.world, services.GetGoldStore(), [&services]() -> UserData& { return services.Profile(); },
                        game);
    // One stroke from the left through the animal, towards the truck.
    skills.UseSkill({-0.3f, 0.0f, 0.0f}, MakeSkillParams({0.0f, 0.0f, 0.0f}));
    ASSERT_NE(dynamic_cast<ShoveWeapon*>(skills.curSkill.Get()), nullptr);
    for (int i = 0; i < 120 && ref && !ref->destroyed; ++i) w.Steps(1);
    EXPECT_TRUE(!ref || ref->destroyed) << "the animal reached the truck";
    EXPECT_EQ(w.Score(), point);
    EXPECT_EQ(truck->FlashCount(), 1);
    skills.DestroySkill();
}

}  // namespace
