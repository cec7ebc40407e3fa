// The game's item, document, trinket, elite, crop and loot assets: they load,
// are shared by identity, build their save keys and terms from their Index,
// and ask the save store and the player progress what they need.
#include <set>

#include "engine/i18n/localization.h"
#include "player/progress/active_item_object.h"
#include "player/progress/crop_object.h"
#include "player/progress/elite_object.h"
#include "player/progress/hat_item_object.h"
#include "player/progress/heart_item_object.h"
#include "player/progress/key_item_object.h"
#include "player/progress/loot_table_object.h"
#include "player/progress/trinket_object.h"
#include "player_fixture.h"

namespace player::progress::test {
namespace {

using engine::i18n::Localization;

// Adds nothing to PlayerFixture and only gives the suite its name; progress, store, achievements
// and Asset<T>() used below are inherited.
class ItemDataTest : public PlayerFixture {};

// A plain TEST rather than a TEST_F: it loads the assets itself, so that the log capture can
// already be running, and it has to undo the global state itself at the end.
TEST(ItemContent, EveryAssetLoadsWithoutError) {
    engine::log::SetStderrEnabled(false);
    // Must be constructed before LoadGameAssets, or messages logged during loading would not be
    // among the entries checked below.
    engine::LogCapture log;
    PlayerFixture::LoadGameAssets();
    for (const auto& e : log.Entries()) {
        // Matches on the text alone, whatever the entry's level, so any message that mentions an
        // asset path fails the test and is printed.
        EXPECT_EQ(e.text.find("Database/"), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("items/"), std::string::npos) << e.text;  // the placeholder pictures
    }
    // These counts are exact, so adding or removing an asset means changing the number here. The
    // active, key and hat counts also add up to the 17 items expected from the progress in
    // AssetsAreSharedAndComparedByIdentity.
    EXPECT_EQ(engine::Assets::All<ActiveItemObject>("Database/Items/Active").size(), 4u);
    EXPECT_EQ(engine::Assets::All<KeyItemObject>("Database/Items/Key").size(), 10u);
    EXPECT_EQ(engine::Assets::All<HatItemObject>("Database/Items/Hat").size(), 3u);
    EXPECT_EQ(engine::Assets::All<HeartItemObject>().size(), 2u);
    EXPECT_EQ(engine::Assets::All<DocumentObject>("Database/Documents").size(), 5u);
    EXPECT_EQ(engine::Assets::All<TrinketObject>().size(), 11u);
    EXPECT_EQ(engine::Assets::All<EliteObject>().size(), 4u);
    EXPECT_EQ(engine::Assets::All<LootTableObject>().size(), 5u);

    // Indices are unique within a kind and make plain save keys.
    for (const auto& kind : {engine::Assets::All<ItemObject>()}) {
        // The outer loop runs over a single list holding every ItemObject, so one set covers all
        // of them: an active item and a key item may not share an Index either.
        std::set<std::string> seen;
        for (const ItemObject* item : kind) {
            // insert().second is false when the Index is already in the set, which is how a
            // duplicate shows up.
            EXPECT_TRUE(seen.insert(item->Index).second) << item->Index;
            // npos means no character outside the allowed set was found. An Index such as
            // "key-boots" would give 3, the position of the hyphen.
            EXPECT_EQ(item->Index.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), std::string::npos);
        }
    }
    // Every picture the content names is drawn from a placeholder (or real art).
    for (const auto* item : engine::Assets::All<ItemObject>()) {
        EXPECT_NE(item->Sprite, nullptr) << item->Index;
        EXPECT_NE(item->Icon, nullptr) << item->Index;
    }
    for (const auto* d : engine::Assets::All<DocumentObject>()) {
        EXPECT_NE(d->DocumentSprite, nullptr) << d->Index;
        // The two pages have to differ, otherwise DocumentRipAndPageByLanguageName could not tell
        // which one GetPageSprite chose.
        EXPECT_NE(d->JapaneseDocumentSprite, d->DocumentSprite) << d->Index;
        EXPECT_NE(d->OverworldSprite, nullptr) << d->Index;
    }
    for (const auto* t : engine::Assets::All<TrinketObject>()) EXPECT_NE(t->Icon, nullptr) << t->Index;
    for (const auto* e : engine::Assets::All<EliteObject>()) EXPECT_NE(e->Icon, nullptr) << e->Path();
    for (const auto* c : engine::Assets::All<CropObject>()) EXPECT_NE(c->BudSprite, nullptr) << c->Path();
    const auto* sword = engine::Assets::Get<ActiveItemObject>("active_sword");
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->ToolProperties.Damage, 2);
    EXPECT_EQ(sword->ToolProperties.Knockback, 8);
    // Exact comparison of floats works here because 0.375 and 0.125 are 3/8 and 1/8, which binary
    // floating point holds without rounding.
    EXPECT_EQ(sword->ToolProperties.Radius, 0.375f);  // defaults where the data says nothing
    EXPECT_EQ(sword->ToolProperties.ShakeAmount, 0.125f);
    EXPECT_EQ(sword->ToolProperties.Audio.Event, "event:/Tools/Throw Sword");
    // Asserted rather than expected, because the next line dereferences the sprite.
    ASSERT_NE(sword->ToolProperties.Sprite, nullptr);
    EXPECT_EQ(sword->ToolProperties.Sprite->name, "items/tool_sword");
    const auto* tank = engine::Assets::Get<EliteObject>("elite_tank");
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->eliteType, EliteType::Tank);
    EXPECT_EQ(tank->HealthMultiplier, 3.0f);
    const auto* glow = engine::Assets::Get<CropObject>("crop_glowstone");
    ASSERT_NE(glow, nullptr);
    // Compares pointers: the crop's reference must have been resolved to the very object that a
    // lookup by name returns, not to an equal copy.
    EXPECT_EQ(glow->DoNotSpawnIfHaveThisItemObject, engine::Assets::Get<ItemObject>("key_glowstone"));
    EXPECT_TRUE(glow->SpawnSparkles);
    // Every audio event named by the content exists.
    engine::audio::AudioSystem mixer;
    // Asserted because without the event list the lookups below would fail for every item and bury
    // the real cause.
    ASSERT_TRUE(mixer.LoadEvents("data/audio/events.json"));
    for (const auto* item : engine::Assets::All<ActiveItemObject>())
        EXPECT_NE(mixer.FindEvent(item->ToolProperties.Audio.Event), nullptr) << item->Index;
    for (const auto* trinket : engine::Assets::All<TrinketObject>())
        EXPECT_NE(mixer.FindEvent(trinket->ProcAudio.Event), nullptr) << trinket->Index;
    // No fixture teardown runs for this test, so the global registries are emptied here and stderr
    // logging is switched back on for the tests that follow. The asset pointers fetched above are
    // not used past this point.
    engine::Assets::Clear();
    engine::Templates::Clear();
    engine::log::SetStderrEnabled(true);
}

TEST_F(ItemDataTest, AssetsAreSharedAndComparedByIdentity) {
    // An asset can be fetched by its bare name or by its full path, and both must lead to the same
    // object.
    const auto* byName = engine::Assets::Get<ItemObject>("active_sword");
    const auto* byPath = engine::Assets::Get<ItemObject>("Database/Items/Active/active_sword");
    EXPECT_EQ(byName, byPath);
    // The name exists, but the lookup also filters by type, so asking for the wrong class gives
    // null instead of a miscast pointer.
    EXPECT_EQ(engine::Assets::Get<HatItemObject>("active_sword"), nullptr);  // not a hat
    // The progress's list holds the same objects, in folder order: active, key, hat.
    ASSERT_EQ(progress->GetItems().size(), 17u);
    // front() and back() need a list that isn't empty, which the size assertion above guarantees.
    // Its 17 is 4 active, 10 key and 3 hat items; the two hearts are not part of it.
    EXPECT_EQ(progress->GetItems().front()->Kind(), ItemKind::Active);
    EXPECT_EQ(progress->GetItems().back()->Kind(), ItemKind::Hat);
    // Counts by pointer, so a copied sword would give 0 and a sword listed twice would give 2.
    EXPECT_TRUE(std::count(progress->GetItems().begin(), progress->GetItems().end(), byName) == 1);
    // One less than the three hats loaded, so the total is not simply the size of the hat folder.
    EXPECT_EQ(progress->amountOfObtainableHats, 2);
    EXPECT_EQ(progress->GetDocuments().size(), 5u);
}

TEST_F(ItemDataTest, SaveKeysTermsAndAchievementsComeFromTheIndex) {
    struct Case {
        const char* asset;
        const char* key;
        const char* nameTerm;
        const char* achievement;
    };
    // One asset of each item kind, to show that they all follow the same pattern: "item_" plus the
    // Index plus a suffix, and for achievements the upper-case form without a suffix. The store is
    // queried with these strings, so a changed pattern would no longer find flags saved under the
    // old one.
    const Case items[] = {
        {"active_sword", "item_active_sword_picked_up", "item_active_sword_name", "ITEM_ACTIVE_SWORD"},
        {"key_glowstone", "item_key_glowstone_picked_up", "item_key_glowstone_name", "ITEM_KEY_GLOWSTONE"},
        {"hat_straw", "item_hat_straw_picked_up", "item_hat_straw_name", "ITEM_HAT_STRAW"},
        {"heart_a", "item_heart_a_picked_up", "item_heart_a_name", "ITEM_HEART_A"},
    };
    for (const Case& c : items) {
        const auto* item = Asset<ItemObject>(c.asset);
        EXPECT_EQ(item->PickedUpKey(), c.key);
        EXPECT_EQ(item->NameTerm(), c.nameTerm);
        EXPECT_EQ(item->DescriptionTerm(), std::string("item_") + item->Index + "_description");
        EXPECT_EQ(item->GetAchievementIndex(), c.achievement);
    }
    const auto* memo = Asset<DocumentObject>("doc_memo");
    // The prefix "document_" is put before an Index that already starts with "doc_", hence
    // "document_doc_memo_ripped". The trinket keys below carry their prefix just once.
    EXPECT_EQ(memo->RippedKey(), "document_doc_memo_ripped");
    EXPECT_EQ(memo->NameTerm(), "document_doc_memo_name");
    EXPECT_EQ(memo->GetAchievementIndex(), "DOCUMENT_DOC_MEMO");
    const auto* acid = Asset<TrinketObject>("trinket_acid");
    EXPECT_EQ(acid->UnlockedKey(), "trinket_acid_unlocked");
    EXPECT_EQ(acid->NameTerm(), "trinket_acid_name");
    EXPECT_EQ(acid->DescriptionTerm(), "trinket_acid_description");
}

TEST_F(ItemDataTest, EveryNameAndDescriptionIsTranslatedInEnglishAndJapanese) {
    std::vector<std::string> terms;
    for (const auto* item : engine::Assets::All<ItemObject>()) terms.insert(terms.end(), {item->NameTerm(), item->DescriptionTerm()});
    for (const auto* d : engine::Assets::All<DocumentObject>()) terms.insert(terms.end(), {d->NameTerm(), d->DescriptionTerm()});
    for (const auto* t : engine::Assets::All<TrinketObject>()) terms.insert(terms.end(), {t->NameTerm(), t->DescriptionTerm()});
    Localization& loc = Localization::Main();
    // Filled in the same order as terms and before the language changes, so english[i] stays the
    // English text of terms[i] in the second loop.
    std::vector<std::string> english;
    for (const auto& term : terms) {
        EXPECT_TRUE(loc.Has(term)) << term;
        english.push_back(loc.Translate(term));
    }
    // Asserted because, if the switch failed, English would stay active and every comparison below
    // would fail.
    ASSERT_TRUE(loc.SetLanguage("日本語"));
    for (size_t i = 0; i < terms.size(); ++i) {
        EXPECT_FALSE(loc.Translate(terms[i]).empty()) << terms[i];
        // A term whose Japanese text is deliberately identical to the English one would fail here
        // too, not just a missing translation.
        EXPECT_NE(loc.Translate(terms[i]), english[i]) << terms[i] << " falls back to English";
    }
    EXPECT_EQ(Asset<ItemObject>("active_sword")->GetName(), "つるぎ");
    // The same asset now gives another name without being reloaded, since GetName follows the
    // current language. Localization::Main() is shared, so the test also has to leave it in
    // English.
    loc.SetLanguage("English");
    EXPECT_EQ(Asset<ItemObject>("active_sword")->GetName(), "Sword");
    EXPECT_EQ(Asset<TrinketObject>("trinket_coffee")->GetDescription(), "Move faster.");
}

// A unique item is blocked by either of two conditions, its picked-up flag or being held; an item
// that isn't unique ignores both. The shovel and the boots separate the two conditions.
TEST_F(ItemDataTest, CanSpawnFollowsThePickedUpFlagAndTheInventories) {
    const auto* pie = Asset<ItemObject>("active_pie");     // not unique
    const auto* shovel = Asset<ItemObject>("active_shovel");  // unique
    const auto* boots = Asset<ItemObject>("key_boots");       // unique

    progress->InventoryAddItem(pie);
    EXPECT_TRUE(pie->CanSpawn()) << "a non-unique item spawns even when held";
    pie->Pickup();
    EXPECT_FALSE(store->GetData("item_active_pie_picked_up", false, false)) << "Pickup marks unique items only";

    EXPECT_TRUE(shovel->CanSpawn());
    // Pickup writes the flag but is separate from the inventory, which is why the item is added by
    // its own call. After the removal below only the flag is left, and it alone still blocks the
    // spawn.
    shovel->Pickup();
    EXPECT_TRUE(store->GetData("item_active_shovel_picked_up", false, false));
    progress->InventoryAddItem(shovel);
    EXPECT_FALSE(shovel->CanSpawn());
    progress->InventoryRemoveItem(shovel);  // handed to a quest giver
    EXPECT_FALSE(shovel->CanSpawn()) << "the picked-up flag stays";

    // Here the item is held but no flag was written, so being held is the only thing blocking it
    // and removing it lets it spawn again.
    progress->InventoryAddItem(boots);  // granted without Pickup()
    EXPECT_FALSE(boots->CanSpawn());
    progress->InventoryRemoveItem(boots);
    EXPECT_TRUE(boots->CanSpawn());
}

TEST_F(ItemDataTest, TrinketsUnlockByDefaultOrBySave) {
    const auto* acid = Asset<TrinketObject>("trinket_acid");      // unlocked from the start
    const auto* coffee = Asset<TrinketObject>("trinket_coffee");  // bought at the shop
    EXPECT_TRUE(acid->GetUnlocked());
    EXPECT_FALSE(coffee->GetUnlocked());
    coffee->Unlock();
    EXPECT_TRUE(coffee->GetUnlocked());
    EXPECT_TRUE(store->GetData("trinket_coffee_unlocked", false, false));
    // Wiping the store takes back what was unlocked through a save key, while a trinket unlocked
    // by default doesn't depend on the store and stays unlocked.
    store->Wipe();
    EXPECT_FALSE(coffee->GetUnlocked());
    EXPECT_TRUE(acid->GetUnlocked());
}

TEST_F(ItemDataTest, DocumentRipAndPageByLanguageName) {
    const auto* deed = Asset<DocumentObject>("doc_deed");
    EXPECT_FALSE(progress->GetDocumentRipped(deed));
    // One call on the asset must show in three places: the progress's answer, the save key and the
    // achievement.
    deed->Rip();
    EXPECT_TRUE(progress->GetDocumentRipped(deed));
    EXPECT_TRUE(store->GetData("document_doc_deed_ripped", false, false));
    EXPECT_TRUE(achievements.Has("DOCUMENT_DOC_DEED"));

    // The page is chosen from the current language at each call. Only Japanese has its own page;
    // French, like English, gets DocumentSprite.
    EXPECT_EQ(deed->GetPageSprite(), deed->DocumentSprite);
    Localization::Main().SetLanguage("日本語");
    EXPECT_EQ(deed->GetPageSprite(), deed->JapaneseDocumentSprite);
    Localization::Main().SetLanguage("Français");
    EXPECT_EQ(deed->GetPageSprite(), deed->DocumentSprite);
    // Puts the shared localization back, so later tests don't start in French.
    Localization::Main().SetLanguage("English");
}

}  // namespace
}  // namespace player::progress::test
